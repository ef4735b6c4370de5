// A monitor's preview and desktop file, written while the pass waits on a worker.
#include "platform/ui/messagebox.h"
#include "processor/desktopfiles.h"
#include "processor/output.h"
#include "tests/processor/composition_fixture.h"

#include <QDir>
#include <QFileInfo>

namespace {

namespace M = slproc::Module1;

fw::PicturePtr grain(int width, int height) {
    auto picture = std::make_shared<fw::Picture>(width, height);
    quint32 state = 99;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture->image().scanLine(y));
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = qRgb(x * 255 / width, int(state >> 24), y * 255 / height);
        }
    }
    return picture;
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class MonitorFiles : public slproc::testing::DataFolderTest {
protected:
    void TearDown() override {
        M::desktopPicture = {};
        M::lastMacFile = {};
        M::desktopFileWritten = {};
        M::MultiPaper = false;
        DataFolderTest::TearDown();
    }
};

// The files are byte for byte what one thread saving them in turn writes, and the desktop
// file's picture is held for the desktop.
TEST_F(MonitorFiles, SameBytesAsSavingInTurnAndThePictureIsHeld) {
    std::vector<fw::Message> messages;
    fw::ScopedMessageSink sink([&](const fw::Message& m) {
        messages.push_back(m);
        return true;
    });
    for (const bool spread : {false, true}) {
        M::MultiPaper = spread;
        M::layoutMode = QStringLiteral("Horizontal");
        M::TaskBarHeight = 0;
        M::imageStore[1] = grain(300, 200);
        M::compositeImage = testsupport::filledPicture(320, 240, Qt::black);
        M::writeMonitorFiles(1);

        ASSERT_TRUE(fw::saveJPEG(*M::imageStore[1],
                                 fw::Path::fromCarried(dataPath(QStringLiteral("a.jpg"))), 60));
        ASSERT_TRUE(fw::saveJPEG(spread ? *M::imageStore[1] : *M::compositeImage,
                                 fw::Path::fromCarried(dataPath(QStringLiteral("b.jpg")))));
        EXPECT_EQ(bytesOf(dataPath(QStringLiteral("monitor 1.jpg"))),
                  bytesOf(dataPath(QStringLiteral("a.jpg"))))
            << spread;
        ASSERT_TRUE(M::desktopFileWritten[1]);
        EXPECT_EQ(bytesOf(M::lastMacFile[1]), bytesOf(dataPath(QStringLiteral("b.jpg")))) << spread;
        EXPECT_EQ(M::desktopPicture[1], spread ? M::imageStore[1] : M::compositeImage) << spread;
        QFile::remove(M::lastMacFile[1]);
    }
    EXPECT_TRUE(messages.empty());

    // Both files failing: one message for the desktop file, a debug line for the preview, and no
    // picture held for a file not written.
    M::debugLog.clear();
    M::MultiPaper = false;
    M::imageStore[1] = grain(30, 20);
    M::compositeImage = testsupport::filledPicture(32, 24, Qt::black);
    // With the data folder gone neither file can be written.
    ASSERT_TRUE(QDir(dataPath(QString())).removeRecursively());
    M::writeMonitorFiles(1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("An error occured whilst trying to save wallpaper"));
    EXPECT_TRUE(M::debugLog.contains(QStringLiteral("Preview not written: monitor 1.jpg")));
    EXPECT_FALSE(M::desktopFileWritten[1]);
    EXPECT_EQ(M::desktopPicture[1], nullptr);
}

// A monitor's canvas not yet made: its desktop file is the picture drawn on black wherever it is
// placed, and a canvas is made only where the picture leaves some of it to show.
TEST_F(MonitorFiles, TheCanvasIsMadeOnlyWhereThePictureLeavesItToShow) {
    fw::PicturePtr seeThrough = grain(320, 240);
    seeThrough->image().setPixel(5, 7, qRgba(0, 0, 0, 0));
    struct Case {
        const char* what;
        fw::PicturePtr picture;
        int taskBar;
        bool grid;
        bool itself;
    };
    const Case cases[] = {
        {"covers the canvas", grain(320, 240), 0, false, true},
        {"covers it in a grid", grain(320, 240), 7, true, true},
        {"lowered by a task bar", grain(320, 233), 7, false, false},
        {"narrower", grain(300, 240), 0, false, false},
        {"not opaque", seeThrough, 0, false, false},
    };
    for (const Case& c : cases) {
        M::MultiPaper = false;
        M::layoutMode = c.grid ? QStringLiteral("Grid") : QStringLiteral("Horizontal");
        M::TaskBarHeight = c.taskBar;
        M::imageStore[1] = c.picture;
        M::compositeImage = nullptr;
        M::canvasSize = QSize(320, 240);
        M::writeMonitorFiles(1);

        const fw::PicturePtr expected = testsupport::filledPicture(320, 240, Qt::black);
        expected->graphics().DrawPicture(*c.picture, 0, c.grid ? 0 : c.taskBar);
        ASSERT_TRUE(
            fw::saveJPEG(*expected, fw::Path::fromCarried(dataPath(QStringLiteral("b.jpg")))));
        ASSERT_TRUE(M::desktopFileWritten[1]) << c.what;
        EXPECT_EQ(bytesOf(M::lastMacFile[1]), bytesOf(dataPath(QStringLiteral("b.jpg")))) << c.what;
        EXPECT_EQ(M::desktopPicture[1] == c.picture, c.itself) << c.what;
        QFile::remove(M::lastMacFile[1]);
    }
}

// The files of several monitors are written together and recorded in turn when finished:
// each is what saving it alone writes, and a preview that cannot be written is no failure.
TEST_F(MonitorFiles, MonitorsBegunTogetherAreFinishedInTurn) {
    std::vector<fw::Message> messages;
    fw::ScopedMessageSink sink([&](const fw::Message& m) {
        messages.push_back(m);
        return true;
    });
    M::MultiPaper = true;
    M::layoutMode = QStringLiteral("Horizontal");
    // A folder where monitor 2's preview belongs: that file cannot take its place.
    ASSERT_TRUE(QDir().mkpath(dataPath(QStringLiteral("monitor 2.jpg"))));
    for (int n = 1; n <= 3; ++n) {
        M::imageStore[static_cast<size_t>(n)] = grain(120 + n, 80);
        M::beginMonitorFiles(n);
    }
    M::debugLog.clear();
    M::finishMonitorFiles();
    EXPECT_TRUE(messages.empty()) << messages[0].text.toStdString();
    EXPECT_EQ(M::debugLog, QStringLiteral("Preview not written: monitor 2.jpg\n\r"));
    for (int n = 1; n <= 3; ++n) {
        const size_t i = static_cast<size_t>(n);
        ASSERT_TRUE(M::desktopFileWritten[i]) << n;
        EXPECT_EQ(M::desktopPicture[i], M::imageStore[i]) << n;
        ASSERT_TRUE(fw::saveJPEG(*M::imageStore[i],
                                 fw::Path::fromCarried(dataPath(QStringLiteral("alone.jpg")))));
        EXPECT_EQ(bytesOf(M::lastMacFile[i]), bytesOf(dataPath(QStringLiteral("alone.jpg")))) << n;
        if (n != 2) {
            ASSERT_TRUE(fw::saveJPEG(*M::imageStore[i],
                                     fw::Path::fromCarried(dataPath(QStringLiteral("alone.jpg"))),
                                     60));
            EXPECT_EQ(bytesOf(dataPath(QStringLiteral("monitor %1.jpg").arg(n))),
                      bytesOf(dataPath(QStringLiteral("alone.jpg"))))
                << n;
        }
    }
    // A finish with nothing begun does nothing.
    M::finishMonitorFiles();
    EXPECT_TRUE(messages.empty());
}

// Files begun while later turns run: a message of a later turn first finishes them (so a
// failure of theirs is told before it), and a file's debug line stands where finishing it at
// once would have put it.
TEST_F(MonitorFiles, FilesOfATurnAreToldBeforeTheNextTurnsMessagesAndLines) {
    std::vector<QString> messages;
    fw::ScopedMessageSink sink([&](const fw::Message& m) {
        messages.push_back(m.text + (M::desktopFileWritten[2] ? " after" : " before"));
        return true;
    });
    fw::setMessageHook([] { M::finishMonitorFiles(); });
    M::layoutMode = QStringLiteral("Horizontal");
    M::TaskBarHeight = 0;
    M::debug = 1;
    // Folders where the previews belong: neither can be written.
    ASSERT_TRUE(QDir().mkpath(dataPath(QStringLiteral("monitor 1.jpg"))));
    ASSERT_TRUE(QDir().mkpath(dataPath(QStringLiteral("monitor 2.jpg"))));
    M::imageStore[1] = grain(40, 30);
    M::canvasSize = QSize(40, 30);
    M::compositeImage = nullptr;
    M::beginMonitorFiles(1, true);
    M::debugLine(QStringLiteral("turn 2"));
    M::imageStore[2] = grain(40, 30);
    M::compositeImage = nullptr;
    M::beginMonitorFiles(2, true);
    M::debugLine(QStringLiteral("turn 3"));
    fw::MsgBox(QStringLiteral("from turn 3"));
    M::finishMonitorFiles();
    fw::setMessageHook({});

    EXPECT_EQ(messages, (std::vector<QString>{QStringLiteral("from turn 3 after")}));
    EXPECT_EQ(M::debugLog, QStringLiteral("Horizontal canvas construction - 1\n\r"
                                          "Preview not written: monitor 1.jpg\n\r"
                                          "turn 2\n\r"
                                          "Horizontal canvas construction - 2\n\r"
                                          "Preview not written: monitor 2.jpg\n\r"
                                          "turn 3\n\r"));
}

// Another pass's desktop file of the same second (written while this pass's predecessor waited on
// a person) keeps its name and bytes.
TEST_F(MonitorFiles, ANameTakenInTheSameSecondIsNotShared) {
    M::layoutMode = QStringLiteral("Horizontal");
    M::TaskBarHeight = 0;
    M::imageStore[1] = grain(30, 20);
    M::compositeImage = testsupport::filledPicture(32, 24, Qt::black);
    M::writeMonitorFiles(1);
    const QString first = M::lastMacFile[1];
    const QByteArray bytes = bytesOf(first);
    M::imageStore[1] = grain(40, 20);
    M::compositeImage = testsupport::filledPicture(32, 24, Qt::white);
    M::writeMonitorFiles(1);
    EXPECT_NE(M::lastMacFile[1], first);
    EXPECT_TRUE(slproc::isDesktopFileName(QFileInfo(M::lastMacFile[1]).fileName()));
    EXPECT_EQ(bytesOf(first), bytes);
}

} // namespace
