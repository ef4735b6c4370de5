// The picture-in-picture list that each change hands to SLProc.
#include "main/trigger/pictureinpicturelist.h"

#include "main/state/module1.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "platform/ui/messagebox.h"
#include "tests/main/cycle/cyclefixture.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

namespace {

namespace M = skyloom::Module1;
using cycletest::DataFolder;

// Checks the line that displayZIV writes to process/zivList.cfg. It goes through the profiles
// listed in the main window, takes a picture from the category each one names, and ends each field
// with the character U+00AC. A field's place tells which profile it belongs to, so a profile
// without a category keeps an empty field. If one profile cannot be served, the whole line is left
// empty.
const QString kSep = QString(QChar(0x00AC));

class PipList : public ::testing::Test {
protected:
    void SetUp() override {
        M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(data.documents()));
        // The list belongs to the shared main window, and rows left by another test would add
        // fields.
        skyloom::frmSkyloom()->lstPips()->DeleteAllRows();
    }
    void TearDown() override { M::preferenceLocation = nullptr; }
    // A listed profile whose line 6 names the category.
    void profile(const QString& name, const QString& category) {
        data.write(name + QStringLiteral(".ziv"),
                   {"1", "100", "100", "300", "200", category, "True", "1", "255", "255", "0"});
        // The row and the .ziv file share the name; a row without its file is an error, tested
        // further down.
        skyloom::frmSkyloom()->lstPips()->AddRow(name);
    }
    QByteArray list() const { return data.bytes(QStringLiteral("process/zivList.cfg")); }

    DataFolder data;
};

TEST(PipListLine, OneFieldPerProfileEachFollowedByTheSeparator) {
    using skyloom::status::zivListLine;
    EXPECT_EQ(zivListLine({}), QString());
    // Three fields give three separators, the last one at the end. The empty middle field shows as
    // two in a row.
    EXPECT_EQ(zivListLine({"/p/1.jpg", "", "/p/3.jpg"}),
              QStringLiteral("/p/1.jpg") + kSep + kSep + QStringLiteral("/p/3.jpg") + kSep);
    // Insets get copies of their own, never a monitor's flrPaper<n>.jpg.
    EXPECT_EQ(skyloom::status::zivCopySuffix(1), QStringLiteral("ziv1"));
}

TEST_F(PipList, ProfilesInListOrderWithAnEmptyFieldForNoCategory) {
    const QString a = data.picture(QStringLiteral("a.png"));
    const QString b = data.picture(QStringLiteral("b.png"));
    // One picture per category leaves no choice, so the expected line is fixed.
    data.categories({{QStringLiteral("One"), {a}}, {QStringLiteral("Two"), {b}}});
    profile(QStringLiteral("first"), QStringLiteral("One"));
    profile(QStringLiteral("blank"), QString());
    profile(QStringLiteral("third"), QStringLiteral("Two"));
    M::displayZIV();
    EXPECT_EQ(list(), (a + kSep + kSep + b + kSep + QStringLiteral("\n")).toUtf8());
}

TEST_F(PipList, NoProfileWritesAnEmptyLine) {
    M::displayZIV();
    EXPECT_EQ(list(), QByteArray("\n"));
}

TEST_F(PipList, ListThatCannotBeCompletedIsWrittenEmpty) {
    const QString a = data.picture(QStringLiteral("a.png"));
    data.categories({{QStringLiteral("One"), {a}}, {QStringLiteral("Empty"), {}}});
    // Old content is put there first, so a file that was merely left alone would fail the test.
    data.write(QStringLiteral("process/zivList.cfg"), {QStringLiteral("/stale.jpg") + kSep});
    profile(QStringLiteral("first"), QStringLiteral("One"));
    // This category has no pictures, so the second field cannot be filled, and the good picture of
    // the first profile is dropped with it.
    profile(QStringLiteral("second"), QStringLiteral("Empty"));
    M::displayZIV();
    EXPECT_EQ(list(), QByteArray("\n"));

    fw::MessageRecorder recorder;
    skyloom::frmSkyloom()->lstPips()->DeleteAllRows();
    // This row has no .ziv file behind it, and the message has to name it.
    skyloom::frmSkyloom()->lstPips()->AddRow(QStringLiteral("deleted"));
    data.write(QStringLiteral("process/zivList.cfg"), {QStringLiteral("/stale.jpg") + kSep});
    M::displayZIV();
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].text, QStringLiteral("Cannot load ZiV Settings - deleted"));
    EXPECT_EQ(list(), QByteArray("\n"));
}

} // namespace
