#pragma once
// The dialog "New Grouping": asks for a name and makes the empty grouping <name>.grp in the data
// folder, then refills the main window's grouping chooser and closes. Built visible; Create
// (once the file is made) and Cancel destroy it, and the next access builds it afresh.

#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/window.h"

namespace skyloom {

class NewGroupingWindow : public fw::Window {
    FW_CONTROL(fw::GroupBox, GroupBox1)
    FW_CONTROL(fw::Label, StaticText1)
    FW_CONTROL(fw::TextField, txtGroupName)
    FW_CONTROL(fw::PushButton, PushButton1)
    FW_CONTROL(fw::PushButton, PushButton2)

public:
    NewGroupingWindow();

    // Create: the name cleaned (and shown cleaned); refused when empty, unfit for a file name or
    // in use, with a message, the dialog staying open; otherwise <name>.grp is made with no
    // content, Module1.loadGroupings refills the chooser and the dialog closes.
    void PushButton1_Action();
    // Cancel: closes; nothing is made.
    void PushButton2_Action();

    void Event_Open() override;
};

// The single instance; built and shown on first use.
inline NewGroupingWindow* frmNewGrouping() {
    return fw::SingleInstance<NewGroupingWindow>::get();
}
inline bool frmNewGroupingExists() {
    return fw::SingleInstance<NewGroupingWindow>::exists();
}

} // namespace skyloom
