// The installed layout: `cmake --install` into a fresh prefix gives one program folder, a link
// in bin/, a valid desktop entry and an icon; Skyloom6 started through the link finds SLProc and
// its read-only files beside it and changes the desktop of a private X server.
#include "tests/support/xserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The outcome of a finished tool. The default of -1 with no output stands for a tool that did not
// start or did not end in time.
struct ToolRun {
    int exitCode = -1;
    QString output;
};

// Runs a tool to its end, with its error output merged into output so that a failed check can show
// both. A crash gives -1 as well, so a check for 0 covers each way of failing.
ToolRun run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // Two minutes at most. This is also false when the program could not be started, and the kill
    // then does nothing.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAll())};
}

// Writes each line with a newline after it, making the folders above first. The ASSERT leaves only
// this helper, so the calling test goes on after a failed open.
void writeLines(const QString& path, const QStringList& lines) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    for (const QString& line : lines) {
        file.write(line.toUtf8() + '\n');
    }
}

// Counts newlines, so a last line still being written does not count. A file that is not there yet
// gives 0, which lets the wait below poll the log before it exists.
int lineCount(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
}

TEST(Install, OneProgramFolderALinkADesktopEntryAndAnIcon) {
    QTemporaryDir prefix;
    const ToolRun install =
        run(QStringLiteral(CMAKE_COMMAND), {QStringLiteral("--install"), QStringLiteral(BUILD_DIR),
                                            QStringLiteral("--prefix"), prefix.path()});
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    const QString programs = prefix.filePath(QStringLiteral("lib/skyloom"));
    for (const char* name :
         {"Skyloom6", "SLProc", "PaintFilters.so", "DistortFilters.so", "SkyloomHttp.so",
          "version.cfg", "settings.cfg", "effects/Monitor 1.cfg", "effects/Monitor Multi.cfg",
          "help/skyloom.htm"}) {
        EXPECT_TRUE(QFileInfo(programs + u'/' + QLatin1String(name)).isFile()) << name;
    }
    const QFileInfo link(prefix.filePath(QStringLiteral("bin/skyloom")));
    EXPECT_TRUE(link.isSymLink());
    // Canonical paths resolve the link on both sides. Two missing files would both give an empty
    // path and compare equal, but the loop above has already checked that Skyloom6 is there.
    EXPECT_EQ(link.canonicalFilePath(),
              QFileInfo(programs + QStringLiteral("/Skyloom6")).canonicalFilePath());
    EXPECT_TRUE(link.isExecutable());

    const QString entry = prefix.filePath(QStringLiteral("share/applications/skyloom.desktop"));
    ASSERT_TRUE(QFile::exists(entry));
    const ToolRun validate = run(QStringLiteral("desktop-file-validate"), {entry});
    EXPECT_EQ(validate.exitCode, 0)
        << "desktop-file-validate (desktop-file-utils): " << validate.output.toStdString();
    // The validator can print warnings and hints and still end with 0, so its output has to be
    // empty too.
    EXPECT_TRUE(validate.output.trimmed().isEmpty()) << validate.output.toStdString();
    QFile icon(prefix.filePath(QStringLiteral("share/icons/hicolor/scalable/apps/skyloom.svg")));
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    EXPECT_TRUE(icon.readAll().contains("<svg"));
}

TEST(Install, TheInstalledProgramsChangeTheDesktop) {
    if (!testsupport::xvfbInstalled()) {
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    }
    QTemporaryDir prefix;
    ASSERT_EQ(
        run(QStringLiteral(CMAKE_COMMAND), {QStringLiteral("--install"), QStringLiteral(BUILD_DIR),
                                            QStringLiteral("--prefix"), prefix.path()})
            .exitCode,
        0);
    QTemporaryDir home;
    const QString data = home.filePath(QStringLiteral("Documents/Skyloom/"));
    QStringList entries;
    for (const char* name : {"one.png", "two.png"}) {
        const QString path = home.filePath(QStringLiteral("pictures/") + QLatin1String(name));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(QColor(30, 160, 60));
        ASSERT_TRUE(picture.save(path, "PNG"));
        // The fields of an entry are separated by "{}"; only the first, the path, is filled.
        entries.append(path + QStringLiteral("{}{}{}{}{}{}{}{}{}{}{}{}{}{}"));
    }
    // The category's name, Green, is also what follows "cat_" in the name of its picture list
    // below.
    writeLines(data + QStringLiteral("categories/categories.lst"),
               {QStringLiteral("Green{}1{}0{}{}{}0{}{}{}{}False{}0{}{}0{}{}{}{}")});
    writeLines(data + QStringLiteral("categories/cat_Green.lst"), entries);
    // The installed defaults, with a change at start-up and no delay.
    QFile defaults(prefix.filePath(QStringLiteral("lib/skyloom/settings.cfg")));
    ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
    QStringList settings = QString::fromUtf8(defaults.readAll()).split(u'\n');
    ASSERT_GE(settings.size(), 97);
    settings[0] = QStringLiteral("True=ChangeOnStart");
    settings[12] = QStringLiteral("0=InitialChangeAfter");
    // A newline at the file's end leaves an empty last element after the split. Taking the first
    // 97 drops it, as writeLines would turn it into a line of its own.
    writeLines(data + QStringLiteral("settings.cfg"), settings.mid(0, 97));

    QString error;
    const auto x = testsupport::XServer::startXvfb(
        &error, {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")});
    ASSERT_NE(x, nullptr) << error.toStdString();
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home.filePath(QStringLiteral("Documents")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("DISPLAY"), x->display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // These describe the session that the test was started from, not the bare X server that the
    // program is to use.
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "WAYLAND_DISPLAY"}) {
        env.remove(QLatin1String(name));
    }
    program.setProcessEnvironment(env);
    program.start(prefix.filePath(QStringLiteral("bin/skyloom")), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString log = data + QStringLiteral("wallpaper.log");
    // Without delay the start-up change comes at once, not with the countdown's first tick a
    // minute in.
    for (QDeadlineTimer deadline(30000); lineCount(log) < 4 && !deadline.hasExpired();) {
        QThread::msleep(100);
    }
    // Read before terminate, since afterwards the program is stopped in any case. It is checked
    // only after the clean-up, so a failure leaves no program running.
    const bool running = program.state() == QProcess::Running;
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished(5000);
    }
    EXPECT_TRUE(running) << program.readAllStandardError().toStdString();
    EXPECT_GE(lineCount(log), 4) << "the installed SLProc logged no change";
    // The log alone could be written without a picture being made, so the composed file is looked
    // for as well.
    EXPECT_FALSE(QDir(data).entryList({QStringLiteral("skyloom*.jpg")}, QDir::Files).isEmpty());
}

} // namespace
