/*
 * Connects button presses and progress reports to dialogs kept as single instances. Each press
 * fetches its window anew, so no handler holds a pointer to one that was closed and destroyed. The
 * attach functions set actions on buttons of windows the caller has already built.
 */
#include "main/ui/dialogs/storedialogs/dialogopeners.h"

#include "main/ui/dialogs/storedialogs/exclusionswindow.h"
#include "main/ui/dialogs/storedialogs/newcategorywindow.h"
#include "main/ui/dialogs/storedialogs/newgroupingwindow.h"
#include "main/ui/dialogs/storedialogs/zivnamewindows.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"

namespace skyloom::dialogs {

void showNewCategory() {
    frmNewCategory()->Show();
}

bool newCategoryProgressVisible() {
    return frmNewCategoryExists() && frmNewCategory()->Visible();
}

void showNewCategoryProgress(const QString& text) {
    fw::Label* notice = frmNewCategory()->txtNotice();
    notice->setText(text);
    // repaint() draws at once; a queued update would wait for the event loop, which a long-running
    // caller may not reach.
    notice->widget()->repaint();
}

void attachMainWindowButtons(MainWindow& main) {
    // The dialogs are shown when built; the accessor brings back one that is open already.
    main.btnNewZiv()->Action = [] {
        frmNewZiv()->Show();
    };
    main.btnNewZiv1()->Action = [] {
        frmCopyZiV()->Show();
    };
    main.btnNewGroup()->Action = [] {
        frmNewGrouping()->Show();
    };
}

void attachPreferencesButtons(PreferencesWindow& preferences) {
    preferences.PushButton1()->Action = [] {
        openExclusionsEditor();
    };
}

} // namespace skyloom::dialogs
