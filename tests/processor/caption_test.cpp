/*
 * Follows a picture's caption from its parts to the pixels: a name made from the path, an optional
 * date and description joined by dashes, a baseline and left edge, and the drawing into
 * Module1::imageStore[3]. The text and position tests call plain functions. The drawing tests set
 * the Module1 settings through a fixture, call displayInformation and measure the ink left on a
 * black picture. A description is read from a text file beside the picture, so those tests work in
 * a temporary folder.
 */
#include "processor/caption.h"
#include "processor/overlays.h"
#include "processor/overlaystate.h"
#include "shared/formats/descriptionfile.h"

#include "inkpictures.h"

#include "platform/core/date.h"
#include "platform/pictures/graphics.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using testsupport::filledPicture;

namespace {

using namespace slproc;

TEST(CaptionText, NamesFromPaths) {
    // The name runs from the last slash to the first dot after it, so ".photo.jpg" goes as a whole
    // while dots in folder names do no harm. Underscore, hyphen and plus each become one space,
    // which leaves two spaces for "a__b".
    const std::pair<const char*, const char*> names[] = {
        {"/home/u/Pictures/my_summer-trip+2.photo.jpg", "my summer trip 2"},
        {"/home/u/Pictures/plain.jpg", "plain"},
        {"/home/u/Pictures/no extension", "no extension"},
        {"http://farm4.example.com/123/sunset_at-sea.jpg", "sunset at sea"},
        {":", ""},
        {"", ""},
        {"/folder.with.dots/a__b.jpg", "a  b"},
    };
    for (const auto& [path, name] : names) {
        EXPECT_EQ(captionName(QString::fromUtf8(path)), QString::fromUtf8(name)) << path;
    }
    EXPECT_EQ(insetCaptionName(QStringLiteral("/p/a__b.jpg")), QStringLiteral("a b"));
    // Pairs of spaces are halved in one pass, not repeatedly: three spaces become one for the
    // first pair plus the one left over.
    EXPECT_EQ(insetCaptionName(QStringLiteral("/p/a___b.jpg")), QStringLiteral("a  b"));
    EXPECT_EQ(insetCaptionName(QStringLiteral("/p/my_summer-trip+2.photo.jpg")),
              QStringLiteral("my summer trip 2"));
}

TEST(CaptionText, DashFormsAndDescription) {
    CaptionParts parts;
    parts.path = QStringLiteral("/p/my_summer-trip+2.photo.jpg");
    parts.longDate = QStringLiteral("Tuesday, 4 June 2024");
    parts.showName = true;
    EXPECT_EQ(captionText(parts), QStringLiteral("my summer trip 2"));
    parts.showDate = true;
    EXPECT_EQ(captionText(parts), QStringLiteral("my summer trip 2 - Tuesday, 4 June 2024"));
    parts.showComment = true;
    // The comment part is switched on but empty, and its dash is still written.
    EXPECT_EQ(captionText(parts), QStringLiteral("my summer trip 2 - Tuesday, 4 June 2024 - "));
    parts.showName = false;
    parts.showComment = false;
    // Likewise the date keeps its leading dash when no name stands before it.
    EXPECT_EQ(captionText(parts), QStringLiteral(" - Tuesday, 4 June 2024"));
    parts.description = QStringLiteral("Lake at dawn");
    // The description takes the name's place even though showName is off.
    EXPECT_EQ(captionText(parts), QStringLiteral("Lake at dawn - Tuesday, 4 June 2024"));
    parts.description = QString();
    EXPECT_EQ(captionText(parts), QStringLiteral(" - Tuesday, 4 June 2024"));
}

TEST(CaptionText, DescriptionFileBesideThePicture) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("my_summer-trip+2.photo.jpg"));
    // Only the last extension is exchanged here, whereas the caption name ends at the first dot.
    EXPECT_EQ(formats::descriptionFilePath(picture),
              dir.filePath(QStringLiteral("my_summer-trip+2.photo.txt")));
    // Must come before the file is written: a missing file gives no value, not an empty text.
    EXPECT_EQ(readDescription(picture), std::nullopt);
    QFile file(formats::descriptionFilePath(picture));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The Windows line end checks that the carriage return is removed along with the newline.
    file.write("Lake at dawn\r\nsecond line\n");
    file.close();
    EXPECT_EQ(readDescription(picture), QStringLiteral("Lake at dawn"));
    EXPECT_EQ(readDescription(QStringLiteral(":")), std::nullopt);
    EXPECT_EQ(readDescription(QStringLiteral("http://example.com/a.jpg")), std::nullopt);
}

TEST(CaptionPosition, BaselineAndCentre) {
    EXPECT_EQ(captionBaseline(QStringLiteral("Bottom of display"), 1080, 14, 9), 1051);
    EXPECT_EQ(captionBaseline(QStringLiteral("bottom OF display"), 1080, 14, 9), 1051);
    // From the top the baseline is line height plus offset, 14 + 9 = 23. An empty position is
    // treated the same way, giving 14 + 0 below.
    EXPECT_EQ(captionBaseline(QStringLiteral("Top of display"), 1080, 14, 9), 23);
    EXPECT_EQ(captionBaseline(QString(), 1080, 14, 0), 14);
    // Half of the remaining 1619 is 809.5, cut to 809. Text wider than the picture gets a negative
    // start, so it loses the same amount at both ends.
    EXPECT_EQ(captionLeft(1920, 301), 809);
    EXPECT_EQ(captionLeft(100, 300), -100);
}

// Sets the caption settings and a path in a new temporary folder, so a description file written by
// one test is not found by another. The picture file itself is not created, since the caption
// needs only its path. imageStore[3] is left empty for the tests to fill.
class DisplayInformation : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace Module1;
        chkDisplayFilename = true;
        chkDisplayDate = chkDisplayComment = chkDisplayShadow = false;
        cboFont.clear();
        spnFontSize.clear();
        spnCapOffset = 9;
        cboDisplayPosition = QStringLiteral("Bottom of display");
        colDisplayColour = QColor(255, 255, 255);
        colDisplayShadow = QColor(255, 0, 0);
        ASSERT_TRUE(dir.isValid());
        Papers[3] = dir.filePath(QStringLiteral("my_summer-trip+2.photo.jpg"));
    }
    void TearDown() override {
        Module1::imageStore[3].reset();
        Module1::Papers[3].clear();
    }
    QTemporaryDir dir;
};

TEST_F(DisplayInformation, DrawsTheNameCentredAboveTheBottom) {
    using namespace Module1;
    imageStore[3] = filledPicture(1920, 1080, Qt::black);
    const fw::PicturePtr before = imageStore[3];
    displayInformation(3);
    // The caption is drawn into the existing picture, which is not exchanged for another.
    EXPECT_EQ(imageStore[3], before);
    // SetUp cleared both settings; the defaults are written back into them and not just used for
    // the drawing.
    EXPECT_EQ(cboFont, QStringLiteral("Arial"));
    EXPECT_EQ(spnFontSize, QStringLiteral("9"));

    fw::Graphics& g = imageStore[3]->graphics();
    // Measured after the drawing, with the font that displayInformation left on these graphics.
    const double tw = g.StringWidth(QStringLiteral("my summer trip 2"));
    const QRect ink = inktest::inkBounds(*imageStore[3], QRect(0, 0, 1920, 1080), Qt::black);
    ASSERT_FALSE(ink.isEmpty());
    // The baseline is row 1051; only descenders reach below it.
    EXPECT_LE(ink.bottom(), 1051 + 3);
    EXPECT_GE(ink.top(), 1051 - 10);
    EXPECT_NEAR(ink.center().x(), 960, 3);
    EXPECT_NEAR(ink.width(), tw, 3);
}

TEST_F(DisplayInformation, ShadowGoesFirstOnePixelOff) {
    using namespace Module1;
    imageStore[3] = filledPicture(400, 100, Qt::black);
    cboDisplayPosition = QStringLiteral("Top of display");
    spnFontSize = QStringLiteral("20");
    chkDisplayShadow = true;
    displayInformation(3);
    const fw::Picture& p = *imageStore[3];
    const QRect all = inktest::inkBounds(p, QRect(0, 0, 400, 100), Qt::black);
    // The shadow shows at the right and bottom fringe, the text covers the rest.
    EXPECT_GT(inktest::countColour(p, all, QColor(255, 0, 0)), 0);
    EXPECT_GT(inktest::countColour(p, all, QColor(255, 255, 255)), 0);
    // The shadow lies one pixel further right, so the leftmost ink column belongs to the text
    // alone.
    EXPECT_EQ(
        inktest::countColour(p, QRect(all.left(), all.top(), 1, all.height()), QColor(255, 0, 0)),
        0);
}

TEST_F(DisplayInformation, TheDescriptionReplacesTheName) {
    using namespace Module1;
    QFile file(dir.filePath(QStringLiteral("my_summer-trip+2.photo.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW\n");
    file.close();
    imageStore[3] = filledPicture(300, 60, Qt::black);
    chkDisplayFilename = false;
    spnFontSize = QStringLiteral("12");
    displayInformation(3);
    // Wider than the picture: it reaches past both edges.
    const QRect ink = inktest::inkBounds(*imageStore[3], QRect(0, 0, 300, 60), Qt::black);
    // The ink is searched within the picture, so reaching columns 0 and 299 means the text was cut
    // at both sides.
    EXPECT_EQ(ink.left(), 0);
    EXPECT_EQ(ink.right(), 299);
}

TEST_F(DisplayInformation, AMissingPictureIsANilObjectFailure) {
    // Neither SetUp nor this test puts a picture in slot 3, and TearDown empties it after the
    // others.
    EXPECT_THROW(Module1::displayInformation(3), fw::NilObjectException);
}

} // namespace
