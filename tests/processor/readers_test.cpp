// The settings, hand-over and profile readers against tables of file contents.
#include "platform/core/folderitem.h"
#include "platform/core/textstream.h"
#include "platform/ui/messagebox.h"
#include "processor/module1.h"
#include "processor/profilereader.h"
#include "processor/settingsreader.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace M = slproc::Module1;

namespace {

// 95 settings lines "<value>=Key<n>", every value "x" except those given.
QStringList settingsLines(const std::map<int, QString>& values) {
    QStringList lines;
    for (int n = 1; n <= 95; ++n) {
        const auto it = values.find(n);
        // "x" is neither a true value nor a number, so the lines a test does not care about do not
        // switch ordinary flags on. The key after the equals sign is arbitrary, because settings
        // are found by line position.
        lines << (it == values.end() ? QStringLiteral("x") : it->second) + QStringLiteral("=Key") +
                     QString::number(n);
    }
    return lines;
}

void writeFile(const QString& path, const QStringList& lines) {
    // The parent folders are created first, so tests can write straight into process or effects.
    QDir().mkpath(QFileInfo(path).path());
    const fw::TextOutputStreamPtr out =
        fw::TextOutputStream::createAtPath(fw::Path::fromCarried(path));
    for (const QString& line : lines) {
        out->WriteLine(line);
    }
    // Closed before returning, so the content is complete when a reader opens the file.
    out->Close();
}

} // namespace

TEST(SettingsReader, ValueIsTheTextBeforeTheLastEquals) {
    EXPECT_EQ(M::interpretSettings(QStringLiteral("True=HighqualityScale")),
              QStringLiteral("True"));
    // Cutting at the last equals sign lets a value contain the character itself; without one the
    // whole line is the value.
    EXPECT_EQ(M::interpretSettings(QStringLiteral("a=b=c=Key")), QStringLiteral("a=b=c"));
    EXPECT_EQ(M::interpretSettings(QStringLiteral("=MultiCheck")), QString());
    EXPECT_EQ(M::interpretSettings(QStringLiteral("no key")), QStringLiteral("no key"));
    EXPECT_EQ(M::interpretSettings(QString()), QString());
}

// Each row: the line, its value, how to put the global to a known value first, and the check.
struct SettingCase {
    // Counted from 1, as in settingsLines.
    int line;
    QString value;
    std::function<void()> before;
    std::function<bool()> expected;
};

TEST(SettingsReader, ConversionTable) {
    // The settings follow different rules for odd or empty values, and the rows are grouped by
    // rule. Each starting value is the opposite of the expected one where the outcome could
    // otherwise be left over from an earlier row.
    const std::vector<SettingCase> cases = {
        // flag: "1" or "True" in any case; anything else keeps False
        {14, "tRUE", [] { M::chkHighQuality = false; },
         [] {
             return M::chkHighQuality;
         }},
        {14, "1", [] { M::chkHighQuality = false; },
         [] {
             return M::chkHighQuality;
         }},
        {14, "Yes", [] { M::chkHighQuality = false; },
         [] {
             return !M::chkHighQuality;
         }},
        {21, "True", [] { M::chkZiv1 = false; },
         [] {
             return M::chkZiv1;
         }},
        {34, "False", [] { M::chkFullBorder = false; },
         [] {
             return !M::chkFullBorder;
         }},
        // flag-or-empty
        {18, "", [] { M::chkUserAccount = false; },
         [] {
             // An empty value turns this one on, unlike an ordinary flag.
             return M::chkUserAccount;
         }},
        {18, "False", [] { M::chkUserAccount = false; },
         [] {
             return !M::chkUserAccount;
         }},
        // switch: also turns a True start value off
        {45, "Yes", [] { M::chkDisplayError = true; },
         [] {
             return !M::chkDisplayError;
         }},
        {45, "", [] { M::chkDisplayError = true; },
         [] {
             return !M::chkDisplayError;
         }},
        {70, "1", [] { M::SLProcWarnings = false; },
         [] {
             return M::SLProcWarnings;
         }},
        // not-off
        {93, "Yes", [] { M::chkForceScreens = false; },
         [] {
             // The rule is reversed here: whatever is not "0", "False" in any case or empty counts
             // as on, even "Yes" and "2".
             return M::chkForceScreens;
         }},
        {93, "2", [] { M::chkForceScreens = false; },
         [] {
             return M::chkForceScreens;
         }},
        {93, "0", [] { M::chkForceScreens = true; },
         [] {
             return !M::chkForceScreens;
         }},
        {93, "FALSE", [] { M::chkForceScreens = true; },
         [] {
             return !M::chkForceScreens;
         }},
        {93, "", [] { M::chkForceScreens = true; },
         [] {
             return !M::chkForceScreens;
         }},
        // text, with the threshold's fallback
        {68, "", [] { M::cboMultiCheck.clear(); },
         [] {
             return M::cboMultiCheck == QStringLiteral("Larger than 75% of desktop size");
         }},
        {68, "Width larger than 50% of desktop size", [] {},
         [] {
             return M::cboMultiCheck == QStringLiteral("Width larger than 50% of desktop size");
         }},
        {22, " Liberation Sans", [] {},
         [] {
             // The leading blank survives, so values are not trimmed.
             return M::cboZivFont == QStringLiteral(" Liberation Sans");
         }},
        // a value holding "=" stays whole
        {23, "1=2", [] {},
         [] {
             // The full line is "1=2=Key23", and cutting at its last equals sign leaves "1=2".
             return M::spnZivFontSize == QStringLiteral("1=2");
         }},
        // forced sizes: a number, 0 when there is none
        {73, "1024", [] {},
         [] {
             return M::monitorWidth[1] == 1024;
         }},
        {74, "768.9", [] {},
         [] {
             // The fraction is dropped, not rounded up to 769.
             return M::monitorHeight[1] == 768;
         }},
        {91, "abc", [] { M::monitorWidth[10] = 5; },
         [] {
             return M::monitorWidth[10] == 0;
         }},
        {75, "1e400", [] { M::monitorWidth[2] = 5; },
         [] {
             // 1e400 is beyond the range of a double and counts as no number, so the result is 0
             // rather than the largest int.
             return M::monitorWidth[2] == 0;
         }},
        {76, "-3000000000", [] {},
         [] {
             // A finite number below the range of int is held at its lower end instead, unlike the
             // overflow above.
             return M::monitorHeight[2] == INT_MIN;
         }},
    };
    for (const SettingCase& c : cases) {
        // The starting value must be set before the lines are applied, since the globals keep what
        // the previous row left.
        c.before();
        slproc::applySettingsLines(settingsLines({{c.line, c.value}}));
        EXPECT_TRUE(c.expected()) << "line " << c.line << " value '" << c.value.toStdString()
                                  << "'";
    }
}

TEST(SettingsReader, ColoursAreLimitedToAByte) {
    slproc::applySettingsLines(settingsLines({{24, "300"}, {25, "12abc"}, {26, "-4"}}));
    EXPECT_EQ(M::colZivTextCol, QColor(255, 12, 0));
}

TEST(SettingsReader, LinesThatWereNotReadKeepTheirValues) {
    M::chkDisplayError = true;
    M::chkForceScreens = true;
    QStringList lines = settingsLines({});
    lines = lines.mid(0, 40); // the read failed after line 40
    slproc::applySettingsLines(lines);
    EXPECT_TRUE(M::chkDisplayError);
    EXPECT_TRUE(M::chkForceScreens);
}

TEST(SettingsReader, WallpaperLines) {
    // The first line is the monitor count and the papers follow, numbered from 1. These lines have
    // no key, so the equals sign in the first path must not cut it.
    slproc::applyWallpaperLines({"10", "/p/a=b.jpg", "http://h/x.jpg"});
    EXPECT_EQ(M::monitorCap, 10);
    EXPECT_EQ(M::Papers[1], QStringLiteral("/p/a=b.jpg"));
    EXPECT_EQ(M::Papers[2], QStringLiteral("http://h/x.jpg"));
    // A slot without a line of its own ends up empty.
    EXPECT_TRUE(M::Papers[3].isEmpty());
    QStringList fifteen{"2"};
    // More paths than the count of 2: the count does not limit which slots are filled, and slot 10
    // holds the tenth path.
    for (int i = 1; i <= 14; ++i) {
        fifteen << QStringLiteral("/p/%1.jpg").arg(i);
    }
    slproc::applyWallpaperLines(fifteen);
    EXPECT_EQ(M::monitorCap, 2);
    EXPECT_EQ(M::Papers[10], QStringLiteral("/p/10.jpg"));
    // A count that is no number becomes 0.
    slproc::applyWallpaperLines({"abc"});
    EXPECT_EQ(M::monitorCap, 0);
}

TEST(SettingsReader, LoadsTheThreeFilesAndNoticesAMissingSettingsFile) {
    QTemporaryDir docs;
    // The three files are looked for in Skyloom below this folder. Settings.CFG is left out at
    // first.
    M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(docs.path()));
    const QString data = docs.path() + QStringLiteral("/Skyloom/");
    writeFile(data + "process/wallpaper.cfg", {"10", "/pics/one.jpg"});
    writeFile(data + "process/method.cfg", {"UPDATE"});
    // Starts with another value, so finding "UPDATE" afterwards shows that the method file was
    // read.
    M::forcedMode = QStringLiteral("FORCE");
    {
        fw::MessageRecorder messages;
        M::loadSettings();
        // Only the missing settings file is reported, and it does not stop the other two from
        // being loaded.
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages()[0].text,
                  QStringLiteral("Settings file was damaged, please click Save Settings to create "
                                 "a new one."));
    }
    EXPECT_EQ(M::Papers[1], QStringLiteral("/pics/one.jpg"));
    EXPECT_EQ(M::forcedMode, QStringLiteral("UPDATE"));

    // A short settings file: the missing lines read as empty values.
    writeFile(data + "Settings.CFG", {"x=a"});
    M::chkDisplayError = true;
    fw::MessageRecorder messages;
    M::loadSettings();
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_FALSE(M::chkDisplayError);
    EXPECT_EQ(M::cboMultiCheck, QStringLiteral("Larger than 75% of desktop size"));
    // The folder is deleted when this test ends, so the global must not go on pointing to it.
    M::preferenceLocation = nullptr;
}

// --- The profile reader ---

namespace {

// The default profile's 126 lines with some replaced (1-based).
QStringList profile(const std::map<int, QString>& changes) {
    // Starts from "False" everywhere, then replaces the lines that hold numbers or texts.
    QStringList lines;
    for (int n = 1; n <= 126; ++n) {
        lines << QStringLiteral("False");
    }
    for (int n : {6, 8, 9, 11, 19, 20, 21, 22, 24, 25, 26, 27}) {
        lines[n - 1] = QStringLiteral("0");
    }
    for (int n = 59; n <= 67; ++n) {
        lines[n - 1].clear();
    }
    lines[78].clear();
    lines[77] = QStringLiteral("30");
    // Applied last, so a test's own values win over the defaults, even where it sets a line to
    // empty.
    for (const auto& [n, v] : changes) {
        lines[n - 1] = v;
    }
    return lines;
}

} // namespace

TEST(ProfileReader, ConversionRules) {
    EXPECT_TRUE(slproc::profileBool(QStringLiteral("tRuE")));
    // Profiles accept just the word, in any letter case; "1" is true in the settings but not here.
    EXPECT_FALSE(slproc::profileBool(QStringLiteral("1")));
    EXPECT_FALSE(slproc::profileBool(QString()));
    // The leading number counts and the rest is ignored; with no leading number the result is 0.
    EXPECT_EQ(slproc::profileInteger(QStringLiteral("12px")), 12);
    EXPECT_EQ(slproc::profileInteger(QStringLiteral("abc")), 0);
    EXPECT_EQ(slproc::profileInteger(QStringLiteral("-7.9")), -7);
    // Too large for a double, so it gives 0 like a text without a number.
    EXPECT_EQ(slproc::profileInteger(QStringLiteral("1e999")), 0);
    EXPECT_FLOAT_EQ(slproc::profileSingle(QStringLiteral("37.5")), 37.5f);
    EXPECT_EQ(slproc::profileColour("255", "12abc", "zz"), QColor(255, 12, 0));
    // Colour parts are held to 0..255 and lose their fraction: 999 gives 255, -1 gives 0 and 3.7
    // gives 3.
    EXPECT_EQ(slproc::profileColour("999", "-1", "3.7"), QColor(255, 0, 3));
}

TEST(ProfileReader, LinesByPosition) {
    // The values are spread over the whole file, because a reader that is off by one line would
    // still get neighbouring "False" lines right. The 22 at the end is the fallback for the task
    // bar size.
    slproc::applyProfileLines(
        profile({{3, "True"},  {4, "1"},          {11, "Bottom-Left"}, {13, "10"},    {14, "20"},
                 {15, "30"},   {19, "Sepia:40,"}, {57, "9x"},          {65, "1"},     {68, "true"},
                 {72, "1"},    {73, "2"},         {74, "3"},           {95, "50"},    {107, "True"},
                 {111, "400"}, {113, "150"},      {122, "5.9"},        {123, "37.5"}, {125, "100"},
                 {126, "-50"}}),
        QStringLiteral("Monitor 1"), 22);
    EXPECT_TRUE(M::rdoResizeAspect);
    EXPECT_FALSE(M::rdoResizeLarger); // "1" is false in a profile
    EXPECT_EQ(M::cboPosition, QStringLiteral("Bottom-Left"));
    EXPECT_EQ(M::colBackground, QColor(10, 20, 30));
    EXPECT_EQ(M::cboBackgroundImage, QStringLiteral("Sepia:40,"));
    EXPECT_EQ(M::spnCapOffset, 9);
    EXPECT_TRUE(M::rdoResizeAspectFill);
    EXPECT_EQ(M::colBackTint, QColor(1, 2, 3));
    EXPECT_EQ(M::spnCalX, QStringLiteral("50"));
    EXPECT_TRUE(M::chkCalendarMonday);
    EXPECT_EQ(M::spnResizeSmallX, 400);
    EXPECT_EQ(M::spnResizeSmallAmount, 150);
    EXPECT_EQ(M::spnCalTintSpacing, 5);
    EXPECT_FLOAT_EQ(M::spnCalTintOpacity, 37.5f);
    EXPECT_EQ(M::txtAbsX, 100);
    EXPECT_EQ(M::txtAbsY, -50);
    EXPECT_EQ(M::spnTaskBarSize, QStringLiteral("30"));
}

TEST(ProfileReader, Fallbacks) {
    slproc::applyProfileLines(profile({{78, ""}, {99, ""}, {100, ""}, {101, ""}}),
                              QStringLiteral("Monitor 2"), 22);
    EXPECT_EQ(M::spnTaskBarSize, QStringLiteral("22"));
    EXPECT_EQ(M::spnTileWide, QStringLiteral("5"));
    EXPECT_EQ(M::spnTileHigh, QStringLiteral("4"));
    EXPECT_EQ(M::cboTileMethod, QStringLiteral("Fill w/ Aspect"));
    slproc::applyProfileLines(profile({{99, " "}}), QStringLiteral("Monitor 2"), 22);
    // A single blank is not empty, so it is kept and gets no fallback.
    EXPECT_EQ(M::spnTileWide, QStringLiteral(" "));
    // A short profile: the missing lines read as empty.
    slproc::applyProfileLines({"True"}, QStringLiteral("Monitor 2"), 7);
    EXPECT_TRUE(M::rdoResizeNone);
    EXPECT_FALSE(M::rdoResizeStretch);
    EXPECT_EQ(M::spnTaskBarSize, QStringLiteral("7"));
    EXPECT_EQ(M::colBackground, QColor(0, 0, 0));
}

TEST(ProfileReader, OverscaleOnlyInTheMultiMonitorProfile) {
    slproc::applyProfileLines(profile({{116, "True"}}), QStringLiteral("Monitor 1"), 0);
    EXPECT_FALSE(M::chkMultiOverscale);
    slproc::applyProfileLines(profile({{116, "True"}}), QStringLiteral("Monitor Multi"), 0);
    EXPECT_TRUE(M::chkMultiOverscale);
}

TEST(ProfileReader, MissingProfileNoticesAndChangesNothing) {
    QTemporaryDir docs;
    // The effects folder exists but is empty, so what fails is finding the profile and not the
    // folder.
    QDir().mkpath(docs.path() + QStringLiteral("/Skyloom/effects"));
    M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(docs.path()));
    // A value that must survive: a failed load may not fall back to applying empty lines.
    M::cboPosition = QStringLiteral("Centred");
    M::SLProcWarnings = false;
    {
        fw::MessageRecorder messages;
        M::loadEffects(QStringLiteral("Monitor 3"));
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages()[0].text,
                  QStringLiteral("Failed to load an effects file (Monitor 3). Please use Skyloom "
                                 "to configure the monitor(s)"));
    }
    EXPECT_EQ(M::cboPosition, QStringLiteral("Centred"));
    // With warnings silenced, neither a missing profile nor an empty name gives a notice.
    M::SLProcWarnings = true;
    {
        fw::MessageRecorder messages;
        M::loadEffects(QStringLiteral("Monitor 3"));
        M::loadEffects(QString());
        EXPECT_TRUE(messages.messages().empty());
    }
    // Put back, since the global would otherwise silence notices in later tests.
    M::SLProcWarnings = false;
    // The file is found whatever its letter case.
    writeFile(docs.path() + QStringLiteral("/Skyloom/effects/monitor multi.cfg"),
              profile({{11, "Absolute"}}));
    M::loadEffects(QStringLiteral("Monitor Multi"));
    EXPECT_EQ(M::cboPosition, QStringLiteral("Absolute"));
    M::preferenceLocation = nullptr;
}
