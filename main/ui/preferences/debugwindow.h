#pragma once
// The debug-log window "Debug Log": the debug list (filled by Module1::addDebug, debuglist.h)
// and its export to "skyloom-debug.log" on the Desktop. One instance for the whole run, built
// hidden on first use; its close box only hides it, so the rows stay until the program quits.

#include "platform/ui/controls_buttons.h"
#include "platform/ui/listbox.h"
#include "platform/ui/window.h"

#include <QByteArray>
#include <QStringList>

namespace skyloom {

class DebugWindow : public fw::Window {
    FW_CONTROL(fw::ListBox, debugList)
    FW_CONTROL(fw::PushButton, PushButton1)

public:
    static constexpr int kWidth = 398;
    static constexpr int kHeight = 294;

    DebugWindow();

    bool Event_CancelClose(bool appQuitting) override;

    // "Export": the rows into skyloom-debug.log on the Desktop, replacing an earlier export
    // whole. An empty list says "Debug log is empty", then writes the empty file; a file that
    // cannot be written says "The debug log could not be exported to <path>" and leaves the earlier
    // one.
    void PushButton1_Action();

    QStringList rows() const;
};

// The export file's name on the Desktop.
inline constexpr const char* kDebugLogFileName = "skyloom-debug.log";

// The export's bytes: each row as one UTF-8 line ending in LF.
QByteArray debugLogText(const QStringList& rows);

// The single instance; built hidden on first use.
inline DebugWindow* frmDebug() {
    return fw::SingleInstance<DebugWindow>::get();
}
inline bool frmDebugExists() {
    return fw::SingleInstance<DebugWindow>::exists();
}

} // namespace skyloom
