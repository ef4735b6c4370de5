/*
 * Turns plain values into the shell's decisions: worker entries become actions, elapsed
 * milliseconds become a countdown and an HTTP answer becomes an optional newer version. Nothing
 * but constant tables lasts between calls, so a caller has to store the timer and carryMs that
 * stepCategoryCountdown returns and pass them back on the next tick. Text that does not fit yields
 * a fallback, such as Unknown, 0 or no version, and not an error.
 */
#include "main/app/rules/shellrules.h"

#include "platform/core/conversions.h"
#include "platform/core/strings.h"
#include "platform/core/timer.h"

#include <QRegularExpression>
#include <array>
#include <utility>

namespace skyloom::shell {

using namespace Qt::StringLiterals;

// Built on first use and kept for the run, so references into it stay valid. Each item that is no
// separator has its name in commandNames() too; an item added here needs its entry there.
// Separators carry distinct names but are no commands.
const std::vector<MenuSpec>& menuTable() {
    static const std::vector<MenuSpec> table = {
        {u"OptionsMenu"_s,
         u"Options"_s,
         {
             {u"OptionsShowMainWindow"_s, u"Show Main Window"_s, {}, u"Skyloom2"_s},
             {u"OptionsPreferences"_s, u"Preferences"_s, {}, u"Gear"_s},
             {u"UntitledSeparator0"_s, u"-"_s, {}, {}},
             {u"OptionsChangeNow"_s, u"Change Now"_s, {}, u"Skyloom2active"_s},
             {u"UntitledSeparator"_s, u"-"_s, {}, {}},
             {u"OptionsAboutSkyloom"_s, u"About Skyloom"_s, {}, u"About"_s},
             {u"UntitledSeparator1"_s, u"-"_s, {}, {}},
             // Command-Q of the Mac is Control+Q here.
             {u"OptionsQuit"_s, u"Quit"_s, u"Ctrl+Q"_s, u"Exit1"_s},
         }},
        {u"SetupMenu"_s,
         u"Setup"_s,
         {
             {u"mnuCreateNewCategory"_s, u"Create New Category"_s, {}, u"views16_h"_s},
             {u"mnuUpdateAll"_s, u"Update all categories"_s, {}, u"MagicWand"_s},
             {u"UntitledSeparator2"_s, u"-"_s, {}, {}},
             {u"mnuImportFoldersasCategories"_s, u"Import Folders as Categories"_s, {}, {}},
             {u"mnuImportXMPTags"_s, u"Import Categories using Meta Tags"_s, {}, {}},
         }},
        {u"ToolsMenu"_s,
         u"Tools"_s,
         {
             {u"ToolsPreProcessWallpapers"_s, u"Pre-Process Wallpapers"_s, {}, {}},
         }},
    };
    return table;
}

const std::vector<QString>& commandNames() {
    static const std::vector<QString> names = {
        u"OptionsAboutSkyloom"_s,
        u"OptionsChangeNow"_s,
        u"OptionsQuit"_s,
        u"OptionsShowMainWindow"_s,
        u"ToolsPreProcessWallpapers"_s,
        u"OptionsPreferences"_s,
        u"mnuImportFoldersasCategories"_s,
        u"mnuCreateNewCategory"_s,
        u"mnuUpdateAll"_s,
        u"mnuImportXMPTags"_s,
    };
    return names;
}

WorkerAction parseWorkerAction(const QString& entry) {
    static const std::array<std::pair<QString, WorkerActionKind>, 7> kinds = {{
        {u"StartCatUpdate"_s, WorkerActionKind::StartCatUpdate},
        {u"CategoryComplete"_s, WorkerActionKind::CategoryComplete},
        {u"Error"_s, WorkerActionKind::Error},
        {u"updateTitle"_s, WorkerActionKind::updateTitle},
        {u"progressbar"_s, WorkerActionKind::progressbar},
        {u"refreshCategory"_s, WorkerActionKind::refreshCategory},
        {u"flickr"_s, WorkerActionKind::flickr},
    }};
    // The kind starts as Unknown and stays so when no name matches; name and value are filled even
    // then, with the name in the entry's own spelling. "Error|a|b" gives the name "Error" and the
    // value "a|b".
    WorkerAction action;
    const qsizetype bar = entry.indexOf(QLatin1Char('|'));
    action.name = bar < 0 ? entry : entry.left(bar);
    action.value = bar < 0 ? QString() : entry.mid(bar + 1);
    for (const auto& [name, kind] : kinds) {
        if (fw::textEquals(action.name, name)) {
            action.kind = kind;
            break;
        }
    }
    return action;
}

Progress parseProgress(const QString& value) {
    const qsizetype colon = value.indexOf(QLatin1Char(':'));
    const QString done = colon < 0 ? value : value.left(colon);
    // Without a colon the total is 0, so "3" gives 3 of 0: test the total before dividing by it.
    const QString total = colon < 0 ? QString() : value.mid(colon + 1);
    return {fw::CLong(done), fw::CLong(total)};
}

bool minutesUnit(const QString& unitCaption) {
    return fw::textEquals(unitCaption, u"M"_s);
}

// With a minute of 60000 ms, timer 2, carryMs 30000 and elapsedMs 100000 make 130000 ms: two
// minutes are counted, 10000 ms are carried on, and the count reaches 0, so it is due and
// re-armed.
CategoryCountdown stepCategoryCountdown(int timer, int carryMs, int elapsedMs, int rearmMinutes) {
    const int kMinute = fw::minuteMs();
    CategoryCountdown next;
    // Negative times count as zero, and the sum is wide because two large ints could overflow.
    const long long total =
        (long long)(carryMs < 0 ? 0 : carryMs) + (elapsedMs < 0 ? 0 : elapsedMs);
    const long long minutes = total / kMinute;
    next.carryMs = int(total % kMinute);
    const long long counted = (long long)timer - minutes;
    // A count that is off still goes down, from -100 to -101 after a minute; the floor keeps a
    // very low one within int.
    next.timer = int(counted < -1000000000LL ? -1000000000LL : counted);
    // The test of the old timer makes one crossing fire once. A gap spanning several intervals
    // also gives a single due, and the minutes past zero are dropped.
    if (timer > 0 && counted <= 0) {
        next.due = true;
        next.timer = rearmMinutes;
    }
    return next;
}

QString cpuLabel(int coreCount, int usage) {
    return QString::number(coreCount) + (coreCount == 1 ? u" Core"_s : u" Cores"_s) + u" @ "_s +
           QString::number(usage) + u"%"_s;
}

std::optional<statefiles::Version> newerVersion(int status, const QString& body,
                                                const statefiles::Version& running) {
    if (status != 200) {
        return std::nullopt;
    }
    const qsizetype lf = body.indexOf(QLatin1Char('\n'));
    const QString first = (lf < 0 ? body : body.left(lf)).trimmed();
    // Nine digits at most keep each number within int. The anchors refuse anything around the
    // three numbers, so "6.1.0b" is no version.
    static const QRegularExpression form(u"^([0-9]{1,9})\\.([0-9]{1,9})\\.([0-9]{1,9})$"_s);
    const QRegularExpressionMatch match = form.match(first);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const statefiles::Version offered{match.captured(1).toInt(), match.captured(2).toInt(),
                                      match.captured(3).toInt()};
    // Arrays compare element by element, major first and as numbers, so 6.10.0 is above 6.9.5. An
    // equal version is not newer.
    const auto key = [](const statefiles::Version& v) {
        return std::array<int, 3>{v.major, v.minor, v.build};
    };
    if (key(offered) <= key(running)) {
        return std::nullopt;
    }
    return offered;
}

} // namespace skyloom::shell
