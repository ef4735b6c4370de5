#pragma once
// Private X servers for tests: an Xvfb on a display number of its own, and two monitors
// side by side from an Xephyr with Xinerama nested in one. Each server is stopped (and
// waited for) when its object goes; no server outlives the test process.

#include <QImage>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <sys/types.h>

namespace testsupport {

// Whether the Xvfb program is installed (tests skip without it).
bool xvfbInstalled();

// The root window of a display as its server shows it (xwd, converted by ImageMagick); a null
// picture when either tool fails.
QImage rootWindow(const QString& display);

class XServer {
public:
    // Starts Xvfb with the given arguments (a screen of 3300 x 1100 x 24 when empty).
    // nullptr, with the reason in `error`, when it does not come up.
    static std::unique_ptr<XServer> startXvfb(QString* error, const QStringList& arguments = {});
    // Starts Xephyr inside `hostDisplay` with the given arguments.
    static std::unique_ptr<XServer> startXephyr(const QString& hostDisplay,
                                                const QStringList& arguments, QString* error);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // The display name, e.g. ":7".
    const QString& display() const { return display_; }

private:
    XServer(pid_t pid, QString display) : pid_(pid), display_(std::move(display)) {}
    static std::unique_ptr<XServer> start(const QString& program, const QStringList& arguments,
                                          const QString& hostDisplay, QString* error);
    pid_t pid_;
    QString display_;
};

// Two monitors side by side, by default 1920 x 1080 at (0, 0) and 1280 x 1024 at (1920, 0): an
// Xephyr with Xinerama in an Xvfb.
class TwoMonitorDisplay {
public:
    static std::unique_ptr<TwoMonitorDisplay> start(QString* error, QSize first = {1920, 1080},
                                                    QSize second = {1280, 1024});
    const QString& display() const { return xephyr_->display(); }

private:
    std::unique_ptr<XServer> xvfb_; // declared first, so stopped last
    std::unique_ptr<XServer> xephyr_;
};

// A window manager (openbox) and a tray host (tint2, whose panel holds the notification area) on
// a display, for behaviour that depends on them; both stop when the object goes.
class DesktopSession {
public:
    // nullptr, with the reason in `error`, when either is missing or does not come up in time.
    // Their configuration goes under home.
    static std::unique_ptr<DesktopSession> start(const QString& display, const QString& home,
                                                 QString* error);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

private:
    DesktopSession() = default;
    pid_t windowManager_ = -1;
    pid_t trayHost_ = -1;
};

// The environment of a program started on display with a home of its own: HOME and the XDG
// folders in home, Qt on X, no desktop named, and the web site on a closed port.
QProcessEnvironment homeEnvironment(const QString& display, const QString& home);

// Sets (or, with nullopt, removes) an environment variable and restores it on destruction.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<QByteArray> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    QByteArray name_;
    std::optional<QByteArray> old_;
};

} // namespace testsupport
