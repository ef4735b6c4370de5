// The keyword-import window's frame and behaviour.
#include "main/ui/dialogs/storedialogs/importxmpwindow.h"

#include "main/categories/categoryfiles.h"
#include "main/categories/createcategories.h"
#include "main/categories/picturelist.h"
#include "main/state/debuglist.h"
#include "main/state/module1.h"
#include "main/ui/dialogs/helppage.h"
#include "main/ui/dialogs/storedialogs/folderselect.h"
#include "main/ui/effectseditor/calendarguidebox.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/exceptions.h"
#include "platform/core/folderitem.h"
#include "platform/core/thread.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowframe.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace skyloom {

namespace {

const QString kGeneral = u"General"_s;

// The size of General's picture list; 0 while it is missing or cannot be named.
qint64 generalListLength() {
    const fw::FolderItemPtr list = Module1::pictureListFile(kGeneral);
    return list ? list->Length() : 0;
}

// Hands one entry to the store; false (with a debug row naming it) when that failed.
bool importEntry(const QString& path) {
    QString reason;
    try {
        Module1::addRecord(path, kGeneral, QString());
        return true;
    } catch (const fw::RuntimeException& e) {
        reason = e.Message();
    } catch (const std::exception& e) {
        reason = QString::fromLocal8Bit(e.what());
    } catch (...) {
        fw::rethrowIfKilled();
        reason = u"unknown error"_s;
    }
    Module1::addDebug(u"Import from meta tags failed: "_s + path + u" ("_s + reason + u")"_s);
    return false;
}

} // namespace

QString importFailureMessage(int failed, int entries) {
    return QString::number(failed) + u" of "_s + QString::number(entries) +
           u" files could not be imported"_s;
}

ImportXMPWindow::ImportXMPWindow()
    : Window(kWidth, kHeight, u"Import Categories from Image Meta Tags"_s) {
    // A movable modal dialog with a close box, at the platform's default place for a window.
    fw::setFixedFrame(*this, true);
    setCentred(false);
    setWindowModality(Qt::ApplicationModal);
    buildControls();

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

void ImportXMPWindow::btnFolderSelect_Action() {
    dialogs::selectCategoryFolder(*txtWatchFolder());
}

void ImportXMPWindow::btnCreate_Action() {
    btnCreate()->setCaption(u"Wait..."_s);
    // An empty or relative text names no folder; it is not taken as the working folder.
    const QString typed = txtWatchFolder()->Text();
    const fw::FolderItemPtr folder =
        typed.startsWith(u'/') ? fw::FolderItem::fromPath(fw::Path::fromCarried(typed)) : nullptr;
    if (!folder || !folder->Exists()) {
        fw::MsgBox(u"Cannot locate folder"_s);
        return;
    }
    const int entries = folder->Count();

    PreferencesWindow* prefs = frmPreferences();
    prefs->chkUseXMP()->setValue(true);
    prefs->chkXMPRefile()->setValue(true);

    const qint64 generalBefore = generalListLength();
    int failed = 0;
    for (int i = 1; i <= entries; ++i) {
        const fw::FolderItemPtr entry = folder->Item(i);
        if (entry && !importEntry(entry->AbsolutePath())) {
            ++failed;
        }
        fw::yieldThread();
    }

    // Pictures listed under General without a General record would never be shown.
    if (generalListLength() > generalBefore) {
        try {
            Module1::createCategories({kGeneral}, false);
        } catch (const fw::RuntimeException& e) {
            Module1::addDebug(u"The category General could not be created: "_s + e.Message());
            fw::MsgBox(u"The category General could not be created"_s);
        }
    }
    if (failed > 0) {
        fw::MsgBox(importFailureMessage(failed, entries));
    }
    Close();
}

void ImportXMPWindow::btnCancel_Action() {
    Close();
}

void ImportXMPWindow::btnHelp_Action() {
    closeCalendarGuideBox();
    closeZivGuideBox();
    openHelpPage();
}

} // namespace skyloom
