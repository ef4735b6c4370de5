// The preferences window's behaviour in the running program: arrows that save, the timer unit,
// the change interval, the small rules, the save buttons, the delimiter, the close at quit and
// the "Log" page; and the about box.
#include "main/app/aboutbox.h"
#include "main/app/app.h"
#include "main/app/bottombuttons.h"
#include "main/app/changecountdown.h"
#include "main/app/preferenceshandlers.h"
#include "main/cycle/nextchange.h"
#include "main/state/debuglist.h"
#include "main/state/settingsstore/settings.h"
#include "main/ui/categorypanel/picturemenu.h"
#include "main/ui/dialogs/storedialogs/dialogopeners.h"
#include "main/ui/dialogs/storedialogs/exclusionswindow.h"
#include "main/ui/preferences/aboutwindow.h"
#include "main/ui/preferences/debugwindow.h"
#include "main/ui/status/currentwallpapers.h"
#include "platform/core/atomicreplace.h"
#include "platform/core/filewriter.h"
#include "platform/core/webservice.h"
#include "platform/pictures/codecs.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menu.h"
#include "shellfixture.h"
#include "tests/main/ui/windowtestkit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTreeView>
#include <cerrno>
#include <functional>
#include <optional>

using namespace shelltest;
using namespace Qt::StringLiterals;
using skyloom::frmPreferences;
using skyloom::frmSkyloom;
using skyloom::PreferencesWindow;

namespace {

// Exercises the preferences window, the about box and the countdown in the test's own process, by
// pushing controls and calling tick handlers directly, and reads the outcome from fields, status
// lines, recorded messages and files in the data folder. SetUp installs static hooks that wire the
// windows as they open, so it has to run before a test first asks for frmPreferences(); TearDown
// takes the windows and hooks away again, because both outlive a single test. Many tests are
// tables: each row sets its starting state, performs one action and compares, and some rows build
// on what the row before left.
class Preferences : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        skyloom::settingsfile::installSettingsSaver();
        PreferencesWindow::eventHandlers().open = [](PreferencesWindow& w) {
            skyloom::prefs::attachPreferencesWindow(w);
        };
        PreferencesWindow::eventHandlers().close = [](PreferencesWindow& w) {
            skyloom::prefs::Event_Close(w);
        };
        skyloom::AboutWindow::openHandler() = [](skyloom::AboutWindow& w) {
            skyloom::about::attachAboutWindow(w);
        };
        // A function is handed over, not a list, so the debug window is asked for when the list is
        // needed and not already here.
        M::setDebugList([] { return skyloom::frmDebug()->debugList(); });
        M::MonitorCount = 1;
        // The width behind the desktop-width row of the arrow test, where pressing Down at 1000
        // gives 1280.
        M::ADDesktopWidth.at(1) = 1280;
    }
    void TearDown() override {
        // Some tests put in a recording sink of their own; it must not stay in place for the next
        // test.
        fw::setDialogSink(nullptr);
        fw::SingleInstance<skyloom::AboutWindow>::destroy();
        fw::SingleInstance<skyloom::DebugWindow>::destroy();
        PreferencesWindow::eventHandlers() = {};
        skyloom::AboutWindow::openHandler() = {};
        M::setDebugList({});
        // The close test sets this flag to act out a quit. Left on, it would make later closes in
        // the same process behave as part of quitting.
        skyloom::app().quitting = false;
        ShellTest::TearDown();
    }
    // The texts come in the order they were told, so a test can note the size before a press and
    // take mid(before) to get just what that press said.
    QStringList texts() const {
        QStringList result;
        for (const fw::Message& m : messages.messages()) {
            result << m.text;
        }
        return result;
    }
    // Lines count from 1, as in an editor. A line past the end gives an empty string, and a
    // missing file gives a marker text that no expected line equals.
    QString settingsLine(int line) const {
        QFile file(data(u"settings.cfg"_s));
        if (!file.open(QIODevice::ReadOnly)) {
            return u"<no settings.cfg>"_s;
        }
        return QString::fromUtf8(file.readAll()).split(u'\n').value(line - 1);
    }
    // The content matters as well as the presence: settingsLine(1) still giving x shows that a
    // failed save left the earlier file alone.
    void touch(const QString& name) const {
        fw::writeWholeFile(fw::Path::fromCarried(data(name)), "x\n");
    }
    bool exists(const QString& name) const { return QFile::exists(data(name)); }
};

// Member function pointers let one table name different arrows and fields of the window. The unit
// is the caption of btnChangeTimer, on which the interval's lower limit depends.
struct ArrowPress {
    const char* what;
    fw::UpDownArrows* (PreferencesWindow::*arrows)() const;
    fw::TextField* (PreferencesWindow::*field)() const;
    QString unit;
    bool up;
    QString before;
    QString after;
};

} // namespace

TEST_F(Preferences, EveryArrowPressStepsItsFieldAndWritesTheSettings) {
    using P = PreferencesWindow;
    // The rows sit at the edges of the rules. Down from 15 stays at 15 in seconds but gives 14 in
    // minutes; 150 is pulled down to 99 even on Up; 0 goes to 1 on Down; and text that is no
    // number ends at 16 on Down but at 1 on Up. The last row shows that a press that changes
    // nothing still writes the file.
    const ArrowPress presses[] = {
        {"interval down, seconds", &P::udChangeEvery, &P::txtChangeEvery, u"S"_s, false, u"15"_s,
         u"15"_s},
        {"interval down, minutes", &P::udChangeEvery, &P::txtChangeEvery, u"M"_s, false, u"15"_s,
         u"14"_s},
        {"cpu up past its maximum", &P::udChangeEvery11, &P::txtCPUDelay, u"M"_s, true, u"150"_s,
         u"99"_s},
        {"cpu down at 0", &P::udChangeEvery11, &P::txtCPUDelay, u"M"_s, false, u"0"_s, u"1"_s},
        {"width down, no number", &P::udChangeEvery1, &P::txtSmallWidth, u"M"_s, false, u"abc"_s,
         u"16"_s},
        {"width up, no number", &P::udChangeEvery1, &P::txtSmallWidth, u"M"_s, true, u"abc"_s,
         u"1"_s},
        {"desktop width down", &P::udmultiMonWidth, &P::txtMultiMonWidth, u"M"_s, false, u"1000"_s,
         u"1280"_s},
        {"unchanged still saves", &P::udChangeAfter, &P::txtChangeAfter, u"M"_s, true, u"10"_s,
         u"10"_s},
    };
    PreferencesWindow* w = frmPreferences();
    for (const ArrowPress& p : presses) {
        w->btnChangeTimer()->setCaption(p.unit);
        (w->*p.field)()->setText(p.before);
        // Removed before each press, so that finding it afterwards proves this press wrote it and
        // not an earlier one.
        QFile::remove(data(u"settings.cfg"_s));
        fw::UpDownArrows* arrows = (w->*p.arrows)();
        p.up ? arrows->clickUp() : arrows->clickDown();
        EXPECT_EQ((w->*p.field)()->Text(), p.after) << p.what;
        EXPECT_TRUE(exists(u"settings.cfg"_s)) << p.what;
    }
    // The file now on disk comes from the last press, which was on another field. It still holds
    // the 1 from the fourth row and the 1280 from the seventh, so a press writes the other
    // settings too and not just its own.
    EXPECT_EQ(settingsLine(10), u"1=CPUDelayValue"_s);
    EXPECT_EQ(settingsLine(19), u"1280=MultiMonWidth"_s);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u" / "_s).toStdString();
}

TEST_F(Preferences, TheUnitButtonSwitchesToSecondsAndBackAndRunsTheTimerBothWays) {
    PreferencesWindow* w = frmPreferences();
    skyloom::MainWindow* main = frmSkyloom();
    w->chkChangeEvery()->setValue(true);
    w->btnChangeTimer()->setCaption(u"M"_s);
    w->txtChangeEvery()->setText(u"5"_s);
    // Switched off first, so that finding the timer enabled after the push shows the button
    // started it.
    main->minuteTick()->setEnabled(false);
    main->Minutes = 4;

    // The countdown stays: four ticks, of 15 seconds now.
    w->btnChangeTimer()->Push();
    EXPECT_EQ(w->btnChangeTimer()->Caption(), u"S"_s);
    EXPECT_EQ(w->txtChangeEvery()->Text(), u"15"_s);
    EXPECT_EQ(main->minuteTick()->Period(), 15000);
    EXPECT_TRUE(main->minuteTick()->Enabled());
    EXPECT_EQ(main->Minutes, 4);
    // The 4 counts ticks, not minutes: 4 ticks of 15 seconds make the 60 seconds in the text. The
    // interval rose from 5 to 15 because seconds have that lower limit.
    EXPECT_EQ(main->lblAction()->Text(), u"Next wallpaper change scheduled in 60 second(s)"_s);
    EXPECT_EQ(main->lblDebug()->Text(), u"Timer method changed to seconds"_s);

    w->btnChangeTimer()->Push();
    EXPECT_EQ(w->btnChangeTimer()->Caption(), u"M"_s);
    // The same 4 ticks now last a minute each, so the line says 4 minutes although the countdown
    // number never moved.
    EXPECT_EQ(main->minuteTick()->Period(), 60000);
    EXPECT_EQ(main->Minutes, 4);
    EXPECT_EQ(main->lblAction()->Text(), u"Next wallpaper change in 4 minute(s)"_s);
    EXPECT_EQ(main->lblDebug()->Text(), u"Timer method changed to minutes"_s);
    // Unlike the arrows, the unit button does not write the settings.
    EXPECT_FALSE(exists(u"settings.cfg"_s));
}

// What a user does to the change interval. Type types in the field with the focus coming and
// going round it, as a user's does, and leaves "2" there.
namespace {

enum class Press { Unit, Up, Down, Save, Type };

void press(PreferencesWindow* w, Press what) {
    switch (what) {
    case Press::Unit:
        w->btnChangeTimer()->Push();
        break;
    case Press::Up:
        w->udChangeEvery()->clickUp();
        break;
    case Press::Down:
        w->udChangeEvery()->clickDown();
        break;
    case Press::Save:
        w->btnSaveSettings15()->Push();
        break;
    case Press::Type: {
        fw::TextField* interval = w->txtChangeEvery();
        // The field holds another value when the focus arrives, so the 2 typed next is a real
        // change between GotFocus and LostFocus. The handlers are called by hand, and each is
        // tested first because calling an empty std::function throws.
        interval->setText(u"7"_s);
        if (interval->GotFocus) {
            interval->GotFocus();
        }
        interval->setText(u"2"_s);
        if (interval->LostFocus) {
            interval->LostFocus();
        }
        break;
    }
    }
}

} // namespace

// The interval's text changes only where a rule raises it: seconds to minutes keeps it, and
// typing or the Up arrow leave it as it stands; minutes to seconds, Down in seconds and a save
// that arms the countdown in seconds raise it to 15.
TEST_F(Preferences, TheIntervalIsRaisedTo15OnlyWhereSecondsAsk) {
    using P = PreferencesWindow;
    struct Row {
        const char* what;
        const char* caption;
        Press act;
        const char* captionAfter;
        const char* textAfter;
    };
    // Each row starts from 2, which is below the limit for seconds, so a raise is easy to see: Up
    // gives 3 without one, Down in seconds gives 15 and not 1, and in minutes the same Down gives
    // 1.
    const Row rows[] = {
        {"seconds to minutes", "S", Press::Unit, "M", "2"},
        {"minutes to seconds", "M", Press::Unit, "S", "15"},
        {"typed in seconds, the field left", "S", Press::Type, "S", "2"},
        {"up in seconds", "S", Press::Up, "S", "3"},
        {"down in seconds", "S", Press::Down, "S", "15"},
        {"down in minutes", "M", Press::Down, "M", "1"},
        {"saved in seconds", "S", Press::Save, "S", "15"},
    };
    P* w = frmPreferences();
    // Ticked so that the row with Save arms a countdown; the raise to 15 on saving belongs to
    // that.
    w->chkChangeEvery()->setValue(true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        w->btnChangeTimer()->setCaption(QString::fromLatin1(row.caption));
        fw::TextField* interval = w->txtChangeEvery();
        interval->setText(u"2"_s);
        press(w, row.act);
        EXPECT_EQ(w->btnChangeTimer()->Caption(), QString::fromLatin1(row.captionAfter));
        EXPECT_EQ(interval->Text(), QString::fromLatin1(row.textAfter));
    }
}

// The status line just after each action, for each state of the change boxes: a countdown only
// towards a change that comes, and then the time to it.
TEST_F(Preferences, TheStatusLineAfterTheUnitButtonTheArrowsAndSaveNamesOnlyAChangeThatComes) {
    PreferencesWindow* w = frmPreferences();
    skyloom::MainWindow* main = frmSkyloom();
    const QString off = u"Automatic wallpaper changes are off"_s;
    const QString counting = u"Next wallpaper cycle in 37 minute(s)"_s;
    enum class Boxes { None, Every, StartUp, StartUpDone }; // StartUpDone: its change was made
    struct Row {
        const char* what;
        Boxes boxes;
        Press act;
        bool inSeconds; // the unit before the action
        QString status;
        int countdown;    // frmSkyloom.Minutes afterwards
        bool tickRunning; // minuteTick afterwards
    };
    // The countdown of 37 is in ticks, and the interval is 20. Switched to seconds, a tick lasts
    // 20 seconds, so the line says 37 times 20, which is 740. In minutes it says 37. Only Save
    // with a new interval replaces the countdown, giving 20.
    const Row rows[] = {
        {"none, to seconds", Boxes::None, Press::Unit, false, off, 37, true},
        {"none, to minutes", Boxes::None, Press::Unit, true, off, 37, true},
        {"none, up", Boxes::None, Press::Up, false, off, 37, true},
        {"none, down", Boxes::None, Press::Down, false, off, 37, true},
        {"none, save", Boxes::None, Press::Save, false, off, 37, true},
        {"every, to seconds", Boxes::Every, Press::Unit, false,
         u"Next wallpaper change scheduled in 740 second(s)"_s, 37, true},
        {"every, to minutes", Boxes::Every, Press::Unit, true,
         u"Next wallpaper change in 37 minute(s)"_s, 37, true},
        {"every, up", Boxes::Every, Press::Up, false, counting, 37, true},
        {"every, down", Boxes::Every, Press::Down, false, counting, 37, true},
        {"every, save", Boxes::Every, Press::Save, false, u"Next wallpaper cycle in 20 minute(s)"_s,
         20, true},
        {"start-up, to seconds", Boxes::StartUp, Press::Unit, false,
         u"Next wallpaper change scheduled in 740 second(s)"_s, 37, true},
        {"start-up, to minutes", Boxes::StartUp, Press::Unit, true,
         u"Next wallpaper change in 37 minute(s)"_s, 37, true},
        {"start-up, save", Boxes::StartUp, Press::Save, false, counting, 37, true},
        {"start-up made, to seconds", Boxes::StartUpDone, Press::Unit, false, off, 37, false},
        {"start-up made, to minutes", Boxes::StartUpDone, Press::Unit, true, off, 37, false},
        {"start-up made, up", Boxes::StartUpDone, Press::Up, false, off, 37, false},
        {"start-up made, save", Boxes::StartUpDone, Press::Save, false, off, 37, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const bool every = row.boxes == Boxes::Every;
        const bool startUp = row.boxes == Boxes::StartUp || row.boxes == Boxes::StartUpDone;
        w->chkChangeStartUp()->setValue(startUp);
        w->chkChangeEvery()->setValue(every);
        w->btnChangeTimer()->setCaption(row.inSeconds ? u"S"_s : u"M"_s);
        w->txtChangeEvery()->setText(u"20"_s);
        skyloom::cycle::noteArmedInterval(); // the countdown runs on what the window holds
        main->Minutes = 37;
        // A start-up change that has been made is acted out by a stopped timer: the box is still
        // ticked, but no tick will come to ask for a change.
        main->minuteTick()->setEnabled(row.boxes != Boxes::StartUpDone);
        // The line starts out as it would stand before the action, so the rows for the arrows show
        // that a true line is left true.
        main->lblAction()->setText(every || row.boxes == Boxes::StartUp ? counting : off);
        // Save starts the countdown over when the interval differs from the one noted. Noting 30
        // and then going back to 20 makes that difference, so 37 becomes 20; without it the
        // countdown would go on from 37.
        if (row.act == Press::Save && every) { // the interval changed since the countdown started
            w->txtChangeEvery()->setText(u"30"_s);
            skyloom::cycle::noteArmedInterval();
            w->txtChangeEvery()->setText(u"20"_s);
        }
        press(w, row.act);
        EXPECT_EQ(main->lblAction()->Text(), row.status);
        EXPECT_EQ(main->Minutes, row.countdown);
        EXPECT_EQ(main->minuteTick()->Enabled(), row.tickRunning);
    }
    EXPECT_TRUE(modes.isEmpty()); // none of them asked for a change
}

// Every action that moves the countdown or decides whether a change comes leaves a line that
// the next change keeps. The clock is the test's: each call of the tick's handler is one period
// of minuteTick after the last, the first one period after the action; the change comes at the
// tick that asks for it. The line names that time, rounded up to whole units, or says changes
// are off when no tick asks for one.
TEST_F(Preferences, TheCountdownLineTellsWhenTheNextChangeComes) {
    PreferencesWindow* w = frmPreferences();
    skyloom::MainWindow* main = frmSkyloom();
    enum class Act { TickEvery, UntickEvery, TickStartUp, UntickStartUp, Unit, Up, Save, Tick };
    const std::pair<Act, const char*> acts[] = {
        {Act::TickEvery, "tick every"},
        {Act::UntickEvery, "untick every"},
        {Act::TickStartUp, "tick start-up"},
        {Act::UntickStartUp, "untick start-up"},
        {Act::Unit, "unit button"},
        {Act::Up, "arrow up"},
        {Act::Save, "save"},
        {Act::Tick, "the next tick"},
    };
    const QRegularExpression time(u" in (\\d+) (minute|second)\\(s\\)$"_s);
    int rows = 0;
    for (const bool every : {false, true}) {
        for (const bool startUp : {false, true}) {
            for (const bool seconds : {false, true}) {
                // Both signs are tried because a countdown at or below zero is still due: its
                // change is asked for at the next tick that may do so.
                for (const int countdown : {3, -2}) { // running, overdue
                    for (const auto& [act, actName] : acts) {
                        if ((act == Act::TickEvery && every) ||
                            (act == Act::UntickEvery && !every) ||
                            (act == Act::TickStartUp && startUp) ||
                            (act == Act::UntickStartUp && !startUp)) {
                            continue; // the box is so already
                        }
                        SCOPED_TRACE(testing::Message()
                                     << "every " << every << ", start-up " << startUp << ", "
                                     << (seconds ? "S" : "M") << ", countdown " << countdown << ": "
                                     << actName);
                        ++rows;
                        w->chkChangeEvery()->setValue(every);
                        w->chkChangeStartUp()->setValue(startUp);
                        w->btnChangeTimer()->setCaption(seconds ? u"S"_s : u"M"_s);
                        w->txtChangeEvery()->setText(u"20"_s);
                        fw::Timer* tick = main->minuteTick();
                        // The period agrees with the interval of 20 set above: 20 seconds in
                        // seconds, one minute in minutes. The clock below adds up this period, or
                        // the one the action has put in its place.
                        tick->setPeriod(seconds ? 20000 : 60000);
                        tick->setEnabled(true);
                        skyloom::cycle::noteArmedInterval();
                        main->Minutes = countdown;
                        // A text that fits neither expected form, so an action that fails to write
                        // the line is caught.
                        main->lblAction()->setText(u"before"_s);
                        // Serves as the mark for no change asked: the checks below take a
                        // different value as the request for a change.
                        M::forcedMode = u"none"_s;

                        switch (act) {
                        case Act::TickEvery:
                        case Act::UntickEvery:
                            w->chkChangeEvery()->setValue(act == Act::TickEvery);
                            break;
                        case Act::TickStartUp:
                        case Act::UntickStartUp:
                            w->chkChangeStartUp()->setValue(act == Act::TickStartUp);
                            break;
                        case Act::Unit:
                            press(w, Press::Unit);
                            break;
                        case Act::Up:
                            press(w, Press::Up);
                            break;
                        case Act::Save:
                            press(w, Press::Save);
                            break;
                        case Act::Tick:
                            skyloom::countdown::minuteTick_Action();
                            break;
                        }
                        const QString line = main->lblAction()->Text();
                        // Here the change has already come, so there is no coming one for the line
                        // to name.
                        if (act == Act::Tick && M::forcedMode != u"none"_s) {
                            continue; // the tick itself asked for the change
                        }
                        // Read after the action, as the unit button may just have changed it.
                        const bool inSeconds = w->btnChangeTimer()->Caption() == u"S"_s;

                        qint64 clock = 0;
                        std::optional<qint64> changeAt;
                        // Plays the future forward without waiting. It ends at the first request
                        // for a change, when the timer is found stopped, or after 200 ticks, far
                        // more than the interval of 20 needs.
                        for (int n = 0; n < 200 && tick->Enabled(); ++n) {
                            clock += tick->Period();
                            skyloom::countdown::minuteTick_Action();
                            if (M::forcedMode != u"none"_s) {
                                changeAt = clock;
                                break;
                            }
                        }
                        // No request in all those ticks means no change is coming, and then the
                        // line must say so and not count towards one.
                        if (!changeAt) {
                            EXPECT_EQ(line, u"Automatic wallpaper changes are off"_s);
                            continue;
                        }
                        const QRegularExpressionMatch told = time.match(line);
                        ASSERT_TRUE(told.hasMatch()) << line.toStdString();
                        EXPECT_EQ(told.captured(2) == u"second"_s, inSeconds) << line.toStdString();
                        const qint64 unitMs = inSeconds ? 1000 : 60000;
                        // Adding one less than a unit before dividing rounds up. A countdown of 3
                        // in minutes is due after 180000 ms, which gives 3; 70000 ms would give
                        // (70000 + 59999) / 60000, which is 2.
                        EXPECT_EQ(told.captured(1).toLongLong(), (*changeAt + unitMs - 1) / unitMs)
                            << line.toStdString() << ", the change after " << *changeAt << " ms";
                    }
                }
            }
        }
    }
    // Guards the skipping above. There are 16 starting states, and in each of them 2 of the 8
    // actions are left out because a box is already as wanted: 16 times 6 is 96.
    EXPECT_EQ(rows, 96);
}

TEST_F(Preferences, CategoryHoursResetCyclingAndTheOrderButtons) {
    PreferencesWindow* w = frmPreferences();
    w->txtCatupdateHours()->setText(u"2"_s);
    w->chkCatUpdateHours()->setValue(true);
    // The field is in hours and the timer in minutes: 2 hours give 120, and the arrow's step to 3
    // gives 180.
    EXPECT_EQ(M::catUpdateTimer, 120);
    w->udChangeAfter1()->clickUp();
    EXPECT_EQ(M::catUpdateTimer, 180);
    w->chkCatUpdateHours()->setValue(false);
    w->udChangeAfter1()->clickUp();
    // With the box unticked the arrow no longer reaches the timer, which keeps its last value.
    EXPECT_EQ(M::catUpdateTimer, 180);

    touch(u"usedList2.lst"_s);
    touch(u"usedList.lst"_s);
    w->PushButton4()->Push();
    // The reset removes usedList2.lst and leaves usedList.lst. The latter goes later, on the
    // switch from sequential to random.
    EXPECT_FALSE(exists(u"usedList2.lst"_s));
    EXPECT_TRUE(exists(u"usedList.lst"_s));
    EXPECT_EQ(texts(), QStringList{u"Wallpaper cycling has been reset"_s});

    w->rdoSequential()->setValue(true);
    // Sequential order forces the no-repeats box on and locks it. Going back to random unlocks the
    // box but leaves it ticked.
    EXPECT_TRUE(w->chkNoRepeatsAll()->Value());
    EXPECT_FALSE(w->chkNoRepeatsAll()->Enabled());
    EXPECT_TRUE(exists(u"usedList.lst"_s));
    w->rdoRandom()->setValue(true);
    EXPECT_FALSE(w->rdoSequential()->Value());
    EXPECT_TRUE(w->chkNoRepeatsAll()->Enabled());
    EXPECT_TRUE(w->chkNoRepeatsAll()->Value());
    EXPECT_FALSE(exists(u"usedList.lst"_s));

    touch(u"categories/usedList.rsd"_s);
    // A click on the chosen radio button changes no value, yet it must still clear the list, so
    // the clearing cannot hang on a change of value alone.
    windowtest::click(w->rdoRandom()->widget(), QPoint(5, 5)); // already selected
    EXPECT_FALSE(exists(u"categories/usedList.rsd"_s));
}

TEST_F(Preferences, SettingsSavedIsSaidOnlyAfterAGoodSave) {
    PreferencesWindow* w = frmPreferences();
    int appExclusionsSaved = 0;
    const auto pushSave = [&](fw::PushButton* save) {
        // Removed before each push so that the counter adds up pushes that wrote the file, not a
        // file left by an earlier one.
        QFile::remove(data("appExclusions.cfg"));
        save->Push();
        appExclusionsSaved += QFile::exists(data("appExclusions.cfg")) ? 1 : 0;
    };
    for (fw::PushButton* save :
         {w->btnSaveSettings(), w->btnSaveSettings2(), w->btnSaveSettings15()}) {
        const QString name = save->Name();
        const size_t before = messages.messages().size();
        // Puts a known earlier file in place; the failed save below must leave it untouched.
        touch(u"settings.cfg"_s);
        {
            // The fault lasts to the end of this block, so the first push fails and the second
            // one, with the same button, succeeds.
            fw::testseams::ScopedWriteFault diskFull(64);
            pushSave(save);
        }
        // Exactly one message for each push: the failure must not be followed by the text that
        // tells of a good save.
        ASSERT_EQ(messages.messages().size(), before + 1) << name.toStdString();
        // The failure's own reason, naming the file.
        const QString told = messages.messages()[before].text;
        EXPECT_TRUE(
            told.startsWith(u"An error occurred whilst attempting to save your settings\n\n"_s))
            << told.toStdString();
        EXPECT_TRUE(told.contains(data(u"settings.cfg"_s))) << told.toStdString();
        EXPECT_TRUE(told.endsWith(u"No space left on device"_s)) << told.toStdString();
        EXPECT_EQ(settingsLine(1), u"x"_s); // the earlier file stays
        pushSave(save);
        ASSERT_EQ(messages.messages().size(), before + 2) << name.toStdString();
        const fw::Message& saved = messages.messages()[before + 1];
        EXPECT_EQ(saved.text, u"Settings saved"_s);
        // The interval is in the file with its starting value of 60, so the placeholder has been
        // replaced by real settings.
        EXPECT_EQ(settingsLine(4), u"60=ChangeEveryValue"_s);
        // The button of this page words its message differently: it alone gives a title and an
        // information icon.
        const bool systemPage = save == w->btnSaveSettings2();
        EXPECT_EQ(saved.title, systemPage ? u"Skyloom 4"_s : QString());
        EXPECT_EQ(saved.informationIcon, systemPage);
    }
    EXPECT_EQ(appExclusionsSaved, 2); // the Options page's button, both times
}

// What a save does to the countdown, one step after another as a user would go: each row sets
// the boxes, then Save, then one tick of the countdown.
TEST_F(Preferences, SaveStartsTheCountdownOverFromANewIntervalAndSaysWhenChangesAreOff) {
    PreferencesWindow* w = frmPreferences();
    skyloom::MainWindow* main = frmSkyloom(); // its start-up notes the interval: unticked, 60
    w->btnChangeTimer()->setCaption(u"M"_s);
    main->Minutes = 60;
    struct Step {
        const char* what;
        bool every;
        const char* interval;
        bool startUp; // "Change at startup after"
        int minutesAfterTick;
        QString status;
        int changes; // asked for so far
    };
    // The rows run on from each other. An interval of 1 is due at the first tick and the count
    // reaches 0; saving it unchanged does not start over, so the next tick gives -1 and asks
    // again. A new interval of 5 does start over and ticks to 4. Unticking lets the count run on
    // to 3 and then 2, and ticking the box again starts from 5 even though the interval is the
    // same.
    const Step steps[] = {
        {"nothing ticked anew", false, "60", false, 59, u"Automatic wallpaper changes are off"_s,
         0},
        {"ticked, 1 minute", true, "1", false, 0, {}, 1},
        {"saved again as it is: still due", true, "1", false, -1, {}, 2},
        {"a new interval", true, "5", false, 4, u"Next wallpaper cycle in 4 minute(s)"_s, 2},
        {"unticked", false, "5", false, 3, u"Automatic wallpaper changes are off"_s, 2},
        {"unticked, at start-up ticked", false, "5", true, 2,
         u"Next wallpaper cycle in 2 minute(s)"_s, 2},
        {"ticked again, same interval", true, "5", false, 4,
         u"Next wallpaper cycle in 4 minute(s)"_s, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        w->chkChangeStartUp()->setValue(step.startUp);
        w->chkChangeEvery()->setValue(step.every);
        w->txtChangeEvery()->setText(QString::fromLatin1(step.interval));
        w->btnSaveSettings()->Push();
        // Checked before the tick, because the save itself has to put the line right and not leave
        // it to the next tick.
        if (!step.every && !step.startUp) {
            EXPECT_EQ(main->lblAction()->Text(), u"Automatic wallpaper changes are off"_s);
        } else if (step.every) {
            EXPECT_EQ(main->lblAction()->Text(), u"Next wallpaper cycle in "_s +
                                                     QString::fromLatin1(step.interval) +
                                                     u" minute(s)"_s);
        } else { // the count still ends in a change
            EXPECT_EQ(main->lblAction()->Text(), u"Next wallpaper cycle in "_s +
                                                     QString::number(main->Minutes) +
                                                     u" minute(s)"_s);
        }
        main->minuteTick()->setEnabled(true);
        // Called directly so that exactly one tick passes for each step.
        skyloom::countdown::minuteTick_Action();
        EXPECT_EQ(main->Minutes, step.minutesAfterTick);
        // An empty status marks the steps whose tick asks for a change; the line is not compared
        // there.
        if (!step.status.isEmpty()) {
            EXPECT_EQ(main->lblAction()->Text(), step.status);
        }
        EXPECT_EQ(changes().size(), step.changes);
    }
}

TEST_F(Preferences, ARefusedDelimiterBecomesASemicolonTypedOrLoaded) {
    PreferencesWindow* w = frmPreferences();
    w->txtMetaDelimiter()->setText(u"|"_s);
    EXPECT_EQ(w->txtMetaDelimiter()->Text(), u";"_s);
    // One message, although the handler puts a semicolon in the field itself: that replacement
    // must not set off a second complaint.
    EXPECT_EQ(texts(), QStringList{u"The Pipe character cannot be used as a delimiter"_s});
    w->txtMetaDelimiter()->setText(u","_s);
    EXPECT_EQ(w->txtMetaDelimiter()->Text(), u","_s);

    ASSERT_TRUE(M::saveSettings());
    QStringList lines =
        QString::fromUtf8(fw::readWholeFile(fw::Path::fromCarried(data(u"settings.cfg"_s))))
            .split(u'\n');
    ASSERT_EQ(lines.value(58), u",=MetaTagDelimiter"_s);
    // Written to the file behind the window's back, so the refused character arrives by loading
    // and not by typing.
    lines[58] = u"/=MetaTagDelimiter"_s;
    fw::writeWholeFile(fw::Path::fromCarried(data(u"settings.cfg"_s)), lines.join(u'\n').toUtf8());
    M::loadSettings();
    EXPECT_EQ(w->txtMetaDelimiter()->Text(), u";"_s);
    EXPECT_EQ(texts().last(), u"The \"/\" character cannot be used as a delimiter"_s);
}

TEST_F(Preferences, TheCloseButtonsHideAndQuittingWithTheLogOffDeletesIt) {
    PreferencesWindow* w = frmPreferences();
    w->Show();
    w->btnSaveSettings12()->Push();
    EXPECT_FALSE(w->Visible());
    // This button closes without saving: no settings file appears.
    EXPECT_FALSE(exists(u"settings.cfg"_s));
    w->PushButton3()->Push();
    EXPECT_TRUE(skyloom::frmScreens()->Visible());

    touch(u"wallpaper.log"_s);
    w->requestClose(false);
    // A plain close of the window leaves the log alone; deleting it belongs to quitting.
    EXPECT_TRUE(exists(u"wallpaper.log"_s));
    skyloom::app().quitting = true;
    w->requestClose(true); // the log is on
    EXPECT_TRUE(exists(u"wallpaper.log"_s));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the next run's window

    // Take care with the name: ticked, chkLogOn means here that the log is off, and so the close
    // at quit below deletes wallpaper.log.
    frmPreferences()->chkLogOn()->setValue(true);
    frmPreferences()->requestClose(true);
    EXPECT_FALSE(exists(u"wallpaper.log"_s));
}

TEST_F(Preferences, OnlyTheLogPageAndRefreshReloadTheLog) {
    // A load empties the list and fills it from the (missing) log: a marker row says whether
    // one ran since the last look.
    PreferencesWindow* w = frmPreferences();
    const auto reloaded = [w] {
        fw::ListBox* list = w->lstLog();
        // The marker alone in the first row means no load has run. Each call then clears the list
        // and sets the marker again, so the next call answers for the time since this one.
        const bool marked = list->ListCount() == 1 && list->Cell(0, 0) == u"marker"_s;
        list->DeleteAllRows();
        list->AddRow(u"marker"_s);
        return !marked;
    };
    // The answer is dropped; this call just sets the first marker.
    reloaded();
    for (int page : {PreferencesWindow::kAdvanced, PreferencesWindow::kSystemSettings,
                     PreferencesWindow::kOptions}) {
        w->TabPanel1()->setValue(page);
        EXPECT_FALSE(reloaded()) << page;
    }
    w->TabPanel1()->setValue(PreferencesWindow::kLog);
    EXPECT_TRUE(reloaded());
    w->btnRefreshLog()->Push();
    EXPECT_TRUE(reloaded());
}

TEST_F(Preferences, ThePreviewIsTheSelectedPictureStretchedAndAMissingOneChangesNothing) {
    PreferencesWindow* w = frmPreferences();
    auto portrait = fw::Picture::create(50, 100);
    portrait->image().fill(QColor(200, 30, 30));
    ASSERT_TRUE(fw::savePNG(*portrait, fw::Path::fromCarried(data(u"Tall.PNG"_s))));
    fw::ListBox* log = w->lstLog();
    // The columns are the full path, the name, the monitor and the time. The preview works from
    // the selected row, so the three rows stand for a picture that is there, one that is gone and
    // a web address.
    log->AddRow({data(u"Tall.PNG"_s), u"Tall.PNG"_s, u"1"_s, u"2026-12-18 09:00:00"_s});
    log->AddRow({data(u"gone.jpg"_s), u"gone.jpg"_s, u"1"_s, u"2026-12-18 08:00:00"_s});
    log->AddRow({u"http://example.com/a.jpg"_s, u"a.jpg"_s, u"1"_s, u"2026-12-18 07:00:00"_s});

    log->setListIndex(0);
    const fw::PicturePtr shown = w->cvsLog()->Backdrop();
    ASSERT_TRUE(shown);
    // The picture is 50 by 100 but the preview comes out wider than high: it is stretched to the
    // area and does not keep its proportions. The pixel checked below is the middle of it.
    EXPECT_EQ(shown->Width(), 140);
    EXPECT_EQ(shown->Height(), 98);
    EXPECT_EQ(QColor(shown->image().pixel(70, 49)), QColor(200, 30, 30));
    log->setListIndex(1);
    // Comparing the pointers shows that the earlier preview itself stays, not a new picture that
    // looks the same.
    EXPECT_EQ(w->cvsLog()->Backdrop(), shown);
    log->setListIndex(2);
    EXPECT_EQ(w->cvsLog()->Backdrop(), shown);
}

TEST_F(Preferences, AContextualClickSelectsTheRowUnderThePointerAndShowsTheLogMenu) {
    auto sink = std::make_shared<fw::RecordingDialogSink>();
    fw::setDialogSink(sink);
    frmSkyloom()->Show();
    PreferencesWindow* w = frmPreferences();
    w->Show();
    w->activateWindow();
    w->TabPanel1()->setValue(PreferencesWindow::kLog);
    fw::ListBox* log = w->lstLog();
    log->AddRow({data(u"a.jpg"_s), u"a.jpg"_s, u"1"_s, u"2"_s});
    log->AddRow({data(u"b.jpg"_s), u"b.jpg"_s, u"1"_s, u"1"_s});
    log->setListIndex(0);
    // Lets the window be laid out first; the row's rectangle is used below to aim the click.
    QCoreApplication::processEvents();

    QTreeView* tree = log->tree();
    const QPoint atRow1 = log->rowRect(1).center();
    const QPointF global = tree->viewport()->mapToGlobal(QPointF(atRow1));
    // Only a press is sent and no release, so both the selection and the menu have to come at the
    // press.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(atRow1), global, Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree->viewport(), &press);
    EXPECT_EQ(log->ListIndex(), 1);

    fw::ContextualMenu* menu = frmSkyloom()->cxtWallpaper();
    // Three commands, a separator and then one row in each of the two monitor groups, since SetUp
    // gives one monitor.
    ASSERT_EQ(menu->ListCount(), 6);
    EXPECT_EQ(menu->List(0), u"Open image from log"_s);
    EXPECT_EQ(menu->List(1), u"Open containing folder from log"_s);
    EXPECT_EQ(menu->List(2), u"Delete image from log"_s);
    EXPECT_TRUE(menu->items().Item(3)->isSeparator());
    EXPECT_EQ(menu->List(4), u"Assign log image to monitor 1"_s);
    EXPECT_EQ(menu->List(5), u"Assign log image to change monitor 1"_s);
    // One entry, the menu. The second press below makes it two, and the plain click must leave it
    // at two.
    EXPECT_EQ(sink->log.size(), 1);
    // Then the main window comes to the front with "Change Now" focused.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), frmSkyloom());
    EXPECT_EQ(QApplication::focusWidget(), frmSkyloom()->btnChangeNow()->widget());

    // The chosen row goes to the picture menu's handler once, with the pressed row selected.
    QStringList chosen;
    // Put in place of the menu's own handler, so choosing the delete row records the choice and
    // the selected row at that moment, and no file is touched.
    menu->Action = [&](const QString& row) {
        chosen << row + u" on "_s + log->Cell(log->ListIndex(), 1);
    };
    // Lines up the answer the sink gives when the next press shows the menu.
    sink->menuChoices << u"Delete image from log"_s;
    QCoreApplication::sendEvent(tree->viewport(), &press);
    EXPECT_EQ(chosen, (QStringList{u"Delete image from log on b.jpg"_s}));

    // A plain click shows no menu.
    windowtest::click(tree->viewport(), log->rowRect(0).center());
    EXPECT_EQ(sink->log.size(), 2);
    EXPECT_EQ(log->ListIndex(), 0);
}

TEST_F(Preferences, TenMonitorsNumberBothGroupsOfMonitorRows) {
    const QStringList rows = skyloom::prefs::logMenuRows(10);
    // Three commands and a separator take places 0 to 3, then ten monitors twice make 24 in all: 4
    // to 13 for the first group and 14 to 23 for the second.
    ASSERT_EQ(rows.size(), 24);
    EXPECT_EQ(rows.at(4), u"Assign log image to monitor 1"_s);
    EXPECT_EQ(rows.at(13), u"Assign log image to monitor 10"_s);
    EXPECT_EQ(rows.at(14), u"Assign log image to change monitor 1"_s);
    EXPECT_EQ(rows.at(23), u"Assign log image to change monitor 10"_s);
}

TEST_F(Preferences, TheAboutBoxComposesTheVersionAtEachBuildingAndItsLinksAndPrefs) {
    fw::OpenRecorder opener;
    skyloom::MainWindow* main = frmSkyloom();
    main->majorNumber = 6;
    main->minorNumber = 5;
    main->BuildNumber = 3307;

    skyloom::about::showAbout();
    skyloom::AboutWindow* about = skyloom::frmAbout();
    EXPECT_TRUE(about->Visible());
    EXPECT_EQ(about->lblVersion()->Text(), u"6.5.3307"_s);
    EXPECT_EQ(about->lblVersion1()->Text(), u"6.5.3307"_s);
    EXPECT_EQ(about->StaticText1()->Text(), u"Skyloom 6.5"_s);

    about->StaticText12()->MouseDown(3, 3);
    about->StaticText5()->MouseDown(3, 3);
    about->StaticText51()->MouseDown(3, 3);
    about->PushButton2()->Push();
    // The order follows the four presses above. The last one opens the preferences folder and
    // shows the debug window as well, without closing the about box.
    EXPECT_EQ(opener.targets(), (QStringList{fw::productSiteBase(), fw::makerSiteBase(),
                                             fw::makerSiteBase(), dir.path() + u"/Skyloom/"_s}));
    EXPECT_TRUE(skyloom::frmDebug()->Visible());
    EXPECT_TRUE(about->Visible());

    main->majorNumber = 12;
    main->minorNumber = 0;
    main->BuildNumber = 7;
    skyloom::about::showAbout();
    EXPECT_EQ(skyloom::frmAbout(), about); // one window while it is open
    // Showing the box again brings up the open window, whose texts were set when it was built, so
    // the new numbers do not appear yet.
    EXPECT_EQ(about->lblVersion()->Text(), u"6.5.3307"_s);
    about->PushButton1()->Push();
    // The closed window is taken away by the event loop. Until that has run the next showAbout
    // could meet the old window, with the old version in it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(skyloom::frmAboutExists());
    skyloom::about::showAbout();
    EXPECT_EQ(skyloom::frmAbout()->lblVersion()->Text(), u"12.0.7"_s);
    EXPECT_EQ(skyloom::productVersion(0, 0, 0), u"0.0.0"_s);
}

// With no program to take them, every command that opens a file, a folder or a page says so, in
// the words the Guide uses, and the about box stays as it was.
TEST_F(Preferences, EveryOpenCommandSaysWhenNoProgramOpensIt) {
    fw::OpenRecorder opener;
    opener.setRefusing(true);
    fw::setProductSiteBase(u"http://downloads.test"_s);
    skyloom::about::showAbout();
    skyloom::AboutWindow* about = skyloom::frmAbout();
    // The help page beside this test program, as the install puts it beside Skyloom6.
    const QDir beside(QCoreApplication::applicationDirPath());
    const QString page = beside.filePath(u"help/skyloom.htm"_s);
    // Remembered so that the end of the test removes the page only if the test made it, and leaves
    // a help page that was already there.
    const bool madePage = !QFile::exists(page);
    if (madePage) {
        ASSERT_TRUE(beside.mkpath(u"help"_s));
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString folder = dir.path() + u"/pics"_s;
    const QString picture = folder + u"/sea.jpg"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(picture));
    M::supportedFormats = {u"jpg"_s};
    // The panel's two buttons for monitor 1 take their path from this field.
    skyloom::AdvMenu_CurrentWallpaper()->txtFull(1)->setText(picture);
    // The menu commands for the picture list and for the Log work on the selected row, so both
    // lists get the same picture, selected.
    for (fw::ListBox* list : {frmSkyloom()->lstWallFiles(), frmPreferences()->lstLog()}) {
        list->DeleteAllRows();
        list->AddRow(picture);
        list->setSelected(0, true);
    }
    using skyloom::categorypanel::cxtWallpaper_Action;
    // Each case names what should be handed to the opener. The commands for a containing folder
    // expect the folder, those for an image the file itself.
    const struct {
        const char* name;
        std::function<void()> press;
        QString target;
    } cases[] = {
        {"Updates", [] { skyloom::buttons::btnUpdates_Action(); },
         u"http://downloads.test/products/skyloom/download"_s},
        {"Product Information", [&] { about->StaticText12()->MouseDown(3, 3); },
         fw::productSiteBase()},
        {"the maker's name", [&] { about->StaticText5()->MouseDown(3, 3); }, fw::makerSiteBase()},
        {"the maker's site", [&] { about->StaticText51()->MouseDown(3, 3); }, fw::makerSiteBase()},
        {"Prefs", [&] { about->PushButton2()->Push(); }, dir.path() + u"/Skyloom/"_s},
        {"Guide", [] { skyloom::buttons::btnHelp_Action(); }, page},
        {"Current Wallpapers' folder",
         [] { skyloom::AdvMenu_CurrentWallpaper()->btnOpenLocation(1)->Push(); }, folder},
        {"Current Wallpapers' picture",
         [] { skyloom::AdvMenu_CurrentWallpaper()->btnOpenFile(1)->Push(); }, picture},
        {"the picture list's Open Image", [] { cxtWallpaper_Action(u"Open Image"_s); }, picture},
        {"the picture list's Open Containing Folder",
         [] { cxtWallpaper_Action(u"Open Containing Folder"_s); }, folder},
        {"the Log's Open Image", [] { cxtWallpaper_Action(u"Open Image from Log"_s); }, picture},
        {"the Log's Open Containing Folder",
         [] { cxtWallpaper_Action(u"Open Containing Folder from Log"_s); }, folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        opener.clear();
        const qsizetype before = texts().size();
        c.press();
        // The opener was asked once, with the right target, and then refused. The message below
        // must name that same target and be the only one told.
        EXPECT_EQ(opener.targets(), QStringList{c.target});
        EXPECT_EQ(texts().mid(before), QStringList{u"No program is set to open "_s + c.target});
    }
    fw::setProductSiteBase({});
    EXPECT_TRUE(about->Visible());
    if (madePage) {
        QFile::remove(page);
        // rmdir removes only an empty folder, so a help folder that holds other files stays.
        beside.rmdir(u"help"_s);
    }
}

namespace {

// On a data folder that cannot be written, each press tells once what it did not do: Save
// Settings runs both its saves and names both failures in one box; the exclusions' Setup opens
// the editor without first telling of the file it could not make, and the editor's Save then
// says its list was not saved.
TEST_F(Preferences, OnADataFolderThatCannotBeWrittenEachPressTellsOnceWhatWasNotDone) {
    PreferencesWindow* w = frmPreferences();
    w->Show();
    // Wires the buttons that open the store dialogs, such as the exclusions' Setup pressed below.
    skyloom::dialogs::attachPreferencesButtons(*w);
    const auto dialogs = std::make_shared<fw::RecordingDialogSink>();
    fw::setDialogSink(dialogs);
    const QString settings = u"An error occurred whilst attempting to save your settings"_s;
    const QString appExclusions = u"Exclusions couldn't be saved"_s;
    const QString exclusions = u"An error occurred whilst attempting to save your exclusions"_s;
    // With the file missing, Setup has to try to make it, which the refusal below prevents.
    QFile::remove(data(u"mm-exclusions.cfg"_s));
    const struct {
        const char* name;
        std::function<void()> press;
        QStringList said; // each at the start of a paragraph of the one box, in order
    } cases[] = {
        {"Save Settings", [&] { w->btnSaveSettings()->Push(); }, {settings, appExclusions}},
        {"the exclusions' Setup", [&] { w->PushButton1()->Push(); }, {}},
        {"the exclusions editor's Save",
         [] { skyloom::frmExclusions()->PushButton1()->Push(); },
         {exclusions}},
    };
    // In force from here to the end of the test, so the three presses all meet the same refusal.
    // It comes after the setting up, which still needs to work.
    const fw::testseams::ScopedTemporaryRefusal refusal(EACCES);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = texts().size();
        c.press();
        const QStringList told = texts().mid(before);
        // An empty list means the press must stay silent: opening the editor is not the moment to
        // tell of a file the user has not asked to save.
        if (c.said.isEmpty()) {
            EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
            continue;
        }
        ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
        QStringList starts;
        // The box joins its parts with empty lines. Paragraphs that begin with no expected text,
        // such as a reason, are passed over, so Save Settings must yield its two failures in
        // order: the settings first, then the exclusions.
        for (const QString& paragraph : told.front().split(u"\n\n"_s)) {
            for (const QString& said : c.said) {
                if (paragraph.startsWith(said)) {
                    starts << said;
                }
            }
        }
        EXPECT_EQ(starts, c.said) << told.front().toStdString();
        EXPECT_FALSE(told.front().contains(u"Settings saved"_s));
    }
    // Setup's silence alone could also mean that nothing happened; the sink's log shows that the
    // editor was really opened.
    EXPECT_TRUE(dialogs->log.contains(u"ShowModal: Skyloom - Multi-Monitor Exclusions"_s))
        << dialogs->log.join(u'|').toStdString();
}

} // namespace
