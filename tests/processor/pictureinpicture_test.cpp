/*
 * Tests how small inset pictures are placed on a monitor's picture, from the text of their
 * profiles to the drawn pixels. The first tests check the steps alone: reading a profile's lines,
 * pairing profile names with picture paths by position, and centring a picture in its box. The
 * DrawInset tests then draw one inset on a blank picture and probe its pixels. The PipFolder tests
 * run the whole path on a temporary data folder, where the profile names must be loaded before the
 * insets are drawn. They share the globals of Module1, which the fixture puts into a known state
 * before each test.
 */
#include "processor/composition.h"
#include "processor/decodescale.h"
#include "processor/overlays.h"
#include "processor/overlaystate.h"
#include "processor/pictureinpicture.h"

#include "inkpictures.h"

#include "platform/core/folderitem.h"
#include "platform/pictures/codecs.h"
#include "platform/pictures/effects.h"
#include "platform/ui/messagebox.h"
#include "tests/support/colours.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

using testsupport::filledPicture;

namespace {

using namespace slproc;

// The separator U+00AC, which follows a field in the lists of names and of picture paths.
const QString kSep = QString(QChar(0x00AC));

// Fits inside the box keeping proportions, as the composition's fitting does.
void fitInside(int width, int height, fw::PicturePtr& picture) {
    // The smaller ratio wins, so neither side exceeds the box: 600 x 200 in 300 x 200 gives
    // min(0.5, 1.0) = 0.5, hence 300 x 100.
    const double scale =
        std::min(double(width) / picture->Width(), double(height) / picture->Height());
    // The sides are cut down to whole pixels, not rounded: 600 x 200 in 100 x 60 scales by 1/6 to
    // 100 x 33. The caption test relies on that 33.
    picture = fw::ScaleEffect::BilinearScale(picture, int(picture->Width() * scale),
                                             int(picture->Height() * scale));
}

// Stands in for a profile file already split into lines; an empty text gives an empty line, which
// still holds its position.
QStringList lines(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts) {
        out << QString::fromUtf8(t);
    }
    return out;
}

TEST(PipProfile, ReadsFourteenLinesAndDefaultsTheMissing) {
    // By position the lines are monitor, x, y, width, height, category, border flag, border size,
    // then red, green and blue of the border and of the back colour. Every value differs from its
    // default, so a line read into the wrong field shows up.
    const PipProfile full = parsePipProfile(lines(
        {"2", "100", "120", "300", "200", "Beach", "True", "3", "255", "0", "0", "0", "128", "0"}));
    EXPECT_EQ(full.monitor, 2);
    EXPECT_EQ(full.box, QRect(100, 120, 300, 200));
    EXPECT_EQ(full.category, QStringLiteral("Beach"));
    EXPECT_TRUE(full.border);
    EXPECT_EQ(full.borderSize, 3);
    EXPECT_EQ(full.borderColour, QColor(255, 0, 0));
    EXPECT_EQ(full.backColour, QColor(0, 128, 0));

    // Eleven lines end with the border colour, so the three back colour lines are absent and read
    // as 0, which gives black. The flag is accepted in lower case too.
    const PipProfile eleven =
        parsePipProfile(lines({"1", "0", "0", "50", "40", "City", "true", "1", "1", "2", "3"}));
    EXPECT_TRUE(eleven.border);
    EXPECT_EQ(eleven.backColour, QColor(0, 0, 0));

    // "1" does not switch the border on in a profile, although the settings reader takes it as
    // true for its flags.
    EXPECT_FALSE(parsePipProfile(lines({"1", "0", "0", "5", "5", "", "1"})).border);
    // Damaged values still give a usable profile. A monitor of "x" becomes 0; colour parts are
    // held to 0..255, so "999" gives 255 and "-5" gives 0; "7.9" loses its fraction and becomes 7.
    // The flag "TRUE" comes with an empty border size here, and the result has no border.
    const PipProfile odd = parsePipProfile(
        lines({"x", "", "", "", "", "", "TRUE", "", "999", "-5", "7.9", "300", "", ""}));
    EXPECT_EQ(odd.monitor, 0);
    EXPECT_FALSE(odd.border);
    EXPECT_EQ(odd.borderColour, QColor(255, 0, 7));
    EXPECT_EQ(odd.backColour, QColor(255, 0, 0));
    // With no lines at all the box is empty, and an empty box is not drawn.
    EXPECT_EQ(parsePipProfile({}).box, QRect(0, 0, 0, 0));

    // Numbers past int's range keep the box's edges defined.
    const PipProfile huge =
        parsePipProfile(lines({"1", "99999999999", "99999999999", "99999999999", "99999999999"}));
    // QRect stores its right and bottom edges, computed as x + width - 1, so coordinates and sides
    // near the int limit would overflow when added. Holding each number to kMaxPipBoxNumber
    // prevents that.
    EXPECT_EQ(huge.box,
              QRect(kMaxPipBoxNumber, kMaxPipBoxNumber, kMaxPipBoxNumber, kMaxPipBoxNumber));
    // -2147483649 is one below the smallest int. The limit works on the negative side too and
    // keeps the sign, so such a width stays negative.
    const PipProfile low = parsePipProfile(lines({"1", "-2147483649", "0", "-2147483649", "5"}));
    EXPECT_EQ(low.box.x(), -kMaxPipBoxNumber);
    EXPECT_EQ(low.box.width(), -kMaxPipBoxNumber);
}

TEST(PipProfile, FileNames) {
    // The suffix matches in either letter case, but a name with a leading dot is refused, and so
    // is a bare "ziv" without a dot.
    EXPECT_TRUE(isPipProfileFile(QStringLiteral("Beach.ziv")));
    EXPECT_TRUE(isPipProfileFile(QStringLiteral("City.ZIV")));
    EXPECT_FALSE(isPipProfileFile(QStringLiteral(".hidden.ziv")));
    EXPECT_FALSE(isPipProfileFile(QStringLiteral("notes.txt")));
    EXPECT_FALSE(isPipProfileFile(QStringLiteral("ziv")));
    EXPECT_EQ(pipProfileName(QStringLiteral("City.ZIV")), QStringLiteral("City"));
    // One suffix is removed, not all of them, so "a.ziv.ziv" keeps its first.
    EXPECT_EQ(pipProfileName(QStringLiteral("a.ziv.ziv")), QStringLiteral("a.ziv"));
}

TEST(PipPictures, PairedByPositionSkippingEmptyFields) {
    // The last name is followed by a separator as well, so splitting this text leaves an empty
    // piece at the end that must not count as a profile.
    const QString names = QStringLiteral("Beach") + kSep + QStringLiteral("City") + kSep +
                          QStringLiteral("Lake") + kSep;
    // Builds a picture list in the same form; an empty field becomes two separators in a row and
    // so keeps the later pictures at their positions.
    const auto list = [&](std::initializer_list<const char*> fields) {
        QString out;
        for (const char* f : fields) {
            out += QString::fromUtf8(f) + kSep;
        }
        return out;
    };
    using V = std::vector<PipAssignment>;
    const auto A = QStringLiteral("/p/A.jpg"), B = QStringLiteral("/p/B.jpg"),
               C = QStringLiteral("/p/C.jpg");
    EXPECT_EQ(pairPipPictures(names, list({"/p/A.jpg", "/p/B.jpg", "/p/C.jpg"})),
              (V{{"Beach", A}, {"City", B}, {"Lake", C}}));
    // City has no picture: Lake still gets its own.
    EXPECT_EQ(pairPipPictures(names, list({"/p/A.jpg", "", "/p/C.jpg"})),
              (V{{"Beach", A}, {"Lake", C}}));
    // A list shorter than the names leaves the remaining profiles without an assignment.
    EXPECT_EQ(pairPipPictures(names, list({"/p/A.jpg"})), (V{{"Beach", A}}));
    // The closing separator is optional: a lone path still belongs to the first name.
    EXPECT_EQ(pairPipPictures(names, QStringLiteral("/p/A.jpg")), (V{{"Beach", A}}));
    // If either list is empty there is nothing to pair, and the result is empty.
    EXPECT_TRUE(pairPipPictures(QString(), list({"/p/A.jpg"})).empty());
    EXPECT_TRUE(pairPipPictures(names, QString()).empty());
}

TEST(PipPlacement, BoxKeepsItsEdgesOrFollowsThePicture) {
    // The last argument is the scale mode. When it is off, the whole box is filled with the back
    // colour and counts as the inset, with the picture centred: y = 100 + (200 - 100) / 2 = 150.
    const PipPlacement boxed = placeInset(QRect(100, 100, 300, 200), QSize(300, 100), false);
    EXPECT_EQ(boxed.back, QRect(100, 100, 300, 200));
    EXPECT_EQ(boxed.picture, QPoint(100, 150));
    EXPECT_EQ(boxed.inset, QRect(100, 100, 300, 200));
    // In scale mode there is no back rectangle and the inset shrinks to the picture itself, so
    // frame and caption follow the picture's edges instead of the box's.
    const PipPlacement scaled = placeInset(QRect(100, 100, 300, 200), QSize(300, 100), true);
    EXPECT_EQ(scaled.back, std::nullopt);
    EXPECT_EQ(scaled.picture, QPoint(100, 150));
    EXPECT_EQ(scaled.inset, QRect(100, 150, 300, 100));
    // An odd remainder is halved downwards: (101 - 50) / 2 gives 25, leaving the spare pixel on
    // the right.
    EXPECT_EQ(placeInset(QRect(0, 0, 101, 50), QSize(50, 50), false).picture, QPoint(25, 0));

    // A caption 61 wide is centred in 300: 100 + 239 / 2 = 219 after dropping the half. The inset
    // ends at y = 250, and the baseline lies above that by an amount that grows with the font
    // size: 245 for size 9 and 244 for size 12.
    EXPECT_EQ(insetCaptionPosition(QRect(100, 150, 300, 100), 61, 9.0f), QPoint(219, 245));
    EXPECT_EQ(insetCaptionPosition(QRect(100, 150, 300, 100), 61, 12.0f), QPoint(219, 244));
}

// Fixture for drawing a single inset without any files. The picture is 600 x 200 and the box 300 x
// 200, so the fitted picture is 300 x 100 and leaves 50 rows above and below it, where the two
// scale modes differ.
class DrawInset : public ::testing::Test {
protected:
    void SetUp() override {
        profile.box = QRect(100, 100, 300, 200);
        profile.border = true;
        profile.borderSize = 2;
        profile.borderColour = red;
        profile.backColour = green;
    }
    // White appears in neither the picture nor the profile, so every pixel that is not white was
    // drawn by the inset.
    fw::PicturePtr target = filledPicture(500, 400, Qt::white);
    fw::PicturePtr picture = filledPicture(600, 200, QColor(0, 0, 255));
    PipProfile profile;
    // These are declared after the profile and so are initialised after it; SetUp may use them
    // because it runs once the whole fixture is constructed.
    const QColor red{255, 0, 0}, green{0, 128, 0}, blue{0, 0, 255}, white{255, 255, 255};
};

TEST_F(DrawInset, PictureCentredOnTheBackColourInsideTheFrame) {
    // The null style at the end means no caption, which would otherwise disturb the probed pixels.
    drawInset(*target, picture, QStringLiteral("/p/x.jpg"), profile, false, fitInside, nullptr);
    const fw::Picture& p = *target;
    // Frame outlines (100, 100, 300, 200) and (101, 101, 298, 198).
    EXPECT_EQ(p.Pixel(100, 100), red);
    // A border size of 2 is drawn as two nested outlines, each one pixel wide. The probes hit both
    // of them on the left (x 100 and 101) and on the right (x 399 and 398).
    EXPECT_EQ(p.Pixel(101, 200), red);
    EXPECT_EQ(p.Pixel(399, 299), red);
    EXPECT_EQ(p.Pixel(398, 200), red);
    // Back colour above and below the picture (y 150 to 249).
    EXPECT_EQ(p.Pixel(200, 102), green);
    EXPECT_EQ(p.Pixel(200, 149), green);
    EXPECT_EQ(p.Pixel(200, 150), blue);
    // The fitted picture spans the full width of the box, x 100 to 399, yet blue shows just from
    // 102 to 397: the frame is drawn over the picture, not around it.
    EXPECT_EQ(p.Pixel(102, 249), blue);
    EXPECT_EQ(p.Pixel(397, 200), blue);
    EXPECT_EQ(p.Pixel(200, 250), green);
    EXPECT_EQ(p.Pixel(200, 297), green);
    // Nothing outside the box.
    EXPECT_EQ(inktest::inkBounds(p, QRect(0, 0, 500, 400), white), QRect(100, 100, 300, 200));
}

TEST_F(DrawInset, ScaleModeDrawsThePictureAloneAndFramesIt) {
    drawInset(*target, picture, QStringLiteral("/p/x.jpg"), profile, true, fitInside, nullptr);
    const fw::Picture& p = *target;
    // The frame hugs the fitted picture at (100, 150, 300, 100), not the box of the profile.
    EXPECT_EQ(inktest::inkBounds(p, QRect(0, 0, 500, 400), white), QRect(100, 150, 300, 100));
    EXPECT_EQ(p.Pixel(100, 150), red);
    // The bottom left corner of the second outline: the last row is 249, so the inner one lies on
    // 248. The next pixel inwards, (102, 247), is picture again.
    EXPECT_EQ(p.Pixel(101, 248), red);
    EXPECT_EQ(p.Pixel(102, 247), blue);
    // Inside the profile's box but above the picture: in scale mode the back colour is not
    // painted, so the target stays as it was.
    EXPECT_EQ(p.Pixel(200, 140), white);
}

TEST_F(DrawInset, EmptyBoxesAreSkipped) {
    // One box has no width and the other a negative height; either side being below 1 is enough to
    // skip the inset.
    for (const QRect& box : {QRect(100, 100, 0, 50), QRect(100, 100, 50, -5)}) {
        profile.box = box;
        int fitted = 0;
        // The fitting callback just counts its calls. A count of 0 shows that the box is rejected
        // before fitting, where a zero side would give a scale of 0.
        drawInset(
            *target, picture, QStringLiteral("/p/x.jpg"), profile, false,
            [&](int, int, fw::PicturePtr&) { ++fitted; }, nullptr);
        EXPECT_EQ(fitted, 0);
    }
    EXPECT_TRUE(inktest::inkBounds(*target, QRect(0, 0, 500, 400), white).isEmpty());
}

TEST_F(DrawInset, CaptionIsShortenedToTheInset) {
    // The 600 x 200 picture is fitted to 100 x 33 here, and centring it gives y = 10 + (60 - 33) /
    // 2 = 23 with the half dropped.
    profile.box = QRect(10, 10, 100, 60);
    // Without a frame and, in scale mode, without a back colour, yellow pixels can come from
    // nothing but the caption.
    profile.border = false;
    const InsetCaptionStyle style{QStringLiteral("DejaVu Sans"), 12, QColor(255, 255, 0), false,
                                  QColor(0, 0, 0)};
    const QString path = QStringLiteral("/p/a_very_long_caption_for_a_small_inset.jpg");
    drawInset(*target, picture, path, profile, true, fitInside, &style);
    // The inset is 100 x 33 at (10, 23); the caption, cut to 88 pixels, stays on it.
    EXPECT_EQ(inktest::inkBounds(*target, QRect(0, 0, 500, 400), white), QRect(10, 23, 100, 33));
    EXPECT_GT(inktest::countColour(*target, QRect(10, 23, 100, 33), QColor(255, 255, 0)), 0);

    // Narrower than 12 pixels: no caption at all.
    fw::PicturePtr narrow = filledPicture(100, 100, Qt::white);
    // The caption may use the inset's width less 12 pixels, 100 - 12 = 88 above; at a width of 11
    // nothing is left for it.
    profile.box = QRect(0, 0, 11, 80);
    drawInset(*narrow, filledPicture(10, 80, QColor(0, 0, 255)), path, profile, false, fitInside,
              &style);
    EXPECT_EQ(inktest::countColour(*narrow, QRect(0, 0, 100, 100), QColor(255, 255, 0)), 0);
}

// A data folder with profiles, pictures and the picture list.
class PipFolder : public ::testing::Test {
protected:
    // The Module1 globals outlive a test, so whatever the drawing reads is reset here; otherwise
    // lists or flags from an earlier test would leak into the next one.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        QDir(home.path()).mkpath(QStringLiteral("Skyloom/process"));
        Module1::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(home.path()));
        Module1::lstPips.clear();
        Module1::pips.clear();
        Module1::chkScalemode = false;
        Module1::chkZivCaptions = false;
        // False lets notices through to the recorder; setting it to true silences them.
        Module1::SLProcWarnings = false;
        // The picture of monitor 1, on which the insets are drawn. White marks the untouched
        // places.
        Module1::imageStore[1] = filledPicture(400, 300, Qt::white);
    }
    // The globals must let go of this test's folder and picture, as the temporary folder is
    // deleted with the fixture right afterwards.
    void TearDown() override {
        Module1::imageStore[1].reset();
        Module1::preferenceLocation.reset();
    }
    QString data(const QString& name) const {
        return home.filePath(QStringLiteral("Skyloom/") + name);
    }
    // The assertion leaves this helper alone, not the test that called it; the file is closed when
    // f goes out of scope.
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(data(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Writes a full fourteen-line profile without a border. The text in back holds three lines of
    // its own, the red, green and blue of the back colour.
    void profile(const QString& name, int monitor, const QRect& box, const char* back) const {
        write(name + QStringLiteral(".ziv"),
              QStringLiteral("%1\n%2\n%3\n%4\n%5\nCat\nFalse\n0\n0\n0\n0\n%6\n")
                  .arg(monitor)
                  .arg(box.x())
                  .arg(box.y())
                  .arg(box.width())
                  .arg(box.height())
                  .arg(QString::fromLatin1(back))
                  .toUtf8());
    }
    // Saves a plain 40 x 40 picture, so that one pixel is enough to recognise it. EXPECT is used
    // because ASSERT cannot be used in a function that returns a value.
    QString picture(const QString& name, const QColor& colour) const {
        const QString path = data(name);
        EXPECT_TRUE(fw::savePNG(*filledPicture(40, 40, colour), fw::Path::fromCarried(path)));
        return path;
    }
    // The order of the paths must match the order in which the profiles are listed, and an empty
    // path leaves that profile without a picture.
    void pictureList(const QStringList& paths) const {
        QString line;
        for (const QString& p : paths) {
            line += p + kSep;
        }
        write(QStringLiteral("process/zivList.cfg"), line.toUtf8() + "\n");
    }
    QColor at(int x, int y) const { return Module1::imageStore[1]->Pixel(x, y); }

    QTemporaryDir home;
};

TEST_F(PipFolder, ListsProfilesInFolderOrder) {
    // Written out of alphabetical order on purpose, so that the sorted result cannot come from the
    // order of creation.
    profile(QStringLiteral("Lake"), 1, QRect(0, 0, 10, 10), "0\n0\n0");
    profile(QStringLiteral("Beach"), 1, QRect(0, 0, 10, 10), "0\n0\n0");
    // One line is no complete profile, but listing goes by the file name and does not look at the
    // content.
    write(QStringLiteral("City.ZIV"), "1\n");
    write(QStringLiteral(".Hidden.ziv"), "1\n");
    write(QStringLiteral("notes.txt"), "1\n");
    Module1::loadPips();
    EXPECT_EQ(Module1::lstPips, QStringLiteral("Beach") + kSep + QStringLiteral("City") + kSep +
                                    QStringLiteral("Lake") + kSep);
}

TEST_F(PipFolder, EachProfileGetsItsOwnPictureOnItsOwnMonitor) {
    // The boxes lie side by side with gaps and match the 40 x 40 pictures, so each probe 10 pixels
    // inside a box sees one profile's picture, or white.
    profile(QStringLiteral("Beach"), 1, QRect(10, 10, 40, 40), "0\n0\n0");
    profile(QStringLiteral("City"), 2, QRect(100, 10, 40, 40), "0\n0\n0");
    profile(QStringLiteral("Lake"), 1, QRect(200, 10, 40, 40), "0\n0\n0");
    profile(QStringLiteral("Moor"), 1, QRect(300, 10, 40, 40), "0\n0\n0");
    const QString a = picture(QStringLiteral("a.png"), QColor(200, 0, 0));
    const QString c = picture(QStringLiteral("c.png"), QColor(0, 0, 200));
    // City has no picture this time; Moor's is gone.
    pictureList({a, QString(), c, data(QStringLiteral("gone.png"))});
    Module1::loadPips();
    fw::MessageRecorder messages;
    drawMonitorInsets(1, fitInside);
    // Lake gets the third path although City's field before it is empty; closing up the gap would
    // give it Moor's.
    EXPECT_EQ(at(20, 20), QColor(200, 0, 0));
    EXPECT_EQ(at(110, 20), QColor(Qt::white));
    EXPECT_EQ(at(210, 20), QColor(0, 0, 200));
    EXPECT_EQ(at(310, 20), QColor(Qt::white));
    // One notice, for Moor's missing file. An empty field is no error and is passed over silently.
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral("Error loading ZiV image file"));

    // With the flag set the same missing file is still skipped, but without a notice.
    Module1::SLProcWarnings = true;
    fw::MessageRecorder quiet;
    drawMonitorInsets(1, fitInside);
    EXPECT_TRUE(quiet.messages().empty());
}

TEST_F(PipFolder, UnreadableOrMissingProfilesAreSkipped) {
    // A folder with a profile's name gets into the list but cannot be read as a file, which makes
    // loading its settings fail.
    QDir(home.path()).mkpath(QStringLiteral("Skyloom/Broken.ziv"));
    profile(QStringLiteral("Gone"), 1, QRect(10, 10, 40, 40), "0\n0\n0");
    profile(QStringLiteral("Lake"), 1, QRect(200, 10, 40, 40), "0\n0\n0");
    const QString a = picture(QStringLiteral("a.png"), QColor(200, 0, 0));
    const QString c = picture(QStringLiteral("c.png"), QColor(0, 0, 200));
    Module1::loadPips();
    // By name the order is Broken, Gone, Lake, so Lake's picture is the third.
    pictureList({a, a, c});
    // Removed after loadPips, so its name is still in the list when the insets are drawn. It has a
    // picture and a box, which would show at (20, 20) if it were drawn.
    ASSERT_TRUE(QFile::remove(data(QStringLiteral("Gone.ziv"))));
    fw::MessageRecorder messages;
    drawMonitorInsets(1, fitInside);
    // Nothing of Gone's (or anyone's earlier) box is drawn; Lake is.
    EXPECT_EQ(at(20, 20), QColor(Qt::white));
    EXPECT_EQ(at(210, 20), QColor(0, 0, 200));
    // A profile that has vanished is skipped silently; one that exists but cannot be read gives
    // the notice.
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral("Cannot load ZiV Settings - Broken"));
}

TEST_F(PipFolder, AMissingListKeepsTheLastOne) {
    profile(QStringLiteral("Beach"), 1, QRect(10, 10, 40, 40), "0\n0\n0");
    const QString a = picture(QStringLiteral("a.png"), QColor(200, 0, 0));
    Module1::loadPips();
    // No list file is written in this test, so the drawing has to use the paths already in the
    // global, and must leave them there.
    Module1::pips = a + kSep;
    drawMonitorInsets(1, fitInside);
    EXPECT_EQ(at(20, 20), QColor(200, 0, 0));
    EXPECT_EQ(Module1::pips, a + kSep);
}

TEST_F(PipFolder, CaptionFontDefaultsStay) {
    profile(QStringLiteral("Beach"), 1, QRect(10, 10, 200, 100), "0\n0\n0");
    const QString a = picture(QStringLiteral("a_b.png"), QColor(200, 0, 0));
    pictureList({a});
    Module1::loadPips();
    Module1::chkZivCaptions = true;
    // Empty font settings are replaced when captions are drawn, and the replacements are stored in
    // the globals, where later insets find them.
    Module1::cboZivFont.clear();
    Module1::spnZivFontSize.clear();
    Module1::colZivTextCol = QColor(255, 255, 0);
    drawMonitorInsets(1, fitInside);
    EXPECT_EQ(Module1::cboZivFont, QStringLiteral("Arial"));
    EXPECT_EQ(Module1::spnZivFontSize, QStringLiteral("9"));
    // The picture is fitted to 100 x 100 at (60, 10); the caption "a b" sits on its bottom,
    // baseline 105, centred on x = 110.
    const QRect ink =
        inktest::inkBounds(*Module1::imageStore[1], QRect(60, 10, 100, 100), QColor(200, 0, 0));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.top(), 105 - 12);
    EXPECT_LE(ink.bottom(), 109);
    // The visible letters need not fill the measured text width evenly, hence the 3 pixels of
    // tolerance.
    EXPECT_NEAR(ink.center().x(), 110, 3);
}

// A large inset is decoded at the least scale that covers its box and is fitted to the size
// and nearly the pixels a full decode gives, in both scale modes.
TEST_F(PipFolder, AnInsetIsDecodedAtTheScaleOfItsBox) {
    // Smooth ramps in red and green reveal a shifted or wrongly scaled picture, while the blue
    // squares of 80 pixels add hard edges, where the two ways of decoding may differ.
    QImage image(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            row[x] = qRgb(x * 255 / 1600, y * 255 / 1200, ((x / 80 + y / 80) & 1) * 200);
        }
    }
    const QString path = data(QStringLiteral("big.jpg"));
    ASSERT_TRUE(image.save(path, "JPEG", 92));
    // The fit in this box is min(200 / 1600, 170 / 1200) = 0.125, which gives 200 x 150 and leaves
    // 20 rows of the box free.
    const QRect box(30, 20, 200, 170);
    profile(QStringLiteral("Beach"), 1, box, "0\n0\n0");
    pictureList({path});

    const fw::PicturePtr opened = Module1::openInsetPicture(path, box.size());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->Width(), 200) << "1/8 covers the 200 x 150 fit";
    // The reduced picture still reports the full size of its file, so rules that depend on the
    // size do not take it for a 200 x 150 picture.
    EXPECT_EQ(Module1::ruleSize(opened), QSize(1600, 1200));

    for (const bool scaleMode : {false, true}) {
        Module1::chkScalemode = scaleMode;
        Module1::imageStore[1] = filledPicture(400, 300, Qt::white);
        Module1::loadPips();
        Module1::displayZIV(1);
        const QImage scaled = Module1::imageStore[1]->image();
        {
            // Decoded ahead on a worker, the inset is the same.
            const Module1::InsetDecodes ahead(plannedInsetPictures(1));
            Module1::imageStore[1] = filledPicture(400, 300, Qt::white);
            Module1::displayZIV(1);
            EXPECT_EQ(Module1::imageStore[1]->image(), scaled) << scaleMode;
        }

        PipProfile p;
        p.monitor = 1;
        p.box = box;
        // The reference takes the same drawing path with a fully decoded picture, so a difference
        // can come only from the reduced decode.
        const fw::PicturePtr reference = filledPicture(400, 300, Qt::white);
        drawInset(*reference, fw::OpenAsPicture(fw::Path::fromCarried(path)), path, p, scaleMode,
                  Module1::ImageScalePassed, nullptr);
        const QImage expected = reference->image();
        long long total = 0;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                // Green is the ramp from top to bottom, so its mean reacts to a vertical shift and
                // not to the blue squares.
                total += std::abs(qGreen(scaled.pixel(x, y)) - qGreen(expected.pixel(x, y)));
            }
        }
        // Square edges blur a little differently; flat areas agree, and an inset a pixel off
        // on the white would differ by more.
        EXPECT_LE(testsupport::worstChannelDifference(scaled, expected), 100) << scaleMode;
        // The mean is taken over all 400 x 300 pixels, including the white ones that agree, so the
        // limit of 2.0 allows a total of 240000.
        EXPECT_LE(double(total) / (expected.width() * expected.height()), 2.0) << scaleMode;
    }
}

// The insets planned ahead are those the monitors will draw, read without touching the
// module's lists.
TEST_F(PipFolder, PlannedInsetsAreThoseTheMonitorsDraw) {
    profile(QStringLiteral("Beach"), 1, QRect(10, 10, 40, 30), "0\n0\n0");
    profile(QStringLiteral("City"), 2, QRect(0, 0, 50, 20), "0\n0\n0");
    profile(QStringLiteral("Lake"), 3, QRect(0, 0, 50, 20), "0\n0\n0");
    profile(QStringLiteral("Moor"), 1, QRect(0, 0, 0, 20), "0\n0\n0");
    profile(QStringLiteral("Sea"), 1, QRect(0, 0, 20, 20), "0\n0\n0");
    const QString a = picture(QStringLiteral("a.png"), QColor(200, 0, 0));
    const QString c = picture(QStringLiteral("c.png"), QColor(0, 0, 200));
    // Five paths for Beach, City, Lake, Moor and Sea. Three drop out for different reasons: Lake
    // is on monitor 3, Moor's box has no width and Sea's file does not exist.
    pictureList({a, c, a, a, data(QStringLiteral("gone.png"))});
    // Marker texts that no listing would produce, so any write to the globals would be noticed.
    Module1::lstPips = QStringLiteral("kept");
    Module1::pips = QStringLiteral("also kept");
    // The argument is the highest monitor, not a single one: 2 covers monitors 1 and 2.
    const std::vector<Module1::InsetPicture> planned = plannedInsetPictures(2);
    ASSERT_EQ(planned.size(), 2u);
    EXPECT_EQ(planned[0].path, a);
    // Only the size of the box matters for choosing the decode scale, so its position is not part
    // of the plan.
    EXPECT_EQ(planned[0].box, QSize(40, 30));
    EXPECT_EQ(planned[1].path, c);
    EXPECT_EQ(planned[1].box, QSize(50, 20));
    EXPECT_EQ(Module1::lstPips, QStringLiteral("kept"));
    EXPECT_EQ(Module1::pips, QStringLiteral("also kept"));
}

} // namespace
