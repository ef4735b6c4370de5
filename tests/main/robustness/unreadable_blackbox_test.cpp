// Black box: a data file that is there but cannot be read (no permission, a FIFO, a folder) goes
// through a start and a SIGTERM quit of the built Skyloom6 without being written over. The
// category list stays as it was and the user is told once, naming it; a picture list stays as it
// was, without a message; settings.cfg is kept aside as settings.cfg.damaged, as the user is
// told, and a new file its owner can read takes its place.
#include "platform/system/instancechannel.h"
#include "tests/support/instance.h"
#include "tests/support/waits.h"
#include "tests/support/xserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kProgram = QStringLiteral(SKYLOOM_BIN_DIR "/Skyloom6");
const QByteArray kStored("stored bytes\n");

enum class Kind { NoPermission, Fifo, Folder };

struct Row {
    const char* name;
    const char* file; // below the data folder
    Kind kind;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Puts the thing of the row's kind at path.
void makeUnreadable(const QString& path, Kind kind) {
    QFile::remove(path);
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
    case Kind::NoPermission:
        writeFile(path, kStored);
        ASSERT_EQ(::chmod(native.constData(), 0), 0);
        break;
    case Kind::Fifo:
        ASSERT_EQ(::mkfifo(native.constData(), 0600), 0);
        break;
    case Kind::Folder:
        writeFile(path + QStringLiteral("/inside"), kStored);
        break;
    }
}

// Whether path still holds what makeUnreadable put there.
void expectUnchanged(const QString& path, Kind kind) {
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    switch (kind) {
    case Kind::NoPermission: {
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0u);
        ::chmod(QFile::encodeName(path).constData(), 0600);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), kStored);
        break;
    }
    case Kind::Fifo:
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        break;
    case Kind::Folder: {
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        QFile file(path + QStringLiteral("/inside"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), kStored);
        break;
    }
    }
}

class UnreadableDataFile : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override {
        if (!QFile::exists(kProgram)) {
            GTEST_SKIP() << "needs Skyloom6";
        }
        if (GetParam().kind == Kind::NoPermission && ::geteuid() == 0) {
            GTEST_SKIP() << "the superuser reads a file of mode 000";
        }
        ASSERT_TRUE(home.isValid());
        writeFile(data(QStringLiteral("categories/categories.lst")),
                  "Sky{}1{}0{}{}{}0{}{}{}{}False{}0{}{}0{}{}{}{}\n");
        writeFile(data(QStringLiteral("categories/cat_Sky.lst")),
                  "/pictures/a.jpg{}{}{}\n/pictures/b.jpg{}{}{}\n");
        QFile defaults(QStringLiteral(SKYLOOM_BIN_DIR "/settings.cfg"));
        ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
        writeFile(data(QStringLiteral("settings.cfg")), defaults.readAll());
    }

    QString data(const QString& relative) const {
        return home.filePath(QStringLiteral("Documents/Skyloom/") + relative);
    }

    // Starts the program offscreen, waits until it runs, ends it with SIGTERM; its standard
    // error, where the messages the user is shown go without a display.
    QString startAndQuit() {
        QProcessEnvironment env = testsupport::homeEnvironment({}, home.path());
        env.remove(QStringLiteral("DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        const auto socketPath = [&] {
            return fw::InstanceChannel::instanceSocket(QStringLiteral("skyloom6"),
                                                       fw::Path::fromCarried(data({})));
        };
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(kProgram, {});
        EXPECT_TRUE(program.waitForStarted(10000));
        EXPECT_TRUE(testsupport::waitFor([&] { return testsupport::programAnswers(socketPath()); },
                                         20000, 50));
        ::kill(pid_t(program.processId()), SIGTERM);
        if (!program.waitForFinished(30000)) {
            program.kill();
            program.waitForFinished(5000);
            ADD_FAILURE() << "still running after SIGTERM";
        }
        const QString log = QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << log.toStdString();
        EXPECT_EQ(program.exitCode(), 0) << log.toStdString();
        return log;
    }

    QTemporaryDir home;
};

TEST_P(UnreadableDataFile, IsNotWrittenOverThroughAStartAndAQuit) {
    const Row& row = GetParam();
    const QString file = data(QLatin1String(row.file));
    makeUnreadable(file, row.kind);
    const QString log = startAndQuit();
    const QString damaged =
        QStringLiteral("Settings file was damaged, a new version has been created (LS)");
    const QString listTold = QStringLiteral("The category list cannot be read");

    if (QFileInfo(file).fileName() == QStringLiteral("settings.cfg")) {
        EXPECT_EQ(log.count(damaged), 1) << log.toStdString();
        expectUnchanged(file + QStringLiteral(".damaged"), row.kind);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_NE(st.st_mode & S_IRUSR, 0u);
        QFile fresh(file);
        ASSERT_TRUE(fresh.open(QIODevice::ReadOnly));
        EXPECT_EQ(fresh.readAll().count('\n'), 97);
    } else {
        expectUnchanged(file, row.kind);
        EXPECT_EQ(log.count(damaged), 0) << log.toStdString();
        if (QFileInfo(file).fileName() == QStringLiteral("categories.lst")) {
            ASSERT_EQ(log.count(listTold), 1) << log.toStdString();
            EXPECT_TRUE(log.contains(file)) << log.toStdString();
        } else {
            EXPECT_EQ(log.count(listTold), 0) << log.toStdString();
            QFile list(data(QStringLiteral("categories/categories.lst")));
            ASSERT_TRUE(list.open(QIODevice::ReadOnly));
            EXPECT_TRUE(list.readAll().startsWith("Sky{}1{}"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableDataFile,
    ::testing::Values(Row{"settingsNoPermission", "settings.cfg", Kind::NoPermission},
                      Row{"settingsFifo", "settings.cfg", Kind::Fifo},
                      Row{"settingsFolder", "settings.cfg", Kind::Folder},
                      Row{"categoryListNoPermission", "categories/categories.lst",
                          Kind::NoPermission},
                      Row{"categoryListFifo", "categories/categories.lst", Kind::Fifo},
                      Row{"categoryListFolder", "categories/categories.lst", Kind::Folder},
                      Row{"pictureListNoPermission", "categories/cat_Sky.lst", Kind::NoPermission},
                      Row{"pictureListFifo", "categories/cat_Sky.lst", Kind::Fifo},
                      Row{"pictureListFolder", "categories/cat_Sky.lst", Kind::Folder}),
    [](const ::testing::TestParamInfo<Row>& param) { return std::string(param.param.name); });

} // namespace
