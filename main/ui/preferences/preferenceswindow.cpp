// The preferences window's frame, its tab panel and its close box.
#include "main/ui/preferences/preferenceswindow.h"

#include "main/ui/dialogs/apphooks.h"
#include "main/ui/dialogs/controlstyle.h"

using namespace Qt::StringLiterals;

namespace skyloom {

PreferencesWindow::PreferencesWindow() : fw::Window(kWidth, kHeight, u"Skyloom Preferences"_s) {
    setResizeable(false);
    setCloseButton(true);
    setMinimizeButton(false);
    setMaximizeButton(false);
    setMinSize(64, 64);
    setMaxSize(32000, 32000);

    auto* tabs = ui::tahoma(make_TabPanel1({5, 5, 596, 493}));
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

} // namespace skyloom
