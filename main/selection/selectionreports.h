#pragma once
// Where the picture choice sends its reports: rows of the debug list (Module1.addDebug, the
// debug-log window) and lines of the message list (frmMessage.txtMessages). Those windows are
// built elsewhere; the program's start-up connects them here. Until a sink is connected, the
// lines go to standard error, marked with their list, so that nothing is lost unseen.

#include <QString>
#include <functional>

namespace skyloom::selection {

using ReportSink = std::function<void(const QString&)>;

// Installs the sinks (an empty one restores standard error); returns the one replaced.
ReportSink setDebugSink(ReportSink sink);
ReportSink setMessageSink(ReportSink sink);

// One row of the debug list.
void debugLine(const QString& text);
// One line of the message list (the sink appends it with its line feed).
void messageLine(const QString& text);

// Sends text to sink; nothing happens when no sink is given.
inline void report(const ReportSink& sink, const QString& text) {
    if (sink) {
        sink(text);
    }
}

} // namespace skyloom::selection
