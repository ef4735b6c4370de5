// The preferences window's frame, its tab panel, its close box and its events.
#include "main/ui/preferences/preferenceswindow.h"

#include "main/ui/dialogs/apphooks.h"
#include "main/ui/dialogs/controlstyle.h"
#include "platform/ui/windowframe.h"

using namespace Qt::StringLiterals;

namespace skyloom {

PreferencesWindow::PreferencesWindow() : fw::Window(kWidth, kHeight, u"Skyloom Preferences"_s) {
    fw::setFixedFrame(*this, true);
    setMinSize(64, 64);
    setMaxSize(32000, 32000);

    // The panel has to exist before the build calls below, which place controls on it through
    // TabPanel1().
    auto* tabs = ui::tahoma(make_TabPanel1({5, 5, 596, 493}));
    // The titles must stay in the order of the Page enum, whose values serve as page indexes:
    // kSystemSettings is 2, the third title.
    tabs->setPages({u"Options"_s, u"Advanced"_s, u"System Settings"_s, u"Log"_s});
    tabs->setValue(kOptions);

    buildOptionsPage();
    buildAdvancedPage();
    buildSystemSettingsPage();
    buildLogPage();
    buildOffPageControls();
}

bool PreferencesWindow::Event_CancelClose(bool appQuitting) {
    return ui::hideUnlessQuitting(*this, appQuitting);
}

void PreferencesWindow::Event_Open() {
    // An unset handler is skipped, and open and close are tested separately, so either can be set
    // alone.
    if (const auto& open = eventHandlers().open) {
        open(*this);
    }
}

void PreferencesWindow::Event_Close() {
    if (const auto& close = eventHandlers().close) {
        close(*this);
    }
}

// The handlers belong to the class, not to an instance, so they can be filled in without building
// the window.
PreferencesWindow::EventHandlers& PreferencesWindow::eventHandlers() {
    static EventHandlers handlers;
    return handlers;
}

} // namespace skyloom
