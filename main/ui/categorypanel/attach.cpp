#include "main/ui/categorypanel/attach.h"

#include "main/ui/categorypanel/categorylisthandlers.h"
#include "main/ui/categorypanel/picturehandlers.h"
#include "main/ui/categorypanel/picturemenu.h"
#include "main/ui/categorypanel/settingshandlers.h"
#include "main/ui/mainwindow/mainwindow.h"

namespace skyloom::categorypanel {

// Each handler runs through its control (fw::Control::fire). A store failure in one that code
// runs too, when it sets the control's value (a reload filling the panel), ends that handler
// alone, told and kept in the debug list, and not the caller that set the value.
void attachHandlers(MainWindow& main) {
    // The category list and its buttons.
    main.lstCategories()->Change = &lstCategories_Change;
    main.chkCategoryEnabled()->Action = &chkCategoryEnabled_Action;
    main.btnProfilesOff()->Action = &btnProfilesOff_Action;
    main.btnNewCategory()->Action = &btnNewCategory_Action;
    main.btnDeleteCategory()->Action = &btnDeleteCategory_Action;
    main.btnDeleteCategory1()->Action = &btnDeleteCategory1_Action;

    // The pictures and the menu.
    fw::ListBox* files = main.lstWallFiles();
    lstWallFiles_Open(files);
    files->Change = &lstWallFiles_Change;
    files->MouseDown = &lstWallFiles_MouseDown;
    files->DropObject = &lstWallFiles_DropObject;
    files->MouseExit = &lstWallFiles_MouseExit;
    main.btnAddFiles()->Action = &btnAddFiles_Action;
    main.btnRemoveFiles()->Action = &btnRemoveFiles_Action;
    main.btnClearFiles()->Action = &btnClearFiles_Action;
    main.btnCreateDescription()->Action = &btnCreateDescription_Action;
    main.btnCreateDescription1()->Action = &btnCreateDescription1_Action;
    main.btnPreviewWall()->Action = &btnPreviewWall_Action;
    main.cxtWallpaper()->Action = &cxtWallpaper_Action;
    main.cxtWallpaper()->Open = &cxtWallpaper_Open;

    // Category Settings.
    main.btnBrowseWatch()->Action = &btnBrowseWatch_Action;
    main.btnWatchDisable()->Action = &btnWatchDisable_Action;
    main.chkRecursive()->Action = &chkRecursive_Action;
    main.chkMonitorSpecific()->Action = &chkMonitorSpecific_Action;
    for (fw::CheckBox* box :
         {main.chkMon1(), main.chkMon2(), main.chkMon3(), main.chkMon4(), main.chkMon5(),
          main.chkMon6(), main.chkMon7(), main.chkMon8(), main.chkMon9(), main.chkMon10()}) {
        box->Action = &chkMon_Action;
    }
    main.chkCatScheduling()->Action = &chkCatScheduling_Action;
    main.DateControl2()->ValueChanged = &DateControl2_ValueChanged;
    main.DateControl1()->ValueChanged = &DateControl1_ValueChanged;
    main.btnWatchUpdate()->Action = &btnWatchUpdate_Action;
    main.btnWatchUpdate1()->Action = &btnWatchUpdate_Action;
    main.btnWatchUpdate11()->Action = &btnWatchUpdate_Action;
    main.txtMonitorSpecific()->KeyDown = &txtMonitorSpecific_KeyDown;

    // Flickr and 500px.
    main.chkFlickr()->Action = &chkFlickr_Action;
    main.chk500px()->Action = &chk500px_Action;
    main.txtFlickrTags()->LostFocus = &txtFlickrTags_LostFocus;
    main.rdoUseCategory()->Action = &rdoUseCategory_Action;
    main.rdoUseUsername()->Action = &rdoUseUsername_Action;
    main.rdoUseFavourites()->Action = &rdoUseFavourites_Action;
    main.cbo500Category()->LostFocus = &cbo500Category_LostFocus;
    main.txt500Photographer()->LostFocus = &txt500Photographer_LostFocus;
    main.txt500Username()->LostFocus = &txt500Username_LostFocus;
    main.cbo500Category1()->LostFocus = &cbo500Category1_LostFocus;
}

} // namespace skyloom::categorypanel
