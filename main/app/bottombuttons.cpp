/*
 * Turns button presses and page switches in the main window into calls on the dialogs, the
 * settings and the change trigger. The handlers keep no state of their own: they read the widgets,
 * act and return. Several close the floating guide boxes first. Quitting saves before it raises
 * app().quitting, a flag that other close handlers read.
 */
#include "main/app/bottombuttons.h"

#include "main/app/aboutbox.h"
#include "main/app/app.h"
#include "main/app/cyclelink.h"
#include "main/state/settingsstore/settings.h"
#include "main/state/settingsstore/threadprocess.h"
#include "main/trigger/changetrigger.h"
#include "main/ui/dialogs/helppage.h"
#include "main/ui/dialogs/messagewindow.h"
#include "main/ui/dialogs/openwithdefault.h"
#include "main/ui/dialogs/previewwindow.h"
#include "main/ui/effectseditor/calendarguidebox.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "main/ui/status/smallstatefiles.h"
#include "main/ui/status/thumbnails.h"
#include "platform/core/folderitem.h"
#include "platform/core/thread.h"
#include "platform/core/webservice.h"
#include "platform/ui/messagebox.h"

namespace skyloom::buttons {

using namespace Qt::StringLiterals;

namespace {

// frmCal, then frmZiv.
void closeGuideBoxes() {
    closeCalendarGuideBox();
    closeZivGuideBox();
}

} // namespace

QString downloadPageUrl() {
    return fw::productSiteUrl(u"/products/skyloom/download"_s);
}

QString versionFileUrl() {
    return fw::productSiteUrl(u"/files/SL/Skyloom6.cfg"_s);
}

void TabPanel1_Change() {
    MainWindow* main = frmSkyloom();
    const int page = main->TabPanel1()->Value();
    // The ZiV guide box survives only a switch to its own page, while the calendar box below is
    // closed on each switch.
    if (page != MainWindow::kZiV) {
        closeZivGuideBox();
    }
    closeCalendarGuideBox();
    if (page == MainWindow::kCategories) {
        main->lstWallFiles()->Refresh();
        main->tabCatConfig()->setVisible(true);
        main->tabCatConfig()->Refresh();
    } else {
        main->tabCatConfig()->setVisible(false);
    }
    if (page == MainWindow::kEffects) {
        Module1::updatePreviews();
    }
}

void imgPreview_Open() {
    frmSkyloom()->imgPreview()->Refresh();
}

void btnChangeNow_Action() {
    closeGuideBoxes();
    MessageWindow* messages = frmMessage();
    // Emptied first, so that text found after performWallpaper belongs to this press and not to an
    // earlier one. Text that arrives after the check is shown by timers::Timer1_Action, unless
    // warnings are hidden.
    messages->txtMessages()->setText(QString());
    Module1::performWallpaper(u"FORCE"_s);
    if (!messages->txtMessages()->Text().isEmpty()) {
        messages->Show();
    }
}

void btnUpdates_Action() {
    if (!fw::productSiteConfigured()) {
        fw::MsgBox(u"No download site is configured"_s);
        return;
    }
    ui::openWebPage(downloadPageUrl());
}

void btnAbout_Action() {
    closeGuideBoxes();
    about::showAbout();
}

void btnPrefs_Action() {
    frmPreferences()->Show();
}

void btnHelp_Action() {
    closeGuideBoxes();
    openHelpPage();
}

void btnCloseWindow_Action() {
    frmSkyloom()->Hide();
    hidePreviewWindow();
    closeGuideBoxes();
}

void btnQuit_Action() {
    Module1::saveSettings();
    Module1::saveAppExclusions();
    // What could not be saved is told, in one box, while the program still runs.
    fw::tellGatheredNotices();
    // Raised before quit(0), so that code run while closing down, such as prefs::Event_Close, can
    // tell quitting from an ordinary close.
    app().quitting = true;
    app().quit(0);
}

void chkCategoryEnabled1_Action() {
    // The entry is queued even when there is no thread object to kill.
    Module1::addToThreadProcess(u"CategoryComplete"_s, QString());
    if (fw::Thread* thread = cyclelink::categoryThread()) {
        thread->Kill();
    }
}

} // namespace skyloom::buttons
