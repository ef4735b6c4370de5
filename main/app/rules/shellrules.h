#pragma once
// The rules of the application shell as pure functions: the menu bar's table, the worker
// actions' format, the countdown's status texts and the category countdown, the CPU label and
// the answer of the check for new versions. None touches a window.

#include "main/state/formats/statefiles.h"

#include <QString>
#include <optional>
#include <vector>

namespace skyloom::shell {

// --- Menu bar MenuBar1 -------------------------------------------------------------------------

struct MenuItemSpec {
    QString name;     // the key the item is found and bound by
    QString caption;  // "-" for a separator
    QString shortcut; // Qt's key sequence, "" for none
    QString icon;     // the picture's name, "" for none
};
struct MenuSpec {
    QString name;
    QString caption;
    std::vector<MenuItemSpec> items;
};
// Options, Setup and Tools with their items, in order.
const std::vector<MenuSpec>& menuTable();
// The ten command names, in the order they are bound to the application's handlers.
const std::vector<QString>& commandNames();

// --- Worker actions ----------------------------------------------------------------------------

enum class WorkerActionKind {
    StartCatUpdate,
    CategoryComplete,
    Error,
    updateTitle,
    progressbar,
    refreshCategory,
    flickr,
    Unknown
};
struct WorkerAction {
    WorkerActionKind kind = WorkerActionKind::Unknown;
    QString name;
    QString value;
};
// An entry name + "|" + value, split at its first "|" only, so a value holding "|" stays
// whole; an entry without "|" is all name. The name is matched ignoring letter case.
WorkerAction parseWorkerAction(const QString& entry);
// "done:total" as two whole numbers (each the number the part begins with, 0 when none).
struct Progress {
    int done = 0;
    int total = 0;
};
Progress parseProgress(const QString& value);

// --- Change countdown --------------------------------------------------------------------------

// Whether the unit caption of frmPreferences.btnChangeTimer means minutes ("M", any case).
bool minutesUnit(const QString& unitCaption);

// The automatic category update counts elapsed minutes. carryMs keeps the part of a minute
// that a tick of another length left over.
struct CategoryCountdown {
    int timer = 0;   // minutes left; negative: off
    int carryMs = 0; // elapsed time not yet a whole minute
    bool due = false;
};
// Counts elapsedMs down from timer. Due when the count was above zero and reaches zero or
// below; then the count is re-armed to rearmMinutes. A count at or below zero never falls due,
// so -100 (off) and a count that has passed zero stay quiet.
CategoryCountdown stepCategoryCountdown(int timer, int carryMs, int elapsedMs, int rearmMinutes);

// --- Timer1 ------------------------------------------------------------------------------------

// "<cores> Core @ <usage>%" ("Cores" for more than one core).
QString cpuLabel(int coreCount, int usage);

// --- Check for new versions --------------------------------------------------------------------

// The newer version an answer announces: only for status 200, with a first line (up to its
// first line feed, trimmed) of three whole numbers separated by points, above the running
// version; nothing otherwise.
std::optional<statefiles::Version> newerVersion(int status, const QString& body,
                                                const statefiles::Version& running);

} // namespace skyloom::shell
