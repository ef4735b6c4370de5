#pragma once
// The programs' application object: every event Qt delivers runs as one handler
// (fw::HandlerScope, thread.h), so a window closed meanwhile outlives whatever handler runs,
// whoever bound it (window.h, Closing and waiting). Each program and widget test makes one in
// place of a plain QApplication.

#include <QApplication>

namespace fw {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace fw
