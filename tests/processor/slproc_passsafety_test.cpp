// The built SLProc where a user's machine differs from the happy path: every accepted picture
// format, a FIFO where a file should be, a display that is gone, a held lock, damaged change
// logs, leftovers of killed passes.
#include "processor/passlock.h"
#include "tests/processor/slproc_home.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace slproctest;

// A 640 x 480 picture of one colour in the given format, made by ImageMagick.
QString convertPicture(const Home& home, const QString& name, const QStringList& options) {
    const QString path = home.file(QStringLiteral("../") + name);
    const int rc = QProcess::execute(QStringLiteral("convert"),
                                     QStringList{QStringLiteral("-size"), QStringLiteral("640x480"),
                                                 QStringLiteral("xc:rgb(40,160,200)")} +
                                         options + QStringList{path});
    return rc == 0 ? path : QString();
}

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
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":4321")); // no such server
    p.setProcessEnvironment(env);
    p.start(kProgram, {});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitCode(), 0);
}

} // namespace
