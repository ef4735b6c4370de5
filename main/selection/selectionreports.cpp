/*
 * Passes each report line to a replaceable sink, or to Qt's info log while none is set.
 */
#include "main/selection/selectionreports.h"

#include <QDebug>
#include <utility>

namespace skyloom::selection {

namespace {

// Built on first use, so a sink can be installed even during static initialisation.
ReportSink& debugSink() {
    static ReportSink sink;
    return sink;
}

ReportSink& messageSink() {
    static ReportSink sink;
    return sink;
}

} // namespace

ReportSink setDebugSink(ReportSink sink) {
    // The old sink goes back to the caller, who can reinstall it later.
    return std::exchange(debugSink(), std::move(sink));
}

ReportSink setMessageSink(ReportSink sink) {
    return std::exchange(messageSink(), std::move(sink));
}

void debugLine(const QString& text) {
    if (debugSink()) {
        debugSink()(text);
    } else {
        qInfo().noquote() << "debug:" << text;
    }
}

void messageLine(const QString& text) {
    if (messageSink()) {
        messageSink()(text);
    } else {
        qInfo().noquote() << "message:" << text;
    }
}

} // namespace skyloom::selection
