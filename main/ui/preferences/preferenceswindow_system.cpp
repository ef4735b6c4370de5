// The "System Settings" page: start-up and storage, notifications, the Dock icon, the CPU
// limit, the status item's click actions and the exclusions and screen-size windows.
#include "main/ui/dialogs/controlstyle.h"
#include "main/ui/preferences/preferenceswindow.h"

using namespace Qt::StringLiterals;

namespace skyloom {

using ui::captioned;
using ui::numberField;
using ui::withText;

namespace {

// The four actions of a click on the status item, in the order of the three combo boxes.
const QStringList& trayActions() {
    static const QStringList actions{u"Show main window"_s, u"Force wallpaper change"_s,
                                     u"Display tray menu"_s, u"Enable/Disable Skyloom"_s};
    return actions;
}

void fillTrayActions(fw::ComboBox* box, int first) {
    ui::tahoma(box)->AddRows(trayActions());
    box->setListIndex(first);
}

} // namespace

void PreferencesWindow::buildSystemSettingsPage() {
    const fw::Place page{TabPanel1(), kSystemSettings};

    // Settings
    captioned(make_GroupBox6({22, 42, 319, 182}, page), u"Settings"_s)->setBold(true);
    // chkScrRes has no caption: the label to its right reads as one, but a click on the label
    // does not tick the box.
    ui::tahoma(make_chkScrRes({33, 94, 16, 19}, GroupBox6()));
    captioned(make_chkUserAccount({33, 122, 300, 19}, GroupBox6()),
              u"Use user account for generated wallpaper storage"_s,
              u"When enabled SL2 wallpapers are created in the users profile folder thus allowing "
              u"multiple users to have different wallpapers; otherwise the wallpaper is created in "
              u"the application folder."_s);
    auto* scrResLabel = withText(make_StaticText7({51, 96, 268, 15}, GroupBox6()),
                                 u"Do not change wallpapers if resolution changes."_s);
    scrResLabel->setMultiline(true);
    captioned(make_chkLogOn({33, 150, 290, 19}, GroupBox6()), u"Do not use wallpaper log"_s,
              u"When enabled the log file will not be saved. The current log will be cleared when "
              u"Skyloom is closed."_s);
    captioned(make_chkStartMin({33, 66, 290, 19}, GroupBox6()),
              u"Start Skyloom minimized/hidden"_s);
    captioned(make_chkClearWallpaper({33, 178, 290, 19}, GroupBox6()),
              u"Clear wallpaper when pausing cycles"_s,
              u"When the wallpaper cycle is paused by using the tray menu, this option will clear "
              u"the background and replace it with a plain colour [WIN]"_s);

    // System: check boxes on the left, labels with their fields on the right.
    captioned(make_GroupBox5({22, 236, 562, 219}, page), u"System"_s)->setBold(true);
    fillTrayActions(make_trayLeftClick({420, 288, 150, 22}, GroupBox5()), 0);
    fillTrayActions(make_TrayRightClick({420, 348, 150, 22}, GroupBox5()), 2);
    fillTrayActions(make_trayMiddleClick({420, 318, 150, 22}, GroupBox5()), 3);
    withText(make_StaticText6({300, 350, 115, 20}, GroupBox5()), u"Tray icon right click:"_s);
    withText(make_StaticText5({300, 320, 115, 20}, GroupBox5()), u"Tray icon double click:"_s);
    withText(make_StaticText4({300, 290, 115, 20}, GroupBox5()), u"Tray icon left click:"_s);
    withText(make_StaticText3({300, 259, 80, 20}, GroupBox5()), u"CPU Usage"_s);
    numberField(make_txtCPUDelay({511, 258, 46, 21}, GroupBox5()), u"60"_s);
    make_udChangeEvery11({558, 257, 12, 22}, GroupBox5());
    captioned(make_chkCPUDelay({33, 258, 250, 22}, GroupBox5()),
              u"Delay change if CPU usage is above % "_s,
              u"Note: Windows 7 doesn't yet support this function, you should always untick this "
              u"options."_s);
    captioned(make_chkAppPriority({33, 288, 250, 22}, GroupBox5()), u"Minimise CPU Usage"_s,
              u"This option reduces the amount of CPU power Skyloom is allowed to use when "
              u"changing wallpapers."_s);
    captioned(make_chkVersionCheck({33, 318, 250, 22}, GroupBox5()),
              u"Automatic check for new versions"_s,
              u"Checks for new versions on program start. Administrator account required."_s);
    auto* fxCheck =
        captioned(make_chkFXCheck({33, 348, 250, 22}, GroupBox5()),
                  u"Automatically check for new FX Libraries"_s,
                  u"Checks for new updates to the effects library on program start. "_s);
    fxCheck->setVisible(false);
    fxCheck->setEnabled(false);
    withText(make_StaticText20({33, 382, 370, 30}, GroupBox5()),
             u"Do not cycle wallpapers when certain programs are running"_s)
        ->setMultiline(true);
    captioned(make_PushButton2({420, 384, 150, 22}, GroupBox5()), u"Setup Program Exclusions"_s);
    withText(make_StaticText201({33, 418, 370, 20}, GroupBox5()), u"Force screen resolutions:"_s)
        ->setMultiline(true);
    captioned(make_PushButton3({420, 418, 150, 22}, GroupBox5()), u"Configure Screens"_s);

    // The buttons at the foot of the page
    captioned(make_btnSaveSettings2({201, 467, 96, 23}, page), u"Save Settings"_s);
    captioned(make_btnSaveSettings11({308, 467, 96, 23}, page), u"Close"_s);

    // Notifications
    captioned(make_GroupBox10({353, 42, 231, 117}, page), u"Notifications"_s)->setBold(true);
    captioned(make_chkDisplayError({364, 66, 210, 19}, GroupBox10()), u"Notify on damaged image"_s,
              u"With this option ticked Skyloom will notify you when it encounters an image it "
              u"cannot open (be it damaged or invalid)."_s);
    captioned(make_chkNotifyCycles({364, 94, 210, 19}, GroupBox10()),
              u"Notify when cycling is re-enabled"_s,
              u"After disabling Skyloom's cycling from the tray menu [WIN], having this option "
              u"ticked will notify you when you re-enable cycling."_s);
    captioned(make_chkHideWarnings({364, 122, 210, 19}, GroupBox10()),
              u"Don't show any errors when cycling"_s,
              u"If Skyloom has difficulties loading an image during the actual wallpaper change it "
              u"will display a warning, with this option ticked it will try to continue. Critical "
              u"warnings will still show."_s);

    // Mac Specific. On Linux the dock is the task bar: ticked (and saved), the main window keeps
    // out of the task bar from the next start, through the window manager's skip-taskbar state
    // (_NET_WM_STATE_SKIP_TASKBAR), which the start-up sets before it shows the window.
    captioned(make_GroupBox12({354, 171, 230, 53}, page), u"Mac Specific"_s)->setBold(true);
    captioned(make_chkMacIcon({365, 193, 210, 19}, GroupBox12()),
              u"Don't show in dock (10.6 or earlier)"_s,
              u"Selecting this item will prevent Skylooms icon from showing in the Dock, this "
              u"process requires administrator access. The application must be restarted before "
              u"the icon state can be changed."_s);
}

} // namespace skyloom
