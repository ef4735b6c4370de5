// The debug list and its window: rows appended up to 200 and then cleared, the export to
// skyloom-debug.log on the Desktop, and the close box that keeps the rows.
#include "main/state/debuglist.h"
#include "main/ui/dialogs/apphooks.h"
#include "main/ui/preferences/debugwindow.h"
#include "platform/core/filewriter.h"
#include "platform/ui/messagebox.h"
#include "tests/support/printers.h"
#include "tests/support/xserver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using skyloom::frmDebug;
namespace M = skyloom::Module1;

namespace {

// Feeds rows to the debug list through addDebug() and checks what the window holds and what its
// export button writes. SetUp points the list source at the window, so the first row builds it;
// TearDown removes that source before destroying the window, since a later row would otherwise
// build it again. HOME leads to a temporary directory with a Desktop folder in it, which is where
// the export goes, and message boxes are recorded for the tests to read.
class DebugList : public ::testing::Test {
protected:
    void SetUp() override {
        fw::SingleInstance<skyloom::DebugWindow>::destroy();
        M::setDebugList([] { return frmDebug()->debugList(); });
        QDir(home.path()).mkpath(u"Desktop"_s);
    }
    void TearDown() override {
        M::setDebugList({});
        fw::SingleInstance<skyloom::DebugWindow>::destroy();
    }
    QString exported() const { return home.filePath(u"Desktop/skyloom-debug.log"_s); }
    // A file that cannot be opened gives a marker text, so a test that expects an empty file does
    // not pass when there is none.
    QByteArray exportedBytes() const {
        QFile file(exported());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void addRows(int count, const QString& prefix = u"row "_s) {
        for (int i = 1; i <= count; ++i) {
            M::addDebug(prefix + QString::number(i));
        }
    }

    // Has to be declared before the two environment members, whose initialisers read its path.
    // Destruction runs the other way, so the variables are restored before the directory is
    // removed.
    QTemporaryDir home;
    testsupport::ScopedEnv homeEnv{"HOME", QFile::encodeName(home.path())};
    testsupport::ScopedEnv configEnv{"XDG_CONFIG_HOME",
                                     QFile::encodeName(home.filePath(u"config"_s))};
    fw::MessageRecorder messages;
};

} // namespace

TEST_F(DebugList, RowsArriveInOrderIntoAHiddenWindowAndTheOneAfter200EmptiesIt) {
    EXPECT_FALSE(skyloom::frmDebugExists());
    addRows(199);
    ASSERT_TRUE(skyloom::frmDebugExists());
    EXPECT_FALSE(frmDebug()->Visible());
    M::addDebug(u"row 200"_s);
    EXPECT_EQ(frmDebug()->debugList()->ListCount(), 200);
    EXPECT_EQ(frmDebug()->debugList()->List(0), u"row 1"_s);
    EXPECT_EQ(frmDebug()->debugList()->List(199), u"row 200"_s);
    // Row 201 triggers the clearing and is lost with the others: the count is 0 afterwards, not 1.
    M::addDebug(u"row 201"_s);
    EXPECT_EQ(frmDebug()->debugList()->ListCount(), 0);
    M::addDebug(u"again"_s);
    EXPECT_EQ(frmDebug()->rows(), QStringList{u"again"_s});
}

TEST_F(DebugList, WithoutAListTheRowsAreDropped) {
    M::setDebugList({});
    M::addDebug(u"nowhere"_s);
    EXPECT_FALSE(skyloom::frmDebugExists());
}

TEST_F(DebugList, ExportWritesEveryRowAsAUtf8LineAndASecondExportReplacesTheFirst) {
    addRows(200);
    frmDebug()->PushButton1()->Push();
    const QList<QByteArray> lines = exportedBytes().split('\n');
    // Each of the 200 rows ends in a line break, so splitting gives 200 texts and one empty part
    // after the last break.
    ASSERT_EQ(lines.size(), 201); // the last line ends too
    EXPECT_EQ(lines.first(), "row 1");
    EXPECT_EQ(lines.at(199), "row 200");
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_TRUE(messages.messages().empty());

    M::addDebug(u"row 201"_s); // empties the list
    M::addDebug(u"Bild für Monitor 2: Ærø.jpg"_s);
    frmDebug()->PushButton1()->Push();
    // The expected bytes are spelled out in UTF-8, where ü is C3 BC, so the result does not depend
    // on the encoding of the system. Nothing of the 200 earlier lines may be left.
    EXPECT_EQ(exportedBytes(), QByteArray("Bild f\xc3\xbcr Monitor 2: \xc3\x86r\xc3\xb8.jpg\n"));
}

TEST_F(DebugList, AnEmptyListSaysSoAndThenWritesAnEmptyFile) {
    // The earlier content makes the test tell a file that was emptied from one that was left
    // alone.
    fw::writeWholeFile(fw::Path::fromCarried(exported()), "earlier\n");
    frmDebug()->PushButton1()->Push();
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, u"Debug log is empty"_s);
    EXPECT_TRUE(QFile::exists(exported()));
    EXPECT_EQ(exportedBytes(), QByteArray());
}

TEST_F(DebugList, AFailedExportSaysWhereAndKeepsTheEarlierFileWhole) {
    fw::writeWholeFile(fw::Path::fromCarried(exported()), "earlier\n");
    addRows(50, u"a longer row of the debug list, number "_s);
    {
        // The fault lasts for this block only, so the messages and the file are examined with
        // writing back to normal.
        fw::testseams::ScopedWriteFault diskFull(100);
        frmDebug()->PushButton1()->Push();
    }
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text,
              u"The debug log could not be exported to "_s + exported());
    EXPECT_EQ(exportedBytes(), QByteArray("earlier\n"));
    EXPECT_EQ(frmDebug()->debugList()->ListCount(), 50);
}

TEST_F(DebugList, TheCloseBoxHidesTheWindowWithItsRowsUnlessTheProgramQuits) {
    addRows(3);
    skyloom::DebugWindow* window = frmDebug();
    window->Show();
    EXPECT_FALSE(window->requestClose(false));
    EXPECT_FALSE(window->Visible());
    window->Show();
    EXPECT_EQ(frmDebug(), window);
    EXPECT_EQ(window->debugList()->ListCount(), 3);
    EXPECT_TRUE(window->requestClose(true));
}

TEST_F(DebugList, TheWindowsFrameAndControls) {
    skyloom::DebugWindow* w = frmDebug();
    EXPECT_EQ(w->Title(), u"Debug Log"_s);
    EXPECT_EQ(w->Width(), 398);
    EXPECT_EQ(w->Height(), 294);
    EXPECT_TRUE(w->Resizeable());
    EXPECT_EQ(w->PushButton1()->Caption(), u"Export"_s);
    w->setWidth(498);
    w->setHeight(394);
    EXPECT_EQ(w->debugList()->Width(), 498);
    // The window is 100 wider and higher than at first. The list takes the full width and stops 38
    // above the lower edge, 394 - 356, and the button stays 30 above it, 394 - 364.
    EXPECT_EQ(w->debugList()->Height(), 356);
    EXPECT_EQ(w->PushButton1()->Left(), 20);
    EXPECT_EQ(w->PushButton1()->Top(), 364);
}
