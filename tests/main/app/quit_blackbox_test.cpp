// Black box: the built Skyloom6 ends on SIGTERM as through its own Quit, idle or during a change,
// with exit 0 and the settings written once; a start during a quit waits for the quitting one to
// end and then runs as the program, never beside it; a start beside a running one, by whatever
// path to the same data folder, ends and leaves it alone.
#include "platform/system/instancechannel.h"
#include "tests/support/files.h"
#include "tests/support/instance.h"
#include "tests/support/waits.h"
#include "tests/support/xserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <memory>
#include <optional>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

const QString kProgram = QStringLiteral(SKYLOOM_BIN_DIR "/Skyloom6");

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A user's home with a category of pictures; with changeAtStart the program makes a change as
// soon as it has started.
class Home {
public:
    explicit Home(bool changeAtStart = false) {
        QByteArray list;
        for (int k = 0; k < 3; ++k) {
            const QString path = dir.filePath(QStringLiteral("pictures/p%1.png").arg(k));
            QDir().mkpath(dir.filePath(QStringLiteral("pictures")));
            QImage picture(320, 240, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(k * 90, 200, 200));
            picture.save(path, "PNG");
            list += path.toUtf8() + "{}{}{}{}{}{}{}{}{}{}{}{}{}{}\n";
        }
        writeFile(data(QStringLiteral("categories/categories.lst")),
                  "Sky{}1{}0{}{}{}0{}{}{}{}False{}0{}{}0{}{}{}{}\n");
        writeFile(data(QStringLiteral("categories/cat_Sky.lst")), list);
        QFile defaults(QStringLiteral(SKYLOOM_BIN_DIR "/settings.cfg"));
        EXPECT_TRUE(defaults.open(QIODevice::ReadOnly));
        QByteArray settings = defaults.readAll();
        if (changeAtStart) {
            settings.replace("False=ChangeOnStart", "True=ChangeOnStart");
            settings.replace("\n1=InitialChangeAfter", "\n0=InitialChangeAfter");
        }
        writeFile(data(QStringLiteral("settings.cfg")), settings);
        settingsWrites = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(settingsWrites, QFile::encodeName(data({})).constData(),
                          IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~Home() {
        ::close(settingsWrites);
        testsupport::removeTree(dir.path());
    }
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;

    QString data(const QString& relative) const {
        return dir.filePath(QStringLiteral("Documents/Skyloom/") + relative);
    }
    // Offscreen, or on the X server of display.
    QProcessEnvironment environment(const QString& display = {}) const {
        QProcessEnvironment env = testsupport::homeEnvironment(display, dir.path());
        if (display.isEmpty()) {
            env.remove(QStringLiteral("DISPLAY"));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        }
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        return env;
    }
    // Where the program that holds the data folder listens, as its lock file says.
    QString socketPath() const {
        return fw::InstanceChannel::instanceSocket(QStringLiteral("skyloom6"),
                                                   fw::Path::fromCarried(data({})));
    }
    // The settings file's writes since the last call (each whole write ends in one of these).
    int newSettingsWrites() const {
        int writes = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(settingsWrites, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if (event->len > 0 && QByteArray(event->name) == "settings.cfg") {
                    ++writes;
                }
                p += sizeof(inotify_event) + event->len;
            }
        }
        return writes;
    }

    QTemporaryDir dir;

private:
    int settingsWrites = -1;
};

// The pid of the process that listens on the instance socket; none when nobody does.
std::optional<pid_t> instancePid(const QString& path) {
    const pid_t pid = testsupport::listenerPid(path);
    return pid > 0 ? std::optional<pid_t>(pid) : std::nullopt;
}

// A private X server of one 1024 x 768 screen; none when Xvfb is missing or fails (error says).
std::unique_ptr<testsupport::XServer> startX(QString* error) {
    if (!testsupport::xvfbInstalled()) {
        *error = QStringLiteral("Xvfb is not installed");
        return nullptr;
    }
    return testsupport::XServer::startXvfb(
        error, {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")});
}

void start(QProcess& program, const Home& home, const QString& display = {}) {
    program.setProcessEnvironment(home.environment(display));
    program.start(kProgram, {});
    ASSERT_TRUE(program.waitForStarted(10000));
}

// Ends as its own Quit does: exit 0, within seconds. What it wrote on standard error goes to
// errors.
void expectEndedByQuit(QProcess& program, QByteArray* errors = nullptr) {
    const bool ended = program.state() == QProcess::NotRunning || program.waitForFinished(30000);
    if (!ended) {
        program.kill();
        program.waitForFinished(5000);
    }
    const QByteArray written = program.readAllStandardError();
    if (errors != nullptr) {
        *errors = written;
    }
    const std::string log = written.toStdString();
    ASSERT_TRUE(ended) << "still running:\n" << log;
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << log;
    EXPECT_EQ(program.exitCode(), 0) << log;
}

class QuitBlackBox : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFile::exists(kProgram)) {
            GTEST_SKIP() << "needs Skyloom6";
        }
    }
};

TEST_F(QuitBlackBox, SigtermWhileIdleQuitsWithZeroWritingTheSettingsOnce) {
    Home home;
    QProcess program;
    start(program, home);
    ASSERT_TRUE(testsupport::waitFor([&] { return testsupport::programAnswers(home.socketPath()); },
                                     20000, 50));
    home.newSettingsWrites();
    ::kill(pid_t(program.processId()), SIGTERM);
    expectEndedByQuit(program);
    EXPECT_EQ(home.newSettingsWrites(), 1);
    EXPECT_EQ(instancePid(home.socketPath()), std::nullopt) << "still listening";
}

TEST_F(QuitBlackBox, SigtermDuringAChangeQuitsWithZeroWritingTheSettingsOnce) {
    Home home(/*changeAtStart=*/true);
    QProcess program;
    start(program, home);
    // The change saves the settings as it is asked for and again as its pass begins; the pass
    // then goes on to choose the pictures and start the processing program.
    int writes = 0;
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            writes += home.newSettingsWrites();
            return writes >= 2;
        },
        20000, 1));
    ::kill(pid_t(program.processId()), SIGTERM);
    expectEndedByQuit(program);
    EXPECT_EQ(home.newSettingsWrites(), 1);
    EXPECT_EQ(instancePid(home.socketPath()), std::nullopt) << "still listening";
}

// On a display, where a failure to save would show a box that waits for a person: a signal's
// quit tells it on standard error instead and ends. The settings file is made unwritable by a
// folder in its place, which stops root as well (chmod would not); the data folder stays the
// one the program holds.
TEST_F(QuitBlackBox, SigtermWithAnUnwritableDataFolderEndsWithTheFailureOnStandardError) {
    QString error;
    const auto x = startX(&error);
    if (x == nullptr) {
        GTEST_SKIP() << "needs Xvfb: " << error.toStdString();
    }
    Home home;
    QProcess program;
    start(program, home, x->display());
    ASSERT_TRUE(testsupport::waitFor([&] { return testsupport::programAnswers(home.socketPath()); },
                                     20000, 50));
    ASSERT_TRUE(QFile::remove(home.data(QStringLiteral("settings.cfg"))));
    ASSERT_TRUE(QDir().mkdir(home.data(QStringLiteral("settings.cfg"))));

    ::kill(pid_t(program.processId()), SIGTERM);
    QByteArray errors;
    expectEndedByQuit(program, &errors);
    EXPECT_TRUE(
        errors.contains("Skyloom: An error occurred whilst attempting to save your settings"))
        << errors.toStdString();
}

// A data folder written on another system: a category named in Latin-1 beside the UTF-8 one.
// Three starts and quits later its line and its list have their bytes and still name each
// other; no list under a re-encoded name has appeared.
TEST_F(QuitBlackBox, ACategoryNamedInLatin1KeepsItsLineAndListThroughThreeQuits) {
    Home home;
    const QByteArray folder = QFile::encodeName(home.data(QStringLiteral("categories"))) + '/';
    const QByteArray categories = testsupport::readFileAt(folder + "categories.lst") +
                                  "Caf\xE9{}1{}0{}{}{}0{}{}{}{}False{}0{}{}0{}{}{}{}\n";
    const QByteArray list = testsupport::readFileAt(folder + "cat_Sky.lst");
    testsupport::writeFileAt(folder + "categories.lst", categories);
    testsupport::writeFileAt(folder + "cat_Caf\xE9.lst", list);

    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        QProcess program;
        start(program, home);
        ASSERT_TRUE(testsupport::waitFor(
            [&] { return testsupport::programAnswers(home.socketPath()); }, 20000, 50));
        ::kill(pid_t(program.processId()), SIGTERM);
        expectEndedByQuit(program);
    }
    EXPECT_EQ(testsupport::readFileAt(folder + "categories.lst"), categories);
    EXPECT_EQ(testsupport::readFileAt(folder + "cat_Caf\xE9.lst"), list);
    QList<QByteArray> lists;
    DIR* dir = ::opendir(folder.constData());
    ASSERT_NE(dir, nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (QByteArray(entry->d_name).startsWith("cat_")) {
            lists << entry->d_name;
        }
    }
    ::closedir(dir);
    std::sort(lists.begin(), lists.end());
    EXPECT_EQ(lists, QList<QByteArray>({"cat_Caf\xE9.lst", "cat_Sky.lst"}));
}

// A start during a quit (which takes its 0.2 s with the status item in a tray) waits for
// the first to end and then runs as the program: at no moment does it listen while the first
// lives, the settings are written once by the first's quit, and the second then answers as the
// running program.
TEST_F(QuitBlackBox, AStartDuringAQuitWaitsForItsEndAndRunsAsTheProgram) {
    QString error;
    const auto x = startX(&error);
    Home home;
    const auto session =
        x != nullptr ? testsupport::DesktopSession::start(
                           x->display(), home.dir.filePath(QStringLiteral("session")), &error)
                     : nullptr;
    if (session == nullptr) {
        GTEST_SKIP() << "needs Xvfb, openbox and tint2: " << error.toStdString();
    }
    QProcess first;
    start(first, home, x->display());
    ASSERT_TRUE(testsupport::waitFor([&] { return testsupport::programAnswers(home.socketPath()); },
                                     20000, 50));
    home.newSettingsWrites();
    const pid_t firstPid = pid_t(first.processId());
    ::kill(firstPid, SIGTERM);
    // The second starts once the first has begun its quit (on a busy machine the signal may
    // take longer than any fixed pause to be handled), or at once if the quit is already over.
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return testsupport::showReply(home.socketPath()) != "shown\n"; }, 20000, 5));
    QProcess second;
    start(second, home, x->display());
    const pid_t secondPid = pid_t(second.processId());

    int writesWhileFirstRan = 0;
    bool secondListenedBesideFirst = false;
    QElapsedTimer clock;
    clock.start();
    while (first.state() != QProcess::NotRunning && clock.elapsed() < 30000) {
        writesWhileFirstRan += home.newSettingsWrites();
        if (instancePid(home.socketPath()) == secondPid && ::kill(firstPid, 0) == 0 &&
            first.state() != QProcess::NotRunning) {
            secondListenedBesideFirst = true;
        }
        first.waitForFinished(5);
    }
    writesWhileFirstRan += home.newSettingsWrites();
    expectEndedByQuit(first);
    EXPECT_FALSE(secondListenedBesideFirst);
    EXPECT_EQ(writesWhileFirstRan, 1);
    EXPECT_TRUE(testsupport::waitFor([&] { return testsupport::programAnswers(home.socketPath()); },
                                     20000, 50))
        << "the second start did not become the program:\n"
        << second.readAllStandardError().toStdString();
    EXPECT_EQ(instancePid(home.socketPath()), secondPid);
    EXPECT_EQ(second.state(), QProcess::Running);

    ::kill(secondPid, SIGTERM);
    expectEndedByQuit(second);
    EXPECT_EQ(instancePid(home.socketPath()), std::nullopt);
}

} // namespace

namespace {

// The program that holds the data folder answers, and its files have not changed since.
struct DataFiles {
    explicit DataFiles(const Home& home)
        : settings(testsupport::readFileAt(QFile::encodeName(home.data("settings.cfg")))),
          categories(
              testsupport::readFileAt(QFile::encodeName(home.data("categories/categories.lst")))) {}
    bool operator==(const DataFiles&) const = default;
    QByteArray settings;
    QByteArray categories;
};

} // namespace

// However a second start reaches the same data folder (its home through a link, another runtime
// folder, none at all) it finds the running program, asks it to show its window and ends: one
// program remains, and the folder's files are the first one's.
TEST_F(QuitBlackBox, ASecondStartOverTheSameDataFolderByAnyPathEndsAndLeavesTheFirst) {
    Home home;
    QProcess first;
    start(first, home);
    ASSERT_TRUE(testsupport::waitFor([&] { return testsupport::programAnswers(home.socketPath()); },
                                     20000, 50));
    const pid_t firstPid = pid_t(first.processId());
    const DataFiles before(home);
    home.newSettingsWrites();

    const QString link = home.dir.filePath(QStringLiteral("link"));
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(home.dir.path(), link));
    struct Row {
        const char* name;
        std::function<void(QProcessEnvironment&)> change;
    };
    const Row rows[] = {
        {"home through a link",
         [&](QProcessEnvironment& env) {
             env.insert(QStringLiteral("HOME"), link);
             env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), link + QStringLiteral("/Documents"));
         }},
        {"another runtime folder",
         [&](QProcessEnvironment& env) {
             env.insert(QStringLiteral("XDG_RUNTIME_DIR"), elsewhere.path());
         }},
        {"no runtime folder",
         [](QProcessEnvironment& env) {
             env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QProcessEnvironment env = home.environment();
        row.change(env);
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(kProgram, {});
        ASSERT_TRUE(second.waitForStarted(10000));
        QByteArray errors;
        expectEndedByQuit(second, &errors);
        EXPECT_FALSE(errors.contains("already running")) << errors.toStdString();
        EXPECT_EQ(instancePid(home.socketPath()), firstPid);
        EXPECT_EQ(first.state(), QProcess::Running);
        EXPECT_EQ(home.newSettingsWrites(), 0);
        EXPECT_TRUE(DataFiles(home) == before);
    }
    ::kill(firstPid, SIGTERM);
    expectEndedByQuit(first);
    EXPECT_EQ(home.newSettingsWrites(), 1);
}

// With the first stopped (SIGSTOP) a second start cannot bring it forward: it says why on
// standard error and ends at once, rather than wait out the quit time and leave without a word.
TEST_F(QuitBlackBox, ASecondStartBesideAStoppedFirstSaysWhyAndEnds) {
    Home home;
    QProcess first;
    start(first, home);
    ASSERT_TRUE(testsupport::waitFor([&] { return testsupport::programAnswers(home.socketPath()); },
                                     20000, 50));
    const pid_t firstPid = pid_t(first.processId());
    ASSERT_EQ(::kill(firstPid, SIGSTOP), 0);
    const DataFiles before(home);

    QProcess second;
    start(second, home);
    // Well inside the 75 s an ending program is waited for.
    const bool ended = second.waitForFinished(20000);
    ::kill(firstPid, SIGCONT);
    if (!ended) {
        second.kill();
        second.waitForFinished(5000);
    }
    const QByteArray errors = second.readAllStandardError();
    ASSERT_TRUE(ended) << "the second start waits";
    EXPECT_EQ(second.exitCode(), 0) << errors.toStdString();
    const QByteArray told =
        "Skyloom is already running for the folder " + QFile::encodeName(home.data({})).chopped(1);
    EXPECT_TRUE(errors.contains(told)) << errors.toStdString();
    EXPECT_TRUE(DataFiles(home) == before);

    ASSERT_TRUE(testsupport::waitFor([&] { return testsupport::programAnswers(home.socketPath()); },
                                     20000, 50));
    EXPECT_EQ(instancePid(home.socketPath()), firstPid);
    ::kill(firstPid, SIGTERM);
    expectEndedByQuit(first);
}

namespace {

// The processing program that program started and that still runs; 0 when none does.
pid_t runningPass(pid_t program) {
    QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        QFile stat(proc.filePath(entry + QStringLiteral("/stat")));
        if (!number || !stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (line.contains("(SLProc)") && fields.size() > 1 && fields.at(1).toInt() == program &&
            fields.at(0) != "Z") {
            return pid;
        }
    }
    return 0;
}

} // namespace

// Ctrl+C in the terminal Skyloom6 was started from (SIGINT to its process group) while a pass
// runs: Skyloom6 ends through its quit, and the pass, in a session of its own, finishes: its
// log entry is written and its desktop files are whole pictures.
TEST_F(QuitBlackBox, SigintToTheProgramsGroupDuringAPassLetsThePassFinish) {
    Home home(/*changeAtStart=*/true);
    QProcess program;
    QProcessEnvironment env = home.environment();
    env.insert(QStringLiteral("SKYLOOM_TEST_PASS_START_MS"), QStringLiteral("1500"));
    program.setProcessEnvironment(env);
    // As a shell starts a job: a process group of its own, which the terminal signals whole.
    program.setChildProcessModifier([] { ::setpgid(0, 0); });
    program.start(kProgram, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    const pid_t group = pid_t(program.processId());
    pid_t pass = 0;
    ASSERT_TRUE(testsupport::waitFor([&] { return (pass = runningPass(group)) > 0; }, 30000, 20))
        << program.readAllStandardError().toStdString();
    ASSERT_EQ(::kill(-group, SIGINT), 0);
    expectEndedByQuit(program);
    EXPECT_TRUE(testsupport::waitFor(
        [&] { return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pass)); }, 30000))
        << "the pass still runs";
    QFile log(home.data(QStringLiteral("wallpaper.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "no log entry";
    EXPECT_EQ(log.readAll().count('\n'), 4) << "one entry of four lines";
    int desktopFiles = 0;
    for (const QFileInfo& file :
         QDir(home.data({}))
             .entryInfoList({QStringLiteral("skyloom*.jpg")}, QDir::Files | QDir::Hidden)) {
        ++desktopFiles;
        EXPECT_FALSE(file.fileName().startsWith(u'.')) << "a temporary was left";
        QImage picture;
        EXPECT_TRUE(picture.load(file.filePath(), "JPEG")) << file.fileName().toStdString();
    }
    EXPECT_GE(desktopFiles, 1);
}
