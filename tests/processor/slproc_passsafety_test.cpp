// The built SLProc where a user's machine differs from the happy path: every accepted picture
// format, a FIFO where a file should be, a display that is gone, a held lock, damaged change
// logs, leftovers of killed passes.
#include "processor/changelog.h"
#include "processor/passlock.h"
#include "shared/formats/changelogentries.h"
#include "tests/processor/slproc_home.h"
#include "tests/support/httpserver.h"
#include "tests/support/waits.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTcpServer>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

using namespace slproctest;

// A 640 x 480 picture of one colour in the given format, made by ImageMagick.
QString convertPicture(const Home& home, const QString& name, const QStringList& options) {
    // The picture is written beside the data folder, so it is not counted among the files a test
    // looks for there.
    const QString path = home.file(QStringLiteral("../") + name);
    // The run blocks until the tool ends. execute() gives a negative number when the program
    // cannot start or crashes, so a machine without ImageMagick ends in the same empty path as a
    // failed conversion. The output format comes from the extension in `path`.
    const int rc = QProcess::execute(QStringLiteral("convert"),
                                     QStringList{QStringLiteral("-size"), QStringLiteral("640x480"),
                                                 QStringLiteral("xc:rgb(40,160,200)")} +
                                         options + QStringList{path});
    return rc == 0 ? path : QString();
}

// One display serves all the cases, but each case has a home of its own: the count of one desktop
// file must not include what an earlier case left. The exit code alone would not show a refused
// format, so the error text and a pixel of the result are checked too.
TEST(SLProcSafety, EveryAcceptedFormatGivesADesktopFile) {
    const auto x = startDisplay();
    if (!x) {
        GTEST_SKIP() << "no Xvfb";
    }
    struct Case {
        const char* name;
        QStringList options;
        bool grey;
    };
    // LZW compression, four CMYK channels and a single grey channel each take another path through
    // a decoder than a plain RGB picture, which is why they stand beside the bare extensions.
    const std::vector<Case> cases{
        {"a.tif", {}, false},
        {"a.tiff", {QStringLiteral("-compress"), QStringLiteral("LZW")}, false},
        {"a.jpg", {}, false},
        {"a.jpeg", {}, false},
        {"a.gif", {}, false},
        {"a.png", {}, false},
        {"a.bmp", {}, false},
        {"cmyk.jpg", {QStringLiteral("-colorspace"), QStringLiteral("CMYK")}, false},
        {"grey.jpg", {QStringLiteral("-colorspace"), QStringLiteral("Gray")}, true},
    };
    for (const Case& c : cases) {
        Home home;
        const QString picture = convertPicture(home, QLatin1String(c.name), c.options);
        ASSERT_FALSE(picture.isEmpty()) << c.name;
        home.handOver(picture);
        const RunResult run = home.run(x->display());
        EXPECT_EQ(run.exitCode, 0) << c.name;
        EXPECT_FALSE(run.standardError.contains(QStringLiteral("Cannot open")))
            << c.name << ": " << run.standardError.toStdString();
        const QStringList files = home.desktopFiles();
        ASSERT_EQ(files.size(), 1) << c.name;
        const QColor pixel = QImage(home.file(files[0])).pixelColor(100, 100);
        // The grey level depends on how ImageMagick weighs the channels, so no fixed value is
        // expected. Red and blue must merely agree within 3; in the colour the picture was made
        // from they are 40 and 200, which is 160 apart.
        if (c.grey) {
            EXPECT_NEAR(pixel.red(), pixel.blue(), 3) << c.name;
        } else {
            EXPECT_TRUE(near(pixel, QColor(40, 160, 200)))
                << c.name << " " << pixel.name().toStdString();
        }
    }
}

TEST(SLProcSafety, AFifoInsteadOfAFileEndsThePassAtOnce) {
    Home home;
    const QString fifo = home.file(QStringLiteral("../pipe.jpg"));
    // Opening a FIFO to read blocks until something opens it to write, and nothing here does.
    // encodeName() turns the path into the bytes the system call needs.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    home.handOver(fifo);
    // The pass would wait for a writer for ever; the run's own limit is the test's.
    RunResult run = home.run();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.standardError.contains(QStringLiteral("Error: Cannot open: ") + fifo))
        << run.standardError.toStdString();

    // Hand-over and settings files too.
    Home other;
    other.handOver(other.makePicture(QStringLiteral("a.jpg")));
    // mkfifo() fails with EEXIST on a path that is taken, so a settings file that is already there
    // must go first.
    QFile::remove(other.file(QStringLiteral("settings.cfg")));
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(other.file(QStringLiteral("settings.cfg"))).constData(), 0600),
        0);
    run = other.run();
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
}

TEST(SLProcSafety, ADisplayThatIsGoneEndsLikeEveryRun) {
    Home home;
    home.handOver(home.makePicture(QStringLiteral("a.jpg")));
    QProcess p;
    QProcessEnvironment env = home.environment({});
    // Without this variable Qt picks its platform itself and tries the X display named below, as
    // it would in a user's session.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":4321")); // no such server
    p.setProcessEnvironment(env);
    p.start(kProgram, {});
    ASSERT_TRUE(p.waitForFinished(120000));
    // Qt aborts the process when no platform plugin can be loaded, which would show as CrashExit.
    // The exit code means something only after a normal exit, so the status is checked first.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitCode(), 0);
}

} // namespace

namespace {

// A pass that cannot take its lock still exits with 0, so the failure has to be looked for in the
// box's text on standard error, in debug.log and in the absence of a desktop file.
TEST(SLProcSafety, ALockThatCannotBeTakenIsThePassFailure) {
    Home home;
    home.handOver(home.makePicture(QStringLiteral("a.jpg")));
    // A folder where the lock file belongs: the lock cannot be opened.
    ASSERT_TRUE(QDir().mkpath(home.file(QLatin1String(slproc::kPassLockName))));
    const RunResult run = home.run();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.standardError.contains("An error occured while trying to change wallpapers"))
        << run.standardError.toStdString();
    EXPECT_TRUE(home.read(QStringLiteral("debug.log")).contains("Cannot begin the cycle: "));
    EXPECT_TRUE(home.desktopFiles().isEmpty());

    // With the warnings suppressed the box stays away; the debug text still tells.
    home.writeSettings({{70, "True"}});
    // The folder still stands where the lock file belongs, so this run fails for the same reason
    // as the first and differs in the settings alone.
    const RunResult quiet = home.run();
    EXPECT_FALSE(quiet.standardError.contains("An error occured"))
        << quiet.standardError.toStdString();
}

TEST(SLProcSafety, AWaitTooLongForTheLockSaysWhy) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(slproc::kPassLockName));
    // Both locks live in this one process, so the test also relies on two PassLock objects
    // excluding each other within a process, not just between two passes.
    auto held = slproc::PassLock::acquire(path, 0);
    ASSERT_TRUE(held);
    QString why;
    EXPECT_EQ(slproc::PassLock::acquire(path, 0, 1, &why), nullptr);
    EXPECT_TRUE(why.contains(QStringLiteral("another pass"))) << why.toStdString();
    // Released while a person answers a box, another pass gets in; taken back afterwards.
    held->release();
    {
        // `other` lives in an inner scope because its destruction is what frees the lock. While it
        // lives, `held` must not get the lock back; after the closing brace it must.
        auto other = slproc::PassLock::acquire(path, 0);
        ASSERT_TRUE(other);
        EXPECT_FALSE(held->reacquire(0, 1));
    }
    EXPECT_TRUE(held->reacquire(0, 1));
    // A true result from reacquire() is not taken at its word: a fresh attempt has to fail, which
    // shows that the lock is really held again.
    EXPECT_EQ(slproc::PassLock::acquire(path, 0), nullptr);
}

// Whether a window of that exact title appears on the display within 30 s.
bool windowAppears(const QString& display, const QString& title) {
    // With --sync, xdotool waits for a match, and `timeout` ends it after 30 s with a non-zero
    // exit code. The 40 s allowed below are longer on purpose, so that `timeout` decides first.
    // The title goes into a regular expression unescaped: a title with characters such as a dot or
    // a bracket would be read as a pattern.
    QProcess search;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    search.setProcessEnvironment(env);
    search.start(QStringLiteral("timeout"),
                 {QStringLiteral("30"), QStringLiteral("xdotool"), QStringLiteral("search"),
                  QStringLiteral("--sync"), QStringLiteral("--name"),
                  QLatin1Char('^') + title + QLatin1Char('$')});
    return search.waitForFinished(40000) && search.exitCode() == 0;
}

// Whether the root window has a background pixmap of ours (a fresh Xvfb has none).
bool rootWindowHasPicture(const QString& display) {
    QProcess prop;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    prop.setProcessEnvironment(env);
    // The answer is judged by its text: xprop prints "pixmap id" when the property is set, and
    // another message when the root window does not have it.
    prop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_XROOTPMAP_ID")});
    return prop.waitForFinished(20000) && prop.readAllStandardOutput().contains("pixmap id");
}

// The pass must not keep the lock while its box is open. If it did, the second pass would have to
// wait for an answer that never comes, and would show no picture.
TEST(SLProcSafety, APassWaitingOnAPersonLetsTheNextChangeThrough) {
    const auto x = startDisplay();
    if (!x) {
        GTEST_SKIP() << "no Xvfb";
    }
    Home home;
    // The first pass meets a picture it cannot open and, with "notify" on, asks a person.
    home.handOver(home.file(QStringLiteral("../gone.jpg")));
    QProcess waiting;
    QProcessEnvironment env = home.environment(x->display());
    // The box has to be a real X window on this display, or xdotool could not find it.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    waiting.setProcessEnvironment(env);
    waiting.start(kProgram, {});
    ASSERT_TRUE(waiting.waitForStarted());
    // Waiting for the window proves that the first pass has read its hand-over and reached the
    // box. Handing over the next picture earlier could replace the one it was meant to fail on.
    ASSERT_TRUE(windowAppears(x->display(), QStringLiteral("Skyloom")))
        << waiting.readAllStandardError().toStdString();

    // The next change runs to its end while nobody has answered.
    home.handOver(home.makePicture(QStringLiteral("next.jpg")));
    const RunResult next = home.run(x->display());
    EXPECT_EQ(next.exitCode, 0) << next.standardError.toStdString();
    EXPECT_EQ(home.desktopFiles().size(), 1);
    EXPECT_TRUE(home.read(QStringLiteral("wallpaper.log")).contains("next.jpg"));
    // Nobody will answer this box, so the pass is ended by force and waited for before its home
    // goes away.
    waiting.kill();
    waiting.waitForFinished();
}

} // namespace

namespace {

// The leftovers are of different kinds: desktop files for two monitors that no list names, an
// unfinished temporary file with its writer's pid in the name, and a log cut off in the middle of
// an entry. One ordinary pass has to deal with all of them and still show its own picture.
TEST(SLProcSafety, APassClearsWhatKilledPassesLeft) {
    const auto x = startDisplay();
    if (!x) {
        GTEST_SKIP() << "no Xvfb";
    }
    Home home;
    // A writer that no longer runs (above any pid the kernel gives).
    const QString deadPid = QStringLiteral("999999999");
    // Unlike the leftovers, this file is named in macfiles.lst, so it stands for the picture shown
    // before. The new pass replaces it, and it must be gone as well at the end.
    const QString listedBefore = QStringLiteral("skyloom1_2001-01-01 00-00-00.jpg");
    const QStringList leftovers{QStringLiteral("skyloom1_2001-01-01 00-00-05.jpg"),
                                QStringLiteral("skyloom2_2001-01-01 00-00-05.jpg"),
                                QStringLiteral(".skyloom1_2001-01-01 00-00-09.jpg.~") + deadPid +
                                    QStringLiteral("-1")};
    for (const QString& name : leftovers + QStringList{listedBefore}) {
        home.write(name, "left by a killed pass");
    }
    // Neither the list nor a name of the pass's own pattern covers this file, so the clearing must
    // leave it alone.
    home.write(QStringLiteral("unrelated.jpg"), "keep me");
    home.write(QStringLiteral("macfiles.lst"), (home.file(listedBefore) + "\n").toUtf8());
    // A log whose last entry lost its last line.
    home.write(QStringLiteral("wallpaper.log"),
               "/p/old.jpg\nold.jpg\nM\n2001-01-01 00:00:00\n/p/cut.jpg\ncut.jpg\n1\n");
    home.handOver(home.makePicture(QStringLiteral("sea.jpg")));
    ASSERT_EQ(home.run(x->display()).exitCode, 0);

    const QStringList files = home.desktopFiles();
    ASSERT_EQ(files.size(), 1) << files.join(u' ').toStdString();
    EXPECT_EQ(home.read(QStringLiteral("macfiles.lst")), (home.file(files[0]) + "\n").toUtf8());
    EXPECT_FALSE(QFile::exists(home.file(leftovers[2])));
    EXPECT_TRUE(home.exists(QStringLiteral("unrelated.jpg")));
    const QStringList log =
        QString::fromUtf8(home.read(QStringLiteral("wallpaper.log"))).split(u'\n');
    const auto entries = formats::readChangeLogEntries(log);
    // An entry has four lines: path, name, a third field and time. The cut one has three, so if
    // the new entry were simply appended, its path would be read as the missing time and the
    // entries after it would shift by a line. Two whole entries, old.jpg and sea.jpg, show that
    // this did not happen.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].fileName, QStringLiteral("old.jpg"));
    EXPECT_EQ(entries[1].fileName, QStringLiteral("sea.jpg"));
}

} // namespace

namespace {

// A small tmpfs mounted over the data folder for the test's life (root only; otherwise the
// test is skipped), its earlier content copied in.
class SmallDisk {
public:
    // The content is copied out before the mount, because a mounted file system hides what the
    // folder held. The conditions run in order and stop at the first failure, so nothing is
    // mounted when the copy failed, and `mounted_` stays false.
    explicit SmallDisk(const QString& folder) : folder_(folder) {
        QTemporaryDir keep;
        if (QProcess::execute(QStringLiteral("cp"),
                              {QStringLiteral("-a"), folder + QStringLiteral("/."), keep.path()}) !=
                0 ||
            QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=8m"), QStringLiteral("tmpfs"), folder}) != 0) {
            return;
        }
        mounted_ = true;
        QProcess::execute(QStringLiteral("cp"),
                          {QStringLiteral("-a"), keep.path() + QStringLiteral("/."), folder});
    }
    // Unmounting discards the small disk and uncovers the original folder. The object must
    // therefore be destroyed before the Home whose folder it covers, which holds when it is
    // declared after it.
    ~SmallDisk() {
        if (mounted_) {
            QProcess::execute(QStringLiteral("umount"), {folder_});
        }
    }
    bool mounted() const { return mounted_; }
    // Fills the disk until only `room` bytes are left.
    bool leave(qint64 room) const {
        // The free space is measured before the filler is opened, so no filler may exist yet: its
        // old bytes would count as used and then be freed by the truncation. With 8388608 bytes
        // free and a room of 40960, 8347648 bytes are written. If less than `room` is free, the
        // result is false and nothing is written.
        struct statvfs st {};
        if (::statvfs(QFile::encodeName(folder_).constData(), &st) != 0) {
            return false;
        }
        // f_bavail counts blocks in units of f_frsize. Both are widened before the multiplication
        // so that the product does not overflow a narrower type.
        const qint64 free = qint64(st.f_bavail) * qint64(st.f_frsize);
        QFile filler(folder_ + QStringLiteral("/filler"));
        return free >= room && filler.open(QIODevice::WriteOnly) &&
               filler.write(QByteArray(free - room, 'f')) == free - room;
    }
    void emptyFiller() const { QFile::remove(folder_ + QStringLiteral("/filler")); }

private:
    QString folder_;
    bool mounted_ = false;
};

// Files on a tmpfs take whole pages, so sizes are rounded up to 4096 bytes: 1 gives 4096, 4096
// stays 4096, 4097 gives 8192 and 0 stays 0.
qint64 pages(qint64 bytes) {
    return (bytes + 4095) / 4096 * 4096;
}

// The disk is filled so that the pictures fit but their record does not. The pass must then leave
// the desktop as it was and remove its own file; once there is space, the same hand-over must go
// through.
TEST(SLProcSafety, ANearlyFullDiskShowsNoChangeThatCannotBeRecorded) {
    const auto x = startDisplay();
    if (!x) {
        GTEST_SKIP() << "no Xvfb";
    }
    // The sizes of the pass's pictures, from a run with room to spare on a display of its own.
    const auto probeDisplay = startDisplay();
    // The probe must not run on `x`: it would set a root picture there, and the later check that
    // the full-disk run left the root window without one would fail.
    ASSERT_TRUE(probeDisplay);
    Home probe;
    probe.handOver(probe.makePicture(QStringLiteral("sea.jpg")));
    ASSERT_EQ(probe.run(probeDisplay->display()).exitCode, 0);
    ASSERT_EQ(probe.desktopFiles().size(), 1);
    // The pass writes two pictures for the one monitor, and both have to fit. The sum holds for
    // the second home because both homes get the same kind of picture on displays started the same
    // way.
    const qint64 pictures = pages(QFileInfo(probe.file(QStringLiteral("monitor 1.jpg"))).size()) +
                            pages(QFileInfo(probe.file(probe.desktopFiles()[0])).size());

    Home home;
    const QString picture = home.makePicture(QStringLiteral("sea.jpg"));
    home.handOver(picture);
    // Mounted after the hand-over, so that the settings and the hand-over are copied onto the
    // small disk. It is declared after `home`, so it is unmounted before the home is removed.
    const SmallDisk disk(home.data());
    if (!disk.mounted()) {
        GTEST_SKIP() << "cannot mount a tmpfs here";
    }
    // Room for the pictures, none for the list and the log.
    ASSERT_TRUE(disk.leave(pictures));
    const RunResult full = home.run(x->display());
    EXPECT_EQ(full.exitCode, 0);
    EXPECT_TRUE(full.standardError.contains("An error occured whilst trying to save wallpaper"))
        << full.standardError.toStdString();
    EXPECT_TRUE(home.desktopFiles().isEmpty()) << "a shown file that no list names";
    EXPECT_TRUE(home.read(QStringLiteral("macfiles.lst")).isEmpty());
    // This is the check on the order of steps: if the pass changed the desktop before writing the
    // list and the log, the root window would already have a picture here.
    EXPECT_FALSE(rootWindowHasPicture(x->display())) << "the desktop changed unrecorded";

    disk.emptyFiller();
    // Nothing is handed over again, so the run also shows that the failed pass left the hand-over
    // usable.
    ASSERT_EQ(home.run(x->display()).exitCode, 0);
    const QStringList files = home.desktopFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(home.read(QStringLiteral("macfiles.lst")), (home.file(files[0]) + "\n").toUtf8());
    EXPECT_EQ(formats::readChangeLogEntries(
                  QString::fromUtf8(home.read(QStringLiteral("wallpaper.log"))).split(u'\n'))
                  .size(),
              1u);
    EXPECT_TRUE(rootWindowHasPicture(x->display()));
}

} // namespace

namespace {

// A folder with an xfconf-query that always fails: a pass started with it (on an XFCE session)
// cannot set its desktop and says so in a box.
QString failingDesktopTools(const QTemporaryDir& dir) {
    const QString tool = dir.filePath(QStringLiteral("xfconf-query"));
    QFile script(tool);
    // An EXPECT, since the fatal ASSERT macros can be used only in functions that return void.
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexit 1\n");
    // The script is closed before anyone starts it: its text must have left the buffer, and Linux
    // refuses to execute a file that is still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir.path();
}

// A display with a window manager, and desktop tools that always fail: a pass started there
// (startHeldPass) waits in its box for a person. `why` says what could not be had.
struct BoxDesk {
    // Each step that fails leaves `session` null, which is all that ready() looks at. A test
    // should skip with `why` in that case and not use the other members, as `x` may be null too.
    BoxDesk() {
        x = startDisplay();
        if (!x) {
            why = QStringLiteral("no Xvfb");
            return;
        }
        session = testsupport::DesktopSession::start(x->display(), sessionHome.path(), &why);
        tools = failingDesktopTools(toolDir);
    }
    bool ready() const { return session != nullptr; }

    // The order of the members matters: they are destroyed from the last to the first, so the
    // session ends before its home folder is removed and before the display it runs on.
    std::unique_ptr<testsupport::XServer> x;
    QTemporaryDir sessionHome;
    std::unique_ptr<testsupport::DesktopSession> session;
    QTemporaryDir toolDir;
    QString tools;
    QString why;
};

// Starts a pass that shows its box on the display and waits there for a person.
void startHeldPass(QProcess& pass, const Home& home, const QString& display, const QString& tools) {
    // The failing tool's folder comes first in PATH, so it is found before a real xfconf-query,
    // while the rest of PATH stays for other programs. The XFCE session name is what makes the
    // pass use that tool. The caller owns the process, and a failed ASSERT here ends this function
    // but not the calling test.
    QProcessEnvironment env = home.environment(display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("XFCE"));
    env.insert(QStringLiteral("PATH"),
               tools + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    pass.setProcessEnvironment(env);
    pass.start(kProgram, {});
    ASSERT_TRUE(pass.waitForStarted());
    ASSERT_TRUE(windowAppears(display, QStringLiteral("Skyloom")))
        << pass.readAllStandardError().toStdString();
}

// Answers the box of the pass that waits on the display, as a person does: a click on it, then
// the Return key.
bool answerBox(const QString& display) {
    const auto xdotool = [&display](const QStringList& arguments) {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"), arguments);
        return tool.waitForFinished(20000) && tool.exitCode() == 0;
    };
    // xdotool puts the first window found in place of %1, so the click lands 10 pixels inside the
    // box whatever its position. The click gives the box the focus, and without it the Return key
    // could go elsewhere; hence the key is sent only after the first command succeeded.
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--name"), QStringLiteral("^Skyloom$"),
                    QStringLiteral("mousemove"), QStringLiteral("--window"), QStringLiteral("%1"),
                    QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("click"),
                    QStringLiteral("1")}) &&
           xdotool({QStringLiteral("key"), QStringLiteral("Return")});
}

// A pass reserves its log entry before it changes the desktop and has to take it back on failure.
// By then another pass may have added its own entry or rolled the log over, so restoring an
// earlier copy of the log would lose that entry. Just the failed entry may disappear, from
// whichever file it is in now.
TEST(SLProcSafety, AFailedPassKeepsWhatAnotherPassRecordedMeanwhile) {
    const BoxDesk desk;
    if (!desk.ready()) {
        GTEST_SKIP() << desk.why.toStdString();
    }
    const QString display = desk.x->display();
    const QByteArray entry = "/p/old.jpg\nold.jpg\nM\n2001-01-01 00:00:00\n";
    // A short log, and one just at the roll-over size, which the failed pass's reservation takes
    // over it so that the second pass rolls it over.
    QByteArray full;
    // An entry here is 41 bytes. The loop stops while between 42 and 82 bytes are still missing,
    // which leaves space for one more entry of a chosen length.
    while (full.size() + 2 * entry.size() < slproc::kLogRollOverBytes) {
        full += entry;
    }
    // The 28 bytes are what the padded entry has besides its padding: 3 for "/p/" and 25 for the
    // rest, namely five for the short lines, 19 for the time and a final newline. With 42 to 82
    // bytes missing, the padding is 14 to 54 bytes long.
    const qsizetype pad = slproc::kLogRollOverBytes - full.size() - 28;
    full = "/p/" + QByteArray(pad, 'a') + "\nx\nM\n2001-01-01 00:00:00\n" + full;
    ASSERT_EQ(full.size(), slproc::kLogRollOverBytes);
    for (const QByteArray& before : {entry, full}) {
        SCOPED_TRACE(before.size());
        Home home;
        home.write(QStringLiteral("wallpaper.log"), before);
        home.handOver(home.makePicture(QStringLiteral("failed.jpg")));
        QProcess held;
        startHeldPass(held, home, display, desk.tools);

        const QString shownPicture = home.makePicture(QStringLiteral("shown.jpg"));
        home.handOver(shownPicture);
        ASSERT_EQ(home.run(display).exitCode, 0);
        // Log and list are read before the box is answered, so that what the failed pass does
        // afterwards can be compared with them.
        const QByteArray logged = home.read(QStringLiteral("wallpaper.log"));
        const QByteArray list = home.read(QStringLiteral("macfiles.lst"));
        const bool rolled = before.size() == full.size();
        EXPECT_TRUE(
            (rolled ? home.read(QStringLiteral("wallpaper.bak")) : logged).contains("failed.jpg"))
            << "the held pass reserved no entry";

        ASSERT_TRUE(answerBox(display));
        ASSERT_TRUE(held.waitForFinished(60000));
        // The second pass's entry is the last four lines.
        qsizetype last = logged.size() - 1;
        // The search starts at the final newline and steps back over four more. The fourth is the
        // end of the entry before, so the entry starts one byte after it. In a log that was just
        // rolled over there is none: lastIndexOf() gives -1, and mid(0) takes the whole log.
        for (int n = 0; n < 4; ++n) {
            last = logged.lastIndexOf('\n', last - 1);
        }
        const QByteArray shown = logged.mid(last + 1);
        ASSERT_TRUE(shown.startsWith(shownPicture.toUtf8())) << logged.right(300).toStdString();
        const QByteArray after = home.read(QStringLiteral("wallpaper.log"));
        EXPECT_TRUE(after == (rolled ? shown : before + shown))
            << after.size() << " bytes: " << after.right(300).toStdString();
        EXPECT_EQ(home.read(QStringLiteral("macfiles.lst")), list);
        // The roll-over moved the reserved entry into the backup together with the old log, so it
        // has to be withdrawn there, leaving the backup byte for byte as the log was before.
        if (rolled) {
            EXPECT_TRUE(home.read(QStringLiteral("wallpaper.bak")) == before);
        }
        const QStringList left = home.desktopFiles();
        ASSERT_EQ(left.size(), 1);
        EXPECT_EQ(list, (home.file(left[0]) + "\n").toUtf8());
    }
}

} // namespace

namespace {

// A killed pass cannot take its reserved entry back itself, so the next pass has to do it, without
// touching the entry of the pass that did succeed.
TEST(SLProcSafety, APassKilledBeforeItsDesktopChangedLeavesNoEntry) {
    const auto x = startDisplay();
    if (!x) {
        GTEST_SKIP() << "no Xvfb";
    }
    Home home;
    home.handOver(home.makePicture(QStringLiteral("first.jpg")));
    ASSERT_EQ(home.run(x->display()).exitCode, 0);
    const QByteArray first = home.read(QStringLiteral("wallpaper.log"));
    ASSERT_TRUE(first.contains("first.jpg"));

    home.handOver(home.makePicture(QStringLiteral("killed.jpg")));
    QProcess killed;
    QProcessEnvironment env = home.environment(x->display());
    env.insert(QStringLiteral("SKYLOOM_TEST_KILL_AT"), QStringLiteral("desktop"));
    killed.setProcessEnvironment(env);
    killed.start(kProgram, {});
    ASSERT_TRUE(killed.waitForFinished(120000));
    // CrashExit is how QProcess reports an end by a signal. A normal exit would mean that the pass
    // ran on past the chosen point and that the test checks nothing.
    ASSERT_EQ(killed.exitStatus(), QProcess::CrashExit);
    ASSERT_TRUE(home.read(QStringLiteral("wallpaper.log")).contains("killed.jpg"))
        << "killed before its entry was reserved";

    home.handOver(home.makePicture(QStringLiteral("next.jpg")));
    ASSERT_EQ(home.run(x->display()).exitCode, 0);
    const QByteArray log = home.read(QStringLiteral("wallpaper.log"));
    EXPECT_TRUE(log.startsWith(first));
    EXPECT_FALSE(log.contains("killed.jpg")) << log.toStdString();
    EXPECT_TRUE(log.mid(first.size()).contains("next.jpg"));
    EXPECT_EQ(formats::readChangeLogEntries(QString::fromUtf8(log).split(u'\n')).size(), 2u);
    EXPECT_FALSE(home.exists(QStringLiteral(".slproc.unshown")));
}

} // namespace

namespace {

// The download is allowed 12 s and the wait for the lock 4 s. A pass that held the lock while
// downloading would therefore make the other one give up and report an error. The lock's wait must
// stay well below the download's time for the test to tell the two apart.
TEST(SLProcSafety, APassWaitingOnTheNetworkCostsNoOtherChange) {
    const auto x = startDisplay();
    if (!x) {
        GTEST_SKIP() << "no Xvfb";
    }
    // Takes connections and never answers.
    QTcpServer silent;
    // Port 0 lets the system choose a free port, which serverPort() then gives for the address.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    Home home;
    home.handOver(QStringLiteral("http://127.0.0.1:%1/far.jpg").arg(silent.serverPort()));
    QProcessEnvironment env = home.environment(x->display());
    env.insert(QStringLiteral("SKYLOOM_TEST_DOWNLOAD_SECONDS"), QStringLiteral("12"));
    env.insert(QStringLiteral("SKYLOOM_TEST_LOCK_WAIT_MS"), QStringLiteral("4000"));
    QProcess remote;
    remote.setProcessEnvironment(env);
    remote.start(kProgram, {});
    ASSERT_TRUE(remote.waitForStarted());
    // The connection proves that the first pass has read its hand-over, so the next one can
    // replace it. This call waits by itself, without a running event loop.
    ASSERT_TRUE(silent.waitForNewConnection(20000)) << "the pass did not ask for its picture";

    home.handOver(home.makePicture(QStringLiteral("near.jpg")));
    QProcess local;
    local.setProcessEnvironment(env);
    local.start(kProgram, {});
    ASSERT_TRUE(local.waitForFinished(60000));
    const QString told = QString::fromUtf8(local.readAllStandardError());
    EXPECT_FALSE(told.contains(QStringLiteral("An error occured"))) << told.toStdString();
    EXPECT_TRUE(home.read(QStringLiteral("wallpaper.log")).contains("near.jpg"));
    EXPECT_EQ(home.desktopFiles().size(), 1);
    // If the download had already ended, the second pass might simply have come after it, and its
    // success would prove nothing.
    EXPECT_EQ(remote.state(), QProcess::Running) << "the download ended before the change";
    remote.kill();
    remote.waitForFinished();
}

} // namespace

namespace {

// The picture of the desktop file that macfiles.lst names for monitor 1.
QColor listedDesktopColour(const Home& home) {
    // The whole list is taken as one path, which works for a single monitor. With two lines, or
    // when the file is missing, the picture does not load and the colour returned is invalid.
    const QString listed = QString::fromUtf8(home.read(QStringLiteral("macfiles.lst"))).trimmed();
    const QImage shown(listed);
    return shown.isNull() ? QColor() : shown.pixelColor(shown.width() / 2, shown.height() / 2);
}

// A 800 x 600 picture of one colour beside the data folder.
QString solidPicture(const Home& home, const QString& name, const QColor& colour) {
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = home.file(QStringLiteral("../") + name);
    EXPECT_TRUE(picture.save(path, "JPEG", 95));
    return path;
}

// The waiting pass must keep the address it read at its start. If it read the hand-over again
// after the download, it would find blue.jpg there and show or record the wrong picture.
TEST(SLProcSafety, APassWaitingOnItsPictureShowsThePictureItWasHanded) {
    const auto x = startDisplay();
    if (!x) {
        GTEST_SKIP() << "no Xvfb";
    }
    QImage green(800, 600, QImage::Format_RGB32);
    green.fill(QColor(30, 200, 30));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && green.save(&buffer, "JPEG", 95));
    testsupport::HttpServer server;
    server.answer("/green.jpg", 200, jpeg);
    // Answers are held back from here on, so the test, not the speed of the machine, decides when
    // the download ends.
    server.hold(true);

    Home home;
    const QString remote = server.url(QStringLiteral("/green.jpg"));
    home.handOver(remote);
    QProcess waiting;
    home.start(waiting, x->display());
    ASSERT_TRUE(testsupport::runUntil([&] { return server.heldCount() == 1; }, 30000))
        << "the pass did not ask for its picture";
    // The next change is handed over and shown while the first still waits on the network.
    const QString local = solidPicture(home, QStringLiteral("blue.jpg"), QColor(30, 30, 220));
    home.handOver(local);
    ASSERT_EQ(home.run(x->display()).exitCode, 0);
    EXPECT_TRUE(near(listedDesktopColour(home), QColor(30, 30, 220)));

    server.releaseHeld();
    ASSERT_TRUE(
        testsupport::runUntil([&] { return waiting.state() == QProcess::NotRunning; }, 90000));
    EXPECT_EQ(waiting.exitCode(), 0) << waiting.readAllStandardError().toStdString();
    const auto entries = formats::readChangeLogEntries(
        QString::fromUtf8(home.read(QStringLiteral("wallpaper.log"))).split(u'\n'));
    ASSERT_EQ(entries.size(), 2u);
    // The log follows the order in which pictures were shown, not that in which they were handed
    // over: the local one comes first though it was handed over second.
    EXPECT_EQ(entries[0].picture, local);
    EXPECT_EQ(entries[1].picture, remote);
    EXPECT_TRUE(near(listedDesktopColour(home), QColor(30, 200, 30)))
        << "the pass showed another change's picture";
    EXPECT_EQ(home.desktopFiles().size(), 1);
}

} // namespace

namespace {

// The server answers with status 200 and an address ending in .jpg, so neither reveals that the
// body is a page. The pass has to report it as a picture that cannot be opened and leave no
// download behind.
TEST(SLProcSafety, APageSentForAPictureIsToldAndNotKept) {
    testsupport::HttpServer server;
    server.answer("/photo.jpg",
                  testsupport::HttpServer::response(200, "<html><body>Not here</body></html>",
                                                    "Content-Type: text/html\r\n"));
    Home home;
    const QString remote = server.url(QStringLiteral("/photo.jpg"));
    home.handOver(remote);
    QProcess pass;
    home.start(pass, {});
    ASSERT_TRUE(testsupport::runUntil([&] { return pass.state() == QProcess::NotRunning; }, 60000));
    EXPECT_TRUE(QString::fromUtf8(pass.readAllStandardError())
                    .contains(QStringLiteral("Error: Cannot open: ") + remote));
    EXPECT_FALSE(home.exists(QStringLiteral("flickr_1.jpg")));
}

} // namespace

namespace {

// Pass A waits in its box with its desktop file recorded; B and C then run to their ends, all
// three naming their files in the same second. When A's box is answered, C's file is the one
// listed and left, A's and B's are gone.
TEST(SLProcSafety, AHeldPassKeepsTheFilesOfThePassesAfterIt) {
    const BoxDesk desk;
    if (!desk.ready()) {
        GTEST_SKIP() << desk.why.toStdString();
    }
    const QString display = desk.x->display();
    // A fixed time makes the names of all three passes compete for the same second, which would
    // otherwise depend on how fast they run.
    qputenv("SKYLOOM_TEST_DESKTOP_TIME", "2026-05-04 21:07:33");
    Home home;
    home.handOver(solidPicture(home, QStringLiteral("a.jpg"), QColor(200, 30, 30)));
    QProcess held;
    startHeldPass(held, home, display, desk.tools);
    // The list is read while the box is open, which shows that A recorded its file before the
    // attempt to set the desktop failed.
    const QString listedByA = QString::fromUtf8(home.read(QStringLiteral("macfiles.lst")));
    EXPECT_FALSE(listedByA.isEmpty());

    home.handOver(solidPicture(home, QStringLiteral("b.jpg"), QColor(30, 30, 220)));
    ASSERT_EQ(home.run(display).exitCode, 0);
    const QString c = solidPicture(home, QStringLiteral("c.jpg"), QColor(30, 200, 30));
    home.handOver(c);
    ASSERT_EQ(home.run(display).exitCode, 0);
    const QString listedByC = QString::fromUtf8(home.read(QStringLiteral("macfiles.lst")));
    // B is needed between the two: it replaces A's file, after which A's name could look free to
    // C. If C took it, A would delete C's file when it clears up after the answer.
    EXPECT_NE(listedByC, listedByA) << "C took the name A holds";

    ASSERT_TRUE(answerBox(display));
    ASSERT_TRUE(held.waitForFinished(60000));
    // The variable belongs to the test's own process and would fix the time for later tests too.
    qunsetenv("SKYLOOM_TEST_DESKTOP_TIME");
    EXPECT_EQ(QString::fromUtf8(home.read(QStringLiteral("macfiles.lst"))), listedByC);
    const QStringList left = home.desktopFiles();
    ASSERT_EQ(left.size(), 1) << left.join(u' ').toStdString();
    EXPECT_EQ(listedByC, home.file(left[0]) + QLatin1Char('\n'));
    // The three pictures are red, blue and green, so the colour tells whose file is left even if
    // the names were mixed up.
    EXPECT_TRUE(near(listedDesktopColour(home), QColor(30, 200, 30)));
    // The names start with a dot, so QDir lists them only with the Hidden filter; without it the
    // check would pass whatever was left.
    EXPECT_TRUE(QDir(home.data())
                    .entryList({QStringLiteral(".*.taken")}, QDir::Hidden | QDir::Files)
                    .isEmpty());
}

} // namespace
