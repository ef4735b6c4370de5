// Runs the built SLProc with a fresh HOME and looks only at files, exit codes, standard
// error and the X server's root window.
#include "processor/passlock.h"
#include "tests/processor/slproc_home.h"
#include "tests/support/waits.h"
#include "tests/support/xserver.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <array>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

namespace {

using namespace slproctest;

// The JPEG's first quantisation table (luminance) in natural order; empty when none.
std::vector<int> luminanceTable(const QByteArray& jpeg) {
    // A JPEG stores a table along the zigzag, and this array gives the row-by-row position of each
    // stored value. kZigZag[2] is 8, so the third stored value belongs at the start of the second
    // row.
    static constexpr std::array<int, 64> kZigZag = {
        0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
        41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
        30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    // QByteArray holds char, which may be signed. Without the cast, a byte of 0xFF could come out
    // as -1 and would not equal the marker value.
    const auto byte = [&](qsizetype i) {
        return static_cast<unsigned char>(jpeg.at(i));
    };
    // The first two bytes are the start-of-image marker, which has no length field. The segments
    // that can be walked by their length begin after it.
    qsizetype i = 2;
    while (i + 4 < jpeg.size() && byte(i) == 0xFF) {
        const int marker = byte(i + 1);
        // The length is stored high byte first and counts its own two bytes but not the marker.
        // Bytes 00 43 give 67: two for the length, one for the table header and 64 values.
        const int length = byte(i + 2) * 256 + byte(i + 3);
        // The high half of the header byte is 0 when the values take one byte each, the only form
        // read here. The last value stands at i + 5 + 63, which is i + 68, so the size check
        // covers exactly that byte.
        if (marker == 0xDB && (byte(i + 4) & 0xF0) == 0 && i + 4 + 64 < jpeg.size()) {
            std::vector<int> table(64);
            for (int k = 0; k < 64; ++k) {
                table[static_cast<size_t>(kZigZag[static_cast<size_t>(k)])] = byte(i + 5 + k);
            }
            return table;
        }
        i += 2 + length;
    }
    return {};
}

// The standard luminance table scaled for a quality, as the IJG encoder scales it.
std::vector<int> expectedLuminanceTable(int quality) {
    static constexpr std::array<int, 64> kStandard = {
        16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
        14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
        18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
        49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
    // Quality 60 gives a scale of 80, so the first entry becomes (16 * 80 + 50) / 100 = 13. Below
    // 50 the scale rises steeply: quality 25 gives 200. The quality must not be 0, because it is a
    // divisor.
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    std::vector<int> table;
    for (int q : kStandard) {
        // Adding 50 rounds to the nearest whole number before the division by 100. The clamp keeps
        // the result within 1 to 255, since a zero divisor is not allowed in a table and larger
        // values do not fit in one byte.
        table.push_back(std::clamp((q * scale + 50) / 100, 1, 255));
    }
    return table;
}

} // namespace

TEST(SLProc, OneMonitorPassWritesPicturesListAndLogs) {
    const auto x = startDisplay();
    if (!x) {
        GTEST_SKIP() << "no Xvfb";
    }
    Home home;
    const QString picture = home.makePicture("sea.jpg");
    home.handOver(picture);
    const RunResult run = home.run(x->display());
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();

    // The preview: 1920 x 1080, JPEG quality 60.
    QImageReader preview(home.file("monitor 1.jpg"));
    EXPECT_EQ(preview.format(), QByteArray("jpeg"));
    EXPECT_EQ(preview.size(), QSize(1920, 1080));
    // The image reader does not tell which quality a file was saved with. The quantisation table
    // does, since the encoder derives it from the quality.
    EXPECT_EQ(luminanceTable(home.read("monitor 1.jpg")), expectedLuminanceTable(60));

    // The desktop file, named in macfiles.lst.
    const QStringList files = home.desktopFiles();
    ASSERT_EQ(files.size(), 1) << files.join(", ").toStdString();
    EXPECT_TRUE(QRegularExpression("^skyloom1_\\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d\\.jpg$")
                    .match(files[0])
                    .hasMatch());
    // The list holds the full path, not just the name, with a line feed after it. With one monitor
    // this is the whole file.
    EXPECT_EQ(home.read("macfiles.lst"), (home.file(files[0]) + "\n").toUtf8());
    const QImage desktop(home.file(files[0]));
    EXPECT_EQ(desktop.size(), QSize(1920, 1080));
    // The default profile fills the monitor at the picture's aspect, centred.
    EXPECT_TRUE(near(desktop.pixelColor(100, 100), QColor(220, 30, 30)));
    EXPECT_TRUE(near(desktop.pixelColor(1500, 900), QColor(30, 30, 220)));

    // The change log ends with this change's four lines.
    const QStringList log = QString::fromUtf8(home.read("wallpaper.log")).split('\n');
    ASSERT_EQ(log.size(), 5);
    EXPECT_EQ(log[0], picture);
    EXPECT_EQ(log[1], QStringLiteral("sea.jpg"));
    EXPECT_EQ(log[2], QStringLiteral("M"));
    EXPECT_TRUE(
        QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(log[3]).hasMatch());
    EXPECT_TRUE(log[4].isEmpty());
    EXPECT_TRUE(home.read("debug.log").contains("All done - apply new wallpaper\n\r"));

    // The root window shows the composed picture.
    const QImage root = rootWindow(x->display());
    ASSERT_FALSE(root.isNull());
    EXPECT_TRUE(near(root.pixelColor(100, 100), QColor(220, 30, 30)));
    EXPECT_TRUE(near(root.pixelColor(1500, 300), QColor(30, 30, 220)));
    EXPECT_TRUE(near(root.pixelColor(1500, 900), QColor(30, 30, 220)));
}

// The root pixmap made while the pass composed is the one shown: a pass that drew it again would
// be killed at the miss.
TEST(SLProc, APassShowsTheDesktopItMadeAhead) {
    const auto x = startDisplay();
    if (!x) {
        GTEST_SKIP() << "no Xvfb";
    }
    Home home;
    home.handOver(home.makePicture("sea.jpg"));
    qputenv("SKYLOOM_TEST_KILL_AT", "prepared-desktop-missed");
    const RunResult run = home.run(x->display());
    // The variable is set in the test's own environment so that the child inherits it. It is
    // removed right after the run, before any assertion can leave the test, or later runs in this
    // process would be killed too.
    qunsetenv("SKYLOOM_TEST_KILL_AT");
    EXPECT_EQ(run.exitCode, 0) << "killed at the miss, or failed: "
                               << run.standardError.toStdString();
    const QImage root = rootWindow(x->display());
    ASSERT_FALSE(root.isNull());
    EXPECT_TRUE(near(root.pixelColor(100, 100), QColor(220, 30, 30)));
}

// A picture in a folder named on another system, in Latin-1: it is opened, shown and logged by
// the bytes of its path.
TEST(SLProc, APictureAtAPathThatIsNotUtf8IsShownAndLogged) {
    const auto x = startDisplay();
    if (!x) {
        GTEST_SKIP() << "no Xvfb";
    }
    Home home;
    // From here on the path is handled as raw bytes. The byte E9 is a Latin-1 letter but not valid
    // UTF-8 in these names, so the folder is made and the picture moved with the system calls.
    const QByteArray made = QFile::encodeName(home.makePicture("sea.jpg"));
    const QByteArray folder = made.left(made.lastIndexOf('/')) + "/Caf\xE9";
    const QByteArray picture = folder + "/\xE9t\xE9.jpg";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    ASSERT_EQ(::rename(made.constData(), picture.constData()), 0);
    // The hand-over file is written directly to keep those bytes as they are. Its first line is
    // the cap on monitors, and the picture's path follows on a line of its own.
    home.write("process/wallpaper.cfg", "10\n" + picture + "\n");

    const RunResult run = home.run(x->display());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(run.standardError.contains("Cannot open")) << run.standardError.toStdString();
    const QStringList files = home.desktopFiles();
    ASSERT_EQ(files.size(), 1);
    const QImage desktop(home.file(files[0]));
    EXPECT_TRUE(near(desktop.pixelColor(100, 100), QColor(220, 30, 30)));
    EXPECT_TRUE(near(desktop.pixelColor(1500, 900), QColor(30, 30, 220)));
    // The log is split as bytes and not decoded first, because decoding as UTF-8 would replace the
    // E9 bytes and the comparison with the path could no longer hold.
    const QList<QByteArray> log = home.read("wallpaper.log").split('\n');
    ASSERT_EQ(log.size(), 5);
    EXPECT_EQ(log[0], picture);
    EXPECT_EQ(log[1], QByteArray("\xE9t\xE9.jpg"));
    const QImage root = rootWindow(x->display());
    ASSERT_FALSE(root.isNull());
    EXPECT_TRUE(near(root.pixelColor(100, 100), QColor(220, 30, 30)));
    EXPECT_TRUE(near(root.pixelColor(1500, 900), QColor(30, 30, 220)));
}

TEST(SLProc, TheDefaultProfileFillsTheMonitorCentredAtThePicturesAspect) {
    const auto x = startDisplay();
    if (!x) {
        GTEST_SKIP() << "no Xvfb";
    }
    Home home;
    // 1600 x 1000 grows to 1920 x 1200: the 50 rows at its top and at its bottom fall outside.
    const QColor field(30, 160, 60);
    const QColor cut(240, 220, 20);
    const QColor centre(200, 40, 200);
    QImage image(1600, 1000, QImage::Format_RGB32);
    image.fill(field);
    for (int y = 0; y < 1000; ++y) {
        for (int column = 0; column < 1600; ++column) {
            // Growing by 1.2 turns each band of 50 rows into 60, and 1200 less twice 60 is 1080.
            // The bands should therefore vanish completely, and any trace of their colour means
            // the picture is off centre or wrongly scaled.
            if (y < 50 || y >= 950) {
                image.setPixelColor(column, y, cut);
            } else if (std::abs(column - 800) < 50 && std::abs(y - 500) < 50) {
                // The square is 99 pixels wide around (800, 500) and grows to about 119 around
                // (960, 540), which leaves ample room around the one pixel checked in the middle.
                image.setPixelColor(column, y, centre);
            }
        }
    }
    const QString picture = home.data() + "/../wide.jpg";
    ASSERT_TRUE(image.save(picture, "JPEG", 95));
    home.handOver(QFileInfo(picture).absoluteFilePath());
    const RunResult run = home.run(x->display());
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const QStringList files = home.desktopFiles();
    ASSERT_EQ(files.size(), 1);
    const QImage desktop(home.file(files[0]));
    ASSERT_EQ(desktop.size(), QSize(1920, 1080));
    EXPECT_TRUE(near(desktop.pixelColor(960, 540), centre));
    // No black band and none of the cut rows at any edge.
    for (const QPoint at :
         {QPoint(0, 3), QPoint(1919, 3), QPoint(960, 3), QPoint(0, 1076), QPoint(1919, 1076),
          QPoint(960, 1076), QPoint(0, 540), QPoint(1919, 540)}) {
        // Desktop row 3 comes from about row 52 of the picture and row 1076 from about row 946.
        // Both lie just inside the field colour, a few rows clear of the cut bands, so blur from
        // scaling and JPEG does not disturb the check.
        EXPECT_TRUE(near(desktop.pixelColor(at), field))
            << at.x() << "," << at.y() << ": " << desktop.pixelColor(at).name().toStdString();
    }
}

// Pictures one to three pixels thin, at the side limit: fitted to the monitor, their thin side
// keeps a pixel, and the desktop shows them.
TEST(SLProc, AThinPictureAtTheSideLimitIsShown) {
    const auto x = startDisplay();
    if (!x) {
        GTEST_SKIP() << "no Xvfb";
    }
    const QColor colour(40, 170, 90);
    // Scaled to a height of 1080, a picture of 3 x 32000 would be about 0.1 pixel wide, which
    // rounds to nothing. The first two sizes test the same on either axis.
    for (const QSize size : {QSize(1, 32767), QSize(32767, 1), QSize(3, 32000)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        // Each size gets its own HOME, so the single desktop file expected below can only come
        // from this run.
        Home home;
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString picture = home.data() + "/../thin.png";
        ASSERT_TRUE(image.save(picture, "PNG"));
        home.handOver(QFileInfo(picture).absoluteFilePath());
        const RunResult run = home.run(x->display());
        EXPECT_EQ(run.exitCode, 0);
        // The exit code alone proves little, because SLProc also ends with 0 after a picture it
        // cannot open. Standard error is what tells the two outcomes apart.
        EXPECT_FALSE(run.standardError.contains("error")) << run.standardError.toStdString();
        EXPECT_FALSE(run.standardError.contains("Cannot open")) << run.standardError.toStdString();
        const QStringList files = home.desktopFiles();
        ASSERT_EQ(files.size(), 1);
        const QImage desktop(home.file(files[0]));
        ASSERT_EQ(desktop.size(), QSize(1920, 1080));
        EXPECT_TRUE(near(desktop.pixelColor(960, 540), colour));
        const QImage root = rootWindow(x->display());
        ASSERT_FALSE(root.isNull());
        EXPECT_TRUE(near(root.pixelColor(960, 540), colour));
    }
}

TEST(SLProc, SecondPassRemovesOnlyTheFirstPassFiles) {
    const auto x = startDisplay();
    if (!x) {
        GTEST_SKIP() << "no Xvfb";
    }
    Home home;
    home.handOver(home.makePicture("one.jpg"));
    ASSERT_EQ(home.run(x->display()).exitCode, 0);
    const QStringList first = home.desktopFiles();
    ASSERT_EQ(first.size(), 1);
    // This file lies in the same folder and is a .jpg too, but it is neither listed nor named like
    // a desktop file, so the clean-up must leave it alone.
    home.write("unrelated.jpg", "keep me");
    // Names carry the pass's time to the second: the next pass starts in a later second.
    const qint64 firstSecond = QDateTime::currentSecsSinceEpoch();
    // firstSecond is read after the first run has ended, so it is not earlier than the time in
    // that run's file name. Waiting until the clock has passed it guarantees a different name for
    // the second file.
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return QDateTime::currentSecsSinceEpoch() > firstSecond; }, 5000, 10));
    home.handOver(home.makePicture("two.jpg"));
    ASSERT_EQ(home.run(x->display()).exitCode, 0);
    const QStringList second = home.desktopFiles();
    ASSERT_EQ(second.size(), 1);
    EXPECT_NE(second[0], first[0]);
    // The list is rewritten, not extended: the first pass's file is gone from it as well as from
    // the folder.
    EXPECT_EQ(home.read("macfiles.lst"), (home.file(second[0]) + "\n").toUtf8());
    EXPECT_TRUE(home.exists("unrelated.jpg"));
}

TEST(SLProc, MissingPictureEndsThePassAndKeepsThePreviousFiles) {
    Home home;
    const QString previous = home.file("skyloom1_2000-01-01 00-00-00.jpg");
    // The earlier files hold plain text, not images. The pass only has to leave them alone, and
    // comparing the bytes reveals any rewrite.
    home.write("skyloom1_2000-01-01 00-00-00.jpg", "previous desktop picture");
    home.write("macfiles.lst", (previous + "\n").toUtf8());
    home.write("monitor 1.jpg", "previous preview");
    const QString missing = home.file("no such picture.jpg");
    home.handOver(missing);
    const RunResult run = home.run(); // no display: the message goes to standard error
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.standardError.contains("Error: Cannot open: " + missing))
        << run.standardError.toStdString();
    EXPECT_EQ(home.read("skyloom1_2000-01-01 00-00-00.jpg"),
              QByteArray("previous desktop picture"));
    EXPECT_EQ(home.read("macfiles.lst"), (previous + "\n").toUtf8());
    EXPECT_EQ(home.read("monitor 1.jpg"), QByteArray("previous preview"));
    // The pass ends before it writes any debug text or log entry, unlike a pass that fails later,
    // which does leave debug.log behind.
    EXPECT_FALSE(home.exists("debug.log"));
    EXPECT_FALSE(home.exists("wallpaper.log"));
}

TEST(SLProc, NonPositiveMonitorCapEndsEarly) {
    Home home;
    // The picture exists and can be read, so the 0 in the first line is what ends the pass. The
    // message is the one for missing wallpapers, although one was handed over.
    home.write("process/wallpaper.cfg", "0\n" + home.makePicture("a.jpg").toUtf8() + "\n");
    const RunResult run = home.run();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.standardError.contains("No wallpapers available for one or more monitors"))
        << run.standardError.toStdString();
    EXPECT_TRUE(home.desktopFiles().isEmpty());
    EXPECT_FALSE(home.exists("debug.log"));
}

TEST(SLProc, ZeroForcedSizeIsThePassError) {
    Home home;
    // These two settings together produce the 0 x 0 that the debug text reports. The size is
    // refused with the general pass error, and no desktop file is left.
    home.writeSettings({{73, "0"}, {74, "0"}});
    home.handOver(home.makePicture("a.jpg"));
    const RunResult run = home.run();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.standardError.contains("An error occured while trying to change wallpapers"))
        << run.standardError.toStdString();
    EXPECT_TRUE(home.desktopFiles().isEmpty());
    // The debug text names the monitor and the size it found.
    EXPECT_TRUE(home.read("debug.log").contains("Monitor 1 size cannot be used: 0 x 0"))
        << home.read("debug.log").toStdString();
}

TEST(SLProc, SecondPassWaitsForTheFirst) {
    Home home;
    home.handOver(home.makePicture("a.jpg"));
    // The test takes the same lock file that a pass uses, with no waiting time, so it either holds
    // the lock at once or fails here.
    auto held = slproc::PassLock::acquire(home.file(QLatin1String(slproc::kPassLockName)), 0);
    ASSERT_TRUE(held);
    QProcess p;
    home.start(p, {});
    // A false result means the process is still running after 1.5 seconds, which is what is
    // wanted. The two checks after it show that it waits before it writes anything to the data
    // folder.
    EXPECT_FALSE(p.waitForFinished(1500)) << "the pass ran while the data folder was taken";
    EXPECT_FALSE(home.exists("debug.log"));
    EXPECT_TRUE(home.desktopFiles().isEmpty());
    // Destroying the lock object releases the lock. The waiting process then has to carry on by
    // itself and complete a normal pass, without being started again.
    held.reset();
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(home.exists("debug.log")) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(home.exists("monitor 1.jpg"));
}

TEST(SLProc, DesktopThatCannotBeSetKeepsWhatItShows) {
    Home home;
    const QString previous = home.file("skyloom1_2000-01-01 00-00-00.jpg");
    home.write("skyloom1_2000-01-01 00-00-00.jpg", "previous desktop picture");
    home.write("macfiles.lst", (previous + "\n").toUtf8());
    // The picture is sound, so the pass gets as far as composing and only fails when the desktop
    // is to be set. That is why debug.log exists at the end.
    home.handOver(home.makePicture("a.jpg"));
    const RunResult run = home.run(); // no display: no desktop can be set
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.standardError.contains("An error occured while trying to change wallpapers"))
        << run.standardError.toStdString();
    // The new desktop file has been removed again and the old one kept, and the list still names
    // the old one. This is the rule that planDesktopFiles applies to a monitor that was written
    // but not shown.
    EXPECT_EQ(home.desktopFiles(), QStringList({"skyloom1_2000-01-01 00-00-00.jpg"}));
    EXPECT_EQ(home.read("macfiles.lst"), (previous + "\n").toUtf8());
    EXPECT_TRUE(home.exists("debug.log"));
    // The content is checked and not the file's existence, so an empty log left behind also
    // passes.
    EXPECT_TRUE(home.read("wallpaper.log").isEmpty())
        << "a change that did not happen is not logged";
}
