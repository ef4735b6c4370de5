#pragma once
// The window "Import Categories from Image Meta Tags": every entry of one folder handed to the
// category store with keyword filing switched on, so tagged pictures land in categories named
// after their keywords and the others in "General". One instance at a time, built on first use;
// closing it by any means discards it, so the next opening starts empty.

#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/window.h"

#include <QString>

namespace skyloom {

class ImportXMPWindow : public fw::Window {
    FW_CONTROL(fw::Label, StaticText1)
    FW_CONTROL(fw::GroupBox, GroupBox2)
    FW_CONTROL(fw::Label, StaticText2)
    FW_CONTROL(fw::TextField, txtWatchFolder)
    FW_CONTROL(fw::PushButton, btnFolderSelect)
    FW_CONTROL(fw::PushButton, btnCreate)
    FW_CONTROL(fw::PushButton, btnCancel)
    FW_CONTROL(fw::PushButton, btnHelp)

public:
    static constexpr int kWidth = 389;
    static constexpr int kHeight = 213;

    ImportXMPWindow();

    // "Browse": a folder chosen from Module1::previousFolderPath (when that is a folder) goes
    // into the path field and into Module1::previousFolderPath.
    void btnFolderSelect_Action();
    // "Create": ticks the preferences' metadata and keyword-filing boxes and hands each entry of
    // the folder, in listing order, to Module1::addRecord with "General"; sub-folders are not
    // visited. An entry that fails is named in the debug list and the import goes on; one message
    // then says how many failed. Pictures newly listed under "General" get that category's record
    // when it has none. Then the window closes. An empty, relative or missing path: "Cannot locate
    // folder", nothing is touched and the window stays, its button still reading "Wait...".
    void btnCreate_Action();
    void btnCancel_Action();
    // Closes the guide boxes and opens the help page beside the program.
    void btnHelp_Action();

private:
    void buildControls();
};

// The message after an import in which `failed` of `entries` folder entries could not be added.
QString importFailureMessage(int failed, int entries);

// The single instance; built hidden on first use.
inline ImportXMPWindow* frmImportXMP() {
    return fw::SingleInstance<ImportXMPWindow>::get();
}
inline bool frmImportXMPExists() {
    return fw::SingleInstance<ImportXMPWindow>::exists();
}

} // namespace skyloom
