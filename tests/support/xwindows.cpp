/*
 * Runs the X command-line tools against a display and turns their printed text into windows,
 * rectangles and numbers. All the queries go through runXTool, whose null result means failure,
 * while the parsers turn text they cannot match into empty results. Nothing is cached between
 * calls, so each answer shows the display at that moment.
 */
#include "tests/support/xwindows.h"

#include "tests/support/xserver.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace testsupport {

QString desktopSessionMissing() {
    for (const char* tool : {"xdotool", "xwininfo", "xprop", "openbox", "tint2"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            return QString::fromLatin1(tool) +
                   QStringLiteral(" is needed (scripts/setup.sh installs it)");
        }
    }
    if (!xvfbInstalled()) {
        return QStringLiteral("Xvfb is not installed (scripts/setup.sh installs it)");
    }
    return {};
}

// Fails alike when the tool cannot start, crashes, exits with a code other than 0 or takes over 20
// s.
QString runXTool(const QString& display, const QString& tool, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(env);
    process.start(tool, arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return {};
    }
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    // A tool may succeed and print nothing. That must not come back null, because xdotool() takes
    // null for failure.
    return output.isNull() ? QStringLiteral("") : output;
}

bool xdotool(const QString& display, const QStringList& arguments) {
    return !runXTool(display, QStringLiteral("xdotool"), arguments).isNull();
}

QString xdotoolOutput(const QString& display, const QStringList& arguments) {
    return runXTool(display, QStringLiteral("xdotool"), arguments).trimmed();
}

QList<XWindow> programWindows(const QString& display) {
    // A line such as 0x1a00005 "Main": ("Skyloom6" "Skyloom") 800x600+10+20 +110+70 gives
    // QRect(110, 70, 800, 600). The first offset is relative to the parent and is skipped; the
    // second is absolute and may be negative, as in +-5+10.
    static const QRegularExpression line(
        QStringLiteral(
            R"re(^\s*(0x[0-9a-f]+) "([^"]*)": \("Skyloom6" "Skyloom"\)\s+(\d+)x(\d+)\S*\s+\+(-?\d+)\+(-?\d+))re"),
        QRegularExpression::MultilineOption);
    QList<XWindow> windows;
    const QString tree = runXTool(display, QStringLiteral("xwininfo"),
                                  {QStringLiteral("-root"), QStringLiteral("-tree")});
    for (auto it = line.globalMatch(tree); it.hasNext();) {
        const auto m = it.next();
        const QString id = m.captured(1);
        // The tree also lists unmapped windows, so each one is asked for its state. A window that
        // has gone since the listing gives null output and is left out.
        const QString state =
            runXTool(display, QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        if (!state.contains(QStringLiteral("IsViewable"))) {
            continue;
        }
        windows.append({id, m.captured(2),
                        QRect(m.captured(5).toInt(), m.captured(6).toInt(), m.captured(3).toInt(),
                              m.captured(4).toInt())});
    }
    return windows;
}

std::optional<XWindow> windowNamed(const QString& display, const QRegularExpression& name) {
    for (const XWindow& w : programWindows(display)) {
        if (name.match(w.name).hasMatch()) {
            return w;
        }
    }
    return std::nullopt;
}

QString windowProperty(const QString& display, const QString& id, const QString& name) {
    return runXTool(display, QStringLiteral("xprop"), {QStringLiteral("-id"), id, name});
}

// Takes what follows the first '=', so "NAME(CARDINAL) = 0, 0, 1920, 1050" gives four numbers and
// text without '=' gives none. Fields that are not an int are dropped, which moves later ones
// forward.
QList<int> propertyNumbers(const QString& text) {
    QList<int> values;
    const QString list = text.section(u'=', 1);
    for (const QString& field : list.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int value = field.trimmed().toInt(&ok);
        if (ok) {
            values.append(value);
        }
    }
    return values;
}

QRect workArea(const QString& display) {
    const QList<int> area =
        propertyNumbers(runXTool(display, QStringLiteral("xprop"),
                                 {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")}));
    // The property holds four numbers per desktop; the first four, x, y, width and height, belong
    // to the first desktop.
    return area.size() >= 4 ? QRect(area[0], area[1], area[2], area[3]) : QRect();
}

QString transientFor(const QString& display, const QString& id) {
    // "WM_TRANSIENT_FOR(WINDOW): window id # 0x1a00005"
    static const QRegularExpression window(QStringLiteral("# (0x[0-9a-f]+)"));
    const auto m = window.match(windowProperty(display, id, QStringLiteral("WM_TRANSIENT_FOR")));
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace testsupport
