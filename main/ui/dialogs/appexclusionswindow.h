#pragma once
// The "Program Exclusions" window frmAppExclusions: the list of excluded programs, one name per
// row (lstAppExclusions), a Browse button that picks a program's file, Add and Del, and Close,
// which stores the list and hides the window. The list is the program's only copy of the
// exclusions while it runs.

#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/listbox.h"
#include "platform/ui/window.h"

#include <functional>

namespace skyloom {

class AppExclusionsWindow : public fw::Window {
    FW_CONTROL(fw::Label, StaticText1)
    FW_CONTROL(fw::GroupBox, GroupBox1)
    FW_CONTROL(fw::ListBox, lstAppExclusions)
    FW_CONTROL(fw::Label, txtAppPath)
    FW_CONTROL(fw::PushButton, PushButton1)
    FW_CONTROL(fw::PushButton, PushButton2)
    FW_CONTROL(fw::PushButton, PushButton3)
    FW_CONTROL(fw::PushButton, PushButton4)

public:
    static constexpr int kWidth = 354;
    static constexpr int kHeight = 342;

    AppExclusionsWindow();

    void lstAppExclusions_Change(); // the label takes the selected row's name
    void PushButton1_Action();      // Browse
    void PushButton2_Action();      // Add
    void PushButton3_Action();      // Del
    void PushButton4_Action();      // Close: stores the list, hides the window

    // Stores the list (Module1.saveAppExclusions). Until installed Close stores nothing.
    static std::function<void()>& saver();
};

// The single instance, built hidden on first use.
inline AppExclusionsWindow* frmAppExclusions() {
    return fw::SingleInstance<AppExclusionsWindow>::get();
}

// The name a chosen program's path gives: the text after its last "/" ("" when it ends so).
QString programName(const QString& path);

} // namespace skyloom
