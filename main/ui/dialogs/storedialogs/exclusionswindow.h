#pragma once
// The multi-monitor exclusions editor "Skyloom - Multi-Monitor Exclusions": the exclusions
// (Module1.exclusions, mm-exclusions.cfg), one per line, in a text area. "Save" stores them and
// closes; the close box closes without saving. Closing destroys the window; the next access
// builds it afresh, empty.

#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/window.h"

namespace skyloom {

class ExclusionsWindow : public fw::Window {
    FW_CONTROL(fw::Label, StaticText1)
    FW_CONTROL(fw::GroupBox, GroupBox1)
    FW_CONTROL(fw::TextArea, lstExclusions)
    FW_CONTROL(fw::PushButton, PushButton1)

public:
    static constexpr int kWidth = 341;
    static constexpr int kHeight = 263;

    ExclusionsWindow();

    // Save: Module1.exclusions becomes the text with its line endings as "|" (one trailing "|"
    // taken off), mm-exclusions.cfg is written from it and the window closes. When the file
    // cannot be written (the writer says so) the window stays open with its text.
    void PushButton1_Action();
};

// The single instance; built hidden on first use.
inline ExclusionsWindow* frmExclusions() {
    return fw::SingleInstance<ExclusionsWindow>::get();
}
inline bool frmExclusionsExists() {
    return fw::SingleInstance<ExclusionsWindow>::exists();
}

// The preferences window's "Setup": reloads the exclusions from mm-exclusions.cfg, shows them one
// per line and shows the editor modally, returning when it closes.
void openExclusionsEditor();

} // namespace skyloom
