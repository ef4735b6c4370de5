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
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kProgram = QStringLiteral(SKYLOOM_BIN_DIR "/Skyloom6");
constexpr uid_t kOtherUser = 65534;

// A user's home whose data folder holds a category and the default settings.
class Home {
public:
    Home() {
        testsupport::writeFile(data(QStringLiteral("categories/categories.lst")),
                               "Sky{}1{}0{}{}{}0{}{}{}{}False{}0{}{}0{}{}{}{}\n");
        QFile defaults(QStringLiteral(SKYLOOM_BIN_DIR "/settings.cfg"));
        EXPECT_TRUE(defaults.open(QIODevice::ReadOnly));
        testsupport::writeFile(data(QStringLiteral("settings.cfg")), defaults.readAll());
    }
    ~Home() {
        // Whatever a row made unreadable is removed too.
        ::chmod(QFile::encodeName(data({})).constData(), 0700);
        testsupport::removeTree(dir.path());
    }
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;

    QString data(const QString& relative) const {
        return dir.filePath(QStringLiteral("Documents/Skyloom/") + relative);
    }
    QString documents() const { return dir.filePath(QStringLiteral("Documents")); }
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
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.mid(home.size() + 1).startsWith(QLatin1Char('.'))) {
            continue;
        }
        struct stat info {};
        ::lstat(QFile::encodeName(path).constData(), &info);
        QString entry = path + QStringLiteral(" %1 %2 %3.%4")
                                   .arg(info.st_mode, 0, 8)
                                   .arg(info.st_size)
                                   .arg(info.st_mtim.tv_sec)
                                   .arg(info.st_mtim.tv_nsec);
        if (S_ISREG(info.st_mode)) {
            entry +=
                QLatin1Char(' ') +
                QString::fromLatin1(testsupport::readFileAt(QFile::encodeName(path)).toBase64());
        }
        entries << entry;
    }
    entries.sort();
    return entries;
}

// Whether program ends by itself within ms; one that does not is killed.
bool endsWithin(QProcess& program, int ms) {
    if (program.waitForFinished(ms)) {
        return true;
    }
    program.kill();
    program.waitForFinished(5000);
    return false;
}

void endProgram(QProcess& program) {
    ::kill(pid_t(program.processId()), SIGTERM);
    endsWithin(program, 30000);
}

class ClaimBlackBox : public ::testing::Test {
protected:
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
    const bool root = ::geteuid() == 0;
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
    int fifoHolder = -1;
    const Row rows[] = {
        {"a FIFO with a holder at the old lock path",
         [&](const Home& home) {
             ASSERT_EQ(::mkfifo(lockPath(home).constData(), 0600), 0);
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
             const QByteArray other = QFile::encodeName(home.dir.filePath(QStringLiteral("o")));
             testsupport::writeFileAt(other, "1\n/nowhere/socket\n");
             ASSERT_EQ(::symlink(other.constData(), lockPath(home).constData()), 0);
         }},
        {"another user's file of mode 000 at the old lock path",
         [&](const Home& home) {
             testsupport::writeFileAt(lockPath(home), "");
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
        if (HasFatalFailure()) {
            return;
        }
        QString runtime = home.dir.path();
        if (row.longRuntime) {
            runtime += QStringLiteral("/run-");
            runtime += QString(120 - runtime.size(), QLatin1Char('r'));
            ASSERT_TRUE(QDir().mkpath(runtime));
        }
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
        ASSERT_TRUE(testsupport::waitFor(
            [&] {
                return testsupport::programAnswers(home.socketName()) ||
                       first.state() != QProcess::Running;
            },
            20000, 50));
        ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();
        const pid_t firstPid = pid_t(first.processId());

        QTemporaryDir otherRuntime;
        for (const std::optional<QString>& where :
             {std::optional<QString>(otherRuntime.path()), std::optional<QString>()}) {
            QProcess second;
            second.setProcessEnvironment(environment(where));
            QElapsedTimer clock;
            clock.start();
            second.start(kProgram, {});
            ASSERT_TRUE(second.waitForStarted(10000));
            const bool ended = endsWithin(second, 20000);
            const qint64 ms = clock.elapsed();
            const QByteArray errors = second.readAllStandardError();
            std::printf("[ claim    ] %-52s second start, %s runtime folder: %lld ms\n", row.name,
                        where ? "another" : "no", static_cast<long long>(ms));
            ASSERT_TRUE(ended) << "the second start hangs";
            EXPECT_LT(ms, 5000);
            EXPECT_EQ(second.exitCode(), 0) << errors.toStdString();
            EXPECT_FALSE(errors.contains("already running")) << errors.toStdString();
            EXPECT_EQ(testsupport::listenerPid(home.socketName()), firstPid);
            EXPECT_EQ(first.state(), QProcess::Running);
        }
        endProgram(first);
        EXPECT_EQ(first.exitCode(), 0);
        if (fifoHolder >= 0) {
            ::close(fifoHolder);
            fifoHolder = -1;
        }
    }
}

// The program run as another user than the test's (a data folder that root can always read is
// none that it cannot); as that user itself when the test is no root.
QStringList asOtherUser(QString* program) {
    if (::geteuid() != 0) {
        *program = kProgram;
        return {};
    }
    *program = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    return {QStringLiteral("--reuid=%1").arg(kOtherUser),
            QStringLiteral("--regid=%1").arg(kOtherUser), QStringLiteral("--clear-groups"),
            kProgram};
}

// Hands home to that user, so that what a row denies is the only thing denied.
void giveHome(const Home& home) {
    if (::geteuid() != 0) {
        return;
    }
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
    struct Row {
        const char* name;
        std::function<void(const Home&)> arrange;
        QString told; // after "Skyloom cannot use its data folder <folder> ("
        bool otherUser = false;
    };
    const auto replaceByFile = [](QString path) {
        if (path.endsWith(QLatin1Char('/'))) {
            path.chop(1);
        }
        ASSERT_TRUE(QDir(path).removeRecursively());
        testsupport::writeFile(path, "a file");
    };
    const QString notAFolder = QString::fromLocal8Bit(std::strerror(ENOTDIR));
    const QString denied = QString::fromLocal8Bit(std::strerror(EACCES));
    const Row rows[] = {
        {"Documents/Skyloom a file", [&](const Home& h) { replaceByFile(h.data({})); }, notAFolder},
        {"Documents a file", [&](const Home& h) { replaceByFile(h.documents()); }, notAFolder},
        {"Documents/Skyloom a dangling link",
         [&](const Home& h) {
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
             ASSERT_TRUE(QFile::link(h.dir.filePath(QStringLiteral("gone")),
                                     h.data(QStringLiteral("groups"))));
         },
         QStringLiteral("groups: ") + QString::fromLocal8Bit(std::strerror(ENOENT))},
        {"the data folder unreadable",
         [](const Home& h) {
             giveHome(h);
             ASSERT_EQ(::chmod(QFile::encodeName(h.data({})).constData(), 0), 0);
         },
         denied, true},
        {"the data folder read-only",
         [](const Home& h) {
             giveHome(h);
             ASSERT_EQ(::chmod(QFile::encodeName(h.data({})).constData(), 0500), 0);
         },
         denied, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString program = kProgram;
        const QStringList arguments = row.otherUser ? asOtherUser(&program) : QStringList();
        if (program.isEmpty()) {
            std::printf("skipped %s: setpriv is needed to run as another user\n", row.name);
            continue;
        }
        Home home;
        row.arrange(home);
        if (HasFatalFailure()) {
            return;
        }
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
        const QByteArray told = QStringLiteral("Skyloom cannot use its data folder %1 (%2)")
                                    .arg(home.data({}).chopped(1), row.told)
                                    .toUtf8();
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
    const auto xdotool = [&](const QStringList& arguments) {
        QProcess tool;
        QProcessEnvironment toolEnv = QProcessEnvironment::systemEnvironment();
        toolEnv.insert(QStringLiteral("DISPLAY"), x->display());
        tool.setProcessEnvironment(toolEnv);
        tool.start(QStringLiteral("xdotool"), arguments);
        return tool.waitForFinished(20000) && tool.exitCode() == 0;
    };
    const QStringList box = {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--name"), QStringLiteral("^Skyloom$")};
    const bool shown = testsupport::waitFor(
        [&] { return start.state() != QProcess::Running || xdotool(box); }, 20000);
    EXPECT_TRUE(shown && start.state() == QProcess::Running) << "no box";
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
