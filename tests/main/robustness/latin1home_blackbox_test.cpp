// Black box: a home folder named on another system, in Latin-1 bytes ("M\xE9l"), that holds a data
// folder with a category of pictures. Both built programs find that data folder by HOME's bytes:
// Skyloom6 lists the category without the first-start welcome, a change it makes has SLProc set
// the desktop, SLProc alone reads its hand-over and sets the desktop, and nothing is created
// beside the home (a sibling whose name was decoded into U+FFFD).
#include "platform/core/bytetext.h"
#include "platform/system/instancechannel.h"
#include "tests/support/files.h"
#include "tests/support/instance.h"
#include "tests/support/waits.h"
#include "tests/support/xserver.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace {

const QString kSkyloom = QStringLiteral(SKYLOOM_BIN_DIR "/Skyloom6");
const QString kSLProc = QStringLiteral(SKYLOOM_BIN_DIR "/SLProc");
// One solid colour fills both test pictures, so a single pixel of the root window tells whether a
// picture is on the desktop.
const QColor kPictureColour(40, 180, 60);

// A file that does not open records a failure and gives empty bytes. The test goes on, since a
// function that returns a value cannot use the ASSERT macros.
QByteArray programFile(const QString& name) {
    QFile file(QStringLiteral(SKYLOOM_BIN_DIR "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Makes the parents in turn and then the folder itself, by bytes. The search starts at index 1 to
// pass over the root slash, so "/tmp/a/b" makes "/tmp", "/tmp/a" and "/tmp/a/b". Results are
// ignored because a parent may exist already.
void makeFolders(const QByteArray& path) {
    for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1)) {
        ::mkdir(path.left(slash).constData(), 0700);
    }
    ::mkdir(path.constData(), 0700);
}

// The names in a folder, by their bytes.
QList<QByteArray> entries(const QByteArray& folder) {
    QList<QByteArray> names;
    // A folder that cannot be opened gives an empty list, just as an empty folder does.
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            // Copies the name, because the next readdir may overwrite the entry.
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..") {
                names << name;
            }
        }
        ::closedir(dir);
    }
    // readdir promises no order; sorting lets callers compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

bool nearColour(QColor a, QColor b) {
    // The limit of 40 is exclusive and holds per channel. For the picture colour it accepts red 1
    // to 79, green 141 to 219 and blue 21 to 99, so neither a black nor a white desktop passes.
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

// Builds a data folder under the Latin-1 home and points the environment at it, so the started
// program has to find it by itself. Paths below the home stay QByteArray, because a trip through
// text could change the very bytes under test.
class Latin1Home : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves out the test body but TearDown still runs, then with an empty env and
        // no home made.
        if (!QFile::exists(kSkyloom) || !QFile::exists(kSLProc)) {
            GTEST_SKIP() << "needs Skyloom6 and SLProc";
        }
        ASSERT_TRUE(base.isValid() && runtime.isValid());
        // In UTF-8 the byte E9 opens a three-byte sequence that "l" cannot continue, so this name
        // is not valid UTF-8. It is appended after encodeName, where no text conversion touches
        // it.
        home = QFile::encodeName(base.path()) + "/M\xE9l";
        data = home + "/Documents/Skyloom";
        makeFolders(data + "/categories");
        makeFolders(data + "/effects");
        makeFolders(data + "/process");
        makeFolders(home + "/pictures/\xE9t\xE9");
        QByteArray list;
        for (int k = 0; k < 2; ++k) {
            QImage image(320, 240, QImage::Format_RGB32);
            image.fill(kPictureColour);
            // The PNG is encoded in memory because QImage::save takes a file name as text, while
            // this path exists as bytes.
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            const QByteArray path = home + "/pictures/\xE9t\xE9/p" + QByteArray::number(k) + ".png";
            testsupport::writeFileAt(path, png);
            list += path + "{}{}{}{}{}{}{}{}{}{}{}{}{}{}\n";
            pictures << path;
        }
        // The first field is the category's name. The same bytes stand in the name of its picture
        // list, cat_<name>.lst, so a change to one needs the same change to the other.
        categories = "Caf\xE9{}1{}0{}{}{}0{}{}{}{}False{}0{}{}0{}{}{}{}\n";
        testsupport::writeFileAt(data + "/categories/categories.lst", categories);
        testsupport::writeFileAt(data + "/categories/cat_Caf\xE9.lst", list);
        // Kept as a member too, so that a test can derive changed settings from the same text.
        settings = programFile(QStringLiteral("settings.cfg"));
        testsupport::writeFileAt(data + "/settings.cfg", settings);
        for (const QString& name :
             QDir(QStringLiteral(SKYLOOM_BIN_DIR "/effects")).entryList(QDir::Files)) {
            testsupport::writeFileAt(data + "/effects/" + name.toUtf8(),
                                     programFile(QStringLiteral("effects/") + name));
        }
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, QByteArray>>{
                 {"HOME", home},
                 {"XDG_CONFIG_HOME", home + "/.config"},
                 {"XDG_DATA_HOME", home + "/.local/share"},
                 {"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())},
                 {"SKYLOOM_SITE_BASE", "http://127.0.0.1:9"}}) {
            env.push_back(std::make_unique<testsupport::ScopedEnv>(name, value));
        }
        // Removed so that the session running the tests does not steer the programs. onDisplay
        // sets the last two again as each test needs them.
        for (const char* name : {"XDG_DOCUMENTS_DIR", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                                 "WAYLAND_DISPLAY", "DISPLAY", "QT_QPA_PLATFORM"}) {
            env.push_back(std::make_unique<testsupport::ScopedEnv>(name, std::nullopt));
        }
    }
    void TearDown() override {
        env.clear();
        // Removed by a helper, since QTemporaryDir's own clean-up handles names as text and a name
        // that is not UTF-8 does not survive that.
        testsupport::removeTree(base.path());
    }

    // The environment goes to the program as this process holds it, by its bytes (a
    // QProcessEnvironment would encode HOME's text).
    void onDisplay(const QString& display) {
        // Must run before the program starts, as a child takes its environment at that moment. An
        // empty display means no X server: DISPLAY stays unset and Qt draws offscreen.
        env.push_back(std::make_unique<testsupport::ScopedEnv>(
            "DISPLAY", display.isEmpty() ? std::nullopt : std::optional(display.toLatin1())));
        env.push_back(std::make_unique<testsupport::ScopedEnv>(
            "QT_QPA_PLATFORM", display.isEmpty() ? "offscreen" : "xcb"));
    }

    QString socketPath() const {
        // The socket depends on the data folder as well as the program's name, so the path has to
        // be built from the same bytes the program finds through HOME.
        return fw::InstanceChannel::instanceSocket(QStringLiteral("skyloom6"),
                                                   fw::Path::fromBytes(data));
    }

    // Ends the running Skyloom6 with SIGTERM, as its own Quit; its standard error.
    QByteArray quit(QProcess& program) {
        ::kill(pid_t(program.processId()), SIGTERM);
        // A program that ignores SIGTERM for 30 seconds is killed so that it does not outlive the
        // test. The failure is not fatal, so its standard error still reaches the caller.
        if (!program.waitForFinished(30000)) {
            program.kill();
            program.waitForFinished(5000);
            ADD_FAILURE() << "still running after SIGTERM";
        }
        const QByteArray errors = program.readAllStandardError();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
        return errors;
    }

    // Nothing beside the home, and the data folder still the one it was.
    void expectNothingOutsideHome() {
        // Compares the whole listing: a home decoded and encoded again would appear as a second
        // entry, "M\xEF\xBF\xBDl".
        EXPECT_EQ(entries(QFile::encodeName(base.path())), QList<QByteArray>{"M\xE9l"});
        EXPECT_EQ(testsupport::readFileAt(data + "/categories/categories.lst"), categories);
        EXPECT_TRUE(entries(data + "/categories").contains("cat_Caf\xE9.lst"));
    }

    static std::unique_ptr<testsupport::XServer> startX(QString* error) {
        if (!testsupport::xvfbInstalled()) {
            *error = QStringLiteral("Xvfb is not installed");
            return nullptr;
        }
        // The screen size is tied to the pixel that desktopShowsThePicture reads.
        return testsupport::XServer::startXvfb(
            error, {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("800x600x24")});
    }

    bool desktopShowsThePicture(const QString& display) const {
        const QImage root = testsupport::rootWindow(display);
        // (400, 300) is the centre of the 800x600 screen. Even an unscaled, centred 320x240
        // picture covers it, spanning 240 to 559 across and 180 to 419 down. A null image counts
        // as not shown, so a caller can keep polling.
        return !root.isNull() && nearColour(root.pixelColor(400, 300), kPictureColour);
    }

    QTemporaryDir base;
    // Separate from base, so that sockets and the like made at run time do not count as something
    // beside the home.
    QTemporaryDir runtime;
    QByteArray home;
    QByteArray data;
    QByteArray categories;
    QByteArray settings;
    QList<QByteArray> pictures;
    std::vector<std::unique_ptr<testsupport::ScopedEnv>> env;
};

TEST_F(Latin1Home, SkyloomListsTheCategoriesOfItsDataFolderWithoutTheWelcome) {
    onDisplay({});
    QProcess program;
    program.start(kSkyloom, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // Waits for an answer on the socket before quitting, so the checks below judge a program that
    // came up fully enough to serve it.
    ASSERT_TRUE(
        testsupport::waitFor([&] { return testsupport::programAnswers(socketPath()); }, 20000, 50))
        << program.readAllStandardError().toStdString();
    const QByteArray errors = quit(program);
    // The welcome is asked only of an empty category list.
    EXPECT_FALSE(errors.contains("Welcome to Skyloom")) << errors.toStdString();
    // The file must hold exactly 97 line ends after the quit; a setting added to or taken from the
    // file changes this number.
    EXPECT_EQ(testsupport::readFileAt(data + "/settings.cfg").count('\n'), 97);
    EXPECT_FALSE(entries(data).contains("settings.cfg.damaged"));
    expectNothingOutsideHome();
}

TEST_F(Latin1Home, AChangeOfSkyloomHasSLProcSetTheDesktop) {
    QString error;
    // Declared before the program, so it is destroyed after it and the display outlasts its
    // client.
    const auto x = startX(&error);
    if (!x) {
        GTEST_SKIP() << "needs Xvfb: " << error.toStdString();
    }
    QByteArray changing = settings;
    changing.replace("False=ChangeOnStart", "True=ChangeOnStart");
    // The leading line break ties the match to a whole value: without it, "11=InitialChangeAfter"
    // would match too and become "10=".
    changing.replace("\n1=InitialChangeAfter", "\n0=InitialChangeAfter");
    // Started hidden, so the root window shows the desktop and not the main window.
    changing.replace("False=StartMin", "True=StartMin");
    // Stops here if none of the three texts occurs in the settings file, as the wait below would
    // then run on unchanged settings.
    ASSERT_NE(changing, settings);
    testsupport::writeFileAt(data + "/settings.cfg", changing);
    categories = testsupport::readFileAt(data + "/categories/categories.lst");
    onDisplay(x->display());
    QProcess program;
    program.start(kSkyloom, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // The result is kept and asserted after quit, so that a timeout still ends the program and can
    // show its standard error.
    const bool shown = testsupport::waitFor(
        [&] {
            return desktopShowsThePicture(x->display()) && entries(data).contains("macfiles.lst");
        },
        60000, 100);
    const QByteArray errors = quit(program);
    ASSERT_TRUE(shown) << errors.toStdString();
    const QByteArray shownFiles = testsupport::readFileAt(data + "/macfiles.lst");
    // The stored path must begin with the data folder's exact bytes, which a decoded name would
    // not.
    EXPECT_TRUE(shownFiles.startsWith(QByteArray(data + "/skyloom1_"))) << shownFiles.toStdString();
    EXPECT_FALSE(errors.contains("Welcome to Skyloom")) << errors.toStdString();
    EXPECT_EQ(entries(QFile::encodeName(base.path())), QList<QByteArray>{"M\xE9l"});
}

TEST_F(Latin1Home, SLProcReadsItsHandOverAndSetsTheDesktop) {
    QString error;
    const auto x = startX(&error);
    if (!x) {
        GTEST_SKIP() << "needs Xvfb: " << error.toStdString();
    }
    testsupport::writeFileAt(data + "/process/method.cfg", "FORCE\n");
    // The hand-over has to be in place before the start, since SLProc runs here without Skyloom6
    // to write it.
    testsupport::writeFileAt(data + "/process/wallpaper.cfg", "10\n" + pictures[0] + "\n");
    onDisplay(x->display());
    QProcess program;
    program.start(kSLProc, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // No signal is sent: SLProc has to finish its work and end by itself.
    ASSERT_TRUE(program.waitForFinished(120000));
    const QByteArray errors = program.readAllStandardError();
    EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains("Settings file was damaged")) << errors.toStdString();
    // Read after the program has ended, so the picture must stay on the root window without it.
    EXPECT_TRUE(desktopShowsThePicture(x->display()));
    const QList<QByteArray> log = testsupport::readFileAt(data + "/wallpaper.log").split('\n');
    // Guards the two index reads below. A closing line break adds an empty last element, hence at
    // least 2 and not exactly 2.
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[0], pictures[0]);
    EXPECT_EQ(log[1], QByteArray("p0.png"));
    expectNothingOutsideHome();
}

} // namespace
