#pragma once
// The lines of settings.cfg (97 lines by position, each "<value>=<key>"): the key of each line,
// in file order. The main program's settings table takes its keys from here and SLProc finds the
// lines it reads by key, so the two never disagree on which line holds which setting.

#include <array>
#include <string_view>

namespace formats {

constexpr int kSettingsLines = 97;

// kSettingsKeys[n - 1] is the key of line n. Lines 73 to 92 are the monitors' widths and
// heights, two lines per monitor under one key.
constexpr std::array<std::string_view, kSettingsLines> kSettingsKeys{
    "ChangeOnStart",
    "ChangeAndQuit",
    "ChangeEvery",
    "ChangeEveryValue",
    "Sequential",
    "Random",
    "AutoQuit",
    "ChangePriority",
    "CPUDelay",
    "CPUDelayValue",
    "PreventDups",
    "AutoUpdate",
    "InitialChangeAfter",
    "HighqualityScale",
    "UpdateWatchFolders",
    "AspectCheck",
    "ScrRes",
    "UserAccount",
    "MultiMonWidth",
    "GroupPriority",
    "PiPsOn",
    "ZiVFont",
    "ZiVFontSize",
    "ZiVTextRed",
    "ZiVTextGreen",
    "ZiVTextBlue",
    "ZiVShadow",
    "ZiVShadowRed",
    "ZiVShadowGreen",
    "ZiVShadowBlue",
    "ZiVCaptions",
    "IgnoreMulti",
    "DisplayComments",
    "FullBorder",
    "NoRepeats",
    "LogMaxLength",
    "LeftClickAction",
    "MiddleClickAction",
    "RightClickAction",
    "ScaleMode",
    "NoRepeatsAll",
    "FXUpdateCheck",
    "ContinueTimer",
    "ChangeTimer",
    "DisplayError",
    "ResizeMulti",
    "NotifyCycles",
    "ImageBrowsePath",
    "LogActive",
    "ProfileChange",
    "StartMin",
    "XMPData",
    "MacDockIcon",
    "XMPRefile",
    "XMPTagName",
    "ClearWallpaper",
    "XMPSchedulingDaysBefore",
    "XMPDisableNonScheduled",
    "MetaTagDelimiter",
    "TagCatAndNormalCat",
    "IgnorePeriodFolders",
    "categoryProfiles",
    "ignoreSmallWidth",
    "ignoreSmallHeight",
    "IgnoreSmall",
    "MultiOverscale",
    "MultiOverscaleValue",
    "MultiCheck",
    "CycleSep",
    "SLProcWarnings",
    "Win7AeroColouring",
    "AeroIntensity",
    "Monitor1",
    "Monitor1",
    "Monitor2",
    "Monitor2",
    "Monitor3",
    "Monitor3",
    "Monitor4",
    "Monitor4",
    "Monitor5",
    "Monitor5",
    "Monitor6",
    "Monitor6",
    "Monitor7",
    "Monitor7",
    "Monitor8",
    "Monitor8",
    "Monitor9",
    "Monitor9",
    "Monitor10",
    "Monitor10",
    "forcescreens",
    "autopreview",
    "ChangeRegistry",
    "updateHours",
    "updateHoursValue",
};

// The first line with this key; a key that is not in the file does not compile.
consteval int settingsLine(std::string_view key) {
    for (int i = 0; i < kSettingsLines; ++i) {
        if (kSettingsKeys[static_cast<std::size_t>(i)] == key) {
            return i + 1;
        }
    }
    throw "no such settings line";
}

} // namespace formats
