#pragma once
// The message window "Skyloom - Message": the issues met while a change was prepared, one line
// each ended by a line feed, in its text area txtMessages, which is both the list of pending
// issues and their display. Producers append lines, the "Change Now" button and the change
// countdown empty it before a change, and the triggers show the window; its Close button
// empties the text and hides it. One hidden instance, reached through frmMessage().

#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/window.h"

namespace skyloom {

class MessageWindow : public fw::Window {
    FW_CONTROL(fw::GroupBox, GroupBox1)
    FW_CONTROL(fw::Label, Label1)
    FW_CONTROL(fw::TextArea, txtMessages)
    FW_CONTROL(fw::PushButton, PushButton1)

public:
    static constexpr int kWidth = 452;
    static constexpr int kHeight = 256;

    MessageWindow();

    // Appends one issue and its line feed.
    void appendIssue(const QString& line);
    // Close: empties the text and hides the window.
    void PushButton1_Action();
};

// The single instance; built hidden, with an empty text, on first use.
inline MessageWindow* frmMessage() {
    return fw::SingleInstance<MessageWindow>::get();
}

} // namespace skyloom
