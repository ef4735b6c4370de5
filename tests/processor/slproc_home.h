/*
 * Builds a throwaway home folder, runs the built SLProc in it as a separate process, and offers
 * the display and colour helpers needed to judge the result. Constructing Home lays out the
 * folders, effects profiles, settings and method file; a test then hands over a picture and calls
 * run, which points the program's environment at that folder. Results come back as the exit code,
 * standard error and the files left in the data folder. A process begun with start must end before
 * its Home goes, because the destructor deletes the folder.
 */
#pragma once
// A fresh HOME for black-box runs of the built SLProc, and the X server and root-window helpers
// those tests share.
#include "tests/support/colours.h"
#include "tests/support/files.h"
#include "tests/support/xserver.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace slproctest {

inline const QString kProgram = QStringLiteral(SKYLOOM_BIN_DIR "/SLProc");

struct RunResult {
    // Stays -1 when the run timed out or crashed, which no normal exit on Linux reports, since
    // exit codes there are 0 to 255.
    int exitCode = -1;
    QString standardError;
};

// A fresh HOME with ~/Documents/Skyloom holding a settings file that forces one 1920 x 1080
// monitor, the default effects profiles and a change for monitor 1.
class Home {
public:
    Home() {
        QDir().mkpath(data() + "/process");
        QDir().mkpath(data() + "/effects");
        QDir().mkpath(home_.path() + "/.config");
        const QDir defaults(QStringLiteral(SKYLOOM_BIN_DIR "/effects"));
        for (const QString& name : defaults.entryList(QDir::Files)) {
            QFile::copy(defaults.filePath(name), data() + "/effects/" + name);
        }
        writeSettings({});
        write("process/method.cfg", "FORCE\n");
    }
    // The body runs before home_ is destroyed, so the path is still valid here.
    ~Home() { testsupport::removeTree(home_.path()); }
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;

    QString data() const { return home_.path() + "/Documents/Skyloom"; }
    QString file(const QString& name) const { return data() + "/" + name; }
    bool exists(const QString& name) const { return QFile::exists(file(name)); }

    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray read(const QString& name) const {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // 97 lines "value=Key"; the forced size of monitor 1 is 1920 x 1080.
    void writeSettings(const std::map<int, QByteArray>& values) const {
        std::map<int, QByteArray> v = {{45, "True"},  {68, "Larger than 75% of desktop size"},
                                       {70, "False"}, {73, "1920"},
                                       {74, "1080"},  {93, "True"}};
        for (const auto& [line, value] : values) {
            v[line] = value;
        }
        QByteArray text;
        for (int n = 1; n <= 97; ++n) {
            text +=
                (v.count(n) ? v[n] : QByteArray("False")) + "=Key" + QByteArray::number(n) + "\n";
        }
        write("settings.cfg", text);
    }

    // A picture of 800 x 600: red left half, blue right half.
    QString makePicture(const QString& name) const {
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(QColor(220, 30, 30));
        for (int y = 0; y < 600; ++y) {
            for (int x = 400; x < 800; ++x) {
                image.setPixel(x, y, qRgb(30, 30, 220));
            }
        }
        const QString path = home_.path() + "/" + name;
        image.save(path, "JPEG", 95);
        return path;
    }

    void handOver(const QString& picture) const {
        write("process/wallpaper.cfg", "10\n" + picture.toUtf8() + "\n");
    }

    QStringList desktopFiles() const {
        return QDir(data()).entryList({"skyloom*.jpg"}, QDir::Files, QDir::Name);
    }

    QProcessEnvironment environment(const QString& display) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP",
                                 "DESKTOP_SESSION", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            // The session's own values go first, so an empty display argument leaves DISPLAY unset
            // instead of inherited.
            env.remove(QLatin1String(name));
        }
        env.insert("HOME", home_.path());
        env.insert("XDG_CONFIG_HOME", home_.path() + "/.config");
        env.insert("XDG_DATA_HOME", home_.path() + "/.local/share");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        if (!display.isEmpty()) {
            env.insert("DISPLAY", display);
        }
        return env;
    }

    // Runs SLProc to its end.
    RunResult run(const QString& display = {}) const {
        QProcess p;
        start(p, display);
        // Also true when the program never started, as waitForFinished returns false for a process
        // that is not running.
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) {
            p.kill();
            p.waitForFinished();
            return {};
        }
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    }
    void start(QProcess& p, const QString& display) const {
        p.setProcessEnvironment(environment(display));
        p.start(kProgram, {});
        // A failed assertion returns from this function only; the caller carries on with a process
        // that is not running.
        ASSERT_TRUE(p.waitForStarted());
    }

private:
    QTemporaryDir home_;
};

// An Xvfb with one 1920 x 1080 screen, or a skip.
inline std::unique_ptr<testsupport::XServer> startDisplay() {
    // The caller must test for null: it is returned without a test failure when Xvfb is absent,
    // and with one when Xvfb is there but does not start.
    if (!testsupport::xvfbInstalled()) {
        return nullptr;
    }
    QString error;
    auto server = testsupport::XServer::startXvfb(&error, {"-screen", "0", "1920x1080x24"});
    EXPECT_TRUE(server) << error.toStdString();
    return server;
}

using testsupport::rootWindow;

inline bool near(QColor a, QColor b) {
    // JPEG is lossy, so colours read back from a saved picture are compared with a tolerance of
    // 39, not for equality.
    return testsupport::nearColour(a, b, 39);
}

} // namespace slproctest
