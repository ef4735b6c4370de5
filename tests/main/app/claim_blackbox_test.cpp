// Black box: the built Skyloom6 runs once per data folder whatever its claim meets (what lies
// where an older program kept its lock file, a runtime folder too long for a socket or none, a
// file system without locks): a second start with another or no runtime folder brings the first
// forward and ends within seconds. A start over a data folder it cannot use says so, ends with 1
// and leaves every file as it was, offering nothing.
#include "platform/system/instancechannel.h"
#include "tests/support/files.h"
#include "tests/support/instance.h"
#include "tests/support/waits.h"
#include "tests/support/xserver.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const QString kProgram = QStringLiteral(SKYLOOM_BIN_DIR "/Skyloom6");
// Used as both the user and the group id of the other user; it only has to differ from root's 0.
constexpr uid_t kOtherUser = 65534;

// A user's home whose data folder holds a category and the default settings.
class Home {
public:
    // Lays out the smallest data folder these tests start from: one category named Sky and the
    // default settings. The checks here are EXPECT because ASSERT returns from its function and
    // cannot stand in a constructor.
    Home() {
        testsupport::writeFile(data(QStringLiteral("categories/categories.lst")),
                               "Sky{}1{}0{}{}{}0{}{}{}{}False{}0{}{}0{}{}{}{}\n");
        QFile defaults(QStringLiteral(SKYLOOM_BIN_DIR "/settings.cfg"));
        EXPECT_TRUE(defaults.open(QIODevice::ReadOnly));
        testsupport::writeFile(data(QStringLiteral("settings.cfg")), defaults.readAll());
    }
    // The result of the chmod is not looked at, because some rows have replaced or removed the
    // folder. This body runs before dir is destroyed, so the path is still valid here.
    ~Home() {
        // Whatever a row made unreadable is removed too.
        ::chmod(QFile::encodeName(data({})).constData(), 0700);
        testsupport::removeTree(dir.path());
    }
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;

    // data({}) gives the folder itself with a slash at its end. Callers that need the bare folder
    // name, for a message or a rename, cut that one character off.
    QString data(const QString& relative) const {
        return dir.filePath(QStringLiteral("Documents/Skyloom/") + relative);
    }
    QString documents() const { return dir.filePath(QStringLiteral("Documents")); }
    // No value removes XDG_RUNTIME_DIR altogether, which is a different case from setting it to an
    // empty text. DISPLAY goes and the offscreen platform is set, so that these starts need no X
    // server.
    QProcessEnvironment environment(const std::optional<QString>& runtime) const {
        QProcessEnvironment env = testsupport::homeEnvironment({}, dir.path());
        env.remove(QStringLiteral("DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (runtime) {
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), *runtime);
        } else {
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        }
        return env;
    }
    // The name is worked out from the data folder and takes no runtime folder, so a test can look
    // for the program in the same way whichever runtime folder it was started with.
    QString socketName() const {
        return fw::InstanceChannel::instanceSocket(QStringLiteral("skyloom6"),
                                                   fw::Path::fromCarried(data({})));
    }

    QTemporaryDir dir;
};

// Every entry below home but its hidden ones (the toolkit's caches and settings) with its kind,
// mode, size, time of change and content, links not followed.
QStringList snapshot(const QString& home) {
    QStringList entries;
    // The iterator descends into folders but not through links, as FollowSymlinks is not given.
    // The starting folder itself is not among the entries.
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Only the first part of the path below home decides: with home "/tmp/h",
        // "/tmp/h/.cache/x" is left out, while "/tmp/h/Documents/Skyloom/.skyloom6.lock" stays in.
        // The 1 steps over the slash, so home must come without one at its end.
        if (path.mid(home.size() + 1).startsWith(QLatin1Char('.'))) {
            continue;
        }
        struct stat info {};
        ::lstat(QFile::encodeName(path).constData(), &info);
        // The time of change goes down to nanoseconds, so a file rewritten with the same content
        // still shows. A folder's time also changes when an entry is made in it and removed again,
        // so a passing temporary file is noticed too.
        QString entry = path + QStringLiteral(" %1 %2 %3.%4")
                                   .arg(info.st_mode, 0, 8)
                                   .arg(info.st_size)
                                   .arg(info.st_mtim.tv_sec)
                                   .arg(info.st_mtim.tv_nsec);
        // Only regular files are read: opening a FIFO could block, and opening a link would read
        // its target. Base64 keeps any bytes within one text entry.
        if (S_ISREG(info.st_mode)) {
            entry +=
                QLatin1Char(' ') +
                QString::fromLatin1(testsupport::readFileAt(QFile::encodeName(path)).toBase64());
        }
        entries << entry;
    }
    // The order in which a folder lists its entries is not fixed, so two snapshots compare equal
    // only once sorted.
    entries.sort();
    return entries;
}

// Whether program ends by itself within ms; one that does not is killed.
bool endsWithin(QProcess& program, int ms) {
    // Call this on a process that is still running: waitForFinished also gives false for one whose
    // end QProcess has already taken in.
    if (program.waitForFinished(ms)) {
        return true;
    }
    program.kill();
    program.waitForFinished(5000);
    return false;
}

// Asks the program to quit and gives it 30 s before it is killed. The result is not passed on, so
// callers check the exit code. The program must be running: processId() is 0 otherwise, and kill
// with 0 signals the test's own process group.
void endProgram(QProcess& program) {
    ::kill(pid_t(program.processId()), SIGTERM);
    endsWithin(program, 30000);
}

class ClaimBlackBox : public ::testing::Test {
protected:
    // A skip in SetUp keeps the body of the test from running, so the tests below can rely on the
    // program being there.
    void SetUp() override {
        if (!QFile::exists(kProgram)) {
            GTEST_SKIP() << "needs Skyloom6";
        }
    }
};

// Whatever the claim meets, one program runs: the second start with another runtime folder,
// and the third with none, each bring the first forward and end with 0 within 5 s, saying
// nothing of a program that does not answer.
TEST_F(ClaimBlackBox, OneProgramRunsWhateverTheClaimMeets) {
    // Only root may give a file to another user, so one row below does more when the test runs as
    // root.
    const bool root = ::geteuid() == 0;
    // One situation that the claim may meet. arrange prepares the home before the first start, and
    // lockFault is the errno handed to the program through its environment, with 0 for none. The
    // defaults let a row name only what differs.
    struct Row {
        const char* name;
        std::function<void(const Home&)> arrange;
        int lockFault = 0;
        bool longRuntime = false;
        bool noRuntime = false;
    };
    const auto lockPath = [](const Home& home) {
        return QFile::encodeName(home.data(QStringLiteral(".skyloom6.lock")));
    };
    // Set from inside a row's arrange, so it lives outside the table. It is -1 while no row holds
    // a FIFO open.
    int fifoHolder = -1;
    const Row rows[] = {
        {"a FIFO with a holder at the old lock path",
         [&](const Home& home) {
             ASSERT_EQ(::mkfifo(lockPath(home).constData(), 0600), 0);
             // On Linux, opening a FIFO for both reading and writing returns at once, where
             // opening one end would wait for the other. O_CLOEXEC keeps the programs started
             // later from inheriting the descriptor.
             fifoHolder = ::open(lockPath(home).constData(), O_RDWR | O_CLOEXEC);
             ASSERT_GE(fifoHolder, 0);
         }},
        {"a folder at the old lock path",
         [&](const Home& home) {
             ASSERT_EQ(::mkdir(lockPath(home).constData(), 0700), 0);
         }},
        {"a dangling link at the old lock path",
         [&](const Home& home) {
             ASSERT_EQ(::symlink("/nowhere/at/all", lockPath(home).constData()), 0);
         }},
        {"a link to another file at the old lock path",
         [&](const Home& home) {
             // The link's target lies in the home but outside the data folder.
             const QByteArray other = QFile::encodeName(home.dir.filePath(QStringLiteral("o")));
             testsupport::writeFileAt(other, "1\n/nowhere/socket\n");
             ASSERT_EQ(::symlink(other.constData(), lockPath(home).constData()), 0);
         }},
        {"another user's file of mode 000 at the old lock path",
         [&](const Home& home) {
             testsupport::writeFileAt(lockPath(home), "");
             // Without root the file stays the tester's own, and mode 000 alone keeps it from
             // being opened.
             if (root) {
                 ASSERT_EQ(::chown(lockPath(home).constData(), kOtherUser, kOtherUser), 0);
             }
             ASSERT_EQ(::chmod(lockPath(home).constData(), 0), 0);
         }},
        {"flock failing with ENOLCK", [](const Home&) {}, ENOLCK},
        {"flock failing with EBADF", [](const Home&) {}, EBADF},
        {"a runtime folder path of 120 characters", [](const Home&) {}, 0, true},
        {"no runtime folder", [](const Home&) {}, 0, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Home home;
        row.arrange(home);
        // An ASSERT inside a lambda returns only from that lambda, so the test has to ask for
        // itself whether arranging failed.
        if (HasFatalFailure()) {
            return;
        }
        QString runtime = home.dir.path();
        if (row.longRuntime) {
            runtime += QStringLiteral("/run-");
            // Pads the path to 120 characters: a path of 25 so far gets 95 more. A Unix socket's
            // path on Linux has room for 108 bytes, so no socket fits in this folder.
            runtime += QString(120 - runtime.size(), QLatin1Char('r'));
            ASSERT_TRUE(QDir().mkpath(runtime));
        }
        // Each start of a row, the first and the later ones, gets the same lock fault; only the
        // runtime folder differs.
        const auto environment = [&](const std::optional<QString>& where) {
            QProcessEnvironment env = home.environment(where);
            if (row.lockFault != 0) {
                env.insert(QStringLiteral("SKYLOOM_TEST_LOCK_ERRNO"),
                           QString::number(row.lockFault));
            }
            return env;
        };
        QProcess first;
        first.setProcessEnvironment(
            environment(row.noRuntime ? std::nullopt : std::optional<QString>(runtime)));
        first.start(kProgram, {});
        ASSERT_TRUE(first.waitForStarted(10000));
        // The wait also ends when the program stops, so a failed start shows at once, with its
        // errors, and not after 20 s. The state check that follows tells the two cases apart.
        ASSERT_TRUE(testsupport::waitFor(
            [&] {
                return testsupport::programAnswers(home.socketName()) ||
                       first.state() != QProcess::Running;
            },
            20000, 50));
        ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();
        const pid_t firstPid = pid_t(first.processId());

        QTemporaryDir otherRuntime;
        // The first pass gives the second program a runtime folder of its own, the next gives it
        // none. The first program stays up through both.
        for (const std::optional<QString>& where :
             {std::optional<QString>(otherRuntime.path()), std::optional<QString>()}) {
            QProcess second;
            second.setProcessEnvironment(environment(where));
            QElapsedTimer clock;
            clock.start();
            second.start(kProgram, {});
            ASSERT_TRUE(second.waitForStarted(10000));
            // Waiting up to 20 s while only 5 s are allowed keeps a slow start, reported with its
            // time, apart from one that hangs.
            const bool ended = endsWithin(second, 20000);
            const qint64 ms = clock.elapsed();
            const QByteArray errors = second.readAllStandardError();
            std::printf("[ claim    ] %-52s second start, %s runtime folder: %lld ms\n", row.name,
                        where ? "another" : "no", static_cast<long long>(ms));
            ASSERT_TRUE(ended) << "the second start hangs";
            EXPECT_LT(ms, 5000);
            EXPECT_EQ(second.exitCode(), 0) << errors.toStdString();
            EXPECT_FALSE(errors.contains("already running")) << errors.toStdString();
            // The socket must still belong to the first program; a second that had taken it over
            // could also have ended with 0.
            EXPECT_EQ(testsupport::listenerPid(home.socketName()), firstPid);
            EXPECT_EQ(first.state(), QProcess::Running);
        }
        endProgram(first);
        EXPECT_EQ(first.exitCode(), 0);
        // The FIFO is held until the first program has quit, so the row's condition lasts
        // throughout. Back at -1, a later row does not close a descriptor number that may be in
        // use again.
        if (fifoHolder >= 0) {
            ::close(fifoHolder);
            fifoHolder = -1;
        }
    }
}

// The program run as another user than the test's (a data folder that root can always read is
// none that it cannot); as that user itself when the test is no root.
QStringList asOtherUser(QString* program) {
    // Without root there is no user to change to, so the program is started directly with no
    // arguments.
    if (::geteuid() != 0) {
        *program = kProgram;
        return {};
    }
    *program = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    // setpriv replaces itself with the program named last, so the process id that QProcess knows
    // is the program's own and signals reach it. Clearing the supplementary groups drops access
    // that root's groups might still give. If setpriv is not installed, program is left empty,
    // which callers check before starting.
    return {QStringLiteral("--reuid=%1").arg(kOtherUser),
            QStringLiteral("--regid=%1").arg(kOtherUser), QStringLiteral("--clear-groups"),
            kProgram};
}

// Hands home to that user, so that what a row denies is the only thing denied.
void giveHome(const Home& home) {
    if (::geteuid() != 0) {
        return;
    }
    // The iterator leaves out the folder it starts from, so that one is handed over separately.
    // lchown changes a link itself and not what it points to.
    QDirIterator it(home.dir.path(),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    ::lchown(QFile::encodeName(home.dir.path()).constData(), kOtherUser, kOtherUser);
    while (it.hasNext()) {
        ::lchown(QFile::encodeName(it.next()).constData(), kOtherUser, kOtherUser);
    }
}

// A start over a data folder that it cannot use tells why once and ends with 1, before it
// offers a first start's welcome or writes a file.
TEST_F(ClaimBlackBox, AStartOverAnUnusableDataFolderEndsWithOneWritingNothing) {
    // One way for the data folder to be unusable, with the reason the program must give. otherUser
    // marks the rows that depend on permissions, which do not hold root back.
    struct Row {
        const char* name;
        std::function<void(const Home&)> arrange;
        QString told; // after "Skyloom cannot use its data folder <folder> ("
        bool otherUser = false;
    };
    // Puts a file where a folder was. data({}) ends in a slash, which cannot end a file's name, so
    // it is cut first. For Documents the whole data folder goes with it.
    const auto replaceByFile = [](QString path) {
        if (path.endsWith(QLatin1Char('/'))) {
            path.chop(1);
        }
        ASSERT_TRUE(QDir(path).removeRecursively());
        testsupport::writeFile(path, "a file");
    };
    // The reasons come from strerror, so the expected text follows the C library and its language
    // and is not tied to one wording.
    const QString notAFolder = QString::fromLocal8Bit(std::strerror(ENOTDIR));
    const QString denied = QString::fromLocal8Bit(std::strerror(EACCES));
    const Row rows[] = {
        {"Documents/Skyloom a file", [&](const Home& h) { replaceByFile(h.data({})); }, notAFolder},
        {"Documents a file", [&](const Home& h) { replaceByFile(h.documents()); }, notAFolder},
        {"Documents/Skyloom a dangling link",
         [&](const Home& h) {
             // The real folder has to go before a link can take its name. Documents stays, and
             // nothing named "gone" is made, so following the link gives ENOENT.
             ASSERT_TRUE(QDir(h.data({})).removeRecursively());
             ASSERT_TRUE(QFile::link(h.dir.filePath(QStringLiteral("gone")),
                                     h.dir.filePath(QStringLiteral("Documents/Skyloom"))));
         },
         QString::fromLocal8Bit(std::strerror(ENOENT))},
        {"categories a file",
         [&](const Home& h) { replaceByFile(h.data(QStringLiteral("categories"))); },
         QStringLiteral("categories: ") + notAFolder},
        {"groups a link to nowhere",
         [&](const Home& h) {
             // Home makes no groups folder, so the link can be put there without removing
             // anything.
             ASSERT_TRUE(QFile::link(h.dir.filePath(QStringLiteral("gone")),
                                     h.data(QStringLiteral("groups"))));
         },
         QStringLiteral("groups: ") + QString::fromLocal8Bit(std::strerror(ENOENT))},
        {"the data folder unreadable",
         [](const Home& h) {
             giveHome(h);
             // Mode 0 lets the folder's owner neither list nor enter it. The owner is the user the
             // program runs as, so root's freedom from such checks does not come into play.
             ASSERT_EQ(::chmod(QFile::encodeName(h.data({})).constData(), 0), 0);
         },
         denied, true},
        {"the data folder read-only",
         [](const Home& h) {
             giveHome(h);
             // Mode 0500 still lets the program list and read the folder but not make or remove
             // entries in it.
             ASSERT_EQ(::chmod(QFile::encodeName(h.data({})).constData(), 0500), 0);
         },
         denied, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString program = kProgram;
        const QStringList arguments = row.otherUser ? asOtherUser(&program) : QStringList();
        // Only the rows that need another user are left out; the others still run.
        if (program.isEmpty()) {
            std::printf("skipped %s: setpriv is needed to run as another user\n", row.name);
            continue;
        }
        Home home;
        row.arrange(home);
        if (HasFatalFailure()) {
            return;
        }
        // Taken after the row has arranged the home, so the later comparison shows only what the
        // start did. A tester without root cannot look into the folder of mode 0, and there only
        // the folder's own entry is compared.
        const QStringList before = snapshot(home.dir.path());
        QProcess start;
        start.setProcessEnvironment(home.environment(home.dir.path()));
        start.start(program, arguments);
        ASSERT_TRUE(start.waitForStarted(10000));
        const bool ended = endsWithin(start, 20000);
        const QByteArray errors = start.readAllStandardError();
        ASSERT_TRUE(ended) << "still running:\n" << errors.toStdString();
        EXPECT_EQ(start.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(start.exitCode(), 1) << errors.toStdString();
        // For the row "categories a file" this ends in "Documents/Skyloom (categories: Not a
        // directory)" when the C library speaks English. Passing both texts to one arg call
        // replaces them in a single pass, so a percent sign in the path is not taken for a place
        // to fill.
        const QByteArray told = QStringLiteral("Skyloom cannot use its data folder %1 (%2)")
                                    .arg(home.data({}).chopped(1), row.told)
                                    .toUtf8();
        // Exactly one: a reason told twice fails as much as one not told.
        EXPECT_EQ(errors.count(told), 1) << errors.toStdString();
        EXPECT_FALSE(errors.contains("Welcome")) << errors.toStdString();
        EXPECT_EQ(snapshot(home.dir.path()), before);
    }
}

// With a display the reason is also shown in a box; once it is answered the start ends with 1,
// having written nothing.
TEST_F(ClaimBlackBox, AStartOverAnUnusableDataFolderOnADisplayTellsInABox) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() ||
        !testsupport::xvfbInstalled()) {
        GTEST_SKIP() << "xdotool and Xvfb are needed (scripts/setup.sh installs them)";
    }
    QString error;
    const auto x = testsupport::XServer::startXvfb(
        &error, {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")});
    Home home;
    // The session's folder has a hidden name, so snapshot leaves its files out. When the server
    // did not start, session stays null and the skip below shows the server's error.
    const auto session =
        x != nullptr ? testsupport::DesktopSession::start(
                           x->display(), home.dir.filePath(QStringLiteral(".session")), &error)
                     : nullptr;
    if (session == nullptr) {
        GTEST_SKIP() << "needs Xvfb, openbox and tint2: " << error.toStdString();
    }
    ASSERT_TRUE(QDir(home.data(QStringLiteral("categories"))).removeRecursively());
    testsupport::writeFile(home.data(QStringLiteral("categories")), "a file");
    const QStringList before = snapshot(home.dir.path());

    QProcess start;
    QProcessEnvironment env = testsupport::homeEnvironment(x->display(), home.dir.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.dir.path());
    start.setProcessEnvironment(env);
    start.start(kProgram, {});
    ASSERT_TRUE(start.waitForStarted(10000));
    // Runs xdotool on the private display, whatever DISPLAY the test itself has. A search that
    // finds no window ends with another code than 0, which makes this usable as a test for the
    // box.
    const auto xdotool = [&](const QStringList& arguments) {
        QProcess tool;
        QProcessEnvironment toolEnv = QProcessEnvironment::systemEnvironment();
        toolEnv.insert(QStringLiteral("DISPLAY"), x->display());
        tool.setProcessEnvironment(toolEnv);
        tool.start(QStringLiteral("xdotool"), arguments);
        return tool.waitForFinished(20000) && tool.exitCode() == 0;
    };
    // The name is a regular expression; the anchors keep out windows that merely have the word in
    // a longer title.
    const QStringList box = {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--name"), QStringLiteral("^Skyloom$")};
    // This is also true when the program has ended without a box, so the check below asks for its
    // state as well.
    const bool shown = testsupport::waitFor(
        [&] { return start.state() != QProcess::Running || xdotool(box); }, 20000);
    EXPECT_TRUE(shown && start.state() == QProcess::Running) << "no box";
    // One xdotool call chains the steps: the window found by the search is activated, --sync waits
    // until it is active, and only then is Return sent. The call's result is not used, because the
    // program's end shows whether the box was answered.
    xdotool(box + QStringList{QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                              QStringLiteral("key"), QStringLiteral("Return")});
    const bool ended = endsWithin(start, 20000);
    const QByteArray errors = start.readAllStandardError();
    ASSERT_TRUE(ended) << "the box was not answered:\n" << errors.toStdString();
    EXPECT_EQ(start.exitCode(), 1) << errors.toStdString();
    EXPECT_EQ(errors.count("Skyloom cannot use its data folder"), 1) << errors.toStdString();
    EXPECT_EQ(snapshot(home.dir.path()), before);
}

} // namespace

namespace {

// The program's lock file holds the record of a holder.
bool claimRecorded(const Home& home) {
    // Reads the claim from the file and does not ask the program, so it can be used for one in
    // another network namespace. Only the beginning is compared; the rest of the record may be
    // anything.
    QFile lock(home.data(QStringLiteral(".skyloom6.lock")));
    return lock.open(QIODevice::ReadOnly) && lock.readAll().startsWith("skyloom instance 1\n");
}

// A start as a process of its own whose CPU time is measured: how it ended, after how long and
// with how much CPU time; killed when it has not ended after limitMs.
struct MeasuredStart {
    // Stays false when the program could not be spawned, so the callers' ASSERT on it covers that
    // case too.
    bool ended = false;
    int exitCode = -1;
    double seconds = 0;
    double cpuSeconds = 0;
    QByteArray errors;
};

// Uses posix_spawn because QProcess collects its child by itself and does not tell the CPU time
// the child used. Standard input is /dev/null and the errors go to a temporary file.
MeasuredStart measuredStart(const QProcessEnvironment& environment, int limitMs) {
    QTemporaryFile errors;
    MeasuredStart result;
    if (!errors.open()) {
        return result;
    }
    // These byte arrays own the text that envp points into, so they must stay alive and unchanged
    // until posix_spawn has returned.
    std::vector<QByteArray> variables;
    for (const QString& entry : environment.toStringList()) {
        variables.push_back(entry.toLocal8Bit());
    }
    std::vector<char*> envp;
    for (QByteArray& variable : variables) {
        envp.push_back(variable.data());
    }
    // posix_spawn finds the end of the environment by this null pointer.
    envp.push_back(nullptr);
    const QByteArray program = QFile::encodeName(kProgram);
    char* argv[] = {const_cast<char*>(program.constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A file takes any amount of error output. Nothing would read a pipe during the wait, and a
    // full one would block the program and spoil its measured time.
    posix_spawn_file_actions_adddup2(&actions, int(errors.handle()), 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Started before the spawn, so the measured time includes creating the process.
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return result;
    }
    const testsupport::ChildEnd end = testsupport::waitForChild(pid, clock, limitMs);
    result.ended = end.ended;
    result.exitCode = end.exitCode;
    result.seconds = end.seconds;
    result.cpuSeconds = end.cpuSeconds;
    // The child wrote through a duplicate of this descriptor, which shares its position, so
    // reading has to go back to the start.
    errors.seek(0);
    result.errors = errors.readAll();
    return result;
}

} // namespace

// The lock held by a program in another network namespace (as on another computer that shares
// the home), with the file system's locks and without: a start here says where it runs, within
// 5 s, ends with 0 and leaves it running.
TEST_F(ClaimBlackBox, AStartBesideAProgramInAnotherNetworkNamespaceIsToldAndEnds) {
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    // Making a network namespace with unshare -n needs the rights of root here.
    if (::geteuid() != 0 || unshare.isEmpty()) {
        GTEST_SKIP() << "another network namespace needs root and unshare (util-linux)";
    }
    // With 0 the variable is not set and the file system's own locks work; the other two make
    // locking fail.
    for (const int lockFault : {0, ENOLCK, EBADF}) {
        SCOPED_TRACE(lockFault);
        Home home;
        QProcessEnvironment env = home.environment(home.dir.path());
        if (lockFault != 0) {
            env.insert(QStringLiteral("SKYLOOM_TEST_LOCK_ERRNO"), QString::number(lockFault));
        }
        QProcess first;
        first.setProcessEnvironment(env);
        // unshare replaces itself with the program, so the id that QProcess holds is the program's
        // and endProgram reaches it.
        first.start(unshare, {QStringLiteral("-n"), kProgram});
        ASSERT_TRUE(first.waitForStarted(10000));
        ASSERT_TRUE(testsupport::waitFor(
            [&] { return claimRecorded(home) || first.state() != QProcess::Running; }, 20000, 50));
        ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();

        const MeasuredStart second = measuredStart(env, 20000);
        ASSERT_TRUE(second.ended) << "the second start hangs";
        EXPECT_LT(second.seconds, 5.0);
        EXPECT_EQ(second.exitCode, 0) << second.errors.toStdString();
        // The message names the folder without the slash that data({}) ends in.
        const QByteArray told = "Skyloom is already running for the folder " +
                                QFile::encodeName(home.data({}).chopped(1)) +
                                " on another computer or in another session, so it does not "
                                "start here.";
        EXPECT_EQ(second.errors.count(told), 1) << second.errors.toStdString();
        EXPECT_EQ(first.state(), QProcess::Running);
        endProgram(first);
        EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    }
}

// With the first stopped, 60 starts in a row (whose connections fill its queue) are each told
// within 5 s that it does not answer, each using under a second of CPU time.
TEST_F(ClaimBlackBox, SixtyStartsBesideAStoppedFirstAreEachToldInTime) {
    Home home;
    const QProcessEnvironment env = home.environment(home.dir.path());
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(kProgram, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The first has to answer before it is stopped, so that the starts meet a complete program
    // that is silent and not one half started.
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            return testsupport::programAnswers(home.socketName()) ||
                   first.state() != QProcess::Running;
        },
        20000, 50));
    // A stopped process keeps its socket and open files but does nothing with them, so connections
    // wait in its queue unanswered.
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGSTOP), 0);
    double slowest = 0;
    double mostCpu = 0;
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        const MeasuredStart start = measuredStart(env, 20000);
        ASSERT_TRUE(start.ended) << "a start beside the stopped first hangs";
        EXPECT_LT(start.seconds, 5.0);
        // Low CPU time next to a longer elapsed time shows that a start waits and does not spin.
        EXPECT_LT(start.cpuSeconds, 1.0);
        EXPECT_EQ(start.exitCode, 0);
        EXPECT_TRUE(start.errors.contains("but it does not answer")) << start.errors.toStdString();
        slowest = std::max(slowest, start.seconds);
        mostCpu = std::max(mostCpu, start.cpuSeconds);
    }
    std::printf("[ claim    ] 60 starts beside a stopped first: slowest %.2f s, most CPU %.3f s\n",
                slowest, mostCpu);
    ::kill(pid_t(first.processId()), SIGCONT);
    // The program is continued first, because a stopped process cannot act on SIGTERM until it
    // runs again.
    endProgram(first);
    EXPECT_EQ(first.exitCode(), 0);
}

// A sub-folder that no start or run writes unasked (groups, saver, FXLibraryTemp) may be
// read-only: the program starts, runs and quits as usual.
TEST_F(ClaimBlackBox, ReadOnlyGroupsSaverOrFXLibraryTempEndNoStart) {
    const QStringList all = {QStringLiteral("groups"), QStringLiteral("saver"),
                             QStringLiteral("FXLibraryTemp")};
    // Four rows: each folder read-only by itself, then all three together.
    std::vector<QStringList> rows;
    for (const QString& name : all) {
        rows.push_back({name});
    }
    rows.push_back(all);
    for (const QStringList& readOnly : rows) {
        SCOPED_TRACE(readOnly.join(u' ').toStdString());
        QString program;
        const QStringList arguments = asOtherUser(&program);
        // Every row runs as the other user, so without setpriv the whole test is skipped and not
        // just a row.
        if (program.isEmpty()) {
            GTEST_SKIP() << "setpriv (util-linux) is needed to run as another user";
        }
        Home home;
        // All three folders are made before the home is handed over, so that they belong to the
        // user the program runs as. The modes are set last.
        for (const QString& name : all) {
            ASSERT_TRUE(QDir().mkpath(home.data(name)));
        }
        giveHome(home);
        for (const QString& name : readOnly) {
            ASSERT_EQ(::chmod(QFile::encodeName(home.data(name)).constData(), 0500), 0);
        }
        QProcess start;
        start.setProcessEnvironment(home.environment(home.dir.path()));
        start.start(program, arguments);
        ASSERT_TRUE(start.waitForStarted(10000));
        // Held, and still running well after its start-up has been through the folders.
        ASSERT_TRUE(testsupport::waitFor(
            [&] { return claimRecorded(home) || start.state() != QProcess::Running; }, 20000, 50));
        // This wait is meant to run out: three seconds must pass without the program ending.
        EXPECT_FALSE(testsupport::waitFor([&] { return start.state() != QProcess::Running; }, 3000))
            << start.readAllStandardError().toStdString();
        endProgram(start);
        const QByteArray errors = start.readAllStandardError();
        EXPECT_EQ(start.exitCode(), 0) << errors.toStdString();
        EXPECT_FALSE(errors.contains("cannot use its data folder")) << errors.toStdString();
    }
}

// The data folder moved, moved and put back from a copy, or deleted and made anew while the
// program runs: a second start over what is now at the path runs as the program; the first,
// at its quit, writes nothing (into the folder now there or the one it held), tells once what
// happened and ends with 1. Every file at the path holds what the second saved.
TEST_F(ClaimBlackBox, AFolderMovedOrReplacedWhileRunningGetsOneWriter) {
    struct Row {
        const char* name;
        std::function<void(const Home&)> replace;
    };
    // The folder without its slash. With it, adding ".moved" would name an entry inside the folder
    // and not a sibling.
    const auto data = [](const Home& home) {
        return home.data({}).chopped(1);
    };
    // Writes a category Sea in place of Sky, so the list at the path shows later whether the
    // second program's state or the first's was saved there.
    const auto sea = [](const Home& home) {
        testsupport::writeFile(home.data(QStringLiteral("categories/categories.lst")),
                               "Sea{}1{}0{}{}{}0{}{}{}{}False{}0{}{}0{}{}{}{}\n");
    };
    // With -a, cp keeps modes and times. The target does not exist when this is called, so the
    // copy takes that name and is not put inside a folder there.
    const auto copy = [](const QString& from, const QString& to) {
        QProcess cp;
        cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), from, to});
        return cp.waitForFinished(20000) && cp.exitCode() == 0;
    };
    const Row rows[] = {
        {"moved",
         [&](const Home& home) {
             ASSERT_TRUE(QDir().rename(data(home), data(home) + QStringLiteral(".moved")));
         }},
        {"moved and copied back",
         [&](const Home& home) {
             ASSERT_TRUE(QDir().rename(data(home), data(home) + QStringLiteral(".bak")));
             ASSERT_TRUE(copy(data(home) + QStringLiteral(".bak"), data(home)));
             sea(home);
         }},
        {"deleted and made anew",
         [&](const Home& home) {
             ASSERT_TRUE(QDir(data(home)).removeRecursively());
             QFile defaults(QStringLiteral(SKYLOOM_BIN_DIR "/settings.cfg"));
             ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
             testsupport::writeFile(home.data(QStringLiteral("settings.cfg")), defaults.readAll());
             sea(home);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Home home;
        const QProcessEnvironment env = home.environment(home.dir.path());
        QProcess first;
        first.setProcessEnvironment(env);
        first.start(kProgram, {});
        ASSERT_TRUE(first.waitForStarted(10000));
        ASSERT_TRUE(testsupport::waitFor(
            [&] {
                return testsupport::programAnswers(home.socketName()) ||
                       first.state() != QProcess::Running;
            },
            20000, 50));
        ASSERT_EQ(first.state(), QProcess::Running);
        // The first program is still running and has already claimed the folder that is now taken
        // away.
        row.replace(home);
        if (HasFatalFailure()) {
            return;
        }
        // Only the siblings Skyloom.moved and Skyloom.bak match "Skyloom" followed by a dot; what
        // lies in Skyloom itself does not. In the row that deletes the folder, the list is empty
        // both times.
        const QStringList aside = snapshot(home.dir.filePath(QStringLiteral("Documents")))
                                      .filter(QRegularExpression(QStringLiteral("Skyloom\\.")));

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(kProgram, {});
        ASSERT_TRUE(second.waitForStarted(10000));
        // The process id is compared too, because the socket's name comes from the path and is the
        // same for both programs: an answer alone could still come from the first.
        ASSERT_TRUE(testsupport::waitFor(
            [&] {
                return (testsupport::listenerPid(home.socketName()) == pid_t(second.processId()) &&
                        testsupport::programAnswers(home.socketName())) ||
                       second.state() != QProcess::Running;
            },
            20000, 50));
        ASSERT_EQ(second.state(), QProcess::Running) << second.readAllStandardError().toStdString();
        endProgram(second);
        EXPECT_EQ(second.exitCode(), 0);
        // Taken once the second has saved and quit, and before the first is told to. With the data
        // folder as the root, the hidden lock file at its top is left out of the comparison.
        const QStringList saved = snapshot(data(home));

        ::kill(pid_t(first.processId()), SIGTERM);
        // Here the end itself is asserted, which endProgram would not report, because a first that
        // had to be killed would say nothing about its own exit code.
        ASSERT_TRUE(endsWithin(first, 30000));
        const QByteArray errors = first.readAllStandardError();
        EXPECT_EQ(first.exitCode(), 1) << errors.toStdString();
        const QByteArray told = "The data folder " + QFile::encodeName(data(home)) +
                                " was moved, deleted or replaced while Skyloom was running. "
                                "Skyloom stops now without saving";
        EXPECT_EQ(errors.count(told), 1) << errors.toStdString();
        // Times of change count as well, so even writing the same content again would fail.
        EXPECT_EQ(snapshot(data(home)), saved) << "the first wrote into the folder now there";
        EXPECT_EQ(snapshot(home.dir.filePath(QStringLiteral("Documents")))
                      .filter(QRegularExpression(QStringLiteral("Skyloom\\."))),
                  aside)
            << "the first wrote into the folder it held";
        // In the row that only moves the folder no Sea list was put at the path, so there is
        // nothing of it to find.
        if (QByteArray(row.name) != "moved") {
            EXPECT_TRUE(testsupport::readFileAt(QFile::encodeName(home.data(
                                                    QStringLiteral("categories/categories.lst"))))
                            .startsWith("Sea{}"));
        }
    }
}
