#pragma once
// The options dialog "Skyloom - Pre-Process Wallpapers": which category, which monitor's effects
// profile, an export folder and three switches for one pre-processing run, which its Process
// button starts behind the progress window. The run reads the monitor and the switches straight
// from these controls. One hidden instance, reached through frmPreProcess(); its close box only
// hides it.

#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/controls_values.h"
#include "platform/ui/window.h"

namespace skyloom {

class PreProcessWindow : public fw::Window {
    FW_CONTROL(fw::GroupBox, GroupBox1)
    FW_CONTROL(fw::Label, StaticText1)
    FW_CONTROL(fw::CheckBox, chkPreProcessPortrait)
    FW_CONTROL(fw::CheckBox, chkPreProcessmulti1)
    FW_CONTROL(fw::CheckBox, chkPreProcessfilter)
    FW_CONTROL(fw::Label, StaticText3)
    FW_CONTROL(fw::ComboBox, cboPreProcessCategory)
    FW_CONTROL(fw::Label, StaticText4)
    FW_CONTROL(fw::ComboBox, cboPreMonitor)
    FW_CONTROL(fw::Label, StaticText2)
    FW_CONTROL(fw::TextField, txtExportTo)
    FW_CONTROL(fw::PushButton, btnPreProcess1)
    FW_CONTROL(fw::PushButton, btnPreProcess11)
    FW_CONTROL(fw::PushButton, btnPreProcess)
    FW_CONTROL(fw::PushButton, btnPreProcess12)

public:
    static constexpr int kWidth = 595;
    static constexpr int kHeight = 283;

    PreProcessWindow();

    // Browse: a chosen folder's absolute path replaces the export folder; Cancel keeps it.
    void btnPreProcess11_Action();
    // Clear: empties the export folder.
    void btnPreProcess1_Action();
    // Process: asks for confirmation, then shows the progress window and runs it with the
    // category text and the export folder as they stand. Does nothing while a run goes on.
    void btnPreProcess_Action();
    // Close: hides the window; every control keeps its content.
    void btnPreProcess12_Action();
    bool Event_CancelClose(bool appQuitting) override;

private:
    void buildControls();
};

// The single instance; built hidden on first use.
inline PreProcessWindow* frmPreProcess() {
    return fw::SingleInstance<PreProcessWindow>::get();
}

} // namespace skyloom
