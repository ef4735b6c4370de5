#pragma once
// What the scenario programs share: the main program opened as Skyloom6 opens it, with nobody
// there to answer its boxes. Header-only.

#include "main/app/app.h"
#include "main/app/wiring.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "platform/core/thread.h"
#include "platform/ui/messagebox.h"

#include <QApplication>

#include <functional>

namespace scenarioprogram {

// The application named as Skyloom6 names it and kept running with no window on show; the
// program's boxes answered as OK and Yes, each text handed to `said`; then the application's open
// handler, the wiring and the main window with its start-up. False when the start-up began to
// quit.
inline bool openProgram(std::function<void(const QString&)> said) {
    QApplication::setApplicationName(QStringLiteral("Skyloom"));
    QApplication::setQuitOnLastWindowClosed(false);
    fw::setMessageSink([said = std::move(said)](const fw::Message& message) {
        said(message.text);
        return true;
    });
    const fw::HandlerScope starting; // as Skyloom6's start, before the event loop
    skyloom::app().Event_Open();
    skyloom::wiring::installApplication();
    skyloom::frmSkyloom();
    return !skyloom::app().quitStarted();
}

} // namespace scenarioprogram
