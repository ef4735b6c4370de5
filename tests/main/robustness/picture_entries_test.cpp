// The picture choice's readers of stored files (categories.lst, cat_<name>.lst, usedList<n>.lst,
// the profile's mosaic lines) fed hostile contents, and picture-list entries that name no
// picture file: a FIFO, /dev/zero, a folder, a link to a device. The choice survives each,
// never takes such an entry for a picture, and writes nothing outside the data folder.

#include "main/selection/mosaictiles.h"
#include "main/selection/pictureselection.h"
#include "main/selection/picturetests.h"
#include "platform/pictures/codecs.h"
#include "tests/main/robustness/hostilecontents.h"
#include "tests/main/selection/selectionfixture.h"
#include "tests/support/printers.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

using namespace skyloom::selection;
using robustness::Hostile;
using robustness::Watchdog;
using selectiontest::ChoiceState;
using selectiontest::DataFolder;

namespace robustness {
// Stands in the namespace of Hostile so that GoogleTest finds it by argument-dependent lookup;
// failures then show the case's name and not a dump of the object.
void PrintTo(const Hostile& hostile, std::ostream* out) {
    *out << hostile.name;
}
} // namespace robustness

namespace {

// A well-formed category record. Its first field, "C", is what ties it to cat_C.lst in the tests
// below.
const QString kRecord = QStringLiteral("C{}1{}0{}{}{}0{}{}{}{}{}");

// The file is closed on return, so the bytes are on disk before the choice reads them. A failed
// open ends this helper but not the calling test.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    // The marker keeps a deleted file apart from an emptied one when contents are compared.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Whatever appears below the folder that holds the data folder lies inside the data folder.
void expectNothingOutside(const DataFolder& data, const QSet<QString>& before) {
    // Paths from filesBelow are relative to this parent folder, so a file inside the data folder
    // starts with "Skyloom/". Subtracting the earlier set leaves just the files that are new.
    const QString top = QDir::cleanPath(data.path(QStringLiteral("..")));
    for (const QString& entry : robustness::filesBelow(top) - before) {
        EXPECT_TRUE(entry.startsWith(QStringLiteral("Skyloom/"))) << entry.toStdString();
    }
}

class HostileLists : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileLists, TheChoiceSurvivesAndKeepsTheLists) {
    Watchdog watchdog("picture choice");
    const QByteArray content = GetParam().bytes;
    DataFolder data;
    // The valid record comes first, so category C is there whatever the hostile bytes after it do
    // to the parsing.
    writeBytes(data.path(QStringLiteral("categories/categories.lst")),
               kRecord.toUtf8() + '\n' + content);
    writeBytes(data.path(QStringLiteral("categories/cat_C.lst")), content);
    // Taken after the lists are written, so that the test's own files do not count as new.
    const QSet<QString> before =
        robustness::filesBelow(QDir::cleanPath(data.path(QStringLiteral(".."))));

    // Two orders with the rules off and on make four runs. The used list is written anew for each,
    // as a choice may replace it; cat_C.lst is not, so a change made by one run would show.
    for (const Order order : {Order::Random, Order::Sequential}) {
        for (const bool rules : {false, true}) {
            writeBytes(data.path(QStringLiteral("usedList1.lst")), content);
            ChoiceState state;
            // Slots count from 1. The two monitors differ in aspect, so the orientation rule is
            // tried with both letters.
            state.aspects[1] = QStringLiteral("L");
            state.aspects[2] = QStringLiteral("P");
            SelectionContext context = state.context(data, 2);
            context.orientationRule = rules;
            context.duplicateRule = rules;
            selectPapers(order, context);
            // No entry of these lists names an existing picture.
            EXPECT_TRUE(state.papers[1].isEmpty()) << state.papers[1].toStdString();
            EXPECT_EQ(readBytes(data.path(QStringLiteral("categories/cat_C.lst"))), content);
        }
    }

    // The mosaic's grid comes from profile lines of the same contents.
    const QStringList lines = QString::fromUtf8(content).split(u'\n');
    // Neighbouring lines serve as tiles across and tiles down: three lines give the pairs (0, 1),
    // (1, 2) and (2, empty), because value() past the end returns an empty string. Empty content
    // still splits into one empty line, so the loop runs at least once.
    for (qsizetype k = 0; k < std::min<qsizetype>(lines.size(), 12); ++k) {
        int remote = 0;
        QStringList categoryList;
        QStringList notices;
        MosaicContext mosaic{
            .dataFolder = data.root(),
            .monitor = 1,
            .profileLine =
                [&](int line) {
                    return line == kTilesAcrossLine ? lines.value(k)
                           : line == kTilesDownLine ? lines.value(k + 1)
                                                    : QString();
                },
            .monitorWidth = 1920,
            .monitorHeight = 1080,
            .remoteWallpaper = remote,
            .categoryList = categoryList,
            .debugLine = {},
            .notice = [&](const QString& text) { notices << text; },
        };
        getRandomTile(mosaic);
        // Bounds the tile file, so a huge number in a profile line cannot turn into a huge grid on
        // disk.
        EXPECT_LE(data.read(QStringLiteral("process/Mozaic 1.cfg")).size(), 400);
    }
    EXPECT_EQ(readBytes(data.path(QStringLiteral("categories/cat_C.lst"))), content);
    expectNothingOutside(data, before);
}

INSTANTIATE_TEST_SUITE_P(Contents, HostileLists, ::testing::ValuesIn(robustness::hostileContents()),
                         [](const ::testing::TestParamInfo<Hostile>& hostile) {
                             // GoogleTest builds the test's name from this, so each name must be
                             // unique and hold nothing but letters, digits and underscores.
                             return std::string(hostile.param.name);
                         });

// Entries that name something that is no picture file. Opening a FIFO would wait for a writer
// for ever; reading /dev/zero would never end.
class NotAPictureFile : public ::testing::Test {
protected:
    // Makes three entries that carry picture extensions without being picture files, plus one real
    // picture. A check of the extension alone, or one that does not follow the link to its target,
    // would let them through.
    void SetUp() override {
        fifo = data.absent(QStringLiteral("fifo.jpg"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        folder = data.absent(QStringLiteral("folder.png"));
        ASSERT_TRUE(QDir().mkpath(folder));
        deviceLink = data.absent(QStringLiteral("zero.png"));
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), deviceLink));
        // Wider than high, so it suits aspect "L" and stays eligible when the orientation rule is
        // on.
        good = data.picture(QStringLiteral("good.png"), 64, 48);
    }

    DataFolder data;
    QString fifo;
    QString folder;
    QString deviceLink;
    QString good;
};

TEST_F(NotAPictureFile, IsNeitherReadNorChosen) {
    Watchdog watchdog("entries that are no picture file", std::chrono::seconds(60));
    const QStringList others = {fifo, QStringLiteral("/dev/zero"), folder, deviceLink};
    // The readers are tried one by one, because each opens files by its own road and a refusal in
    // one says nothing about the others.
    for (const QString& path : others) {
        EXPECT_FALSE(checkFileExists(path)) << path.toStdString();
        EXPECT_EQ(orientationOf(path, QStringLiteral("L")), Orientation::Unreadable)
            << path.toStdString();
        EXPECT_EQ(fw::OpenAsPicture(fw::Path::fromCarried(path)), nullptr) << path.toStdString();
        EXPECT_EQ(fw::OpenAsJPEG(fw::Path::fromCarried(path), true), nullptr) << path.toStdString();
        EXPECT_EQ(fw::OpenAsPNG(fw::Path::fromCarried(path)), nullptr) << path.toStdString();
        EXPECT_FALSE(fw::pictureSize(fw::Path::fromCarried(path)).isValid()) << path.toStdString();
    }

    for (const bool orientation : {false, true}) {
        data.categories({{QStringLiteral("C"), others + QStringList{good}}});
        // Four of the five entries are bad, so a single random choice could miss the fault; eight
        // changes alternate Random (even) and Sequential (odd). The state is new each time, while
        // the data folder and what the choice stored there carry over.
        for (int change = 0; change < 8; ++change) {
            ChoiceState state;
            state.aspects[1] = QStringLiteral("L");
            SelectionContext context = state.context(data, 1);
            context.orientationRule = orientation;
            selectPapers(change % 2 ? Order::Sequential : Order::Random, context);
            EXPECT_EQ(state.papers[1], good);
        }
    }
}

// A picture named on another system, in a folder named so too, is a picture file like any other.
TEST(PictureAtAPathThatIsNotUtf8, IsChosen) {
    DataFolder data;
    // The fixture makes pictures under text names, so this one is made plainly first and then
    // moved to its Latin-1 path with calls that take bytes.
    const QByteArray made = QFile::encodeName(data.picture(QStringLiteral("made.png"), 64, 48));
    const QByteArray folder = made.left(made.lastIndexOf('/')) + "/Caf\xE9";
    const QByteArray picture = folder + "/\xE9t\xE9.png";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    ASSERT_EQ(::rename(made.constData(), picture.constData()), 0);
    // The text form has to carry the odd bytes without loss, since the picture list and the choice
    // both work on text.
    const QString path = fw::textFromBytes(picture);
    EXPECT_TRUE(checkFileExists(path));
    // 64 by 48 is landscape, so it suits "L" once the size can be read through the converted path.
    EXPECT_EQ(orientationOf(path, QStringLiteral("L")), Orientation::Suits);

    data.categories({{QStringLiteral("C"), {path}}});
    ChoiceState state;
    state.aspects[1] = QStringLiteral("L");
    SelectionContext context = state.context(data, 1);
    context.orientationRule = true;
    selectPapers(Order::Random, context);
    // Compared as bytes: an E9 replaced anywhere between the stored list and the chosen paper
    // would show here.
    EXPECT_EQ(fw::bytesFromText(state.papers[1]), picture);
    ::unlink(picture.constData());
    ::rmdir(folder.constData());
}

} // namespace
