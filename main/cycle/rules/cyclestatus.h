#pragma once
// How a pass of the change cycle ends, and the texts it leaves in the main window's status
// lines for each ending.

#include <QString>

namespace skyloom::cycle {

enum class Outcome {
    None,                // no pass has ended yet
    DelayedByCpu,        // scheduled change, CPU usage above the limit
    InvalidCpuLimit,     // the CPU check itself failed
    DelayedByResolution, // scheduled change, a monitor's size differs from start-up
    DelayedByProgram,    // scheduled change, a program of the exclusions runs
    RefusedDuringUpdate, // forced change while a category is being updated
    NoPicture,           // a monitor has no picture
    NoCategoryList,      // categories.lst is there but cannot be read
    Completed,           // SLProc started
    Failed,              // an error ended the pass (SLProc not started)
};

// The kinds of failure the cycle tells apart; LaunchFailed when SLProc could not be started
// (its hand-over files were not written, or the program did not start).
enum class FailureKind {
    TypeMismatch,
    NilObject,
    OutOfBounds,
    OutOfMemory,
    StackOverflow,
    LaunchFailed,
    Other
};

inline const QString kPerformingText = QStringLiteral("Performing wallpaper cycle");
inline const QString kCpuDelayText =
    QStringLiteral("CPU Usage above set limit, delaying change for 1 minute");
inline const QString kInvalidCpuText = QStringLiteral("Invalid entry in CPU Delay");
inline const QString kResolutionDelayText =
    QStringLiteral("Resolution change detected, delaying change for 1 minute");
// The status line while a program of the exclusions runs.
inline QString programDelayText(const QString& program) {
    return QStringLiteral("Excluded program running (") + program +
           QStringLiteral("), delaying change for 1 minute");
}
inline const QString kRefusalMessage =
    QStringLiteral("Category updates are in progress, please wait until they have completed.");
inline const QString kNoPictureText =
    QStringLiteral("No wallpapers available for one or more monitors. Ensure you have at least 1 "
                   "category enabled for each monitor.");
// Why no picture is chosen while the category list is there but cannot be read; shownPath is
// the list's display form (path.h).
inline QString unreadableListText(const QString& shownPath) {
    return QStringLiteral("No wallpaper change: the category list cannot be read: ") + shownPath;
}
inline const QString kLaunchFailedText = QStringLiteral("could not start SLProc");

// Shown instead of a countdown while no scheduled change can come.
inline const QString kChangesOffText = QStringLiteral("Automatic wallpaper changes are off");

// Whether a scheduled change is ahead: the countdown asks for one when it runs out while either
// box is ticked and the countdown (minuteTick) runs; with "Change at startup after" alone it
// stops once it has asked.
inline bool scheduledChangeAhead(bool every, bool atStartUp, bool tickRunning) {
    return (every || atStartUp) && tickRunning;
}

// What the countdown's line is made from, as it stands.
struct CountdownFacts {
    int countdown = 0;        // frmSkyloom.Minutes: ticks left; at or below 0, due at the next
    bool seconds = false;     // the interval's unit is seconds
    bool every = false;       // "Change every x min or secs"
    bool atStartUp = false;   // "Change at startup after"
    bool tickRunning = false; // minuteTick enabled
    int tickMs = 0;           // minuteTick's period
    int minuteMs = 60000;     // one minute of the program's clock
};

// The words around the time: the tick's and the pass's ("Next wallpaper cycle in"), the unit
// button's and the start's ("Next wallpaper change in" for minutes, "Next wallpaper change
// scheduled in" for seconds), and the change at start-up's ("Start up wallpaper cycle in").
enum class CountdownWords { Cycle, Change, StartUp };

// The countdown's line: "Automatic wallpaper changes are off" when no scheduled change can
// come, else the time to the next one, in whole minutes or seconds by the unit, rounded up: the
// ticks left (one at least) times the tick's length, however long a tick lasts. A start-up
// change of no delay, which the start makes at once, is 0 away.
QString countdownLine(const CountdownFacts& facts, CountdownWords words);

// Whether minuteTick runs once a pass has ended: it does (a completed change ends a pause), but
// with "Change at startup after" the only box ticked it stays as it stood when the pass began,
// stopped when the countdown asked for that change: no other change follows it.
inline bool tickRunsAfterPass(bool every, bool atStartUp, bool tickRanBefore) {
    return every || !atStartUp || tickRanBefore;
}

// The texts of a failure: the status line (lblAction; empty = left as it is), the second status
// line (lblDebug; empty = left as it is), and whether that second text also goes to the message
// list.
struct FailureTexts {
    QString status;
    QString second;
    bool toMessages = false;
};
FailureTexts failureTexts(FailureKind kind);

} // namespace skyloom::cycle
