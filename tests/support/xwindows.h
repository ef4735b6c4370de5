#pragma once
// What the X tools (xwininfo, xprop, xdotool) say of a program's windows on a test's display.

#include <QList>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

namespace testsupport {

// Why a test of the program on a desktop session (Xvfb, openbox, tint2, driven and read with
// xdotool, xwininfo and xprop) cannot run here; empty when it can.
QString desktopSessionMissing();

// The output of an X tool run on display; null when it fails.
QString runXTool(const QString& display, const QString& tool, const QStringList& arguments);

// Runs xdotool on display: whether it succeeded, and what it printed (trimmed; empty when it
// failed, as a search that finds nothing does).
bool xdotool(const QString& display, const QStringList& arguments);
QString xdotoolOutput(const QString& display, const QStringList& arguments);

// A window of the program as the X server's tree lists it.
struct XWindow {
    QString id; // "0x..." as xwininfo writes it
    QString name;
    QRect geometry; // absolute
};

// The mapped windows of Skyloom6, top-level ones and those embedded in the tray alike.
QList<XWindow> programWindows(const QString& display);
// The first of them whose name matches.
std::optional<XWindow> windowNamed(const QString& display, const QRegularExpression& name);

// One property of a window as xprop prints it; null when xprop fails.
QString windowProperty(const QString& display, const QString& id, const QString& name);
// The numbers of a CARDINAL property ("NAME(CARDINAL) = 1, 2, 3").
QList<int> propertyNumbers(const QString& text);
// The work area the window manager leaves free of panels (_NET_WORKAREA of the root window);
// null when it says none.
QRect workArea(const QString& display);
// The window a window is transient for (WM_TRANSIENT_FOR), as "0x..."; empty when it has none.
QString transientFor(const QString& display, const QString& id);

} // namespace testsupport
