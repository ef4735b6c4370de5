/*
 * Builds the status pop-up from the live settings and then acts on the entry picked from it. The
 * two halves share nothing but the entry's text: performTrayChoice compares it with the strings
 * buildTrayMenu wrote, so a label must be changed in both. History entries also carry their
 * picture path in Tag and their monitor number at the end of the text. Whether cycling runs is
 * read from the minuteTick timer itself, and no copy of that state is held here.
 */
#include "main/ui/status/statusmenu.h"

#include "main/state/module1.h"
#include "main/state/settingsstore/settings.h"
#include "main/trigger/changetrigger.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "main/ui/status/categoriespanel.h"
#include "main/ui/status/currentwallpapers.h"
#include "main/ui/status/statusicons.h"
#include "main/ui/status/thumbnails.h"
#include "platform/core/conversions.h"
#include "platform/core/strings.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/screens.h"

#include <QCoreApplication>
#include <algorithm>

namespace skyloom::statusmenu {

using namespace Qt::StringLiterals;

namespace {

constexpr int kHistoryRows = 21;
constexpr int kPanelTop = 40;
constexpr int kPanelMargin = 10;

// The trailing space belongs to the text: fillHistory puts the monitor number straight after it,
// and monitorOf strips the whole prefix to get the number back.
const QString kAssign = u"Assign History to Monitor "_s;
const QString kApply = u"Apply History to Monitor "_s;

// A function-local static, constructed at the first call, so the hooks can be installed or read at
// any time. Both functions start empty, which the callers test for.
ApplicationHooks& hooks() {
    static ApplicationHooks h;
    return h;
}

// Hands the new item back so that a submenu can be filled beneath it, as History is.
fw::MenuItem* entry(fw::MenuItem& root, const QString& text, fw::PicturePtr icon) {
    fw::MenuItem* item = root.Append(text);
    item->Icon = std::move(icon);
    return item;
}

void separator(fw::MenuItem& root) {
    root.Append(u"-"_s);
}

// Keeps loops that run from 1 to the count within monitors 1 to 10, the range the history actions
// accept. A count of 12 becomes 10; a negative one becomes 0 and the loops do nothing.
int monitorCount() {
    return std::clamp(Module1::MonitorCount, 0, 10);
}

// Takes at most the first 21 log rows, titled from column 1, with the path from column 0. With two
// monitors each row gets four entries: Assign 1, Assign 2, Apply 1, Apply 2.
void fillHistory(fw::MenuItem& history) {
    fw::ListBox* log = frmPreferences()->lstLog();
    const int rows = std::min(log->ListCount(), kHistoryRows);
    const int monitors = monitorCount();
    for (int i = 0; i < rows; ++i) {
        fw::MenuItem* row = history.Append(log->Cell(i, 1));
        const QString path = log->Cell(i, 0);
        for (const QString& kind : {kAssign, kApply}) {
            for (int m = 1; m <= monitors; ++m) {
                // The chosen item is all that performTrayChoice receives, so the path has to
                // travel with it.
                row->Append(kind + QString::number(m))->Tag = path;
            }
        }
    }
}

int usableWidth() {
    const fw::ScreenPtr screen = fw::Screen(0);
    return screen ? screen->AvailableWidth() : 0;
}

void setStatusLine(const QString& text) {
    frmSkyloom()->lblAction()->setText(text);
}

// The monitor number after the fixed part of a history entry's text.
int monitorOf(const QString& text, const QString& fixed) {
    // "Apply History to Monitor 3" without kApply leaves "3", so the result is 3. Case is ignored
    // here just as in the test that chose this branch.
    QString rest = text;
    rest.remove(fixed, Qt::CaseInsensitive);
    return fw::CLong(rest);
}

// Only records the path for that monitor and starts no change, unlike applyHistory. Numbers
// outside 1 to 10 are dropped before they can index the array.
void assignHistory(int n, const QString& path) {
    if (n < 1 || n > 10) {
        return;
    }
    Module1::forcedWallpapers[size_t(n)] = path;
    setStatusLine(u"History image assigned to monitor "_s + QString::number(n));
}

void applyHistory(int n, const QString& path) {
    if (n < 1 || n > 10) {
        return;
    }
    trigger::keepOtherMonitors(n);
    // Both slots hold the path before performWallpaper is called below, so the forced change
    // starts with them set.
    Module1::forcedWallpapers[size_t(n)] = path;
    Module1::forcedfiles[size_t(n)] = path;
    setStatusLine(u"Applying history image to monitor "_s + QString::number(n));
    Module1::performWallpaper(u"FORCE"_s);
}

// The stopped timer is the pause: the next buildTrayMenu reads it and offers "Enable Wallpaper
// Cycling" instead.
void pauseCycling() {
    MainWindow* main = frmSkyloom();
    main->minuteTick()->setEnabled(false);
    main->update(u"disabled"_s);
    setStatusLine(u"Skyloom cycling is disabled"_s);
    if (frmPreferences()->chkClearWallpaper()->Value()) {
        Module1::clearWallpapers();
    }
}

void resumeCycling() {
    MainWindow* main = frmSkyloom();
    main->minuteTick()->setEnabled(true);
    main->update(u"icn2"_s);
    setStatusLine(u"Skyloom cycles have been re-enabled"_s);
    if (frmPreferences()->chkNotifyCycles()->Value()) {
        // Shows the text just put in the status line, so the line must be set first.
        fw::MsgBox(main->lblAction()->Text());
    }
}

void quitProgram() {
    // Saved before either way of quitting, so the settings do not depend on what the hook does.
    Module1::saveSettings();
    if (hooks().quit) {
        hooks().quit();
    } else {
        QCoreApplication::exit(0);
    }
}

} // namespace

void setApplicationHooks(ApplicationHooks h) {
    hooks() = std::move(h);
}

// The two switch labels name the action, not the state: a running timer gives "Disable Wallpaper
// Cycling", a ticked chkMultiIgnore gives "Enable Multi-Monitor papers".
std::unique_ptr<fw::MenuItem> buildTrayMenu() {
    auto root = std::make_unique<fw::MenuItem>(u"SLPopup"_s);
    const bool multiIgnored = frmPreferences()->chkMultiIgnore()->Value();
    const bool cycling = frmSkyloom()->minuteTick()->Enabled();

    entry(*root, u"Open Skyloom"_s, statusicons::Skyloom2());
    separator(*root);
    entry(*root, u"Preferences"_s, statusicons::Compile());
    entry(*root,
          multiIgnored ? u"Enable Multi-Monitor papers"_s : u"Disable Multi-Monitor papers"_s,
          statusicons::Skyloom2Disabled());
    separator(*root);
    entry(*root, u"Enable/Disable Categories"_s, statusicons::views16_h());
    fillHistory(*entry(*root, u"History"_s, statusicons::history_b_16_h()));
    entry(*root, u"Current Wallpapers"_s, statusicons::wallpapers());
    separator(*root);
    entry(*root, cycling ? u"Disable Wallpaper Cycling"_s : u"Enable Wallpaper Cycling"_s,
          statusicons::Skyloom2Disabled());
    separator(*root);
    entry(*root, u"Change Now"_s, statusicons::Skyloom2active());
    separator(*root);
    entry(*root, u"About Skyloom"_s, statusicons::About());
    entry(*root, u"Quit"_s, statusicons::Exit1());
    return root;
}

// Whole-text matches are tried first; the history entries, whose text ends in a varying number,
// are then recognised by their prefix. Text that fits no branch does nothing.
void performTrayChoice(const fw::MenuItem* chosen) {
    if (!chosen) {
        return;
    }
    const QString text = chosen->Text;
    const auto is = [&text](const QString& fixed) {
        return fw::textEquals(text, fixed);
    };
    if (is(u"Open Skyloom"_s)) {
        frmSkyloom()->Show();
    } else if (is(u"Preferences"_s)) {
        frmPreferences()->Show();
    } else if (is(u"Enable Multi-Monitor papers"_s)) {
        // The checkbox means "ignore", so enabling the papers clears it.
        frmPreferences()->chkMultiIgnore()->setValue(false);
        setStatusLine(u"Multi-monitor Papers are now active"_s);
    } else if (is(u"Disable Multi-Monitor papers"_s)) {
        frmPreferences()->chkMultiIgnore()->setValue(true);
        setStatusLine(u"Multi-monitor Papers are now used as single monitor papers"_s);
    } else if (is(u"Enable/Disable Categories"_s)) {
        openCategoriesPanel();
    } else if (is(u"Current Wallpapers"_s)) {
        openCurrentWallpapersPanel();
    } else if (is(u"Disable Wallpaper Cycling"_s)) {
        pauseCycling();
    } else if (is(u"Enable Wallpaper Cycling"_s)) {
        resumeCycling();
    } else if (is(u"Change Now"_s)) {
        Module1::performWallpaper(u"FORCE"_s);
    } else if (is(u"About Skyloom"_s)) {
        if (hooks().showAbout) {
            hooks().showAbout();
        }
    } else if (is(u"Quit"_s)) {
        quitProgram();
    } else if (text.contains(kAssign, Qt::CaseInsensitive)) {
        assignHistory(monitorOf(text, kAssign), chosen->Tag.toString());
    } else if (text.contains(kApply, Qt::CaseInsensitive)) {
        applyHistory(monitorOf(text, kApply), chosen->Tag.toString());
    }
}

void openCategoriesPanel() {
    CategoriesPanel* panel = AdvMenu_Cats1();
    panel->setTop(kPanelTop);
    // With 1920 usable pixels and a panel 400 wide, left is 1920 - 400 - 10 = 1510.
    panel->setLeft(usableWidth() - panel->Width() - kPanelMargin);
    panel->Show();
    panel->setFocus();
}

CurrentWallpapersPanel* fillCurrentWallpapersPanel() {
    CurrentWallpapersPanel* panel = AdvMenu_CurrentWallpaper();
    const int monitors = monitorCount();
    panel->setHeight(CurrentWallpapersPanel::kRowHeight * monitors);
    for (int m = 1; m <= monitors; ++m) {
        const QString picture = Module1::Papers[size_t(m)];
        const QString name = Module1::getFilename(picture);
        // The name is empty when the monitor has no picture path, and the button then says so.
        panel->btnMon(m)->setText(name.isEmpty() ? u"No wallpaper"_s : name);
        panel->txtFull(m)->setText(picture);
    }
    // showThumbnail sets each row's category as well as its picture.
    for (int m = 1; m <= monitors; ++m) {
        Module1::showThumbnail(Module1::Papers[size_t(m)], QString(), m);
    }
    return panel;
}

void placeCurrentWallpapersPanel() {
    CurrentWallpapersPanel* panel = AdvMenu_CurrentWallpaper();
    panel->setTop(kPanelTop);
    panel->setLeft(usableWidth() - panel->Width() - kPanelMargin);
}

void openCurrentWallpapersPanel() {
    CurrentWallpapersPanel* panel = fillCurrentWallpapersPanel();
    // Placed before Show, so the panel first appears where it belongs.
    placeCurrentWallpapersPanel();
    panel->Show();
    panel->setFocus();
}

} // namespace skyloom::statusmenu

namespace skyloom::Module1 {

using namespace Qt::StringLiterals;

void showTrayMenu() {
    // The menu must outlive the call below, which reads Text and Tag through the raw pointer from
    // Popup.
    const std::unique_ptr<fw::MenuItem> menu = statusmenu::buildTrayMenu();
    statusmenu::performTrayChoice(menu->Popup());
}

// Does the same switching as the menu's pause and resume but consults neither chkClearWallpaper
// nor chkNotifyCycles: resuming brings up the message box regardless.
void ToggleSkyloom() {
    MainWindow* main = frmSkyloom();
    fw::Timer* tick = main->minuteTick();
    if (tick->Enabled()) {
        tick->setEnabled(false);
        main->update(u"disabled"_s);
        main->lblAction()->setText(u"Skyloom cycling is disabled"_s);
        return;
    }
    tick->setEnabled(true);
    main->update(u"icn2"_s);
    main->lblAction()->setText(u"Skyloom cycles have been re-enabled"_s);
    fw::MsgBox(main->lblAction()->Text());
    // Set after the box, which takes its text from this same label.
    main->lblAction()->setText(u"Skyloom cycling is enabled"_s);
}

void clearWallpapers() {}

} // namespace skyloom::Module1
