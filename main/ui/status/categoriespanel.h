#pragma once
// The floating "Categories" panel AdvMenu_Cats1: every category by name and a button that shows
// the selected category's state ("Enabled" or "Disabled", "Select Category" before any
// selection) and switches it. The category store refills the list at every reload; the close
// box only hides the panel, so its list and caption live for the whole run.

#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/listbox.h"
#include "platform/ui/window.h"

namespace skyloom {

class CategoriesPanel : public fw::Window {
    FW_CONTROL(fw::ListBox, lstCategories)
    FW_CONTROL(fw::Label, StaticText1)
    FW_CONTROL(fw::PushButton, chkCategoryEnabled)

public:
    static constexpr int kWidth = 275;
    static constexpr int kHeight = 264;

    CategoriesPanel();

    // The selection changed: the caption shows the selected category's field 1.
    void lstCategories_Change();
    // The button: the caption (not the stored field) decides the new state, which is stored
    // and reloaded everywhere. A store that fails raises fw::IOException in the words of
    // toggleNotKeptText, and the caption stays on the stored state.
    void chkCategoryEnabled_Action();
    bool Event_CancelClose(bool appQuitting) override;
};

// The single instance, built hidden on first use.
CategoriesPanel* AdvMenu_Cats1();

// What the user is told when the button's change could not be stored: the category, that it
// was not enabled or disabled, and why (reason, on lines of its own).
QString toggleNotKeptText(const QString& name, bool enabling, const QString& reason);

// The caption for a category's enabled field: "Disabled" for "0", else "Enabled".
QString categoryStateCaption(const QString& enabledField);

} // namespace skyloom
