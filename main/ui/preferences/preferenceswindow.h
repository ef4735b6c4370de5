#pragma once
// The preferences window "Skyloom Preferences". Its controls are the program's live settings:
// every setting is the current state of one control, which the rest of the program reads and
// sets through the accessors below (in the window's creation order). One hidden instance,
// reached through frmPreferences(), lives for the whole run; its close box only hides it.
//
// Pages of TabPanel1, numbered from 0: 0 "Options", 1 "Advanced", 2 "System Settings", 3 "Log".
// Nine controls lie on no page, hidden and outside the window's area; they hold settings too.

#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/controls_values.h"
#include "platform/ui/listbox.h"
#include "platform/ui/window.h"

#include <functional>

namespace skyloom {

class PreferencesWindow : public fw::Window {
    FW_CONTROL(fw::TabPanel, TabPanel1)
    FW_CONTROL(fw::GroupBox, GroupBox4)
    FW_CONTROL(fw::CheckBox, chkFullBorder)
    FW_CONTROL(fw::PushButton, btnSaveSettings)
    FW_CONTROL(fw::PushButton, btnSaveSettings2)
    FW_CONTROL(fw::Rectangle, Rectangle1)
    FW_CONTROL(fw::Canvas, cvsLog)
    FW_CONTROL(fw::Label, StaticText8)
    FW_CONTROL(fw::ListBox, lstLog)
    FW_CONTROL(fw::GroupBox, GroupBox1)
    FW_CONTROL(fw::RadioButton, rdoSequential)
    FW_CONTROL(fw::RadioButton, rdoRandom)
    FW_CONTROL(fw::CheckBox, chkDuplicates)
    FW_CONTROL(fw::CheckBox, chkAspect)
    FW_CONTROL(fw::CheckBox, chkNoRepeatsAll)
    FW_CONTROL(fw::CheckBox, chkHighQuality)
    FW_CONTROL(fw::CheckBox, chkCycleSep)
    FW_CONTROL(fw::GroupBox, GroupBox3)
    FW_CONTROL(fw::PushButton, PushButton1)
    FW_CONTROL(fw::Label, StaticText1)
    FW_CONTROL(fw::CheckBox, chkMultiIgnore)
    FW_CONTROL(fw::ComboBox, cboMultiCheck)
    FW_CONTROL(fw::Label, StaticText21)
    FW_CONTROL(fw::GroupBox, GroupBox6)
    FW_CONTROL(fw::CheckBox, chkScrRes)
    FW_CONTROL(fw::CheckBox, chkUserAccount)
    FW_CONTROL(fw::Label, StaticText7)
    FW_CONTROL(fw::CheckBox, chkLogOn)
    FW_CONTROL(fw::CheckBox, chkStartMin)
    FW_CONTROL(fw::CheckBox, chkClearWallpaper)
    FW_CONTROL(fw::GroupBox, GroupBox5)
    FW_CONTROL(fw::ComboBox, trayLeftClick)
    FW_CONTROL(fw::ComboBox, TrayRightClick)
    FW_CONTROL(fw::ComboBox, trayMiddleClick)
    FW_CONTROL(fw::Label, StaticText6)
    FW_CONTROL(fw::Label, StaticText5)
    FW_CONTROL(fw::Label, StaticText4)
    FW_CONTROL(fw::Label, StaticText3)
    FW_CONTROL(fw::TextField, txtCPUDelay)
    FW_CONTROL(fw::UpDownArrows, udChangeEvery11)
    FW_CONTROL(fw::CheckBox, chkCPUDelay)
    FW_CONTROL(fw::CheckBox, chkAppPriority)
    FW_CONTROL(fw::CheckBox, chkVersionCheck)
    FW_CONTROL(fw::CheckBox, chkFXCheck)
    FW_CONTROL(fw::Label, StaticText20)
    FW_CONTROL(fw::PushButton, PushButton2)
    FW_CONTROL(fw::Label, StaticText201)
    FW_CONTROL(fw::PushButton, PushButton3)
    FW_CONTROL(fw::GroupBox, GroupBox9)
    FW_CONTROL(fw::CheckBox, chkContinueTimer)
    FW_CONTROL(fw::CheckBox, chkAutoQuit)
    FW_CONTROL(fw::CheckBox, chkChangeQuit)
    FW_CONTROL(fw::CheckBox, chkChangeEvery)
    FW_CONTROL(fw::TextField, txtChangeEvery)
    FW_CONTROL(fw::UpDownArrows, udChangeEvery)
    FW_CONTROL(fw::UpDownArrows, udChangeAfter)
    FW_CONTROL(fw::TextField, txtChangeAfter)
    FW_CONTROL(fw::CheckBox, chkChangeStartUp)
    FW_CONTROL(fw::PushButton, btnChangeTimer)
    FW_CONTROL(fw::PushButton, btnSaveSettings1)
    FW_CONTROL(fw::PushButton, btnSaveSettings11)
    FW_CONTROL(fw::PushButton, btnSaveSettings12)
    FW_CONTROL(fw::GroupBox, GroupBox10)
    FW_CONTROL(fw::CheckBox, chkDisplayError)
    FW_CONTROL(fw::CheckBox, chkNotifyCycles)
    FW_CONTROL(fw::CheckBox, chkHideWarnings)
    FW_CONTROL(fw::GroupBox, GroupBox12)
    FW_CONTROL(fw::CheckBox, chkMacIcon)
    FW_CONTROL(fw::GroupBox, GroupBox11)
    FW_CONTROL(fw::CheckBox, chkUseXMP)
    FW_CONTROL(fw::CheckBox, chkXMPRefile)
    FW_CONTROL(fw::ComboBox, cboXMPTag)
    FW_CONTROL(fw::Label, StaticText15)
    FW_CONTROL(fw::Label, StaticText16)
    FW_CONTROL(fw::CheckBox, chkTagCatPlusNorm)
    FW_CONTROL(fw::PushButton, btnSaveSettings14)
    FW_CONTROL(fw::PushButton, btnSaveSettings15)
    FW_CONTROL(fw::GroupBox, GroupBox13)
    FW_CONTROL(fw::CheckBox, chkIgnorePeriod)
    FW_CONTROL(fw::CheckBox, chkIgnoreSmall)
    FW_CONTROL(fw::TextField, txtSmallWidth)
    FW_CONTROL(fw::UpDownArrows, udChangeEvery1)
    FW_CONTROL(fw::TextField, txtSmallHeight)
    FW_CONTROL(fw::UpDownArrows, udChangeEvery12)
    FW_CONTROL(fw::Label, StaticText19)
    FW_CONTROL(fw::CheckBox, chkAutoPreview)
    FW_CONTROL(fw::CheckBox, chkChangeRegistry)
    FW_CONTROL(fw::GroupBox, GroupBox14)
    FW_CONTROL(fw::CheckBox, chkDisableDates)
    FW_CONTROL(fw::GroupBox, GroupBox15)
    FW_CONTROL(fw::CheckBox, chkWin7Aero)
    FW_CONTROL(fw::Slider, aeroIntensity)
    FW_CONTROL(fw::Label, Label1)
    FW_CONTROL(fw::PushButton, btnRefreshLog)
    FW_CONTROL(fw::GroupBox, GroupBox16)
    FW_CONTROL(fw::CheckBox, chkUpdateWatches)
    FW_CONTROL(fw::CheckBox, chkCatUpdateHours)
    FW_CONTROL(fw::TextField, txtCatupdateHours)
    FW_CONTROL(fw::UpDownArrows, udChangeAfter1)
    FW_CONTROL(fw::PushButton, PushButton4)
    FW_CONTROL(fw::UpDownArrows, udmultiMonWidth)
    FW_CONTROL(fw::TextField, txtMultiMonWidth)
    FW_CONTROL(fw::Label, StaticText2)
    FW_CONTROL(fw::Label, StaticText17)
    FW_CONTROL(fw::TextField, txtScheduleBefore)
    FW_CONTROL(fw::UpDownArrows, udChangeDayBefore)
    FW_CONTROL(fw::Label, StaticText18)
    FW_CONTROL(fw::TextField, txtMetaDelimiter)
    FW_CONTROL(fw::CheckBox, chkProfileChange)

public:
    static constexpr int kWidth = 604;
    static constexpr int kHeight = 504;
    static constexpr int kControlCount = 109;

    // Pages of TabPanel1.
    enum Page { kOptions = 0, kAdvanced = 1, kSystemSettings = 2, kLog = 3 };

    PreferencesWindow();

    bool Event_CancelClose(bool appQuitting) override;
    void Event_Open() override;
    void Event_Close() override;

    // The window's behaviour, set by the application before the window is first built: open
    // attaches the controls' handlers, close is the window's close at quit.
    struct EventHandlers {
        std::function<void(PreferencesWindow&)> open;
        std::function<void(PreferencesWindow&)> close;
    };
    static EventHandlers& eventHandlers();

private:
    void buildOptionsPage();
    void buildAdvancedPage();
    void buildSystemSettingsPage();
    void buildLogPage();
    void buildOffPageControls();
};

// The single instance; built hidden on first use.
inline PreferencesWindow* frmPreferences() {
    return fw::SingleInstance<PreferencesWindow>::get();
}
// Whether the instance exists, without building it.
inline bool frmPreferencesExists() {
    return fw::SingleInstance<PreferencesWindow>::exists();
}

} // namespace skyloom
