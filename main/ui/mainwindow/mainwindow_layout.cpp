// The main window's frame, its tab panel, the controls that lie on the window itself (status
// lines, buttons, the category-update strip, the value holders outside the visible area) and
// its timers.
#include "main/ui/dialogs/controlstyle.h"
#include "main/ui/mainwindow/keepselection.h"
#include "main/ui/mainwindow/mainwindow.h"

using namespace Qt::StringLiterals;

namespace skyloom {

using ui::captioned;
using ui::rgb;
using ui::systemFont;
using ui::withText;

MainWindow::MainWindow() : fw::Window(kWidth, kHeight, u"Skyloom 6.5"_s) {
    buildFrame();
    auto* tabs = ui::tahoma(make_TabPanel1({4, 5, 647, 447}));
    tabs->setPages({u"General"_s, u"Categories"_s, u"Effects"_s, u"ZiV"_s, u"Groupings"_s});
    tabs->setValue(kGeneral);

    buildCategoryList();
    buildGeneralPage();
    buildGroupingsPage();
    buildZivPage();
    buildEffectsPage();
    buildCategoryTabs();
    buildWindowLevel();
    buildTimers();

    keepSelection(lstCategories());
}

MainWindow::~MainWindow() = default;

void MainWindow::buildFrame() {
    // A document window with close and minimise boxes, no zoom box, not resizable. The menu
    // bar is installed with setMenuBar by the menu set-up.
    setResizeable(false);
    setCloseButton(true);
    setMinimizeButton(true);
    setMaximizeButton(false);
    setMinSize(64, 64);
    setMaxSize(32000, 32000);
}

void MainWindow::buildWindowLevel() {
    // The seven buttons keep their distance to the bottom edge when the window grows.
    auto bottomButton = [](fw::PushButton* button, const QString& caption) {
        captioned(button, caption);
        button->LockTop = false;
        button->LockBottom = true;
        return button;
    };
    bottomButton(make_btnChangeNow({6, 495, 96, 29}), u"Change Now"_s)->setBold(true);
    bottomButton(make_btnUpdates({184, 495, 65, 29}), u"Updates"_s);
    bottomButton(make_btnAbout({263, 495, 55, 29}), u"About"_s);
    bottomButton(make_btnPrefs({331, 495, 83, 29}), u"Preferences"_s);
    bottomButton(make_btnQuit({604, 495, 47, 29}), u"Quit"_s);

    make_cxtWallpaper({0, 0, 0, 0}); // its rows are built before it is shown

    bottomButton(make_btnCloseWindow({534, 495, 61, 29}), u"Close"_s)->setDefault(true);

    // Outside the content area: the monitor, size and position of the chosen ZiV profile.
    make_Rectangle1({986, -42, 230, 58})->setFillColor(rgb(0xFFFFFF));
    auto holder = [](fw::Label* label, const QString& text, fw::Align align) {
        systemFont(label)->setText(text);
        label->setTextAlign(align);
        label->setOpaque(true);
    };
    holder(make_StaticText40({990, -39, 84, 19}, Rectangle1()), u"Monitor:"_s, fw::Align::Default);
    holder(make_StaticText41({990, -22, 84, 19}, Rectangle1()), u"Size:"_s, fw::Align::Default);
    holder(make_StaticText42({990, -5, 84, 19}, Rectangle1()), u"Position:"_s, fw::Align::Default);
    holder(make_txtZivSize({1100, -22, 109, 19}, Rectangle1()), u"300x200"_s, fw::Align::Right);
    holder(make_txtZivPosition({1100, -5, 109, 19}, Rectangle1()), u"100,100"_s, fw::Align::Right);
    holder(make_txtZivMonNum({1100, -39, 109, 19}, Rectangle1()), u"1"_s, fw::Align::Right);

    auto* logMax = ui::tahoma(make_cboLogMax({925, 569, 87, 21}));
    logMax->AddRows({u"50"_s, u"100"_s, u"250"_s, u"500"_s, u"1000"_s});
    logMax->setListIndex(0);
    logMax->setVisible(false);
    systemFont(make_txtZivSettings({691, 622, 160, 46}))->setText(u"Untitled"_s);

    // The two status lines; a message longer than the line ends in an ellipsis.
    for (fw::Label* line :
         {make_lblAction({64, 455, 528, 17}), make_lblDebug({61, 474, 534, 17})}) {
        withText(line, u"Skyloom 6"_s);
        line->setTextAlign(fw::Align::Center);
        line->setOpaque(true);
        line->setElided(true);
    }

    // The category-update strip, hidden and parked beyond the right edge.
    auto* strip = make_rctCatUpdater({kStripParkedLeft, 494, 647, 42});
    strip->setFillColor(rgb(0xFFFFFF));
    strip->setBorderWidth(1);
    strip->setVisible(false);
    captioned(make_chkCategoryEnabled1({1207, 503, 111, 22}, strip), u"Cancel Update"_s,
              u"Cancelling an update will mean that not all files have been processed."_s);
    auto* progress = make_ProgressBar1({932, 505, 250, 21}, strip);
    progress->setMaximum(100);
    progress->setValue(0);
    withText(make_lblUpdateTitle({691, 506, 234, 17}, strip),
             u"Your category(s) are currently being updated."_s);

    bottomButton(make_btnHelp({426, 495, 47, 29}), u"Guide"_s);

    // The current category's monitor list.
    auto* monitors = withText(make_txtMonitorSpecific({730, 573, 119, 22}), u"0"_s);
    monitors->setReadOnly(true);
    monitors->setTextColor(rgb(0x808080));
    monitors->setTextAlign(fw::Align::Right);
    monitors->setLimitText(50);
}

void MainWindow::buildTimers() {
    using fw::TimerMode;
    minuteTick_ = std::make_unique<fw::Timer>(fw::minuteMs(), TimerMode::Multiple);
    Timer1_ = std::make_unique<fw::Timer>(10000, TimerMode::Multiple);
    trayTimer_ = std::make_unique<fw::Timer>(2000, TimerMode::Multiple);
    updater_ = std::make_unique<fw::Timer>(30000, TimerMode::Single);
    hotkeyHandler_ = std::make_unique<fw::Timer>(500, TimerMode::Multiple);
    threadsafetimer_ = std::make_unique<fw::Timer>(10, TimerMode::Multiple);
}

} // namespace skyloom
