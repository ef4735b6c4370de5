#pragma once
// The preferences window's behaviour: the save and close buttons, the timer unit and the change
// interval, the bounded arrows, the boxes and order buttons that act at once, "Configure
// Screens", "Reset Cycling", the keyword delimiter, the close at quit, and the "Log" page (its
// reload, preview and menu). The exclusions buttons ("Setup", "Setup Program Exclusions") are
// attached by the windows they open.

#include <QStringList>

namespace skyloom {
class PreferencesWindow;
}

namespace skyloom::prefs {

// Attaches every handler below to a preferences window (its Open event does this).
void attachPreferencesWindow(PreferencesWindow& window);

void btnSaveSettings_Action();
void btnSaveSettings2_Action();
void btnSaveSettings15_Action();
// The four "Close" buttons.
void closeButton_Action();
// The unit button: the new unit and period; the countdown stays, and the line tells its time.
void btnChangeTimer_Action();
// Runs minuteTick (but for a start-up countdown that has stopped: "Change at startup after"
// alone asked for its one change) and tells when the next change comes.
void chkChangeEvery_Action();
// "Change at startup after" ticked or unticked: tells when the next change comes.
void chkChangeStartUp_Action();
// chkCatUpdateHours_Action and txtCatupdateHours_TextChange.
void catUpdateHours_Changed();
void rdoSequential_Action();
void rdoRandom_Action();
// rdoSequential_MouseDown and rdoRandom_MouseDown; false: the press goes on.
bool orderButton_MouseDown();
void PushButton3_Action();
void PushButton4_Action();
void txtMetaDelimiter_TextChange();
// The window's close at quit: hides it; when the program quits with "Do not use wallpaper log"
// ticked, wallpaper.log is deleted.
void Event_Close(PreferencesWindow& window);

// The "Log" page.
void TabPanel1_Change();
void btnRefreshLog_Action();
void lstLog_Change();
// A contextual click builds the log menu in frmSkyloom.cxtWallpaper and shows it; false.
bool lstLog_MouseDown(int x, int y);
// The log menu's rows for that many monitors (a "-" is the separator).
QStringList logMenuRows(int monitorCount);

} // namespace skyloom::prefs
