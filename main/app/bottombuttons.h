#pragma once
// The main window's handlers that belong to the window as a whole: the seven buttons below the
// tab panel, "Cancel Update" of the category-update strip, the page switch of TabPanel1 and the
// start picture's Open event.

#include <QString>

namespace skyloom::buttons {

void TabPanel1_Change();
void imgPreview_Open();
void btnChangeNow_Action();
void btnUpdates_Action();
void btnAbout_Action();
void btnPrefs_Action();
void btnHelp_Action();
void btnCloseWindow_Action();
void btnQuit_Action();
// "Cancel Update": queues "CategoryComplete" and stops the category-update thread.
void chkCategoryEnabled1_Action();

// The download page and the version file on the product's web site.
QString downloadPageUrl();
QString versionFileUrl();

} // namespace skyloom::buttons
