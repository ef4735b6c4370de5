// The mosaic tile picture: cells, borders, the central picture, the tile list's grid,
// failures and remote tiles.

#include "platform/ui/messagebox.h"
#include "processor/composition.h"
#include "processor/module1.h"
#include "tests/processor/composition_fixture.h"
#include "tests/support/httpserver.h"
#include "tests/support/printers.h"

#include <QHash>

namespace slproc::Module1 {
namespace {

using testing::filledPicture;
using testing::near;

// A distinct colour for tile k.
QColor tileColour(int k) {
    // The step of 37 shares no factor with 360, so hues repeat only after 360 tiles; tile 10 gets
    // hue 370 % 360 = 10.
    return QColor::fromHsv((k * 37) % 360, 255, 230);
}

// Sets up monitor 1 as 1920 x 1080 with 5 x 4 tiles, so a cell is 384 x 270 unless a test changes
// the grid. The monitor starts with a black picture and a path of its own, both of which
// createTileImage replaces on success and must leave alone on failure.
class Mosaic : public testing::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        ADDesktopWidth[1] = 1920;
        ADDesktopHeight[1] = 1080;
        spnTileWide = QStringLiteral("5");
        spnTileHigh = QStringLiteral("4");
        cboTileMethod = QStringLiteral("Stretch to Fill");
        chkTileBorder = false;
        chkTileLarge = false;
        colTileBorder = QColor(255, 0, 255);
        Papers[1] = QStringLiteral("/pictures/own.jpg");
        own_ = filledPicture(640, 480, QColor(0, 0, 0));
        imageStore[1] = own_;
    }

    // count tiles of distinct colours, listed in process/Mozaic 1.cfg; missing names those
    // entries that are listed but never made.
    QStringList writeTiles(int count, const std::set<int>& missing = {}) {
        QStringList lines;
        for (int k = 0; k < count; ++k) {
            const QString name = QStringLiteral("tile%1.jpg").arg(k);
            lines << (missing.count(k) ? dataPath(QStringLiteral("none%1.jpg").arg(k))
                                       : savePicture(name, 40, 30, tileColour(k)));
        }
        writeLines(QStringLiteral("process/Mozaic 1.cfg"), lines);
        return lines;
    }

    // Kept beside the slot so that tests can tell by pointer whether createTileImage put a new
    // picture there.
    fw::PicturePtr own_;
};

TEST_F(Mosaic, FiveByFourCellsCoverTheMonitor) {
    writeTiles(20);
    fw::MessageRecorder messages;
    createTileImage(1);
    const auto& mosaic = imageStore[1];
    ASSERT_NE(mosaic, own_);
    EXPECT_EQ(mosaic->Width(), 1920);
    EXPECT_EQ(mosaic->Height(), 1080);
    // A finished mosaic replaces the monitor's path with a lone colon; the failure tests check
    // that the path stays.
    EXPECT_EQ(Papers[1], ":");
    EXPECT_TRUE(messages.messages().empty());
    // Cells of 384 x 270, row by row; their corners too, so every pixel is covered.
    for (int k = 0; k < 20; ++k) {
        // Tile 7 is in column 2 of row 1, counting from 0: its cell starts at (768, 270) and its
        // last pixel is (1151, 539).
        const int x = (k % 5) * 384;
        const int y = (k / 5) * 270;
        EXPECT_TRUE(near(mosaic->Pixel(x + 192, y + 135), tileColour(k))) << k;
        EXPECT_TRUE(near(mosaic->Pixel(x, y), tileColour(k))) << k;
        EXPECT_TRUE(near(mosaic->Pixel(x + 383, y + 269), tileColour(k))) << k;
    }
}

TEST_F(Mosaic, BordersFrameEveryCell) {
    writeTiles(20);
    chkTileBorder = true;
    createTileImage(1);
    const auto& mosaic = imageStore[1];
    ASSERT_EQ(mosaic->Width(), 1920);
    EXPECT_EQ(mosaic->Height(), 1080);
    EXPECT_TRUE(near(mosaic->Pixel(0, 500), colTileBorder, 40));
    EXPECT_TRUE(near(mosaic->Pixel(1919, 500), colTileBorder, 40));
    EXPECT_TRUE(near(mosaic->Pixel(100, 0), colTileBorder, 40));
    EXPECT_TRUE(near(mosaic->Pixel(100, 1079), colTileBorder, 40));
    EXPECT_TRUE(near(mosaic->Pixel(192, 135), tileColour(0)));
    EXPECT_TRUE(near(mosaic->Pixel(384 + 192, 270 + 135), tileColour(6)));
}

TEST_F(Mosaic, CentralPictureOpensOnlyTheOuterRing) {
    // The inner entries name no file: they must never be opened.
    writeTiles(20, {6, 7, 8, 11, 12, 13});
    // In a 5 x 4 grid the cells off the edge are columns 1 to 3 of rows 1 and 2, which are tiles 6
    // to 8 and 11 to 13: exactly those listed as missing.
    chkTileLarge = true;
    own_ = filledPicture(640, 480, QColor(0, 200, 0));
    imageStore[1] = own_;
    fw::MessageRecorder messages;
    createTileImage(1);
    EXPECT_TRUE(messages.messages().empty());
    const auto& mosaic = imageStore[1];
    ASSERT_NE(mosaic, own_);
    EXPECT_TRUE(near(mosaic->Pixel(960, 540), QColor(0, 200, 0)));
    // Just within the first inner cell, which starts at (384, 270): the central picture reaches
    // into the corner of the inner area.
    EXPECT_TRUE(near(mosaic->Pixel(390, 280), QColor(0, 200, 0)));
    EXPECT_TRUE(near(mosaic->Pixel(192, 135), tileColour(0)));
    EXPECT_TRUE(near(mosaic->Pixel(1920 - 192, 1080 - 135), tileColour(19)));
}

TEST_F(Mosaic, NoCentralPictureWithFewerThanThreeColumns) {
    writeTiles(8, {5});
    // With two columns every cell is on the edge, so all 2 x 4 = 8 tiles are opened although the
    // central picture is asked for. The missing tile 5 shows it by failing.
    spnTileWide = QStringLiteral("2");
    chkTileLarge = true;
    fw::MessageRecorder messages;
    createTileImage(1);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text,
              "Error: Cannot open mozaic image: " + dataPath(QStringLiteral("none5.jpg")));
    EXPECT_EQ(imageStore[1], own_);
}

TEST_F(Mosaic, FirstFailedTileAbandonsTheMosaic) {
    const QStringList lines = writeTiles(20, {3, 9});
    fw::MessageRecorder messages;
    createTileImage(1);
    ASSERT_EQ(messages.messages().size(), 1u); // tile 9 is never tried
    EXPECT_EQ(messages.messages()[0].text, "Error: Cannot open mozaic image: " + lines[3]);
    EXPECT_EQ(imageStore[1], own_);
    EXPECT_EQ(Papers[1], "/pictures/own.jpg");

    // The same failure with SLProcWarnings on is silent, but the mosaic is abandoned just the
    // same.
    SLProcWarnings = true;
    fw::MessageRecorder quiet;
    createTileImage(1);
    EXPECT_TRUE(quiet.messages().empty());
    EXPECT_EQ(imageStore[1], own_);
}

TEST_F(Mosaic, NoListNoChange) {
    fw::MessageRecorder messages;
    createTileImage(1);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(imageStore[1], own_);
    EXPECT_EQ(Papers[1], "/pictures/own.jpg");
}

TEST_F(Mosaic, ThirtyLineListIsReadAsTheWritersGrid) {
    // An 8 x 5 profile whose writer capped the list at 30 lines: 6 x 5 cells.
    writeTiles(30);
    spnTileWide = QStringLiteral("8");
    fw::MessageRecorder messages;
    createTileImage(1);
    EXPECT_TRUE(messages.messages().empty());
    const auto& mosaic = imageStore[1];
    ASSERT_NE(mosaic, own_);
    // Six by five cells are 320 x 216 each, so tile 29 is the last one and this is its centre,
    // (1760, 972).
    EXPECT_TRUE(near(mosaic->Pixel(1920 - 160, 1080 - 108), tileColour(29)));
}

TEST_F(Mosaic, OpenersByEndingAndMethods) {
    // A PNG, a JPEG named .jpeg (the generic opener) and JPEGs, under each fitting method.
    QStringList lines;
    for (int k = 0; k < 4; ++k) {
        const char* ending = k == 0 ? "png" : k == 1 ? "jpeg" : "jpg";
        lines << savePicture(QStringLiteral("t%1.%2").arg(k).arg(QLatin1String(ending)), 60, 20,
                             tileColour(k));
    }
    writeLines(QStringLiteral("process/Mozaic 1.cfg"), lines);
    spnTileWide = QStringLiteral("2");
    spnTileHigh = QStringLiteral("2");
    for (const char* method : {"Stretch to Fill", "Fill w/ Aspect", "scale w/ aspect", "None"}) {
        cboTileMethod = QString::fromLatin1(method);
        // The previous turn left its mosaic and a colon here, so both are set back for the next
        // method.
        imageStore[1] = own_;
        Papers[1] = QStringLiteral("/pictures/own.jpg");
        createTileImage(1);
        const auto& mosaic = imageStore[1];
        ASSERT_NE(mosaic, own_) << method;
        EXPECT_EQ(mosaic->Width(), 1920);
        // Cells are 960 x 540, so x = 965 is 5 pixels into the second one. Both points lie within
        // even the unscaled 60 x 20 tile.
        EXPECT_TRUE(near(mosaic->Pixel(5, 5), tileColour(0))) << method;
        EXPECT_TRUE(near(mosaic->Pixel(965, 5), tileColour(1))) << method;
    }
    // Scaled with its proportions, a wide tile leaves the cell's lower part black.
    cboTileMethod = QStringLiteral("Scale w/ Aspect");
    imageStore[1] = own_;
    createTileImage(1);
    // A 60 x 20 tile scaled to 960 wide is 320 high and sits at the top of the cell, so row 500 is
    // below it.
    EXPECT_TRUE(near(imageStore[1]->Pixel(480, 500), QColor(0, 0, 0)));
    // Drawn at its own size, the rest of the cell is black too.
    cboTileMethod = QStringLiteral("None");
    imageStore[1] = own_;
    createTileImage(1);
    EXPECT_TRUE(near(imageStore[1]->Pixel(900, 100), QColor(0, 0, 0)));
}

TEST_F(Mosaic, RemoteTilesAreDownloadedByTheirPosition) {
    const QString local = savePicture(QStringLiteral("blue.jpg"), 40, 30, QColor(0, 0, 255));
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    testsupport::HttpServer server;
    server.answerOthers(testsupport::HttpServer::response(200, file.readAll()));
    spnTileWide = QStringLiteral("2");
    spnTileHigh = QStringLiteral("2");
    // Local and remote entries alternate, with the remote ones at positions 2 and 4. What follows
    // {|} in an entry must not reach the request.
    writeLines(QStringLiteral("process/Mozaic 1.cfg"),
               {local, server.url(QStringLiteral("/a.jpg")) + "{|}ignored", local,
                server.url(QStringLiteral("/b.jpg"))});
    createTileImage(1);
    ASSERT_NE(imageStore[1], own_);
    EXPECT_EQ(server.paths(), (QList<QByteArray>{"/a.jpg", "/b.jpg"}));
    // The last digit is the tile's position in the list, counted from 1, so the two downloads do
    // not overwrite each other. Local tiles make no such file.
    EXPECT_TRUE(QFile::exists(dataPath(QStringLiteral("flickr_12.jpg"))));
    EXPECT_TRUE(QFile::exists(dataPath(QStringLiteral("flickr_14.jpg"))));
    EXPECT_FALSE(QFile::exists(dataPath(QStringLiteral("flickr_11.jpg"))));
    // This point is in the second cell, so its blue comes from a downloaded tile.
    EXPECT_TRUE(near(imageStore[1]->Pixel(1500, 200), QColor(0, 0, 255)));
}

} // namespace
} // namespace slproc::Module1
