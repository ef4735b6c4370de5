// The change log, the desktop files with their list, and the desktop-setting requests.
#include "platform/core/date.h"
#include "platform/core/exceptions.h"
#include "platform/core/filewriter.h"
#include "platform/core/folderitem.h"
#include "processor/changelog.h"
#include "processor/desktopfiles.h"
#include "processor/desktopsetting.h"
#include "processor/module1.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace M = slproc::Module1;

namespace {

// A temporary Documents folder with its Skyloom data folder, set as preferenceLocation.
class DataFolder {
public:
    // The data folder is created first, then preferenceLocation is pointed at its parent. The
    // tests later read wallpaper.log and macfiles.lst from data(), so the code under test has to
    // add the Skyloom part of the path itself.
    DataFolder() {
        QDir().mkpath(data());
        M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(docs_.path()));
    }
    // docs_ is destroyed after this body, and its destructor removes the folder. Clearing the
    // global first keeps the next test from starting with a location that no longer exists.
    ~DataFolder() { M::preferenceLocation = nullptr; }
    QString data() const { return docs_.path() + QStringLiteral("/Skyloom"); }
    QString file(const QString& name) const { return data() + QLatin1Char('/') + name; }
    void write(const QString& name, const QByteArray& bytes) const {
        fw::writeWholeFile(fw::Path::fromCarried(file(name)), bytes);
    }
    QByteArray read(const QString& name) const {
        return fw::readWholeFile(fw::Path::fromCarried(file(name)));
    }
    bool exists(const QString& name) const { return QFile::exists(file(name)); }

private:
    QTemporaryDir docs_;
};

// The numbers are monitor numbers and index the array directly, so they have to lie within it. The
// empty braces start every slot as false: flags({2}) sets slot 2 and leaves slot 1 false.
M::PerMonitor<bool> flags(std::initializer_list<int> on) {
    M::PerMonitor<bool> result{};
    for (int n : on) {
        result[static_cast<size_t>(n)] = true;
    }
    return result;
}

// Filling starts at slot 1 because monitors count from 1. With two paths, slots 1 and 2 are set,
// while slot 0 and the slots after 2 stay empty strings.
M::PerMonitor<QString> paths(std::initializer_list<QString> list) {
    M::PerMonitor<QString> result{};
    size_t n = 1;
    for (const QString& p : list) {
        result[n++] = p;
    }
    return result;
}

} // namespace

TEST(ChangeLog, EntryLines) {
    const QString when = QStringLiteral("2011-05-04 21:07:33");
    // An entry is four strings: the full path, the file name taken from it, the monitor mark and
    // the time. The mark and the time are passed through unchanged.
    EXPECT_EQ(slproc::logEntry("/home/u/Pictures/sea.jpg", "M", when),
              QStringList({"/home/u/Pictures/sea.jpg", "sea.jpg", "M", when}));
    EXPECT_EQ(slproc::logFileName("sea.jpg"), QStringLiteral("sea.jpg"));
    // The name is whatever follows the last slash, so a path that ends in a slash has an empty
    // one. In the next case the text after the extension stays, since it is part of what follows
    // that slash.
    EXPECT_EQ(slproc::logFileName("/pics/"), QString());
    EXPECT_EQ(slproc::logFileName("http://farm.example/a/b.jpg{|}Title"),
              QStringLiteral("b.jpg{|}Title"));
}

TEST(ChangeLog, OneEntryForAllOrOnePerMonitor) {
    const QString when = QStringLiteral("2011-05-04 21:07:33");
    const auto all = flags({1, 2, 3});
    EXPECT_EQ(slproc::passLogLines(paths({"/a.jpg"}), 1, all, when),
              QStringList({"/a.jpg", "a.jpg", "M", when}));
    // Pictures are compared without regard to case, so /A.JPG counts as /a.jpg and the three
    // monitors share one entry marked M. The path is logged in the spelling of the first monitor.
    EXPECT_EQ(slproc::passLogLines(paths({"/a.jpg", "/A.JPG", "/a.jpg"}), 3, all, when),
              QStringList({"/a.jpg", "a.jpg", "M", when}));
    // As soon as two pictures differ, each monitor gets its own four strings with its number in
    // place of M, which makes eight strings for two monitors.
    EXPECT_EQ(slproc::passLogLines(paths({"/a.jpg", "/b.jpg"}), 2, all, when),
              QStringList({"/a.jpg", "a.jpg", "1", when, "/b.jpg", "b.jpg", "2", when}));
    // A monitor whose new picture is not on the desktop is left out.
    EXPECT_EQ(slproc::passLogLines(paths({"/a.jpg", "/a.jpg"}), 2, flags({2}), when),
              QStringList({"/a.jpg", "a.jpg", "2", when}));
    // Monitor 1 has a picture here, but no flag is set, so there is nothing to log and not even an
    // M entry appears.
    EXPECT_TRUE(slproc::passLogLines(paths({"/a.jpg"}), 1, flags({}), when).isEmpty());
}

TEST(ChangeLog, AppendsFourLinesAndRollsOverAboveTheLimit) {
    DataFolder folder;
    // saveLog() takes no arguments and works from these module globals. They outlive the test, so
    // each test sets the ones it depends on.
    M::MonitorCount = 1;
    M::Papers = paths({"/pics/sea.jpg"});
    M::desktopFileWritten = flags({1});
    M::desktopFileShown = flags({1});
    M::forcedMode = QStringLiteral("FORCE");

    // The limit itself is still allowed. A log of exactly kLogRollOverBytes grows by one entry and
    // no backup is made; one byte more, as further down, starts the rollover.
    const QByteArray atLimit(slproc::kLogRollOverBytes, 'a');
    folder.write("wallpaper.log", atLimit);
    M::saveLog();
    QByteArray log = folder.read("wallpaper.log");
    EXPECT_TRUE(log.startsWith(atLimit)) << "a log of exactly the limit is appended to";
    const QStringList tail = QString::fromUtf8(log.mid(atLimit.size())).split('\n');
    // Each of the four lines ends with a line feed, the last one too, so the split gives four
    // fields and an empty fifth. The size is asserted because tail[3] is read below.
    ASSERT_EQ(tail.size(), 5);
    EXPECT_EQ(tail.mid(0, 3), QStringList({"/pics/sea.jpg", "sea.jpg", "M"}));
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")
                    .match(tail[3])
                    .hasMatch());
    EXPECT_FALSE(folder.exists("wallpaper.bak"));

    const QByteArray over(slproc::kLogRollOverBytes + 1, 'b');
    folder.write("wallpaper.log", over);
    // An existing backup must be replaced as a whole, not appended to: afterwards wallpaper.bak
    // equals the old log byte for byte, and the new log holds a single entry of four line feeds.
    folder.write("wallpaper.bak", "older backup");
    M::saveLog();
    EXPECT_EQ(folder.read("wallpaper.bak"), over);
    log = folder.read("wallpaper.log");
    EXPECT_TRUE(log.startsWith("/pics/sea.jpg\nsea.jpg\nM\n"));
    EXPECT_EQ(log.count('\n'), 4);
}

TEST(ChangeLog, FailedBackupKeepsTheLog) {
    DataFolder folder;
    M::MonitorCount = 1;
    M::Papers = paths({"/pics/sea.jpg"});
    M::desktopFileWritten = flags({1});
    M::desktopFileShown = flags({1});
    const QByteArray over(slproc::kLogRollOverBytes + 1, 'b');
    folder.write("wallpaper.log", over);
    folder.write("wallpaper.bak", "older backup");
    {
        // The fault lasts only for this block, so the reads below run without it. While it is in
        // force the backup fails, yet the short new entry still has to reach the log.
        const fw::testseams::ScopedWriteFault diskFull(1000); // the backup cannot be written
        M::saveLog();
    }
    EXPECT_EQ(folder.read("wallpaper.bak"), QByteArray("older backup"));
    // When the rollover fails, the entry is appended to the oversized log instead. The log then
    // exceeds the limit, which is accepted because otherwise old entries would be lost.
    const QByteArray log = folder.read("wallpaper.log");
    EXPECT_TRUE(log.startsWith(over)) << "no entry is lost";
    EXPECT_TRUE(log.mid(over.size()).startsWith("/pics/sea.jpg\nsea.jpg\nM\n"));
}

TEST(ChangeLog, NothingWhileSwitchedOff) {
    DataFolder folder;
    M::chkLogActive = false;
    M::MonitorCount = 1;
    M::desktopFileWritten = flags({1});
    M::desktopFileShown = flags({1});
    M::saveLog();
    // The switch is a module global. It goes back on before the check because later tests expect
    // saveLog() and reserveLog() to try to write.
    M::chkLogActive = true;
    EXPECT_FALSE(folder.exists("wallpaper.log"));
}

TEST(ChangeLog, ReservedEntriesAreFoundWhereTheyNowStand) {
    const QByteArray mine = "/p/a.jpg\na.jpg\nM\n2020-01-01 10:00:00\n";
    const QByteArray other = "/p/b.jpg\nb.jpg\nM\n2020-01-01 10:00:05\n";
    struct Case {
        QByteArray text;
        qint64 hint;
        qsizetype expected;
    };
    // Both entries are 37 bytes long, so the hint other.size() is 37. In the third case the entry
    // is not at 37 but is found at 0; in the fourth the copies stand at 37 and 74, and 74 is
    // expected. In the sixth it begins at offset 1 without a line feed before it, so the result is
    // -1.
    const std::vector<Case> cases{
        {other + mine, other.size(), other.size()},           // where it was appended
        {other + mine + other, other.size(), other.size()},   // another entry after it
        {mine + other, other.size(), 0},                      // moved (the log view rewrote it)
        {other + mine + mine, 0, other.size() + mine.size()}, // the later of two copies
        {other, other.size(), -1},                            // rolled over or rewritten away
        {"x" + mine, 0, -1},                                  // not at the start of a line
        {mine.left(10), 0, -1},                               // a shorter file
    };
    for (const Case& c : cases) {
        EXPECT_EQ(slproc::findReserved(c.text, mine, c.hint), c.expected) << c.text.toStdString();
    }
}

// The processor's stored files go through the line encoder: a picture path with a line break in
// it (a folder may be named so) is refused, naming the file, and no file is changed.
TEST(StoredLines, EachWriterRefusesALineBreakAndLeavesItsFileAsItWas) {
    DataFolder folder;
    M::MonitorCount = 1;
    M::desktopFileWritten = flags({1});
    M::desktopFileShown = flags({1});
    const struct {
        const char* file;
        std::function<void()> write;
    } writers[] = {
        {"wallpaper.log",
         [] {
             M::saveLog();
         }},
        {"wallpaper.log",
         [] {
             M::reserveLog(flags({1}));
         }},
        {"macfiles.lst",
         [] {
             M::saveLastMacFiles();
         }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.file);
        // The file gets known content before every writer, so a writer that truncated it or wrote
        // part of an entry before refusing would show up in the comparison below.
        folder.write(w.file, "kept\n");
        // The log writers take their path from Papers and the list writer takes its from
        // lastMacFile. One holds a line feed and the other a carriage return, so both characters
        // are covered.
        M::Papers = paths({"/pics/two\nlines.jpg"});
        M::lastMacFile = paths({"/d/two\rlines.jpg"});
        try {
            w.write();
            ADD_FAILURE() << "a line break was stored";
        } catch (const fw::IOException& e) {
            EXPECT_TRUE(
                e.Message().startsWith(QStringLiteral("A line break cannot be stored in ")));
            EXPECT_TRUE(e.Message().contains(QString::fromLatin1(w.file)));
        }
        EXPECT_EQ(folder.read(w.file), QByteArray("kept\n"));
        EXPECT_FALSE(folder.exists(QLatin1String(slproc::kUnshownNoteName)));
    }
    // The globals are emptied so that no later test starts with a path that the line encoder
    // refuses.
    M::Papers = {};
    M::lastMacFile = {};
}

TEST(DebugText, EachMessageEndsWithLineFeedThenReturn) {
    M::debugLog.clear();
    M::addDebug(QString());
    M::addDebug(QStringLiteral("Full size composite base created"));
    // The terminator is a line feed followed by a carriage return, the reverse of the usual order.
    // An empty message still adds it, which is why the expected text begins with one.
    EXPECT_EQ(M::debugLog, QStringLiteral("\n\rFull size composite base created\n\r"));
    M::debugLog.clear();
}

TEST(DesktopFiles, Names) {
    const fw::Date when(2011, 5, 4, 21, 7, 33);
    EXPECT_EQ(slproc::desktopFileName(2, when), QStringLiteral("skyloom2_2011-05-04 21-07-33.jpg"));
    EXPECT_EQ(slproc::desktopFileName(10, when),
              QStringLiteral("skyloom10_2011-05-04 21-07-33.jpg"));
    for (const char* good :
         {"skyloom1_2011-05-04 21-07-33.jpg", "skyloom10_1999-12-31 00-00-00.jpg"}) {
        EXPECT_TRUE(slproc::isDesktopFileName(QLatin1String(good))) << good;
    }
    // The whole name has to match: monitor numbers run from 1 to 10, so 0 and 11 fail, the time
    // uses hyphens and not colons, and nothing may follow .jpg.
    for (const char* bad : {"skyloom0_2011-05-04 21-07-33.jpg", "skyloom11_2011-05-04 21-07-33.jpg",
                            "skyloom1_2011-05-04 21-07-33.jpg.bak", "settings.cfg", "monitor 1.jpg",
                            "skyloom1_2011-05-04 21:07:33.jpg", ""}) {
        EXPECT_FALSE(slproc::isDesktopFileName(QLatin1String(bad))) << bad;
    }
}

TEST(DesktopFiles, OnlyOwnFilesDirectlyInTheDataFolderAreRemovable) {
    DataFolder folder;
    const QString name = QStringLiteral("skyloom1_2011-05-04 21-07-33.jpg");
    folder.write(name, "jpeg");
    QDir().mkpath(folder.file("sub"));
    folder.write("sub/" + name, "jpeg");
    folder.write("settings.cfg", "keep");
    // The link and the directory made next both carry valid desktop file names. They show that the
    // name alone is not enough: the path must also lead to a regular file that is not a link.
    QFile::link(folder.file("settings.cfg"), folder.file("skyloom2_2011-05-04 21-07-33.jpg"));
    QDir().mkpath(folder.file("skyloom3_2011-05-04 21-07-33.jpg"));

    const QString data = folder.data();
    EXPECT_TRUE(slproc::isRemovableDesktopFile(folder.file(name), data));
    EXPECT_FALSE(slproc::isRemovableDesktopFile(folder.file("sub/" + name), data));
    // This path leads back into the data folder, but the file it reaches is the settings file,
    // whose name does not have the desktop file form.
    EXPECT_FALSE(slproc::isRemovableDesktopFile(folder.file("sub/../settings.cfg"), data));
    EXPECT_FALSE(
        slproc::isRemovableDesktopFile(folder.file("skyloom2_2011-05-04 21-07-33.jpg"), data));
    EXPECT_FALSE(
        slproc::isRemovableDesktopFile(folder.file("skyloom3_2011-05-04 21-07-33.jpg"), data));
    EXPECT_FALSE(slproc::isRemovableDesktopFile("relative/" + name, data));

    // The whole list is handed over at once, including a skyloom9 file that does not exist.
    // Entries that fail the check are passed over, and neither they nor the absent file keep the
    // first one from being removed.
    slproc::removeDesktopFiles({folder.file(name), folder.file("settings.cfg"),
                                folder.file("sub/" + name),
                                folder.file("skyloom2_2011-05-04 21-07-33.jpg"),
                                folder.file("skyloom9_2011-05-04 21-07-33.jpg")},
                               data);
    EXPECT_FALSE(folder.exists(name));
    EXPECT_TRUE(folder.exists("settings.cfg"));
    EXPECT_TRUE(folder.exists("sub/" + name));
    EXPECT_TRUE(QFileInfo(folder.file("skyloom2_2011-05-04 21-07-33.jpg")).isSymLink());
}

TEST(DesktopFiles, PlanKeepsWhatTheDesktopShows) {
    const auto previous = paths({"/d/old1", "/d/old2", "/d/old3"});
    const auto fresh = paths({"/d/new1", "/d/new2"});
    // Both set: the old files go (also monitor 3's, no longer in use).
    auto plan = slproc::planDesktopFiles(previous, fresh, flags({1, 2}), flags({1, 2}), 2);
    EXPECT_EQ(plan.list[1], QStringLiteral("/d/new1"));
    EXPECT_EQ(plan.list[2], QStringLiteral("/d/new2"));
    EXPECT_TRUE(plan.list[3].isEmpty());
    EXPECT_EQ(plan.remove, QStringList({"/d/old1", "/d/old2", "/d/old3"}));
    // Monitor 2 not set: it still shows its old file, which stays listed; its new file goes.
    plan = slproc::planDesktopFiles(previous, fresh, flags({1, 2}), flags({1}), 2);
    EXPECT_EQ(plan.list[2], QStringLiteral("/d/old2"));
    // Old files come first in monitor order, then new files that were written but not shown. old2
    // is absent because monitor 2 still shows it.
    EXPECT_EQ(plan.remove, QStringList({"/d/old1", "/d/old3", "/d/new2"}));
    // Monitor 2's file was not written: nothing of it to remove but the old files not shown.
    plan = slproc::planDesktopFiles(previous, fresh, flags({1}), flags({1}), 2);
    EXPECT_EQ(plan.remove, QStringList({"/d/old1", "/d/old3"}));
    // The same file named twice is removed once, and never while listed.
    plan = slproc::planDesktopFiles(paths({"/d/x", "/d/x"}), fresh, flags({1, 2}), flags({2}), 2);
    // Monitor 1 was not set, so it keeps /d/x, and its new file goes. Monitor 2 moved on to
    // /d/new2, but its old /d/x must not be removed while monitor 1 still lists it.
    EXPECT_EQ(plan.list[1], QStringLiteral("/d/x"));
    EXPECT_EQ(plan.remove, QStringList({"/d/new1"}));
}

TEST(DesktopFiles, ListRoundTrip) {
    DataFolder folder;
    M::lastMacFile = {};
    M::loadLastMacFiles(); // no list: nothing happens
    EXPECT_TRUE(M::lastMacFile[1].isEmpty());

    QByteArray twelve;
    for (int i = 1; i <= 12; ++i) {
        twelve += "/d/f" + QByteArray::number(i) + "\n";
    }
    folder.write("macfiles.lst", twelve);
    M::loadLastMacFiles();
    // Line n goes into slot n, and the slots end at 10: /d/f11 and /d/f12 are dropped, and slot 0
    // stays empty.
    EXPECT_EQ(M::lastMacFile[10], QStringLiteral("/d/f10"));
    EXPECT_TRUE(M::lastMacFile[0].isEmpty());

    // Saving writes only as many lines as there are monitors. Ten slots are filled at this point,
    // but the file ends after /d/f2, so slot 3 is empty once it is loaded again.
    M::MonitorCount = 2;
    M::lastMacFile[1] = QStringLiteral("/d/Überall 1.jpg");
    M::saveLastMacFiles();
    // The list is stored as UTF-8, where the capital U with umlaut is the bytes C3 9C. The literal
    // is split after them because the following b and e would otherwise be read as further hex
    // digits of the escape.
    EXPECT_EQ(folder.read("macfiles.lst"), QByteArray("/d/\xC3\x9C"
                                                      "berall 1.jpg\n/d/f2\n"));
    M::lastMacFile = {};
    M::loadLastMacFiles();
    EXPECT_EQ(M::lastMacFile[1], QStringLiteral("/d/Überall 1.jpg"));
    EXPECT_TRUE(M::lastMacFile[3].isEmpty());
}

TEST(DesktopSetting, RequestsFromTheLastDesktopToTheFirst) {
    const auto files = paths({"/d/1.jpg", "/d/\"q\\2.jpg", "/d/3.jpg"});
    const auto requests = slproc::desktopRequests(3, files, flags({1, 2, 3}));
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].desktop, 3);
    EXPECT_EQ(requests[1].desktop, 2);
    // The quote and the backslash must arrive unchanged: the request carries the plain path, with
    // no escaping added.
    EXPECT_EQ(requests[1].file.carried(), QStringLiteral("/d/\"q\\2.jpg"));
    EXPECT_EQ(requests[2].desktop, 1);
    // A monitor without its desktop file is not set.
    const auto some = slproc::desktopRequests(3, files, flags({1, 3}));
    ASSERT_EQ(some.size(), 2u);
    EXPECT_EQ(some[0].desktop, 3);
    EXPECT_EQ(some[1].desktop, 1);
    M::PerMonitor<QString> ten{};
    ten[10] = QStringLiteral("/d/10.jpg");
    M::PerMonitor<bool> all{};
    all.fill(true);
    // All flags are set, but only slot 10 has a path. Desktop 10, the highest one, must be
    // included and come first.
    EXPECT_EQ(slproc::desktopRequests(10, ten, all).front().desktop, 10);
}
