#pragma once
// The window "Effects Profile Submission": exports one monitor's effects profile under a title,
// with the picture last composed with it and a description, into the effects library and onto
// the Desktop, then opens the web service's submission page in the browser. It sends nothing
// itself. Shown modally; one instance, reached through frmUpload(); closing it ends the instance.

#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/controls_values.h"
#include "platform/ui/window.h"

namespace skyloom {

class UploadWindow : public fw::Window {
    FW_CONTROL(fw::Label, StaticText3)
    FW_CONTROL(fw::GroupBox, GroupBox1)
    FW_CONTROL(fw::Label, StaticText1)
    FW_CONTROL(fw::ComboBox, cboProfileNumber)
    FW_CONTROL(fw::Label, StaticText4)
    FW_CONTROL(fw::TextField, txtProfileTitle)
    FW_CONTROL(fw::Label, StaticText6)
    FW_CONTROL(fw::TextField, txtProfileAuthor)
    FW_CONTROL(fw::Label, StaticText2)
    FW_CONTROL(fw::TextArea, txtProfileDescription)
    FW_CONTROL(fw::Rectangle, Rectangle1)
    FW_CONTROL(fw::Canvas, cvsPicture)
    FW_CONTROL(fw::PushButton, PushButton1)
    FW_CONTROL(fw::PushButton, PushButton2)

public:
    static constexpr int kWidth = 430;
    static constexpr int kHeight = 423;
    static constexpr int kPreviewWidth = 185;
    static constexpr int kPreviewHeight = 154;

    UploadWindow();

    // The composed picture of the chosen profile into the preview.
    void cboProfileNumber_Change();
    // "Submit".
    void PushButton1_Action();
    // "Close".
    void PushButton2_Action();

private:
    void buildControls();
};

// The single instance; built hidden on first use.
inline UploadWindow* frmUpload() {
    return fw::SingleInstance<UploadWindow>::get();
}

} // namespace skyloom
