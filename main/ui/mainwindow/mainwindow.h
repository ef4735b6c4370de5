#pragma once
// The main window "Skyloom 6.5": the tab panel with the General, Categories, Effects, ZiV and
// Groupings pages, two status lines, a row of seven buttons, the category-update strip, six
// timers, a contextual menu and a few controls outside the visible area that only hold values.
// Its controls and properties are shared program state: one hidden instance, reached through
// frmSkyloom(), lives until the program quits; its close box only hides it.
//
// Controls are reached through accessors of their exact names, in the window's declaration
// order; MonitorEffects(1 .. 11) is the one control array (slot 11: a picture spread over all
// monitors). Every event handler is attached to its control's std::function by the part of the
// program that owns it.

#include "platform/core/timer.h"
#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/controls_values.h"
#include "platform/ui/listbox.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"

#include <functional>
#include <memory>

namespace skyloom {

class MainWindow : public fw::Window {
    FW_CONTROL(fw::TabPanel, TabPanel1)
    FW_CONTROL(fw::GroupBox, grpCategories)
    FW_CONTROL(fw::ListBox, lstCategories)
    FW_CONTROL(fw::Rectangle, rctCatButtons)
    FW_CONTROL(fw::PushButton, btnProfilesOff)
    FW_CONTROL(fw::PushButton, btnNewCategory)
    FW_CONTROL(fw::PushButton, btnDeleteCategory)
    FW_CONTROL(fw::PushButton, chkCategoryEnabled)
    FW_CONTROL(fw::Label, txtCatState)
    FW_CONTROL(fw::PushButton, btnDeleteCategory1)
    FW_CONTROL(fw::Label, StaticText16)
    FW_CONTROL(fw::Label, CPUState)
    FW_CONTROL(fw::ListBox, lstSystemInfo)
    FW_CONTROL(fw::Label, StaticText37)
    FW_CONTROL(fw::CheckBox, chkZiV1)
    FW_CONTROL(fw::GroupBox, GroupBox18)
    FW_CONTROL(fw::Label, StaticText19)
    FW_CONTROL(fw::ListBox, lstGroupList)
    FW_CONTROL(fw::Canvas, imgGroupings)
    FW_CONTROL(fw::ComboBox, cboGroupCats)
    FW_CONTROL(fw::GroupBox, GroupBox19)
    FW_CONTROL(fw::ListBox, lstGroupings)
    FW_CONTROL(fw::Label, StaticText20)
    FW_CONTROL(fw::PushButton, btnNewGroup)
    FW_CONTROL(fw::PushButton, btnDeleteGroup)
    FW_CONTROL(fw::PushButton, btnGroupSave)
    FW_CONTROL(fw::ComboBox, cboGroups)
    FW_CONTROL(fw::CheckBox, chkGroupPriority)
    FW_CONTROL(fw::Label, StaticText21)
    FW_CONTROL(fw::Label, StaticText58)
    FW_CONTROL(fw::GroupBox, GroupBox15)
    FW_CONTROL(fw::ListBox, lstPips)
    FW_CONTROL(fw::PushButton, btnNewZiv)
    FW_CONTROL(fw::PushButton, btnDelZiv)
    FW_CONTROL(fw::Rectangle, colZivTextCol)
    FW_CONTROL(fw::PushButton, btnDisplayColour1)
    FW_CONTROL(fw::Rectangle, colZiVShadowCol)
    FW_CONTROL(fw::PushButton, btnDisplayShadow1)
    FW_CONTROL(fw::CheckBox, chkZivShadow)
    FW_CONTROL(fw::TextField, spnZivFontSize)
    FW_CONTROL(fw::UpDownArrows, udZiVFontSize)
    FW_CONTROL(fw::Label, StaticText60)
    FW_CONTROL(fw::CheckBox, chkZivCaptions)
    FW_CONTROL(fw::Label, StaticText59)
    FW_CONTROL(fw::GroupBox, GroupBox24)
    FW_CONTROL(fw::Label, StaticText39)
    FW_CONTROL(fw::CheckBox, chkZiVBorder1)
    FW_CONTROL(fw::Rectangle, colZiVColour)
    FW_CONTROL(fw::TextField, spnZiVBorderSize)
    FW_CONTROL(fw::UpDownArrows, udZiVBorderSize1)
    FW_CONTROL(fw::PushButton, btnZiVColour)
    FW_CONTROL(fw::PushButton, btnZivSave)
    FW_CONTROL(fw::Label, StaticText61)
    FW_CONTROL(fw::UpDownArrows, udZiVMonNum)
    FW_CONTROL(fw::Label, StaticText62)
    FW_CONTROL(fw::UpDownArrows, udPiPY)
    FW_CONTROL(fw::UpDownArrows, udPiPX)
    FW_CONTROL(fw::Label, StaticText63)
    FW_CONTROL(fw::Label, StaticText64)
    FW_CONTROL(fw::UpDownArrows, udPiPH)
    FW_CONTROL(fw::UpDownArrows, udPiPW)
    FW_CONTROL(fw::Label, StaticText65)
    FW_CONTROL(fw::TextField, spnZiVMonNum)
    FW_CONTROL(fw::TextField, spnPiPX)
    FW_CONTROL(fw::TextField, spnPiPY)
    FW_CONTROL(fw::TextField, spnPiPW)
    FW_CONTROL(fw::TextField, spnPiPH)
    FW_CONTROL(fw::ComboBox, cboZiVCategory1)
    FW_CONTROL(fw::PushButton, btnDisplayColour11)
    FW_CONTROL(fw::Rectangle, colZivBackCol)
    FW_CONTROL(fw::Label, StaticText78)
    FW_CONTROL(fw::PushButton, btnNewZiv1)
    FW_CONTROL(fw::CheckBox, chkScaleMode)
    FW_CONTROL(fw::ComboBox, cboZivFont)
    FW_CONTROL_ARRAY(fw::Canvas, MonitorEffects)
    FW_CONTROL(fw::Label, StaticText67)
    FW_CONTROL(fw::Label, StaticText68)
    FW_CONTROL(fw::Label, StaticText69)
    FW_CONTROL(fw::Label, StaticText70)
    FW_CONTROL(fw::Label, StaticText71)
    FW_CONTROL(fw::Label, StaticText72)
    FW_CONTROL(fw::Label, StaticText73)
    FW_CONTROL(fw::Label, StaticText74)
    FW_CONTROL(fw::Label, StaticText76)
    FW_CONTROL(fw::Label, StaticText75)
    FW_CONTROL(fw::Canvas, imgPreview)
    FW_CONTROL(fw::Label, StaticText66)
    FW_CONTROL(fw::GroupBox, GroupBox1)
    FW_CONTROL(fw::PushButton, PushButton1)
    FW_CONTROL(fw::PushButton, PushButton2)
    FW_CONTROL(fw::Label, StaticText80)
    FW_CONTROL(fw::Label, StaticText81)
    FW_CONTROL(fw::TabPanel, tabCatConfig)
    FW_CONTROL(fw::PushButton, btnClearFiles)
    FW_CONTROL(fw::PushButton, btnCreateDescription1)
    FW_CONTROL(fw::PushButton, btnCreateDescription)
    FW_CONTROL(fw::PushButton, btnRemoveFiles)
    FW_CONTROL(fw::PushButton, btnAddFiles)
    FW_CONTROL(fw::ListBox, lstWallFiles)
    FW_CONTROL(fw::Label, grpWallpapers)
    FW_CONTROL(fw::Label, grpCatSettings)
    FW_CONTROL(fw::GroupBox, grpWatchFolder)
    FW_CONTROL(fw::PushButton, btnWatchDisable)
    FW_CONTROL(fw::CheckBox, chkRecursive)
    FW_CONTROL(fw::PushButton, btnBrowseWatch)
    FW_CONTROL(fw::TextField, txtWatchFolder)
    FW_CONTROL(fw::PushButton, btnWatchUpdate)
    FW_CONTROL(fw::GroupBox, grpCatBorder)
    FW_CONTROL(fw::CheckBox, chkMonitorSpecific)
    FW_CONTROL(fw::CheckBox, chkMon5)
    FW_CONTROL(fw::CheckBox, chkMon4)
    FW_CONTROL(fw::CheckBox, chkMon3)
    FW_CONTROL(fw::CheckBox, chkMon2)
    FW_CONTROL(fw::CheckBox, chkMon1)
    FW_CONTROL(fw::CheckBox, chkCatScheduling)
    FW_CONTROL(fw::Label, StaticText79)
    FW_CONTROL(fw::CheckBox, chkMon6)
    FW_CONTROL(fw::CheckBox, chkMon7)
    FW_CONTROL(fw::CheckBox, chkMon8)
    FW_CONTROL(fw::CheckBox, chkMon9)
    FW_CONTROL(fw::CheckBox, chkMon10)
    FW_CONTROL(fw::DateControl, DateControl2)
    FW_CONTROL(fw::DateControl, DateControl1)
    FW_CONTROL(fw::PushButton, btnWatchUpdate1)
    FW_CONTROL(fw::CheckBox, chkFlickr)
    FW_CONTROL(fw::TextField, txtFlickrTags)
    FW_CONTROL(fw::Label, Label1)
    FW_CONTROL(fw::Label, Label2)
    FW_CONTROL(fw::Canvas, Canvas1)
    FW_CONTROL(fw::CheckBox, chk500px)
    FW_CONTROL(fw::Canvas, Canvas2)
    FW_CONTROL(fw::Label, Label3)
    FW_CONTROL(fw::ComboBox, cbo500Category)
    FW_CONTROL(fw::RadioButton, rdoUseCategory)
    FW_CONTROL(fw::RadioButton, rdoUseUsername)
    FW_CONTROL(fw::TextField, txt500Photographer)
    FW_CONTROL(fw::TextField, txt500Username)
    FW_CONTROL(fw::RadioButton, rdoUseFavourites)
    FW_CONTROL(fw::ComboBox, cbo500Category1)
    FW_CONTROL(fw::Label, Label4)
    FW_CONTROL(fw::PushButton, btnWatchUpdate11)
    FW_CONTROL(fw::PushButton, btnPreviewWall)
    FW_CONTROL(fw::PushButton, btnChangeNow)
    FW_CONTROL(fw::PushButton, btnUpdates)
    FW_CONTROL(fw::PushButton, btnAbout)
    FW_CONTROL(fw::PushButton, btnPrefs)
    FW_CONTROL(fw::PushButton, btnQuit)

public:
    fw::Timer* minuteTick() const { return minuteTick_.get(); }
    fw::Timer* Timer1() const { return Timer1_.get(); }

    FW_CONTROL(fw::ContextualMenu, cxtWallpaper)
    FW_CONTROL(fw::PushButton, btnCloseWindow)
    FW_CONTROL(fw::Rectangle, Rectangle1)
    FW_CONTROL(fw::Label, StaticText40)
    FW_CONTROL(fw::Label, StaticText41)
    FW_CONTROL(fw::Label, StaticText42)
    FW_CONTROL(fw::Label, txtZivSize)
    FW_CONTROL(fw::Label, txtZivPosition)
    FW_CONTROL(fw::Label, txtZivMonNum)

public:
    fw::Timer* trayTimer() const { return trayTimer_.get(); }

    FW_CONTROL(fw::ComboBox, cboLogMax)
    FW_CONTROL(fw::Label, txtZivSettings)
    FW_CONTROL(fw::Label, lblAction)

public:
    fw::Timer* updater() const { return updater_.get(); }

    FW_CONTROL(fw::Label, lblDebug)
    FW_CONTROL(fw::Rectangle, rctCatUpdater)
    FW_CONTROL(fw::PushButton, chkCategoryEnabled1)
    FW_CONTROL(fw::ProgressBar, ProgressBar1)
    FW_CONTROL(fw::Label, lblUpdateTitle)
    FW_CONTROL(fw::PushButton, btnHelp)
    FW_CONTROL(fw::TextField, txtMonitorSpecific)

public:
    fw::Timer* hotkeyHandler() const { return hotkeyHandler_.get(); }
    fw::Timer* threadsafetimer() const { return threadsafetimer_.get(); }

    static constexpr int kWidth = 656;
    static constexpr int kHeight = 535;
    // The height while categories are updated: the strip shows between the status lines and
    // the buttons, which move down by the difference.
    static constexpr int kUpdatingHeight = 582;
    static constexpr int kStripLeft = 4;         // the strip in view
    static constexpr int kStripParkedLeft = 680; // beyond the right edge, out of view
    static constexpr int kEffectSlots = 11;

    // Pages of TabPanel1 and of tabCatConfig.
    enum Page { kGeneral = 0, kCategories = 1, kEffects = 2, kZiV = 3, kGroupings = 4 };
    enum CategoryPage { kWallpapers = 0, kCategorySettings = 1, kFlickr = 2, k500px = 3 };

    MainWindow();
    ~MainWindow() override;

    // Properties, shared program state; none is saved with the window.
    int Minutes = 0;     // change countdown in minuteTick ticks; may reach zero or below
    int majorNumber = 2; // program version: major, minor and build numbers
    int minorNumber = 0;
    int BuildNumber = 101;
    int CPUStateInt = 0; // last measured processor usage in percent
    int firstRun = 0;    // step of the first-run guide
    int skipStart = 0;   // 1 while an effects profile is being loaded into the editor

    // The category-update strip. Showing it grows the window to 582 pixels, makes the strip
    // visible and moves it (and its children) to Left 4; parking it moves it back to Left 680,
    // where it stays visible but out of view, and shrinks the window to 535. The seven buttons
    // below the tab panel keep their distance to the bottom edge.
    void showCategoryUpdateStrip();
    void parkCategoryUpdateStrip();

    bool Event_CancelClose(bool appQuitting) override;

    // The window's Open, Close and MouseMove events run what the application attached here
    // before the window was first built (the start-up sequence and the other window events);
    // unattached they do nothing.
    struct EventHandlers {
        std::function<void(MainWindow&)> open;
        std::function<void(MainWindow&)> close;
        std::function<void(MainWindow&, int x, int y)> mouseMove;
    };
    static EventHandlers& eventHandlers();
    void Event_Open() override;
    void Event_Close() override;
    void Event_MouseMove(int x, int y) override;
    // Lets the pending events run once; the text is not used.
    void update(const QString& unused);

private:
    void buildFrame();
    void buildCategoryList();
    void buildGeneralPage();
    void buildGroupingsPage();
    void buildZivPage();
    void buildEffectsPage();
    void buildCategoryTabs();
    void buildWallpapersTab();
    void buildCategorySettingsTab();
    void buildFlickrTab();
    void build500pxTab();
    void buildWindowLevel();
    void buildTimers();

    std::unique_ptr<fw::Timer> minuteTick_;
    std::unique_ptr<fw::Timer> Timer1_;
    std::unique_ptr<fw::Timer> trayTimer_;
    std::unique_ptr<fw::Timer> updater_;
    std::unique_ptr<fw::Timer> hotkeyHandler_;
    std::unique_ptr<fw::Timer> threadsafetimer_;
};

// The single instance; built hidden on first use (its Open event runs then).
inline MainWindow* frmSkyloom() {
    return fw::SingleInstance<MainWindow>::get();
}
// Whether the instance exists, without building it.
inline bool frmSkyloomExists() {
    return fw::SingleInstance<MainWindow>::exists();
}

} // namespace skyloom
