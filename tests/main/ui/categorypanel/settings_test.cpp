// The Category Settings, Flickr and 500px pages: each control stores its field at once.
#include "tests/main/ui/categorypanel/panelfixture.h"

#include "main/categories/formats/schedule.h"

using namespace paneltest;

namespace {

// Drives the main window's category controls through the panel fixture and checks what each one
// leaves in the stored category list. A test loads a list, selects a category so that its record
// fills the controls, changes a control, then reads one field of that record back with field(name,
// index). Fields are split at "{}" and counted from 0, so Sky's "Popular", "only" and "Animals"
// are fields 13 to 15. The order matters: an edit made before a category is selected stores
// nothing. Check boxes and date pickers store on setValue, text boxes when they lose the focus.
const QByteArray kTwo = "Beach{}1{}0{}{}{}0{}\n"
                        "Sky{}1{}0{}{}{}0{}{}{}{}{}0{}{}1{}Popular{}only{}Animals{}\n";

TEST_F(PanelTest, MonitorBoxesStoreTheWholeListEachTime) {
    load(kTwo);
    skyloom::MainWindow* w = frmSkyloom();
    w->chkMon2()->setValue(true); // no category yet: nothing is stored
    EXPECT_EQ(field("Beach", 3), "");
    w->chkMon2()->setValue(false);

    select("Beach");
    // Field 3 is built from the state of all the monitor boxes, with a comma after each number.
    // Ticking 2 gives "2,", then ticking 10 gives "2,10,".
    w->chkMon2()->setValue(true);
    EXPECT_EQ(field("Beach", 3), "2,");
    // Box 10 lies above the two monitors: disabled, but read like the others.
    EXPECT_FALSE(w->chkMon10()->Enabled());
    w->chkMon10()->setValue(true);
    EXPECT_EQ(field("Beach", 3), "2,10,");
    EXPECT_TRUE(w->chkMon10()->Value()); // shown again from the record
    // With the last box cleared the field is empty again, without a comma left over.
    w->chkMon2()->setValue(false);
    w->chkMon10()->setValue(false);
    EXPECT_EQ(field("Beach", 3), "");

    // These boxes store "1", unlike the scheduling box, which stores "True" or "False" in field 9.
    w->chkMonitorSpecific()->setValue(true);
    w->chkRecursive()->setValue(true);
    EXPECT_EQ(field("Beach", 2), "1");
    EXPECT_EQ(field("Beach", 5), "1");
}

TEST_F(PanelTest, AStartAfterTheEndBecomesTheEnd) {
    load(kTwo);
    select("Beach");
    skyloom::MainWindow* w = frmSkyloom();
    // Beach has no dates, so after the tick the pickers show default ones. DateControl2 holds the
    // start (field 7) and DateControl1 the end (field 8).
    w->chkCatScheduling()->setValue(true);
    EXPECT_EQ(field("Beach", 9), "True");
    EXPECT_TRUE(w->DateControl2()->Visible());

    // The end is read from the picker and not fixed here, because the default depends on the
    // current year.
    const QDate end = w->DateControl1()->DateValue();
    // Five days past the end is refused: the picker falls back to the end itself, and that day is
    // stored as the start.
    w->DateControl2()->setDateValue(end.addDays(5));
    EXPECT_EQ(w->lblAction()->Text(), "Start date cannot be after end date");
    EXPECT_EQ(w->DateControl2()->DateValue(), end);
    const QString endText =
        skyloom::categories::recordDateText(fw::Date(end.year(), end.month(), end.day()));
    EXPECT_EQ(field("Beach", 7), endText);
    EXPECT_EQ(w->DateControl1()->DateValue(), end); // the end date is not touched

    // The start now equals the end, so three days earlier lies before it. The end falls back to
    // the start, which is the same day, hence endText again in field 8.
    w->DateControl1()->setDateValue(end.addDays(-3));
    EXPECT_EQ(w->lblAction()->Text(), "End date cannot be before start date");
    EXPECT_EQ(field("Beach", 8), endText);

    // Unticking hides the pickers as well as storing "False".
    w->chkCatScheduling()->setValue(false);
    EXPECT_EQ(field("Beach", 9), "False");
    EXPECT_FALSE(w->DateControl1()->Visible());
}

// Schedule edits: each control stores its own field only. What is stored and shown after the
// edit (a pick made twice, as a date picker can commit twice), and shown once the category is
// shown again, where a schedule whose stored end lies before today shows a year on.
TEST_F(PanelTest, EachScheduleControlStoresItsOwnFieldOnly) {
    // Every relative date below hangs on this one reading of today, because whether a schedule is
    // shown a year on depends on today.
    const QDate t = QDate::currentDate();
    // An invalid date becomes an empty string, which is how a record holds a date that was never
    // set.
    const auto text = [](const QDate& d) {
        return d.isValid()
                   ? skyloom::categories::recordDateText(fw::Date(d.year(), d.month(), d.day()))
                   : QString();
    };
    const QString endRefused = "End date cannot be before start date";
    const QString startRefused = "Start date cannot be after end date";
    enum class Act { Tick, Start, End };
    // Stored and shown dates are kept apart because they can differ: an ended schedule keeps its
    // old dates in the record while the pickers show them a year later.
    struct Row {
        const char* what;
        QDate start, end; // stored before (invalid: an empty field)
        Act act;
        QDate picked;                 // Start and End only
        QDate storedStart, storedEnd; // after the edit
        QDate shownStart, shownEnd;   // right after the edit
        QString message;              // empty: none
    };
    // A schedule that ended 18 days ago: shown a year on.
    const QDate oldStart = t.addDays(-40), oldEnd = t.addDays(-18);
    // Start and end move by the same year, so the schedule keeps its length. Here the pickers show
    // a start about 325 days ahead and an end about 347 days ahead.
    const QDate yearOnStart = oldStart.addYears(1), yearOnEnd = oldEnd.addYears(1);
    // The days shown in place of empty start and end fields. They are display only: ticking the
    // schedule leaves both fields empty.
    const QDate jan1(t.year(), 1, 1), dec31(t.year(), 12, 31);
    // A pick is compared with the dates shown, not the dates stored. In "start after the stored
    // end, before the end shown" the pick t-5 is after the stored end t-18 but before the end
    // shown, so it is accepted. In "end before the start shown" the pick t+20 is after the stored
    // start t-40 but before the start shown, so it is refused and the start shown is stored as the
    // end.
    const Row rows[] = {
        {"end to a past day after the start",
         t.addDays(-300),
         t.addDays(30),
         Act::End,
         t.addDays(-17),
         t.addDays(-300),
         t.addDays(-17),
         t.addDays(-300),
         t.addDays(-17),
         {}},
        {"end to today",
         t.addDays(-10),
         t.addDays(30),
         Act::End,
         t,
         t.addDays(-10),
         t,
         t.addDays(-10),
         t,
         {}},
        {"end before the start, both ahead", t.addDays(10), t.addDays(40), Act::End, t.addDays(5),
         t.addDays(10), t.addDays(10), t.addDays(10), t.addDays(10), endRefused},
        {"end to a past day before the start", t.addDays(-30), t.addDays(10), Act::End,
         t.addDays(-60), t.addDays(-30), t.addDays(-30), t.addDays(-30), t.addDays(-30),
         endRefused},
        {"start to a past day",
         t.addDays(-10),
         t.addDays(30),
         Act::Start,
         t.addDays(-100),
         t.addDays(-100),
         t.addDays(30),
         t.addDays(-100),
         t.addDays(30),
         {}},
        {"start to a later day before the end",
         t.addDays(5),
         t.addDays(30),
         Act::Start,
         t.addDays(20),
         t.addDays(20),
         t.addDays(30),
         t.addDays(20),
         t.addDays(30),
         {}},
        {"start after the end", t.addDays(-10), t.addDays(30), Act::Start, t.addDays(40),
         t.addDays(30), t.addDays(30), t.addDays(30), t.addDays(30), startRefused},
        {"start of a schedule without dates",
         {},
         {},
         Act::Start,
         jan1.addDays(3),
         jan1.addDays(3),
         {},
         jan1.addDays(3),
         dec31,
         {}},
        // The stored end lies before today and shows a year on: no edit moves it.
        {"start before the stored end",
         oldStart,
         oldEnd,
         Act::Start,
         oldEnd.addDays(-9),
         oldEnd.addDays(-9),
         oldEnd,
         oldEnd.addDays(-9),
         yearOnEnd,
         {}},
        {"start after the stored end, before the end shown",
         oldStart,
         oldEnd,
         Act::Start,
         t.addDays(-5),
         t.addDays(-5),
         oldEnd,
         t.addDays(-5),
         yearOnEnd,
         {}},
        {"start after the end shown", oldStart, oldEnd, Act::Start, yearOnEnd.addDays(5), yearOnEnd,
         oldEnd, yearOnEnd, yearOnEnd, startRefused},
        {"end after the start shown",
         oldStart,
         oldEnd,
         Act::End,
         yearOnEnd.addDays(10),
         oldStart,
         yearOnEnd.addDays(10),
         yearOnStart,
         yearOnEnd.addDays(10),
         {}},
        {"end before the start shown", oldStart, oldEnd, Act::End, t.addDays(20), oldStart,
         yearOnStart, yearOnStart, yearOnStart, endRefused},
        {"tick, schedule shown a year on",
         oldStart,
         oldEnd,
         Act::Tick,
         {},
         oldStart,
         oldEnd,
         yearOnStart,
         yearOnEnd,
         {}},
        {"tick, no dates", {}, {}, Act::Tick, {}, {}, {}, jan1, dec31, {}},
    };
    skyloom::MainWindow* w = frmSkyloom();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A Tick row starts with scheduling off so that the tick is a real change. The other rows
        // start with it on and touch a picker only.
        const QString on = row.act == Act::Tick ? "False" : "True";
        // The empty field 6 puts the start in field 7, the end in field 8 and the switch in field
        // 9. Loading afresh for each row keeps one row's edit out of the next.
        load(("Beach{}1{}0{}{}{}0{}{}" + text(row.start) + "{}" + text(row.end) + "{}" + on +
              "{}\nSky{}1{}0{}{}{}0{}\n")
                 .toUtf8());
        select("Beach");
        // Cleared after the selection, so a message found later comes from this row's edit and not
        // from an earlier row.
        w->lblAction()->setText(QString());
        if (row.act == Act::Tick) {
            w->chkCatScheduling()->setValue(true);
            EXPECT_TRUE(w->DateControl1()->Visible());
        } else {
            fw::DateControl* picker = row.act == Act::Start ? w->DateControl2() : w->DateControl1();
            picker->setDateValue(row.picked);
            // The second pick meets the state the first one left and must end the same way. For
            // "start after the end", t+40 has already been turned into t+30, and picking t+40
            // again must give t+30 and the same message.
            picker->setDateValue(row.picked);
        }
        // The field that was not edited is checked too: it must keep its old text, even where the
        // picker shows that date a year on.
        EXPECT_EQ(field("Beach", 7), text(row.storedStart));
        EXPECT_EQ(field("Beach", 8), text(row.storedEnd));
        EXPECT_EQ(field("Beach", 9), "True");
        EXPECT_EQ(w->DateControl2()->DateValue(), row.shownStart);
        EXPECT_EQ(w->DateControl1()->DateValue(), row.shownEnd);
        EXPECT_EQ(w->lblAction()->Text(), row.message);

        // Shown again: only the display moves a schedule that has ended.
        select("Sky");
        select("Beach");
        // Works out what a fresh display should show from the stored dates alone, with the
        // defaults for empty fields.
        const QDate start = row.storedStart.isValid() ? row.storedStart : jan1;
        const QDate end = row.storedEnd.isValid() ? row.storedEnd : dec31;
        // Only an end strictly before today moves the display, so "end to today" stays put. An end
        // picked at t-17 stays as picked right after the edit and shows a year on only now. One
        // year is enough for these rows, whose earliest stored end is 30 days ago.
        const int yearOn = end < t ? 1 : 0;
        EXPECT_EQ(w->DateControl2()->DateValue(), start.addYears(yearOn));
        EXPECT_EQ(w->DateControl1()->DateValue(), end.addYears(yearOn));
        // Showing the category again must not write the shifted dates back to the record.
        EXPECT_EQ(field("Beach", 7), text(row.storedStart));
        EXPECT_EQ(field("Beach", 8), text(row.storedEnd));
    }
}

TEST_F(PanelTest, ShowingACategoryNeverCorrectsItsDates) {
    // Beach's schedule ends before Sky's begins: showing one after the other sets the dates one
    // at a time, which must not pull either into the other's range.
    load("Beach{}1{}0{}{}{}0{}{}2090-01-01{}2090-01-31{}True{}\n"
         "Sky{}1{}0{}{}{}0{}{}2091-06-01{}2091-06-30{}True{}\n");
    select("Beach");
    // If the start is set first, 2091-06-01 meets Beach's end of 2090-01-31 and looks like a start
    // after the end.
    select("Sky");
    skyloom::MainWindow* w = frmSkyloom();
    EXPECT_EQ(w->DateControl2()->DateValue(), QDate(2091, 6, 1));
    EXPECT_EQ(w->DateControl1()->DateValue(), QDate(2091, 6, 30));
    // The way back tries the opposite case: if the end is set first, 2090-01-31 meets Sky's start
    // of 2091-06-01 and looks like an end before the start.
    select("Beach");
    EXPECT_EQ(w->DateControl2()->DateValue(), QDate(2090, 1, 1));
    EXPECT_EQ(w->DateControl1()->DateValue(), QDate(2090, 1, 31));
    // Both refusal messages contain these words, so one check covers them, whatever other text the
    // label may hold.
    EXPECT_FALSE(w->lblAction()->Text().contains("date cannot"));
    EXPECT_EQ(field("Sky", 7), "2091-06-01");
}

TEST_F(PanelTest, FlickrAnd500pxExcludeEachOther) {
    load(kTwo);
    select("Sky"); // a 500px category
    skyloom::MainWindow* w = frmSkyloom();
    ASSERT_TRUE(w->chk500px()->Value());
    // A 500px category cannot have a watch folder, so the whole group is disabled.
    EXPECT_FALSE(w->grpWatchFolder()->Enabled());

    // One tick writes two fields: 10 for Flickr goes on and 12 for 500px goes off.
    w->chkFlickr()->setValue(true);
    EXPECT_EQ(field("Sky", 12), "0");
    EXPECT_EQ(field("Sky", 10), "1");
    EXPECT_FALSE(w->chk500px()->Value());
    // Still disabled, since Flickr rules out a watch folder as well.
    EXPECT_FALSE(w->grpWatchFolder()->Enabled());

    w->txtFlickrTags()->setText("sun{set},sea");
    // Setting the text stores nothing by itself; leaving the box does. Single braces are dropped,
    // not only the pair "{}", and the cleaned text goes both into the box and into field 11.
    w->txtFlickrTags()->LostFocus();
    EXPECT_EQ(w->txtFlickrTags()->Text(), "sunset,sea");
    EXPECT_EQ(field("Sky", 11), "sunset,sea");

    w->chkFlickr()->setValue(false);
    EXPECT_EQ(field("Sky", 10), "0");
    // With both services off, the watch folder is available again.
    EXPECT_TRUE(w->grpWatchFolder()->Enabled());
}

TEST_F(PanelTest, The500pxModeAndItsValueAreStoredApart) {
    load(kTwo);
    select("Sky");
    skyloom::MainWindow* w = frmSkyloom();
    ASSERT_TRUE(w->rdoUseCategory()->Value());

    // Field 14 holds the mode and field 15 its value. The mode changes at once, while the value of
    // the old mode stays until the new one's box is left.
    w->rdoUseUsername()->setValue(true);
    EXPECT_EQ(field("Sky", 14), "username");
    EXPECT_EQ(field("Sky", 15), "Animals"); // until the photographer field is left
    EXPECT_FALSE(w->rdoUseCategory()->Value());

    // The global category belongs to "Use Category:" alone.
    w->cbo500Category1()->setText("Upcoming");
    // In username mode, leaving this box must not touch field 13.
    w->cbo500Category1()->LostFocus();
    EXPECT_EQ(field("Sky", 13), "Popular");

    w->txt500Photographer()->setText("{ann}");
    w->txt500Photographer()->LostFocus();
    EXPECT_EQ(field("Sky", 15), "ann");

    // Both modes share field 15, so the category typed next replaces "ann" there.
    w->rdoUseCategory()->setValue(true);
    w->cbo500Category()->setText("My {own}");
    w->cbo500Category()->LostFocus();
    EXPECT_EQ(field("Sky", 14), "only");
    EXPECT_EQ(field("Sky", 15), "My own");
}

TEST_F(PanelTest, AWatchFolderReplacesThePicturesUnlessItsPathCannotBeStored) {
    load(kTwo);
    select("Beach");
    // The list is written behind the panel's back, so Beach is left and selected again to make its
    // one picture appear.
    write("categories/cat_Beach.lst", (file("a.jpg") + "{}{}\n").toUtf8());
    select("Sky");
    select("Beach");
    skyloom::MainWindow* w = frmSkyloom();
    ASSERT_EQ(w->lstWallFiles()->ListCount(), 1);

    const QByteArray before = read("categories/categories.lst");
    // A "{}" inside the path would split the record's field in two, so such a folder must be
    // refused.
    QDir().mkpath(dir.filePath("odd{}name"));
    // Queues the answer the folder chooser gives at the next push, so it has to come before the
    // push.
    dialogs->folders << dir.filePath("odd{}name");
    w->btnBrowseWatch()->Push();
    EXPECT_EQ(messageTexts(), QStringList{"This folder cannot be used: its path holds \"{}\" or a "
                                          "line break."});
    // The refusal comes before any change: the list is the same byte for byte and the picture list
    // file is still there.
    EXPECT_EQ(read("categories/categories.lst"), before);
    EXPECT_TRUE(QFile::exists(data("categories/cat_Beach.lst")));

    // The chooser opens at the folder chosen last only while that still is a folder.
    QDir().mkpath(dir.filePath("watched"));
    // The remembered folder does not exist, so the chooser must be given an empty start path.
    M::previousFolderPath = dir.filePath("gone") + "/";
    dialogs->folders << dir.filePath("watched");
    w->btnBrowseWatch()->Push();
    // The folder is stored, shown and remembered with a slash at its end.
    const QString folder = dir.filePath("watched") + "/";
    EXPECT_EQ(dialogs->folderStarts.back(), QString());
    EXPECT_EQ(field("Beach", 4), folder);
    EXPECT_EQ(w->txtWatchFolder()->Text(), folder);
    EXPECT_EQ(M::previousFolderPath, folder);
    // Taking a watch folder deletes the category's own picture list and empties the list box, and
    // pictures can no longer be added by hand.
    EXPECT_FALSE(QFile::exists(data("categories/cat_Beach.lst")));
    EXPECT_EQ(w->lstWallFiles()->ListCount(), 0);
    EXPECT_FALSE(w->btnAddFiles()->Enabled());
    EXPECT_EQ(w->updater()->Mode(), fw::TimerMode::Single);

    // Disabling clears field 4, which lets files be added by hand again.
    w->btnWatchDisable()->Push();
    EXPECT_EQ(field("Beach", 4), "");
    EXPECT_TRUE(w->btnAddFiles()->Enabled());
}

} // namespace
