// The application shell's rules: the menu table, worker actions, countdown texts, the category
// countdown, the CPU label, the version answer and when the change log may be rewritten.
#include "main/app/rules/shellrules.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

namespace shell = skyloom::shell;
using shell::WorkerActionKind;

// Each menu is compared as a whole list, so adding, moving or renaming an item, or dropping a
// separator, must be matched here.
TEST(MenuTable, CaptionsOrderSeparatorsAndOnlyQuitHasAShortcut) {
    const auto& table = shell::menuTable();
    // An assertion that ends the test, because the lines below index the first three menus and
    // would read past the end of a shorter table.
    ASSERT_EQ(table.size(), 3u);
    const QStringList menus{table[0].caption, table[1].caption, table[2].caption};
    EXPECT_EQ(menus, (QStringList{"Options", "Setup", "Tools"}));
    // Flattens one menu to its captions in order; a separator is an item whose caption is "-", so
    // its place is checked along with the rest.
    const auto captions = [](const shell::MenuSpec& menu) {
        QStringList out;
        for (const auto& item : menu.items) {
            out << item.caption;
        }
        return out;
    };
    EXPECT_EQ(captions(table[0]), (QStringList{"Show Main Window", "Preferences", "-", "Change Now",
                                               "-", "About Skyloom", "-", "Quit"}));
    EXPECT_EQ(captions(table[1]),
              (QStringList{"Create New Category", "Update all categories", "-",
                           "Import Folders as Categories", "Import Categories using Meta Tags"}));
    EXPECT_EQ(captions(table[2]), (QStringList{"Pre-Process Wallpapers"}));
    // The count is needed beside the checks in the loop: with no shortcut in the table those
    // checks would never run and the test would pass.
    int withShortcut = 0;
    for (const auto& menu : table) {
        for (const auto& item : menu.items) {
            if (!item.shortcut.isEmpty()) {
                ++withShortcut;
                EXPECT_EQ(item.name, QStringLiteral("OptionsQuit"));
                EXPECT_EQ(item.shortcut, QStringLiteral("Ctrl+Q"));
            }
        }
    }
    EXPECT_EQ(withShortcut, 1);
    // The ten match the captions above that are not separators: five in Options, four in Setup and
    // one in Tools.
    EXPECT_EQ(shell::commandNames().size(), 10u);
}

// The text before the first bar picks the kind and what follows is the value. An entry without a
// bar is all name with an empty value, and an unknown name still hands its value on.
TEST(WorkerActions, NamesIgnoreCaseValuesSplitAtTheFirstBarOnly) {
    struct Case {
        const char* entry;
        WorkerActionKind kind;
        const char* value;
    };
    const Case cases[] = {
        {"StartCatUpdate|", WorkerActionKind::StartCatUpdate, ""},
        {"CategoryComplete|", WorkerActionKind::CategoryComplete, ""},
        {"Error|Holidays", WorkerActionKind::Error, "Holidays"},
        {"updatetitle|Flowers", WorkerActionKind::updateTitle, "Flowers"},
        {"UPDATETITLE|", WorkerActionKind::updateTitle, ""},
        {"progressbar|5:20", WorkerActionKind::progressbar, "5:20"},
        {"refreshCategory|Cats", WorkerActionKind::refreshCategory, "Cats"},
        {"flickr|a|b", WorkerActionKind::flickr, "a|b"}, // a value holding "|" arrives whole
        {"noSuchAction|x", WorkerActionKind::Unknown, "x"},
        {"", WorkerActionKind::Unknown, ""},
        {"Error", WorkerActionKind::Error, ""},
    };
    for (const Case& c : cases) {
        const shell::WorkerAction action = shell::parseWorkerAction(QString::fromUtf8(c.entry));
        EXPECT_EQ(action.kind, c.kind) << c.entry;
        EXPECT_EQ(action.value, QString::fromUtf8(c.value)) << c.entry;
    }
    // The form is done:total; text that does not fit it gives 0 of 0.
    const shell::Progress p = shell::parseProgress("5:20");
    EXPECT_EQ(p.done, 5);
    EXPECT_EQ(p.total, 20);
    const shell::Progress bad = shell::parseProgress("x");
    EXPECT_EQ(bad.done, 0);
    EXPECT_EQ(bad.total, 0);
}

// A step is due only when it takes the timer from above zero to zero or below. A timer that starts
// at zero or less just counts further down and never fires.
TEST(CategoryCountdown, CountsElapsedMinutesAndFiresOncePerArming) {
    struct Case {
        // The timer and the re-arm value are in minutes, the carry and the elapsed time in
        // milliseconds.
        int timer, carry, elapsed, rearm;
        int wantTimer, wantCarry;
        bool wantDue;
    };
    // In the last row 150000 ms are two whole minutes and 30000 ms over, so the timer goes from 3
    // to 1 and the rest is carried into the next step.
    const Case cases[] = {
        {1, 0, 60000, 60, 60, 0, true},       // reaches zero: due, re-armed
        {2, 0, 60000, 60, 1, 0, false},       // one minute of two
        {-100, 0, 60000, 60, -101, 0, false}, // off stays off
        {999999999, 0, 60000, 60, 999999998, 0, false},
        {0, 0, 60000, 60, -1, 0, false},    // an hours field of 0: never again
        {1, 0, 15000, 60, 1, 15000, false}, // seconds mode: a quarter of a minute
        {1, 45000, 15000, 60, 60, 0, true}, // ... the fourth tick completes it
        {1, 0, 150000, 0, 0, 30000, true},  // a longer tick passes zero: still due
        {3, 0, 150000, 60, 1, 30000, false},
    };
    for (const Case& c : cases) {
        const shell::CategoryCountdown next =
            shell::stepCategoryCountdown(c.timer, c.carry, c.elapsed, c.rearm);
        EXPECT_EQ(next.timer, c.wantTimer) << c.timer << " " << c.elapsed;
        EXPECT_EQ(next.carryMs, c.wantCarry) << c.timer << " " << c.elapsed;
        EXPECT_EQ(next.due, c.wantDue) << c.timer << " " << c.elapsed;
    }
}

TEST(CategoryCountdown, SecondsModeFiresAfterTheHoursNotAfterAsManyTicks) {
    // One hour at a 15-second interval is 240 ticks, not 60.
    int timer = 60;
    int carry = 0;
    int ticks = 0;
    bool due = false;
    // The limit ends the loop if the countdown never comes due; the tick count below then fails
    // instead of the test hanging.
    while (!due && ticks < 1000) {
        const shell::CategoryCountdown next = shell::stepCategoryCountdown(timer, carry, 15000, 60);
        // Both results must go into the next step: without the carry no 15000 ms tick would ever
        // add up to a minute and the timer would stay at 60.
        timer = next.timer;
        carry = next.carryMs;
        due = next.due;
        ++ticks;
    }
    EXPECT_EQ(ticks, 240);
}

TEST(CpuLabel, CoreOrCores) {
    EXPECT_EQ(shell::cpuLabel(1, 0), QStringLiteral("1 Core @ 0%"));
    EXPECT_EQ(shell::cpuLabel(4, 37), QStringLiteral("4 Cores @ 37%"));
}

// An answer counts only with status 200 and a first line of exactly three numbers, blanks around
// them ignored, that is above the running version.
TEST(VersionAnswer, OnlyAWellFormedNewerVersionInA200Answer) {
    // Numbers are compared from the left, so 1.9.999 is older than this although its later numbers
    // are larger.
    const skyloom::statefiles::Version running{2, 0, 101};
    struct Case {
        int status;
        const char* body;
        bool newer;
    };
    const Case cases[] = {
        {200, "2.0.102", true},   {200, "2.1.0\nrelease notes\n", true}, {200, " 3.0.0 \r\n", true},
        {200, "2.0.101", false},  // the running version
        {200, "2.0.101 ", false}, // a trailing blank is no difference
        {200, "1.9.999", false},  // older
        {200, "2.1", false},      // two numbers
        {200, "2.1.0.4", false},  // four
        {200, "v2.1.0", false},   {200, "<html>Not here</html>", false}, {200, "", false},
        {404, "9.9.9", false}, // an error page that happens to look like a version
        {0, "", false},        // no answer
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shell::newerVersion(c.status, QString::fromUtf8(c.body), running).has_value(),
                  c.newer)
            << c.status << " " << c.body;
    }
    const auto offered = shell::newerVersion(200, "2.10.3", running);
    // Stops here when no version came back, since the next line reads through the optional.
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->minor, 10);
}
