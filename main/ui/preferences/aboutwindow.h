#pragma once
// The about box "About Skyloom": the product's name and version, links to the product's and
// the maker's web sites, and "Prefs", the way to the data folder and the debug log. At most one
// instance; closing destroys it, and the next opening builds it afresh and composes the version
// again from the main window's numbers.

#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/window.h"

#include <functional>

namespace skyloom {

class AboutWindow : public fw::Window {
    FW_CONTROL(fw::Rectangle, Rectangle2)
    FW_CONTROL(fw::Canvas, Canvas1)
    FW_CONTROL(fw::Label, StaticText2)
    FW_CONTROL(fw::Label, StaticText3)
    FW_CONTROL(fw::GroupBox, GroupBox1)
    FW_CONTROL(fw::Label, StaticText5)
    FW_CONTROL(fw::Label, StaticText6)
    FW_CONTROL(fw::Label, lblVersion)
    FW_CONTROL(fw::Canvas, Canvas2)
    FW_CONTROL(fw::Label, StaticText12)
    FW_CONTROL(fw::Label, StaticText7)
    FW_CONTROL(fw::Label, lblVersion1)
    FW_CONTROL(fw::PushButton, PushButton1)
    FW_CONTROL(fw::PushButton, PushButton2)
    FW_CONTROL(fw::Label, StaticText51)
    FW_CONTROL(fw::Rectangle, Rectangle1)
    FW_CONTROL(fw::Label, StaticText1)

public:
    static constexpr int kWidth = 498;
    static constexpr int kHeight = 381;

    AboutWindow();

    // Composes the product version into lblVersion, then runs the open handler (the links and
    // "Prefs", attached by the application).
    void Event_Open() override;

    // Set by the application before the first opening; runs at every opening.
    static std::function<void(AboutWindow&)>& openHandler();
};

// The product version as the about box shows it: "6.5.3307" for 6, 5 and 3307.
QString productVersion(int major, int minor, int build);

// The single instance; built hidden on first use.
inline AboutWindow* frmAbout() {
    return fw::SingleInstance<AboutWindow>::get();
}
inline bool frmAboutExists() {
    return fw::SingleInstance<AboutWindow>::exists();
}

} // namespace skyloom
