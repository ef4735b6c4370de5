/*
 * Imports the sub-folders of a chosen folder as categories, one record per accepted folder. The
 * create handler checks the typed path, then forms a name for each sub-folder, passes over
 * unusable ones and stores a record on disk and in memory. After the loop it reloads the category
 * list, reports the result, starts the update thread if it is not running and closes the window.
 * Names made during the run are tracked apart, because this code refreshes the list on screen at
 * the end.
 */
#include "main/ui/categorypanel/importcategories.h"

#include "main/categories/categorylist.h"
#include "main/categories/createcategories.h"
#include "main/categories/storewindows.h"
#include "main/state/module1.h"
#include "main/ui/categorypanel/rules/panelrules.h"
#include "main/ui/dialogs/helppage.h"
#include "main/ui/dialogs/storedialogs/folderselect.h"
#include "main/ui/effectseditor/calendarguidebox.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "platform/core/exceptions.h"
#include "platform/core/filenames.h"
#include "platform/core/folderitem.h"
#include "platform/core/strings.h"
#include "platform/core/thread.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowframe.h"

#include <QSet>

namespace skyloom {

using namespace Qt::StringLiterals;

ImportCategoriesWindow::ImportCategoriesWindow() : Window(kWidth, kHeight, u"Import Categories"_s) {
    fw::setFixedFrame(*this, true);
    setCentred(false);
    buildControls();
    setDefaultButton(btnCreate());

    btnFolderSelect()->Action = [this] {
        btnFolderSelect_Action();
    };
    btnCreate()->Action = [this] {
        btnCreate_Action();
    };
    btnCancel()->Action = [this] {
        btnCancel_Action();
    };
    btnHelp()->Action = [this] {
        btnHelp_Action();
    };
}

void ImportCategoriesWindow::btnFolderSelect_Action() {
    dialogs::selectCategoryFolder(*txtWatchFolder());
}

namespace {

// The sub-folders of a folder, in the listing's order, each path ending in "/".
QStringList subFolders(const fw::FolderItemPtr& parent) {
    QStringList folders;
    const int count = parent->Count();
    for (int i = 1; i <= count; ++i) {
        const fw::FolderItemPtr item = parent->Item(i);
        if (item && item->Directory()) {
            QString path = item->AbsolutePath();
            // "/p/a" becomes "/p/a/", while a path that already ends in a slash stays as it is.
            if (!path.endsWith(u'/')) {
                path += u'/';
            }
            folders << path;
        }
    }
    return folders;
}

bool listed(const QString& name) {
    bool found = false;
    const fw::ListBox* list = frmSkyloom()->lstCategories();
    for (int row = 0; row < list->ListCount(); ++row) {
        // The loop does not stop at a match, so a name found in two rows is reported twice.
        if (fw::textEquals(list->Cell(row, 0), name)) {
            fw::MsgBox(u"A category with the name '"_s + name + u"' already exists"_s);
            found = true;
        }
    }
    return found;
}

} // namespace

void ImportCategoriesWindow::btnCreate_Action() {
    btnCreate()->setCaption(u"Wait..."_s);
    fw::MsgBox(u"This process will automatically restart the background updating of categories. "
               u"If the updater is already running it will be rescheduled for the next "
               u"application start."_s);

    const QString typed = txtWatchFolder()->Text();
    // Text that does not start with "/" gives a null parent without a folder check, so a relative
    // path ends in the "Cannot locate folder" message.
    const fw::FolderItemPtr parent =
        typed.startsWith(u'/') && fw::isFolder(fw::Path::fromCarried(typed))
            ? fw::FolderItem::fromPath(fw::Path::fromCarried(typed))
            : nullptr;
    if (!parent || !parent->Directory()) {
        fw::MsgBox(u"Cannot locate folder"_s);
        btnCreate()->setCaption(u"Create"_s);
        return;
    }

    // Read once before the loop, which yields to other threads, so one import uses the same
    // choices throughout.
    const bool enabled = chkEnabled()->Value();
    const bool withSubFolders = chkSubfolders()->Value();
    QSet<QString> formed; // lower-case names made in this import
    int imported = 0;
    for (const QString& folder : subFolders(parent)) {
        const QString name = categorypanel::importedCategoryName(folder);
        // The order matters: listed() shows a message, so it runs last. It may not see names from
        // this run, since the loop does not refresh the list control; formed catches those, and of
        // "Sea" and "sea" the second is skipped silently.
        if (name.isEmpty() || formed.contains(name.toLower()) || listed(name)) {
            continue;
        }
        if (!categorypanel::storableFolder(folder)) {
            fw::MsgBox(u"This folder cannot be used: its path holds \"{}\" or a line break."_s);
            continue;
        }
        const QString record = categorypanel::importedRecord(name, enabled, folder, withSubFolders);
        try {
            Module1::appendRecord(record);
        } catch (const fw::RuntimeException& e) {
            fw::MsgBox(u"The category "_s + name + u" could not be saved: "_s + e.Message());
            // Records stored before the failure stay, and the steps after the loop still run.
            break;
        }
        // In memory too, so a rewrite of the list by the update thread keeps it.
        Module1::categoryList.append(record);
        // Reached once the record is stored, so a rejected folder does not reserve its name.
        formed.insert(name.toLower());
        ++imported;
        fw::yieldThread();
    }

    btnCreate()->setCaption(u"Create"_s);
    Module1::LoadCategories();
    fw::MsgBox(imported > 0 ? u"New categories have been imported successfully."_s
                            : u"No new categories were imported."_s);
    // Done even when nothing was imported. A suspended thread is not started here, unlike in
    // startCategoryUpdate.
    if (fw::Thread* thread = categories::categoryUpdateThread();
        thread && thread->State() == fw::Thread::NotRunning) {
        thread->Run();
        thread->setPriority(1);
    }
    Close();
}

void ImportCategoriesWindow::btnCancel_Action() {
    Close();
}

void ImportCategoriesWindow::btnHelp_Action() {
    closeCalendarGuideBox();
    closeZivGuideBox();
    openHelpPage();
}

} // namespace skyloom
