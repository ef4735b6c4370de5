/*
 * Handles the category list and its buttons: showing, switching on or off, deleting and updating
 * categories. The handlers that change a category go through Module1 calls, which work on the
 * stored records, and then bring the label or the lists on screen into line. The background update
 * has its own start function, which looks at the thread's state first and reports when it is busy.
 */
#include "main/ui/categorypanel/categorylisthandlers.h"

#include "main/categories/categoryfiles.h"
#include "main/categories/categorylist.h"
#include "main/categories/categorypanel.h"
#include "main/categories/categorysettings.h"
#include "main/categories/formats/categoryrecord.h"
#include "main/categories/storewindows.h"
#include "main/state/module1.h"
#include "main/ui/categorypanel/rules/panelrules.h"
#include "main/ui/dialogs/previewwindow.h"
#include "main/ui/dialogs/storedialogs/dialogopeners.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "platform/core/thread.h"
#include "platform/ui/messagebox.h"

#include <QDate>

namespace skyloom::categorypanel {

using namespace Qt::StringLiterals;

void lstCategories_Change() {
    Module1::displayCategory(QString());
}

void chkCategoryEnabled_Action() {
    const QString name = Module1::getCategory();
    if (name.isEmpty()) {
        fw::MsgBox(u"Please select a category first"_s);
        return;
    }
    MainWindow* main = frmSkyloom();
    // The dates are consulted only while scheduling is on, so without it an out-of-range date does
    // not block the switch.
    if (main->chkCatScheduling()->Value() &&
        outsideSchedule(QDate::currentDate(), main->DateControl2()->DateValue(),
                        main->DateControl1()->DateValue())) {
        fw::MsgBox(u"This category is locked for scheduling, if you want to enable the category "
                   u"now please disable scheduling first."_s);
        return;
    }
    // The label, not the check box, decides the direction: any text other than "Enabled" counts as
    // off, so the value saved becomes "1".
    const QString shown = main->txtCatState()->Text();
    QString value;
    if (shown != u"Enabled"_s) {
        value = u"1"_s;
        main->txtCatState()->setText(u"Enabled"_s);
    } else {
        value = u"0"_s;
        main->txtCatState()->setText(u"Disabled"_s);
    }
    try {
        Module1::updateCategorySetting(name, categories::kEnabled, value);
    } catch (...) {
        // The save failed and the list in memory is as stored: so is the label again. Reading
        // the file anew would only meet what failed once more.
        main->txtCatState()->setText(shown);
        throw;
    }
}

void btnProfilesOff_Action() {
    fw::ListBox* list = frmSkyloom()->lstCategories();
    for (int row = 0; row < list->ListCount(); ++row) {
        Module1::setCategorySetting(list->Cell(row, 0), categories::kEnabled, u"0"_s);
        fw::yieldThread();
    }
    // One reload after the loop; reloading inside it could change the rows being walked.
    Module1::LoadCategories();
}

void btnNewCategory_Action() {
    dialogs::showNewCategory();
}

void btnDeleteCategory_Action() {
    const QString name = Module1::getCategory();
    if (name.isEmpty()) {
        fw::MsgBox(u"Please select a category first"_s);
        hidePreviewWindow();
        return;
    }
    if (fw::askOkCancel(u"Are you sure you want to delete the '"_s + name + u"' category?"_s,
                        false)) {
        // The pictures go only once the list no longer names the category.
        const fw::FolderItemPtr file = Module1::pictureListFile(name);
        // Works on a copy, so categoryList is not changed by the removal itself if the store call
        // then throws.
        QStringList records = Module1::categoryList;
        records.removeIf(
            [&name](const QString& record) { return categories::recordIsNamed(record, name); });
        // A throw here leaves the picture list file in place and skips the reload.
        Module1::storeCategoryList(records);
        if (file && file->Exists()) {
            file->Delete();
        }
        frmSkyloom()->update(QString());
        Module1::LoadCategories();
        frmSkyloom()->lstWallFiles()->DeleteAllRows();
    }
    hidePreviewWindow();
}

void startCategoryUpdate() {
    fw::Thread* thread = categories::categoryUpdateThread();
    if (!thread) {
        return;
    }
    const fw::Thread::ThreadState state = thread->State();
    // Run is called for a suspended thread as well as for one not running; any other state gets
    // the message.
    if (state == fw::Thread::NotRunning || state == fw::Thread::Suspended) {
        thread->Run();
        thread->setPriority(1);
        // The timer goes off only after the thread was told to run, so a refused request leaves it
        // as it is.
        frmSkyloom()->updater()->setEnabled(false);
    } else {
        fw::MsgBox(u"Background updater is already running"_s);
    }
}

void btnDeleteCategory1_Action() {
    const bool yes = fw::askYesNo(u"Are you sure you want to perform a category update?"_s);
    // Hidden before the update starts, and after a No as well.
    hidePreviewWindow();
    if (yes) {
        startCategoryUpdate();
    }
}

} // namespace skyloom::categorypanel
