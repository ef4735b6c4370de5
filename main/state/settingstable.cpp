/*
 * Lists settings.cfg line by line as one constant array, each row carrying its key as text beside
 * the line number, Form, Rule, fallback and source. Writing and reading can so be driven by the
 * same rows: the source is where a value is fetched from and where it is put back. Sources are
 * functions made by the macros, one macro for each of the four windows, or in row 48 the address
 * of a string. Nothing here runs them; table() only hands the rows to its callers, who reach the
 * live controls through them.
 */
#include "main/state/settingstable.h"

#include "main/state/module1.h"
#include "main/ui/dialogs/screenswindow.h"
#include "main/ui/effectseditor/effectsconfig.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"

namespace skyloom::settingsfile {

namespace {

// A control of one window, as a Source's accessor.
#define PREFERENCES(name)                                                                          \
    [] {                                                                                           \
        return static_cast<fw::Control*>(frmPreferences()->name());                                \
    }
#define MAIN(name)                                                                                 \
    [] {                                                                                           \
        return static_cast<fw::Control*>(frmSkyloom()->name());                                    \
    }
#define SCREENS(name)                                                                              \
    [] {                                                                                           \
        return static_cast<fw::Control*>(frmScreens()->name());                                    \
    }
#define EFFECTS(name)                                                                              \
    [] {                                                                                           \
        return static_cast<fw::Control*>(frmEffectsConfig()->name());                              \
    }

// clang-format off
const std::array<Row, kLineCount> kTable = {{
        {1, "ChangeOnStart", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkChangeStartUp)}},
        {2, "ChangeAndQuit", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkChangeQuit)}},
        {3, "ChangeEvery", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkChangeEvery)}},
        {4, "ChangeEveryValue", Form::Text, Rule::TextOrDefault, "30", {PREFERENCES(txtChangeEvery)}},
        {5, "Sequential", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(rdoSequential)}},
        {6, "Random", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(rdoRandom)}},
        {7, "AutoQuit", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkAutoQuit)}},
        {8, "ChangePriority", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkAppPriority)}},
        {9, "CPUDelay", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkCPUDelay)}},
        {10, "CPUDelayValue", Form::Text, Rule::TextOrDefault, "20", {PREFERENCES(txtCPUDelay)}},
        {11, "PreventDups", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkDuplicates)}},
        {12, "AutoUpdate", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkVersionCheck)}},
        {13, "InitialChangeAfter", Form::Text, Rule::TextOrDefault, "1", {PREFERENCES(txtChangeAfter)}},
        {14, "HighqualityScale", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkHighQuality)}},
        {15, "UpdateWatchFolders", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkUpdateWatches)}},
        {16, "AspectCheck", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkAspect)}},
        {17, "ScrRes", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkScrRes)}},
        {18, "UserAccount", Form::Boolean, Rule::CheckWhenTrueOrEmpty, nullptr, {PREFERENCES(chkUserAccount)}},
        {19, "MultiMonWidth", Form::Text, Rule::DesktopWidth, nullptr, {PREFERENCES(txtMultiMonWidth)}},
        {20, "GroupPriority", Form::Boolean, Rule::CheckWhenTrueOrEmpty, nullptr, {MAIN(chkGroupPriority)}},
        {21, "PiPsOn", Form::Boolean, Rule::CheckWhenTrue, nullptr, {MAIN(chkZiV1)}},
        {22, "ZiVFont", Form::Text, Rule::Text, nullptr, {MAIN(cboZivFont)}},
        {23, "ZiVFontSize", Form::Text, Rule::Text, nullptr, {MAIN(spnZivFontSize)}},
        {24, "ZiVTextRed", Form::Red, Rule::ColourComponent, nullptr, {MAIN(colZivTextCol)}},
        {25, "ZiVTextGreen", Form::Green, Rule::ColourComponent, nullptr, {MAIN(colZivTextCol)}},
        {26, "ZiVTextBlue", Form::Blue, Rule::ColourComponent, nullptr, {MAIN(colZivTextCol)}},
        {27, "ZiVShadow", Form::Boolean, Rule::CheckWhenTrue, nullptr, {MAIN(chkZivShadow)}},
        {28, "ZiVShadowRed", Form::Red, Rule::ColourComponent, nullptr, {MAIN(colZiVShadowCol)}},
        {29, "ZiVShadowGreen", Form::Green, Rule::ColourComponent, nullptr, {MAIN(colZiVShadowCol)}},
        {30, "ZiVShadowBlue", Form::Blue, Rule::ColourComponent, nullptr, {MAIN(colZiVShadowCol)}},
        {31, "ZiVCaptions", Form::Boolean, Rule::CheckWhenTrue, nullptr, {MAIN(chkZivCaptions)}},
        {32, "IgnoreMulti", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkMultiIgnore)}},
        {33, "DisplayComments", Form::Boolean, Rule::CheckWhenTrue, nullptr, {EFFECTS(chkDisplayComment)}},
        {34, "FullBorder", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkFullBorder)}},
        {35, "NoRepeats", Form::NotUsed, Rule::Ignored, nullptr, {}},
        {36, "LogMaxLength", Form::Text, Rule::Text, nullptr, {MAIN(cboLogMax)}},
        {37, "LeftClickAction", Form::Text, Rule::Text, nullptr, {PREFERENCES(trayLeftClick)}},
        {38, "MiddleClickAction", Form::Text, Rule::Text, nullptr, {PREFERENCES(trayMiddleClick)}},
        {39, "RightClickAction", Form::Text, Rule::Text, nullptr, {PREFERENCES(TrayRightClick)}},
        {40, "ScaleMode", Form::Boolean, Rule::CheckWhenTrue, nullptr, {MAIN(chkScaleMode)}},
        {41, "NoRepeatsAll", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkNoRepeatsAll)}},
        {42, "FXUpdateCheck", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkFXCheck)}},
        {43, "ContinueTimer", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkContinueTimer)}},
        {44, "ChangeTimer", Form::Text, Rule::TextOrDefault, "M", {PREFERENCES(btnChangeTimer)}},
        {45, "DisplayError", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkDisplayError)}},
        {46, "ResizeMulti", Form::Moved, Rule::Ignored, nullptr, {}},
        {47, "NotifyCycles", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkNotifyCycles)}},
        {48, "ImageBrowsePath", Form::Text, Rule::Text, nullptr, {nullptr, &Module1::imageBrowsePath}},
        {49, "LogActive", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkLogOn)}},
        {50, "ProfileChange", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkProfileChange)}},
        {51, "StartMin", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkStartMin)}},
        {52, "XMPData", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkUseXMP)}},
        {53, "MacDockIcon", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkMacIcon)}},
        {54, "XMPRefile", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkXMPRefile)}},
        {55, "XMPTagName", Form::Text, Rule::Text, nullptr, {PREFERENCES(cboXMPTag)}},
        {56, "ClearWallpaper", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkClearWallpaper)}},
        {57, "XMPSchedulingDaysBefore", Form::Text, Rule::Text, nullptr, {PREFERENCES(txtScheduleBefore)}},
        {58, "XMPDisableNonScheduled", Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkDisableDates)}},
        {59, "MetaTagDelimiter", Form::Text, Rule::Text, nullptr, {PREFERENCES(txtMetaDelimiter)}},
        {60, "TagCatAndNormalCat", Form::Boolean, Rule::UncheckWhenFalse, nullptr, {PREFERENCES(chkTagCatPlusNorm)}},
        {61, "IgnorePeriodFolders", Form::Boolean, Rule::UncheckWhenFalse, nullptr, {PREFERENCES(chkIgnorePeriod)}},
        {62, "categoryProfiles", Form::NotUsed, Rule::Ignored, nullptr, {}},
        {63, "ignoreSmallWidth", Form::Text, Rule::Text, nullptr, {PREFERENCES(txtSmallWidth)}},
        {64, "ignoreSmallHeight", Form::Text, Rule::Text, nullptr, {PREFERENCES(txtSmallHeight)}},
        {65, "IgnoreSmall", Form::Boolean, Rule::CheckOnlyWhenTrue, nullptr, {PREFERENCES(chkIgnoreSmall)}},
        {66, "MultiOverscale", Form::Moved, Rule::Ignored, nullptr, {}},
        {67, "MultiOverscaleValue", Form::Moved, Rule::Ignored, nullptr, {}},
        {68, "MultiCheck", Form::Text, Rule::TextOrDefault, "Larger than 75% of desktop size", {PREFERENCES(cboMultiCheck)}},
        {69, "CycleSep", Form::Boolean, Rule::UncheckWhenFalseOrEmpty, nullptr, {PREFERENCES(chkCycleSep)}},
        {70, "SLProcWarnings", Form::Boolean, Rule::UncheckWhenFalseOrEmpty, nullptr, {PREFERENCES(chkHideWarnings)}},
        {71, "Win7AeroColouring", Form::Boolean, Rule::UncheckWhenFalseOrEmpty, nullptr, {PREFERENCES(chkWin7Aero)}},
        {72, "AeroIntensity", Form::Fraction, Rule::Fraction, nullptr, {PREFERENCES(aeroIntensity)}},
        {73, "Monitor1", Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor1width)}},
        {74, "Monitor1", Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor1Height)}},
        {75, "Monitor2", Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor2Width)}},
        {76, "Monitor2", Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor2Height)}},
        {77, "Monitor3", Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor3Width)}},
        {78, "Monitor3", Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor3Height)}},
        {79, "Monitor4", Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor4Width)}},
        {80, "Monitor4", Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor4Height)}},
        {81, "Monitor5", Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor5Width)}},
        {82, "Monitor5", Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor5Height)}},
        {83, "Monitor6", Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor6width)}},
        {84, "Monitor6", Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor6Height)}},
        {85, "Monitor7", Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor7Width)}},
        {86, "Monitor7", Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor7Height)}},
        {87, "Monitor8", Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor8Width)}},
        {88, "Monitor8", Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor8Height)}},
        {89, "Monitor9", Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor9Width)}},
        {90, "Monitor9", Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor9Height)}},
        {91, "Monitor10", Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor10Width)}},
        {92, "Monitor10", Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor10Height)}},
        {93, "forcescreens", Form::Boolean, Rule::UncheckWhenFalseOrEmpty, nullptr, {SCREENS(chkForceScreens)}},
        {94, "autopreview", Form::Boolean, Rule::UncheckWhenFalseOrEmpty, nullptr, {PREFERENCES(chkAutoPreview)}},
        {95, "ChangeRegistry", Form::Boolean, Rule::UncheckWhenFalseOrEmpty, nullptr, {PREFERENCES(chkChangeRegistry)}},
        {96, "updateHours", Form::Boolean, Rule::UncheckWhenFalseOrEmpty, nullptr, {PREFERENCES(chkCatUpdateHours)}},
        {97, "updateHoursValue", Form::Text, Rule::PresetThenText, "12", {PREFERENCES(txtCatupdateHours)}},
}};
// clang-format on

#undef PREFERENCES
#undef MAIN
#undef SCREENS
#undef EFFECTS

} // namespace

const std::array<Row, kLineCount>& table() {
    // The array is private to this file, so this reference is the one way to it, and being const
    // it cannot be reordered or patched at run time. Its keys and fallback texts are string
    // literals, which last as long as the program, so nobody has to free or copy them. A fallback
    // is text even where it looks like a number: "30" in row 4 and "12" in row 97 go into text
    // fields, and "M" in row 44 goes to btnChangeTimer.
    return kTable;
}

} // namespace skyloom::settingsfile
