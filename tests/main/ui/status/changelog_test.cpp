// The change history list and the rewrite of wallpaper.log at quit; the program exclusions.
#include "main/ui/status/changelogview.h"

#include "main/ui/status/smallstatefiles.h"
#include "platform/core/filewriter.h"
#include "statusfixture.h"

#include <QFile>

namespace {

using namespace statustest;
using skyloom::frmAppExclusions;
using skyloom::frmPreferences;
using skyloom::changelog::Entry;

// Gives the four lines that one change takes in a log: full path, name, monitor, time. They stand
// in the same order as the list's columns 0 to 3, so entry("b.jpg", "M", ...) starts with
// "/pics/b.jpg" and "b.jpg".
QStringList entry(const QString& name, const QString& monitor, const QString& when) {
    return {QStringLiteral("/pics/") + name, name, monitor, when};
}

class ChangeLog : public StatusTest {
protected:
    // Flattens the entries in the given order, one field to a line. A second call with the same
    // file name replaces what the first one wrote.
    void log(const std::vector<QStringList>& entries, const QString& file = "wallpaper.log") {
        QStringList lines;
        for (const QStringList& e : entries) {
            lines << e;
        }
        data.write(file, lines);
    }
    fw::ListBox* list() const { return frmPreferences()->lstLog(); }
    // Reads the cells from the top row down, so comparing the result checks the sort order and the
    // number of rows together.
    QStringList column(int c) const {
        QStringList cells;
        for (int row = 0; row < list()->ListCount(); ++row) {
            cells << list()->Cell(row, c);
        }
        return cells;
    }
    QByteArray file() const { return data.bytes(QStringLiteral("wallpaper.log")); }
};

TEST_F(ChangeLog, LoadShowsBothFilesNewestFirst) {
    // The times are out of order within this file and the newest change lies in the other one, so
    // the order z, b, c, a comes only from sorting both files' entries together by time.
    log({entry("a.jpg", "1", "2026-01-01 10:00:00"), entry("b.jpg", "M", "2026-01-03 10:00:00"),
         entry("c.jpg", "2", "2026-01-02 10:00:00")});
    log({entry("z.jpg", "1", "2026-02-01 00:00:00")}, "zivHistory.log");
    M::loadLog();
    EXPECT_EQ(column(1), (QStringList{"z.jpg", "b.jpg", "c.jpg", "a.jpg"}));
    EXPECT_EQ(column(2), (QStringList{"1", "M", "2", "1"}));
    const QList<int> widths{list()->ColumnWidth(0), list()->ColumnWidth(1), list()->ColumnWidth(2),
                            list()->ColumnWidth(3)};
    EXPECT_EQ(widths, (QList<int>{1, 200, 30, 120}));
}

TEST_F(ChangeLog, ADamagedPieceIsSkippedAndShiftsNothing) {
    // Six lines: one whole entry and the start of another.
    data.write("wallpaper.log",
               {"/p/a.jpg", "a.jpg", "1", "2026-01-01 10:00:00", "/p/b.jpg", "b.jpg"});
    M::loadLog();
    ASSERT_EQ(list()->ListCount(), 1);
    EXPECT_EQ(list()->Cell(0, 1), QStringLiteral("a.jpg"));

    // A piece in the middle: the entries after it keep their columns.
    data.write("wallpaper.log",
               {"/p/a.jpg", "a.jpg", "/p/b.jpg", "b.jpg", "2", "2026-01-02 10:00:00"});
    // Cutting the six lines into fixed groups of four would make one row of a's two lines and b's
    // first two. The load has to find the whole entry that starts at the third line.
    M::loadLog();
    ASSERT_EQ(list()->ListCount(), 1);
    EXPECT_EQ(list()->Cell(0, 0), QStringLiteral("/p/b.jpg"));
    EXPECT_EQ(list()->Cell(0, 2), QStringLiteral("2"));
    EXPECT_EQ(list()->Cell(0, 3), QStringLiteral("2026-01-02 10:00:00"));
}

TEST_F(ChangeLog, WithTheLogOffTheListIsOnlySortedAgain) {
    M::loadLog(); // no file: empty
    EXPECT_EQ(list()->ListCount(), 0);
    log({entry("a.jpg", "1", "2026-01-01 10:00:00"), entry("b.jpg", "1", "2026-01-02 10:00:00")});
    M::loadLog();
    // A checked box means that logging is off: the load then leaves the file unread and works on
    // the rows already there.
    frmPreferences()->chkLogOn()->setValue(true);
    log({entry("c.jpg", "1", "2026-01-05 10:00:00")});
    // Puts a.jpg above b.jpg, so a load that did nothing would show. The expected b, a proves the
    // new sort, and the absence of c.jpg proves that the file was not read.
    list()->setSortAscending(true);
    list()->Sort();
    M::loadLog();
    EXPECT_EQ(column(1), (QStringList{"b.jpg", "a.jpg"}));
}

TEST(ChangeLogRewrite, DropsOnlyWhatLeftTheList) {
    using skyloom::changelog::entriesToKeep;
    const Entry a{"/a", "a", "1", "t1"};
    const Entry b{"/b", "b", "1", "t2"};
    const Entry c{"/c", "c", "1", "t3"};
    // The arguments are the file's entries now, the entries as loaded and the entries still
    // listed. The list may be in another order, as {b, a} is here, without counting as a change.
    EXPECT_FALSE(entriesToKeep({a, b, c}, {a, b}, {b, a})); // nothing removed: no rewrite
    EXPECT_FALSE(entriesToKeep({a}, {}, {}));               // never loaded
    // a was loaded but is no longer listed, so it goes. c was never loaded, so it must have been
    // added to the file since and stays.
    EXPECT_EQ(*entriesToKeep({a, b, c}, {a, b}, {b}), (std::vector<Entry>{b, c}));
    // Equal entries are counted, not matched as a set: a was loaded twice and is listed once, so
    // exactly one copy leaves the file.
    EXPECT_EQ(*entriesToKeep({a, a, b}, {a, a, b}, {a, b}), (std::vector<Entry>{a, b}));
    // A removed entry that the file no longer holds removes nothing else.
    EXPECT_EQ(*entriesToKeep({c}, {a}, {}), (std::vector<Entry>{c}));
}

TEST_F(ChangeLog, QuitDropsDeletedRowsAndKeepsEntriesAppendedSince) {
    log({entry("a.jpg", "1", "2026-01-01 10:00:00"), entry("b.jpg", "1", "2026-01-02 10:00:00")});
    log({entry("z.jpg", "1", "2026-02-01 00:00:00")}, "zivHistory.log");
    M::loadLog();
    // Newest first, the rows are z, b, a. This confirms that row 2 is a.jpg before it is removed
    // by its number.
    ASSERT_EQ(list()->Cell(2, 1), QStringLiteral("a.jpg"));
    list()->RemoveRow(2);
    // The processing program logs a change after the load.
    QFile appended(data.path(QStringLiteral("wallpaper.log")));
    ASSERT_TRUE(appended.open(QIODevice::Append));
    // This entry is neither in the list nor among the loaded ones. It survives only because the
    // save looks at the file again instead of writing out the list.
    appended.write("/pics/c.jpg\nc.jpg\n2\n2026-01-03 10:00:00\n");
    appended.close();
    M::saveLogFile();
    // The z.jpg row came from zivHistory.log and must not move into this file. The remaining
    // entries keep the file's oldest-first order, not the list's.
    EXPECT_EQ(file(), QByteArray("/pics/b.jpg\nb.jpg\n1\n2026-01-02 10:00:00\n"
                                 "/pics/c.jpg\nc.jpg\n2\n2026-01-03 10:00:00\n"));
}

TEST_F(ChangeLog, NothingRemovedOrTheLogOffWritesNothing) {
    log({entry("a.jpg", "1", "2026-01-01 10:00:00")});
    const QByteArray before = file();
    // Logging off at start-up, then on: the list was never filled.
    frmPreferences()->chkLogOn()->setValue(true);
    M::loadLog();
    frmPreferences()->chkLogOn()->setValue(false);
    // Logging is on at this point but no load has read the file. The empty list must not be taken
    // for one whose rows were all deleted.
    M::saveLogFile();
    EXPECT_EQ(file(), before);

    M::loadLog();
    M::saveLogFile();
    EXPECT_EQ(file(), before);

    // With logging on, the save would now drop the only entry. Checking the box first must keep
    // the file as it is.
    list()->DeleteAllRows();
    frmPreferences()->chkLogOn()->setValue(true);
    M::saveLogFile();
    EXPECT_EQ(file(), before);
}

TEST_F(ChangeLog, AFailedRewriteKeepsTheOldFileAndSaysSo) {
    log({entry("a.jpg", "1", "2026-01-01 10:00:00"), entry("b.jpg", "1", "2026-01-02 10:00:00")});
    const QByteArray before = file();
    M::loadLog();
    // Gives the save an entry to drop. Without a removed row nothing would be written and the
    // write fault would not be met.
    list()->RemoveRow(0);
    {
        const fw::testseams::ScopedWriteFault diskFull(10);
        M::saveLogFile();
    }
    EXPECT_EQ(file(), before);
    ASSERT_EQ(debugRows.size(), 1);
    EXPECT_TRUE(debugRows[0].contains(QStringLiteral("wallpaper.log")));
}

TEST_F(StatusTest, ExclusionsAreStoredAndReadBackWhateverTheLogSetting) {
    frmPreferences()->chkLogOn()->setValue(true);
    M::loadAppExclusions(); // no file: the list stays as it is
    fw::ListBox* list = frmAppExclusions()->lstAppExclusions();
    EXPECT_EQ(list->ListCount(), 0);
    list->AddRow(QStringLiteral("vlc"));
    // An empty row is stored as an empty line and read back as a row, which is why three rows
    // return and "steam" is at index 2.
    list->AddRow(QString());
    list->AddRow(QStringLiteral("steam"));
    M::saveAppExclusions();
    EXPECT_EQ(data.bytes(QStringLiteral("appExclusions.cfg")), QByteArray("vlc\n\nsteam\n"));

    list->DeleteAllRows();
    // This row must be gone after the load: a file that exists replaces the rows, while a missing
    // one leaves them alone.
    list->AddRow(QStringLiteral("stale"));
    M::loadAppExclusions();
    ASSERT_EQ(list->ListCount(), 3);
    EXPECT_EQ(list->Cell(2, 0), QStringLiteral("steam"));

    {
        const fw::testseams::ScopedWriteFault diskFull(2);
        // The failure goes to the user as a message with the system's reason, and both the stored
        // file and the rows stay as they were.
        M::saveAppExclusions();
    }
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(
        messages.messages()[0].text.startsWith(QStringLiteral("Exclusions couldn't be saved\n\n")));
    EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral("No space left on device")));
    EXPECT_EQ(data.bytes(QStringLiteral("appExclusions.cfg")), QByteArray("vlc\n\nsteam\n"));
    EXPECT_EQ(list->ListCount(), 3);
}

TEST_F(StatusTest, ExclusionsWindowAddsDeletesAndStoresOnClose) {
    // The window stores its list through this shared hook, so it is set before the window closes
    // and emptied at the end, or later tests would still call it.
    skyloom::AppExclusionsWindow::saver() = [] {
        M::saveAppExclusions();
    };
    skyloom::AppExclusionsWindow* window = frmAppExclusions();
    EXPECT_EQ(window->Title(), QStringLiteral("Program Exclusions"));
    EXPECT_EQ(window->Width(), 354);
    EXPECT_EQ(window->Height(), 342);
    EXPECT_EQ(window->txtAppPath()->Text(), QStringLiteral("Click Browse to select App"));

    window->PushButton2()->Push();
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral("Browse for an application first"));
    EXPECT_EQ(window->lstAppExclusions()->ListCount(), 0);

    // The answers for the next two file dialogs, used up in order. The third Browse finds none
    // left and counts as cancelled.
    sink->files = QStringList{"/usr/bin/vlc", "/opt/tools/"};
    window->PushButton1()->Push();
    EXPECT_EQ(window->txtAppPath()->Text(), QStringLiteral("vlc"));
    // Adding the same name twice is accepted and gives two "vlc" rows, so "steam" lands at index 2
    // further down.
    window->PushButton2()->Push();
    window->PushButton2()->Push();
    window->PushButton1()->Push(); // a path ending in "/": no name
    EXPECT_EQ(window->txtAppPath()->Text(), QString());
    window->PushButton2()->Push();
    EXPECT_EQ(messages.messages().size(), 2u);
    window->PushButton1()->Push(); // cancelled: the label stays
    EXPECT_EQ(window->txtAppPath()->Text(), QString());
    EXPECT_EQ(sink->fileCaptions, QStringList(3, QStringLiteral("Select")));
    EXPECT_EQ(sink->log.filter("OpenFile").first(),
              QStringLiteral("OpenFile: Select an application to exclude"));

    window->lstAppExclusions()->AddRow(QStringLiteral("steam"));
    window->lstAppExclusions()->setListIndex(2);
    EXPECT_EQ(window->txtAppPath()->Text(), QStringLiteral("steam"));
    // Selects the first of vlc, vlc, steam for deletion. One "vlc" stays, and this is what the
    // file holds after the close.
    window->lstAppExclusions()->setListIndex(0);
    window->PushButton3()->Push();
    window->lstAppExclusions()->setListIndex(-1);
    EXPECT_EQ(window->txtAppPath()->Text(), QString());
    window->PushButton3()->Push(); // nothing selected
    EXPECT_EQ(window->lstAppExclusions()->ListCount(), 2);

    window->Show();
    window->PushButton4()->Push();
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(data.bytes(QStringLiteral("appExclusions.cfg")), QByteArray("vlc\nsteam\n"));
    skyloom::AppExclusionsWindow::saver() = {};
}

} // namespace
