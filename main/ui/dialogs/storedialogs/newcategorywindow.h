#pragma once
// The new-category window "New Category": a name, whether the category is enabled at once, and
// one source on each of four tabs (pictures added by hand, a watched folder, a Flickr tag search,
// a 500px photo category). "Create" appends the category's record to categories.lst, reloads
// the categories, starts the category's first update when it has a source to read, selects it
// in the main window and closes. Closing destroys the window; the next access builds it afresh.
// While it is visible, the category store writes its progress into txtNotice.

#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/controls_values.h"
#include "platform/ui/window.h"

namespace skyloom {

class NewCategoryWindow : public fw::Window {
    FW_CONTROL(fw::GroupBox, GroupBox1)
    FW_CONTROL(fw::Label, StaticText1)
    FW_CONTROL(fw::TextField, txtNewName)
    FW_CONTROL(fw::CheckBox, chkEnabled)
    FW_CONTROL(fw::Label, Label3)
    FW_CONTROL(fw::TabPanel, TabPanel1)
    FW_CONTROL(fw::Label, Label4)
    FW_CONTROL(fw::CheckBox, chkManual)
    FW_CONTROL(fw::Label, StaticText2)
    FW_CONTROL(fw::CheckBox, chkAutomatic)
    FW_CONTROL(fw::TextField, txtWatchFolder)
    FW_CONTROL(fw::PushButton, btnFolderSelect)
    FW_CONTROL(fw::CheckBox, chkSubfolders)
    FW_CONTROL(fw::Label, txtNotice)
    FW_CONTROL(fw::Label, Label5)
    FW_CONTROL(fw::CheckBox, chkFlickr)
    FW_CONTROL(fw::Label, Label2)
    FW_CONTROL(fw::TextField, txtFlickrKeywords)
    FW_CONTROL(fw::Label, Label1)
    FW_CONTROL(fw::Canvas, Canvas1)
    FW_CONTROL(fw::Label, Label7)
    FW_CONTROL(fw::CheckBox, chk500px)
    FW_CONTROL(fw::Label, Label8)
    FW_CONTROL(fw::ComboBox, cbo500Category)
    FW_CONTROL(fw::Label, Label6)
    FW_CONTROL(fw::Canvas, Canvas2)
    FW_CONTROL(fw::PushButton, btnCancel)
    FW_CONTROL(fw::PushButton, btnCreate)

public:
    static constexpr int kWidth = 473;
    static constexpr int kHeight = 421;
    // Pages of TabPanel1.
    enum Page { kStandard = 0, kAutomatic = 1, kFlickr = 2, k500px = 3 };

    NewCategoryWindow();

    // Cleans and checks the name (a refusal leaves the window open with a message), appends the
    // record (a failure to write names categories.lst and leaves the window as it is), reloads
    // the categories, sets Module1.catUpdate to the name, starts the update when the category
    // has a folder, Flickr or 500px to read, selects it in the main window and closes.
    void btnCreate_Action();
    void btnCancel_Action();
    // Chooses the watch folder, starting in Module1.previousFolderPath, which keeps the choice.
    void btnFolderSelect_Action();
    // Ticking one of the four source boxes unticks the other three.
    void chkManual_Action();
    void chkAutomatic_Action();
    void chkFlickr_Action();
    void chk500px_Action();

    void Event_Close() override;

private:
    void buildControls();
    void keepOnly(fw::CheckBox* ticked);
};

// The single instance; built hidden on first use.
inline NewCategoryWindow* frmNewCategory() {
    return fw::SingleInstance<NewCategoryWindow>::get();
}
// Whether the instance exists, without building it.
inline bool frmNewCategoryExists() {
    return fw::SingleInstance<NewCategoryWindow>::exists();
}

} // namespace skyloom
