// The change cycle's rules on plain values: hand-over files, per-monitor rules, status texts,
// photo-service requests and answers, scan rules.
#include "main/cycle/rules/changeperiod.h"
#include "main/cycle/rules/cyclestatus.h"
#include "main/cycle/rules/handoverfiles.h"
#include "main/cycle/rules/monitorrules.h"
#include "main/cycle/rules/photoservice.h"
#include "main/cycle/rules/programexclusions.h"
#include "main/cycle/rules/scanrules.h"
#include "main/selection/rules/selectionrules.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The running list serves each row of the table; a row gives the excluded names and the one that
// should be reported. A name can match a process by its executable, by the command word, by the
// script an interpreter runs, by that script's link target, or through the links map.
TEST(ProgramExclusions, TheFirstListedNameThatRunsTable) {
    using skyloom::cycle::runningExcludedProgram;
    using skyloom::cycle::RunningProgram;
    // A process from its executable's name, its command line and its script's link target.
    const auto program = [](const char* executable, const char* line, const char* target = "") {
        // The command line is split at blanks, so no argument in the table can itself hold a
        // blank: "vlc /home/u/movie.mkv" becomes two arguments, the program and the file.
        return RunningProgram{QString::fromUtf8(executable),
                              QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts),
                              QString::fromUtf8(target)};
    };
    // The order of the processes does not decide the answer. bash stands before vlc here, yet the
    // row excluding steam, vlc and bash expects vlc, because the excluded list is walked in its
    // own order and steam does not run.
    const std::vector<RunningProgram> running = {
        program("bash", "bash"),
        program("python3.11", "python3 game.py"),
        program("vlc", "vlc /home/u/movie.mkv"),
        program("", "./Game.x86_64"), // executable unreadable
        program("libreoffice", "soffice.bin"),
        program("dash", "/bin/sh ./myscript.sh"), // #!/bin/sh
        program("python3.11", "python3.11 -W ignore -u quiz.py level2"),
        program("bash", "bash -c backup.sh"),              // a command, not a script
        program("dash", "sh /home/u/bin/play", "play.sh"), // a link to the script
        program("perl", "perl -e print"),
    };
    // Maps a name the user may have chosen to the executable it leads to. python3.11 is in the
    // running list, so "python" matches; blender-4.0 is not, so "blender" finds nothing.
    const QHash<QString, QString> links = {{u"python"_s, u"python3.11"_s},
                                           {u"blender"_s, u"blender-4.0"_s}};
    // An empty expected text means that no excluded program runs. QString compares null and empty
    // as equal, so the table does not tell the two apart.
    const struct {
        QStringList excluded;
        QString expected;
    } cases[] = {
        {{}, QString()},
        {{u"vlc"_s}, u"vlc"_s},
        {{u"VLC"_s}, QString()}, // letter case counts
        {{u"vl"_s}, QString()},  // whole names only
        {{u"python3"_s}, u"python3"_s},
        {{u"soffice.bin"_s}, u"soffice.bin"_s},
        {{u"Game.x86_64"_s}, u"Game.x86_64"_s},
        {{u"steam"_s, u"vlc"_s, u"bash"_s}, u"vlc"_s}, // in list order
        {{u""_s, u"  "_s}, QString()},                 // blank rows match nothing
        {{u" vlc "_s}, u"vlc"_s},
        {{u"myscript.sh"_s}, u"myscript.sh"_s}, // the script a shell runs
        {{u"game.py"_s}, u"game.py"_s},
        {{u"quiz.py"_s}, u"quiz.py"_s}, // past the options and their values
        {{u"ignore"_s}, QString()},     // an option's value is no script
        {{u"level2"_s}, QString()},     // nor is the script's own argument
        {{u"movie.mkv"_s}, QString()},  // only interpreters run scripts
        {{u"backup.sh"_s}, QString()},
        {{u"print"_s}, QString()},
        {{u"play"_s}, u"play"_s},       // the link as started
        {{u"play.sh"_s}, u"play.sh"_s}, // and the script it points to
        {{u"python"_s}, u"python"_s},   // chosen through a link to python3.11
        {{u"blender"_s}, QString()},    // a link whose target does not run
    };
    // The rows carry no label, so a failure prints the excluded names joined by commas to show
    // which row it was.
    for (const auto& c : cases) {
        EXPECT_EQ(runningExcludedProgram(c.excluded, running, links), c.expected)
            << c.excluded.join(u',').toStdString();
    }
    // With nothing running, even a listed name gives the empty answer; the links argument may be
    // left out.
    EXPECT_EQ(runningExcludedProgram({u"vlc"_s}, {}), QString());
}

// The script comes back as written on the command line, folder included, whereas the exclusion
// test above matches it by its bare name: "./myscript.sh" here, "myscript.sh" there. In "/bin/bash
// -e -o pipefail run.sh arg", -e stands alone, -o takes pipefail as its value, run.sh is the first
// word left, and arg belongs to the script.
TEST(ProgramExclusions, TheScriptOfAShellOrInterpreterTable) {
    const struct {
        const char* executable;
        const char* line;
        const char* script;
    } cases[] = {
        {"dash", "/bin/sh ./myscript.sh", "./myscript.sh"},
        {"", "/bin/bash -e -o pipefail run.sh arg", "run.sh"},    // executable unreadable
        {"python3.11", "/usr/bin/python3 -- -odd.py", "-odd.py"}, // after the options' end
        {"python3.11", "python3 -m http.server", ""},
        {"ruby3.1", "ruby -I lib tool.rb", "tool.rb"},
        {"node", "node --require ts-node/register app.js", "app.js"},
        {"zsh", "zsh", ""}, // interactive
        {"vlc", "vlc clip.mp4", ""},
        {"python3.11-config", "python3.11-config --libs", ""}, // not an interpreter
    };
    // Executable and command line go in separately because they can differ: dash is started as
    // /bin/sh. When the executable is empty, the first word of the line has to identify the
    // interpreter.
    for (const auto& c : cases) {
        EXPECT_EQ(skyloom::cycle::scriptArgument(
                      QString::fromUtf8(c.executable),
                      QString::fromUtf8(c.line).split(u' ', Qt::SkipEmptyParts)),
                  QString::fromUtf8(c.script))
            << c.line;
    }
}

using namespace skyloom::cycle;

// Fills the slots from 1, because monitors are numbered from 1; slot 0 and the slots after the
// last value stay empty. texts({"A", "Y"}) puts A on monitor 1 and Y on monitor 2. The list must
// fit into the slots after slot 0, as no bound is checked here.
MonitorTexts texts(std::initializer_list<const char*> values) {
    MonitorTexts out{};
    int n = 1;
    for (const char* value : values) {
        out[n++] = QString::fromUtf8(value);
    }
    return out;
}

// The first line is 10 whatever the monitor count, followed by one path per monitor. With a count
// of 2 the third slot is left out although it still holds a path, so a leftover from a larger
// setup does not reach the file.
TEST(HandOverFiles, WallpaperMethodAndFileNames) {
    EXPECT_EQ(wallpaperLines(texts({"/p/a.jpg", "/p/b.jpg", "/p/stale.jpg"}), 2),
              (QStringList{"10", "/p/a.jpg", "/p/b.jpg"}));
    EXPECT_EQ(wallpaperLines(texts({}), 0), QStringList{"10"});
    EXPECT_EQ(methodLines(QStringLiteral("FORCE")), QStringList{"FORCE"});
    // An empty method still gives one line, an empty one, rather than no line.
    EXPECT_EQ(methodLines(QString()), QStringList{QString()});
    EXPECT_EQ(backgroundFileName(10), QStringLiteral("background10.cfg"));
    EXPECT_EQ(usedListFileName(2), QStringLiteral("usedList2.lst"));
}

// In the stored text five bars follow each entry, the last one too, so "A|||||B|||||" is two
// entries and not three. Reading and writing must agree on that closing separator.
TEST(HandOverFiles, HistoryRoundTripDropsEmptyEntries) {
    EXPECT_EQ(historyLines(QStringLiteral("A|||||B|||||")), (QStringList{"A", "B"}));
    EXPECT_EQ(skyloom::selection::historyFromLines({"A", "B"}), QStringLiteral("A|||||B|||||"));
    // An older file with an empty line is read with an empty entry and written back without it.
    EXPECT_EQ(historyLines(skyloom::selection::historyFromLines({"A", "", "B"})),
              (QStringList{"A", "B"}));
    EXPECT_TRUE(historyLines(QString()).isEmpty());
}

// Both conditions must hold: the flag has to be true and the path must not be one of the local
// copies. The last row shows that the flag alone is not enough.
TEST(MonitorRules, HistoryNeverHoldsLocalCopiesOfWebPictures) {
    EXPECT_TRUE(recordsHistory(QStringLiteral("/p/a.jpg"), true));
    EXPECT_FALSE(recordsHistory(QStringLiteral("/p/a.jpg"), false));
    EXPECT_FALSE(recordsHistory(QStringLiteral("/d/process/FLRPAPER1.jpg"), true));
}

// papers and turn are both changed in place. With turn 3 of 3 monitors, monitors 1 and 2 get their
// old pictures back and monitor 3 keeps the new one; the turn after 3 then wraps round to 1.
TEST(MonitorRules, OneMonitorAtATimeKeepsTheOthersAndPassesTheTurn) {
    MonitorTexts papers = texts({"new1", "new2", "new3"});
    int turn = 3;
    keepLastPictures(papers, texts({"old1", "old2", "old3"}), 3, turn);
    EXPECT_EQ(papers, texts({"old1", "old2", "new3"}));
    EXPECT_EQ(turn, 1);

    // First change ever: nobody has a last picture, so all show new ones.
    papers = texts({"new1", "new2"});
    // Uses the turn of 1 left by the first half, so the two halves cannot be swapped. Monitor 2
    // would be the one to get its old picture back, but it has none and keeps "new2"; the turn
    // moves to 2, which is still within the count.
    keepLastPictures(papers, texts({}), 2, turn);
    EXPECT_EQ(papers, texts({"new1", "new2"}));
    EXPECT_EQ(turn, 2);
}

// The grouping rule: which groupings apply, and what the monitors show then.
TEST(MonitorRules, GroupingTable) {
    // The field applies is both the expected answer and the switch for the second step. In rows
    // where it is false, after must equal papers, since nothing is assigned.
    struct Case {
        const char* what;
        MonitorTexts papers;
        QStringList entries;
        int monitors;
        bool priority;
        bool applies;
        MonitorTexts after;
    };
    // Without priority the match on monitor 2 is not enough, while with it the whole grouping
    // comes in and A on monitor 1 gives way to X. Entries are dealt out in order and spare ones
    // are dropped, so Z finds no place on two monitors. The grouping's spelling wins: "x" turns
    // into "X". In the last row monitor 2 is an empty slot within the count, which a plain
    // comparison would match with the empty entry.
    const Case cases[] = {
        {"X,Y with Y on monitor 2, no priority",
         texts({"A", "Y"}),
         {"X", "Y"},
         2,
         false,
         false,
         texts({"A", "Y"})},
        {"X,Y with Y on monitor 2, priority",
         texts({"A", "Y"}),
         {"X", "Y"},
         2,
         true,
         true,
         texts({"X", "Y"})},
        {"monitor 1 always counts, letter case ignored",
         texts({"x", "B"}),
         {"X", "Y"},
         2,
         false,
         true,
         texts({"X", "Y"})},
        {"three entries on two monitors",
         texts({"X", "B"}),
         {"X", "Y", "Z"},
         2,
         false,
         true,
         texts({"X", "Y"})},
        {"eleven entries on one monitor",
         texts({"E1"}),
         {"E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9", "E10", "E11"},
         1,
         false,
         true,
         texts({"E1"})},
        {"a monitor beyond the count does not match",
         texts({"A", "B", "X"}),
         {"X"},
         2,
         true,
         false,
         texts({"A", "B", "X"})},
        {"empty entries never match an empty slot",
         texts({"A"}),
         {""},
         2,
         true,
         false,
         texts({"A"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(groupingApplies(c.entries, c.papers, c.monitors, c.priority), c.applies);
        // Works on a copy because the table is const and assignGrouping changes the pictures in
        // place.
        MonitorTexts papers = c.papers;
        if (c.applies) {
            assignGrouping(papers, c.entries, c.monitors);
        }
        EXPECT_EQ(papers, c.after);
    }
}

// The answer is a monitor number counted from 1, which leaves 0 free to mean that no picture is
// missing. The empty slot 3 in the second call lies beyond the count of 2 and is not looked at.
TEST(MonitorRules, VerificationFindsTheFirstMonitorWithoutAPicture) {
    EXPECT_EQ(firstMonitorWithoutPicture(texts({"A", "", "C"}), 3), 2);
    EXPECT_EQ(firstMonitorWithoutPicture(texts({"A", "B", ""}), 2), 0);
}

// The line names the ticks left times a tick's length, in the unit's words, whatever a tick
// lasts; off exactly when no change comes.
TEST(CycleStatus, TheCountdownLineIsTheTimeToTheNextChange) {
    using W = CountdownWords;
    struct Row {
        const char* what;
        CountdownFacts facts;
        W words;
        const char* line;
    };
    // The facts are the ticks left, whether to count in seconds, two boxes of which at least one
    // must be on, whether changes are running, then the lengths of a tick and of a minute in
    // milliseconds. Seconds are ticks times tick length over 1000: 59 * 60000 / 1000 = 3540.
    // Minutes divide by the minute's length instead: 3 * 50 / 50 = 3. A count of -4 is shown as 1.
    // The largest count needs a 64-bit product, about 4.6e18, and its fraction .609 is rounded up.
    const Row rows[] = {
        {"minutes",
         {30, false, true, false, true, 60000, 60000},
         W::Cycle,
         "Next wallpaper cycle in 30 minute(s)"},
        {"overdue: at the next tick",
         {-4, false, true, false, true, 60000, 60000},
         W::Cycle,
         "Next wallpaper cycle in 1 minute(s)"},
        {"seconds, one tick an interval",
         {1, true, true, false, true, 45000, 60000},
         W::Change,
         "Next wallpaper change scheduled in 45 second(s)"},
        {"seconds, a count left from minutes",
         {59, true, true, false, true, 60000, 60000},
         W::Cycle,
         "Next wallpaper cycle in 3540 second(s)"},
        {"minutes, the unit button's words",
         {7, false, true, false, true, 60000, 60000},
         W::Change,
         "Next wallpaper change in 7 minute(s)"},
        {"a shorter minute",
         {3, false, true, false, true, 50, 50},
         W::Cycle,
         "Next wallpaper cycle in 3 minute(s)"},
        {"start-up, in seconds",
         {2, true, false, true, true, 15000, 60000},
         W::StartUp,
         "Start up wallpaper cycle in 30 second(s)"},
        {"start-up alone, stopped",
         {2, false, false, true, false, 60000, 60000},
         W::StartUp,
         "Automatic wallpaper changes are off"},
        {"neither box",
         {30, false, false, false, true, 60000, 60000},
         W::Cycle,
         "Automatic wallpaper changes are off"},
        {"paused",
         {30, false, true, false, false, 60000, 60000},
         W::Cycle,
         "Automatic wallpaper changes are off"},
        {"the largest count",
         {2147483647, true, true, false, true, 2147483647, 60000},
         W::Cycle,
         "Next wallpaper cycle in 4611686014132421 second(s)"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(countdownLine(row.facts, row.words), QString::fromLatin1(row.line)) << row.what;
    }
}

// The texts are compared letter for letter, so rewording one means changing it here too.
TEST(CycleStatus, TextsOfEveryEnding) {
    EXPECT_EQ(kCpuDelayText,
              QStringLiteral("CPU Usage above set limit, delaying change for 1 minute"));
    EXPECT_EQ(kNoPictureText,
              QStringLiteral("No wallpapers available for one or more monitors. Ensure you have "
                             "at least 1 category enabled for each monitor."));
    struct Row {
        FailureKind kind;
        const char* status;
        const char* second;
        bool toMessages;
    };
    // Just the two kinds that have a second text also set toMessages. LaunchFailed has a text
    // without a number, and Other has no text of its own, so its status stays empty.
    const Row rows[] = {
        {FailureKind::TypeMismatch, "An error occurred (1) whilst attempting to change wallpapers",
         "Corrupt image files detected", true},
        {FailureKind::NilObject, "Error (2): Failed to locate wallpaper file - check preferences",
         "Check that you don't have mixed orientation wallpapers", true},
        {FailureKind::OutOfBounds,
         "Error (3): Wallpaper count incorrect, try updating your categories", "", false},
        {FailureKind::OutOfMemory, "Error (4): Insufficient memory available to create wallpaper",
         "", false},
        {FailureKind::StackOverflow, "An error occurred (5) whilst attempting to change wallpapers",
         "", false},
        {FailureKind::LaunchFailed, "could not start SLProc", "", false},
        {FailureKind::Other, "", "", false},
    };
    for (const Row& row : rows) {
        const FailureTexts t = failureTexts(row.kind);
        EXPECT_EQ(t.status, QString::fromUtf8(row.status));
        EXPECT_EQ(t.second, QString::fromUtf8(row.second));
        EXPECT_EQ(t.toMessages, row.toMessages);
    }
}

// Turns seconds into whole milliseconds: 20.5 becomes 20500. 1e12 seconds would be 1e15 ms, far
// above the 32-bit limit of 2147483647, and gives 0. A caller cannot tell that from a period of
// zero and has to take 0 as no usable period.
TEST(NextChange, SecondsPeriodRefusesWhatNoTimerTakes) {
    EXPECT_EQ(secondsPeriod(20.5), 20500);
    EXPECT_EQ(secondsPeriod(0), 0);
    EXPECT_EQ(secondsPeriod(1e12), 0);
}

TEST(PhotoService, RequestsKeepPlusAndCommaAndEncodeOnlyStructure) {
    const QString base = QStringLiteral("http://service.test");
    EXPECT_EQ(
        flickrRequest(base, QStringLiteral("forest,tree,landscape")),
        QStringLiteral("http://service.test/phpFlickr/getURLs.php?tags=forest,tree,landscape"));
    // Without tags the parameter stays in the address with an empty value; the request is still
    // built.
    EXPECT_EQ(flickrRequest(base, QString()),
              QStringLiteral("http://service.test/phpFlickr/getURLs.php?tags="));
    // Blanks are replaced in two ways within one request: by an underscore in the global value and
    // by a plus in modeOption. The two cannot share one replacement.
    EXPECT_EQ(fiveHundredRequest(base, QStringLiteral("Fresh Today"), QStringLiteral("only"),
                                 QStringLiteral("City and Architecture")),
              QStringLiteral("http://service.test/500px/getURLs.php?global=Fresh_Today&mode=only"
                             "&modeOption=City+and+Architecture"));
    // The characters & # ? would end or split the value, and a bare % would read as the start of a
    // code, so they are encoded. Plus and comma pass unchanged, and a blank becomes %20 rather
    // than a plus.
    EXPECT_EQ(encodeQueryValue(QStringLiteral("a&b#c?d%e+f,g h")),
              QStringLiteral("a%26b%23c%3Fd%25e+f,g%20h"));
    // Encoding works on the UTF-8 bytes: U+00E9 is the two bytes C3 A9 and gives two codes, and a
    // tab gives %09 with its leading zero.
    EXPECT_EQ(encodeQueryValue(QStringLiteral("caf\u00e9\t")), QStringLiteral("caf%C3%A9%09"));
}

TEST(PhotoService, AnswersTable) {
    struct Case {
        const char* what;
        QString text;
        AnswerKind kind;
        QStringList addresses;
    };
    // Lines are trimmed, the scheme is matched in any letter case, and the address keeps its own
    // spelling. Lines that are no address are dropped without spoiling the list. An address
    // containing {} is dropped as well, because {} separates the fields of a category entry and
    // would shift those after it; the answer still counts as a list.
    const Case cases[] = {
        {"no answer", QString(), AnswerKind::Empty, {}},
        {"an error page", QStringLiteral("<html>down</html>"), AnswerKind::NotList, {}},
        {"three addresses and a final line feed",
         QStringLiteral("http://a/1.jpg\nhttp://a/2.jpg\nhttp://a/3.jpg\n"),
         AnswerKind::List,
         {"http://a/1.jpg", "http://a/2.jpg", "http://a/3.jpg"}},
        {"capitals, CR LF and blanks",
         QStringLiteral("HTTP://A/1.jpg \r\n  http://a/2.jpg\r\n"),
         AnswerKind::List,
         {"HTTP://A/1.jpg", "http://a/2.jpg"}},
        {"later lines that are no address",
         QStringLiteral("http://a/1.jpg\nWarning: x\n\n"),
         AnswerKind::List,
         {"http://a/1.jpg"}},
        {"a line that would split an entry",
         QStringLiteral("http://a/1.jpg{}x\nhttp://a/2.jpg"),
         AnswerKind::List,
         {"http://a/2.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ServiceAnswer answer = parseServiceAnswer(c.text);
        EXPECT_EQ(answer.kind, c.kind);
        EXPECT_EQ(answer.addresses, c.addresses);
    }
}

// The stored date is used as it is unless a full scan is asked for or nothing is stored. Then the
// present date is taken with its year set to 1970: 2024-05-06 07:08:09 becomes 1970-05-06
// 07:08:09, with month, day and time kept.
TEST(ScanRules, ReferenceDateAndFoldersEntered) {
    const fw::Date now(2024, 5, 6, 7, 8, 9);
    const QString stored = QStringLiteral("2023-01-02 03:04:05");
    EXPECT_EQ(scanDateText(referenceDate(stored, QString(), now)), stored);
    EXPECT_EQ(scanDateText(referenceDate(stored, QStringLiteral("FORCE"), now)),
              QStringLiteral("1970-05-06 07:08:09"));
    EXPECT_EQ(scanDateText(referenceDate(QString(), QString(), now)),
              QStringLiteral("1970-05-06 07:08:09"));
    // The word is matched in any letter case here, and other text, such as "Sea", asks for nothing
    // special.
    EXPECT_TRUE(requestsAll(QStringLiteral("Force")));
    EXPECT_FALSE(requestsAll(QStringLiteral("Sea")));

    // A name with a leading dot is refused only while the last flag is on. The middle flag refuses
    // a folder by itself, whatever its name: "loop" is not hidden and the last flag is off.
    EXPECT_TRUE(entersFolder(QStringLiteral(".hidden"), false, false));
    EXPECT_FALSE(entersFolder(QStringLiteral(".hidden"), false, true));
    EXPECT_FALSE(entersFolder(QStringLiteral("loop"), true, false));
}

} // namespace
