#pragma once
// The window "Import Categories": each sub-folder of a chosen folder becomes a watch-folder
// category. One instance at a time, built on first use; closing it by any means discards it,
// so the next opening starts empty.

#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/window.h"

namespace skyloom {

class ImportCategoriesWindow : public fw::Window {
    FW_CONTROL(fw::GroupBox, GroupBox2)
    FW_CONTROL(fw::CheckBox, chkEnabled)
    FW_CONTROL(fw::Label, StaticText2)
    FW_CONTROL(fw::TextField, txtWatchFolder)
    FW_CONTROL(fw::PushButton, btnFolderSelect)
    FW_CONTROL(fw::CheckBox, chkSubfolders)
    FW_CONTROL(fw::PushButton, btnCreate)
    FW_CONTROL(fw::PushButton, btnCancel)
    FW_CONTROL(fw::Label, StaticText1)
    FW_CONTROL(fw::PushButton, btnHelp)

public:
    static constexpr int kWidth = 389;
    static constexpr int kHeight = 300;

    ImportCategoriesWindow();

    // "Browse": the chosen folder into the path field and Module1::previousFolderPath.
    void btnFolderSelect_Action();
    // "Create": one record per sub-folder of the path's folder (blanks taken out of its name,
    // then cleaned as a name from outside; empty names, names already listed and names formed
    // earlier in this import are skipped), appended to categories.lst and to
    // Module1::categoryList; then the list is reloaded, the count reported, the idle
    // category-update thread started and the window closed. An empty path or one that is not a
    // folder: "Cannot locate folder", and the window stays.
    void btnCreate_Action();
    void btnCancel_Action();
    // Closes the guide boxes and opens the help page beside the program.
    void btnHelp_Action();

private:
    void buildControls();
};

// The single instance; built hidden on first use.
inline ImportCategoriesWindow* frmImportCategories() {
    return fw::SingleInstance<ImportCategoriesWindow>::get();
}
inline bool frmImportCategoriesExists() {
    return fw::SingleInstance<ImportCategoriesWindow>::exists();
}

} // namespace skyloom
