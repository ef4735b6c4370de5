// The new-category window's frame and behaviour.
#include "main/ui/dialogs/storedialogs/newcategorywindow.h"

#include "main/categories/categorylist.h"
#include "main/categories/categoryupdate.h"
#include "main/categories/createcategories.h"
#include "main/categories/storewindows.h"
#include "main/state/module1.h"
#include "main/ui/dialogs/formats/dialogformats.h"
#include "main/ui/dialogs/storedialogs/folderselect.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowframe.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace skyloom {

NewCategoryWindow::NewCategoryWindow() : fw::Window(kWidth, kHeight, u"New Category"_s) {
    // A movable modal dialog with a close box, at the platform's default place for a window.
    fw::setFixedFrame(*this, true);
    setCentred(false);
    setWindowModality(Qt::ApplicationModal);
    // The controls have to exist before the handlers below are attached, because each accessor
    // such as btnCreate() is used at once to set its Action.
    buildControls();

    btnCreate()->Action = [this] {
        btnCreate_Action();
    };
    btnCancel()->Action = [this] {
        btnCancel_Action();
    };
    btnFolderSelect()->Action = [this] {
        btnFolderSelect_Action();
    };
    chkManual()->Action = [this] {
        chkManual_Action();
    };
    chkAutomatic()->Action = [this] {
        chkAutomatic_Action();
    };
    chkFlickr()->Action = [this] {
        chkFlickr_Action();
    };
    chk500px()->Action = [this] {
        chk500px_Action();
    };
}

void NewCategoryWindow::btnCreate_Action() {
    const QString name = Module1::stripSymbols(txtNewName()->Text());
    // The cleaned name goes back into the field before the checks, so that after a refusal the
    // user sees the very text that was judged, and on success the text that is stored.
    txtNewName()->setText(name);

    // The names to compare with come from column 0 of the main window's list, not from a fresh
    // read of categories.lst.
    fw::ListBox* categories = frmSkyloom()->lstCategories();
    QStringList listed;
    for (int row = 0; row < categories->ListCount(); ++row) {
        listed << categories->Cell(row, 0);
    }
    QString refusal = dialogs::categoryNameRefusal(name, listed);
    // The folder is looked at only when the name has passed, so one click shows at most one
    // refusal. Its text is passed on whichever source box is ticked.
    if (refusal.isEmpty()) {
        refusal = dialogs::watchFolderRefusal(txtWatchFolder()->Text());
    }
    if (!refusal.isEmpty()) {
        fw::MsgBox(refusal);
        return;
    }

    // Every source's fields are copied, whichever box is ticked: with Flickr ticked, the folder
    // text and the 500px category still go along, and the two flags tell the remote sources apart.
    dialogs::NewCategory category;
    category.name = name;
    category.enabled = chkEnabled()->Value();
    category.watchFolder = txtWatchFolder()->Text();
    category.subFolders = chkSubfolders()->Value();
    category.searchTags = txtFlickrKeywords()->Text();
    category.photoCategory = cbo500Category()->Text();
    category.flickr = chkFlickr()->Value();
    category.px500 = chk500px()->Value();
    try {
        Module1::appendRecord(dialogs::newCategoryRecord(category));
    } catch (const std::exception& failure) {
        // Nothing was written: the window keeps every value for another try.
        fw::MsgBox(dialogs::writeFailure(u"categories.lst"_s, QString::fromUtf8(failure.what())));
        return;
    }

    // The reload follows the append so that it can read the new record, and the selection loop at
    // the end needs the new row in the list.
    Module1::LoadCategories();
    // Create stays disabled until the update call returns, so that a click handled in the meantime
    // cannot append the same record twice.
    btnCreate()->setCaption(u"Please Wait..."_s);
    btnCreate()->setEnabled(false);
    Module1::catUpdate = name;
    if (dialogs::startsUpdate(category)) {
        try {
            Module1::updateCategoryNow(name);
        } catch (const std::exception& failure) {
            // The record stands; the next update pass reads catUpdate and updates the category.
            categories::debugLine(u"The update of "_s + name + u" could not start: "_s +
                                  QString::fromUtf8(failure.what()));
        }
    }
    // Reached when the update ran, when it threw a std::exception and when none was started, so
    // the button is restored in each case.
    btnCreate()->setCaption(u"Create"_s);
    btnCreate()->setEnabled(true);

    for (int row = 0; row < categories->ListCount(); ++row) {
        // Letter case is ignored, so the name "Sea" also finds a row "sea". The loop does not stop
        // at the first match.
        if (categories->Cell(row, 0).compare(name, Qt::CaseInsensitive) == 0) {
            categories->setSelected(row, true);
        }
    }
    Close();
}

void NewCategoryWindow::btnCancel_Action() {
    Close();
}

void NewCategoryWindow::btnFolderSelect_Action() {
    dialogs::selectCategoryFolder(*txtWatchFolder());
}

// Called after a click, when the box already has its new value. With Manual ticked and Flickr then
// clicked, the other three boxes are cleared and Flickr stays. Clicking a ticked box leaves all
// four empty, so no source at all is a possible state.
void NewCategoryWindow::keepOnly(fw::CheckBox* ticked) {
    if (!ticked->Value()) {
        return; // unticking changes nothing else
    }
    for (fw::CheckBox* box : {chkManual(), chkAutomatic(), chkFlickr(), chk500px()}) {
        if (box != ticked) {
            box->setValue(false);
        }
    }
}

void NewCategoryWindow::chkManual_Action() {
    keepOnly(chkManual());
}

void NewCategoryWindow::chkAutomatic_Action() {
    keepOnly(chkAutomatic());
}

void NewCategoryWindow::chkFlickr_Action() {
    keepOnly(chkFlickr());
}

void NewCategoryWindow::chk500px_Action() {
    keepOnly(chk500px());
}

void NewCategoryWindow::Event_Close() {
    Hide();
}

} // namespace skyloom
