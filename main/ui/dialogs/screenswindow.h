#pragma once
// The screen-size window "Screen Resolution Configuration": per monitor (1 to 10) a width and
// a height that the processing program uses in place of the screen's own size while
// chkForceScreens is ticked. Its controls hold settings lines 73 to 93; the window itself
// reads and writes no file. One hidden instance, reached through frmScreens().

#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/window.h"
#include "shared/formats/monitors.h"

namespace skyloom {

class ScreensWindow : public fw::Window {
    // The field names keep their irregular case (monitor1width, monitor6width).
    FW_CONTROL(fw::Label, Label1)
    FW_CONTROL(fw::GroupBox, GroupBox1)
    FW_CONTROL(fw::Label, Label2)
    FW_CONTROL(fw::TextField, monitor1width)
    FW_CONTROL(fw::TextField, monitor1Height)
    FW_CONTROL(fw::Label, Label3)
    FW_CONTROL(fw::TextField, monitor2Width)
    FW_CONTROL(fw::TextField, monitor2Height)
    FW_CONTROL(fw::Label, Label4)
    FW_CONTROL(fw::TextField, monitor3Width)
    FW_CONTROL(fw::TextField, monitor3Height)
    FW_CONTROL(fw::Label, Label5)
    FW_CONTROL(fw::TextField, monitor4Width)
    FW_CONTROL(fw::TextField, monitor4Height)
    FW_CONTROL(fw::Label, Label6)
    FW_CONTROL(fw::TextField, monitor5Width)
    FW_CONTROL(fw::TextField, monitor5Height)
    FW_CONTROL(fw::Label, Label7)
    FW_CONTROL(fw::TextField, monitor6width)
    FW_CONTROL(fw::TextField, monitor6Height)
    FW_CONTROL(fw::Label, Label8)
    FW_CONTROL(fw::TextField, monitor7Width)
    FW_CONTROL(fw::TextField, monitor7Height)
    FW_CONTROL(fw::Label, Label9)
    FW_CONTROL(fw::TextField, monitor8Width)
    FW_CONTROL(fw::TextField, monitor8Height)
    FW_CONTROL(fw::Label, Label10)
    FW_CONTROL(fw::TextField, monitor9Width)
    FW_CONTROL(fw::TextField, monitor9Height)
    FW_CONTROL(fw::Label, Label11)
    FW_CONTROL(fw::TextField, monitor10Width)
    FW_CONTROL(fw::TextField, monitor10Height)
    FW_CONTROL(fw::CheckBox, chkForceScreens)
    FW_CONTROL(fw::PushButton, PushButton1)
    FW_CONTROL(fw::PushButton, PushButton2)

public:
    static constexpr int kWidth = 580;
    static constexpr int kHeight = 316;

    ScreensWindow();

    // Monitor n's width and height fields (n from 1 to 10); nullptr for any other n.
    fw::TextField* widthField(int monitor) const;
    fw::TextField* heightField(int monitor) const;

    // "Save and Close": writes the settings file from every window that holds settings, then
    // hides the window, whether or not the save succeeded.
    void PushButton1_Action();
    // "Close": hides the window; what was typed stays in the fields for the next save.
    void PushButton2_Action();
    bool Event_CancelClose(bool appQuitting) override;

private:
    void buildControls();
};

// The single instance; built hidden on first use.
inline ScreensWindow* frmScreens() {
    return fw::SingleInstance<ScreensWindow>::get();
}
// Whether the instance exists, without building it.
inline bool frmScreensExists() {
    return fw::SingleInstance<ScreensWindow>::exists();
}

} // namespace skyloom
