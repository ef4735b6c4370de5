/*
 * Builds the effects editor and governs how it closes. The constructor sets the frame, creates the
 * tab panel and the controls of its pages in a fixed sequence, and connects the handlers at the
 * end. A close by the user becomes a hide, so the same window with its values is there at the next
 * access.
 */
#include "main/ui/effectseditor/effectsconfig.h"

#include "main/ui/effectseditor/calendarguidebox.h"
#include "main/ui/effectseditor/construction.h"

namespace skyloom {

EffectsConfigWindow::EffectsConfigWindow()
    : Window(542, 484, QStringLiteral("Effects Profile for Monitor x")) {
    Layout();
    CreateControls();
    bindHandlers(); // last: building the window runs none of its handlers
}

void EffectsConfigWindow::Layout() {
    setCloseButton(true);
    setMinimizeButton(true);
    setMaximizeButton(false);
    // Controls have fixed places: the tab panel starts at 8 and is 526 wide, which leaves the same
    // 8 of the 542 on the right.
    setResizeable(false);
}

void EffectsConfigWindow::CreateControls() {
    // _CreateControls0
    fw::TabPanel* tabs = make_TabPanel1({8, 8, 526, 421});
    layout::tahoma(tabs);
    tabs->setPages({QStringLiteral("Resizing"), QStringLiteral("Background"),
                    QStringLiteral("Image Processing"), QStringLiteral("Border"),
                    QStringLiteral("Information Display"), QStringLiteral("Calendar")});
    tabs->setValue(kResizing);
    createResizing1();
    // _CreateControls1
    createResizing2();
    createCalendar1();
    // _CreateControls2
    createCalendar2();
    createBackground1();
    // _CreateControls3
    createBackground2();
    createBorder1();
    // _CreateControls4
    createBorder2();
    createImageProcessing1();
    // _CreateControls5
    createImageProcessing2();
    // _CreateControls6
    createInformation();
    createButtons();
}

bool EffectsConfigWindow::Event_CancelClose(bool appQuitting) {
    // False lets the close go ahead, so the editor does not hold up the program's exit.
    if (appQuitting) {
        return false;
    }
    Hide(); // the controls are the profile in memory: keep them
    return true;
}

void EffectsConfigWindow::Event_Close() {
    Hide();
}

void EffectsConfigWindow::TabPanel1_Change() {
    // The guide box belongs to the calendar page, so it goes when another page is chosen; coming
    // back does not open it from here.
    if (TabPanel1()->Value() != kCalendar) {
        closeCalendarGuideBox();
    }
}

EffectsConfigWindow* frmEffectsConfig() {
    return fw::SingleInstance<EffectsConfigWindow>::get();
}

} // namespace skyloom
