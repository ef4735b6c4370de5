/*
 * Declares the editor window, whose controls double as the storage for the profile being edited,
 * and the function that hands out its one instance. Each FW_CONTROL line gives a control an
 * accessor of that name and a make_ function that creates it, so other code reads a value as in
 * frmEffectsConfig()->spnCalSpacing()->Text(). The constructor runs the creation batches and then
 * binds the private handlers. A close by the user hides the window, which keeps the values for
 * later readers.
 */
#pragma once
// The effects profile editor "frmEffectsConfig": six pages whose controls hold one monitor's
// effects profile while the program runs. The profile reader and writer (main/effects) move the
// profile between these controls and its file; other parts of the program read single controls.
//
// Construction (the controls with their layout, one file per page: page_*.cpp) is kept apart
// from behaviour (the handlers, which call the plain rules of the *rules.h headers).

#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/controls_values.h"
#include "platform/ui/window.h"

namespace skyloom {

// The controls are public because code outside the class works on them directly: the calendar
// measurement reads the font fields, and the filter palette writes into the effect-list labels.
// Renaming or removing a control therefore reaches beyond this class. Name prefixes do not tell
// the type: spnCalX is a text field, while cboImageProcess is a label and cboCalFont a combo box.
class EffectsConfigWindow : public fw::Window {
public:
    // Pages of TabPanel1, counted from 0.
    enum Page { kResizing = 0, kBackground, kImageProcessing, kBorder, kInformation, kCalendar };

    // Leaves a complete but hidden editor with its handlers bound. The title ends in "x" at first,
    // for which monitorOfTitle gives 0, so the title has to be changed before a monitor can be
    // read from it.
    EffectsConfigWindow();

    // The profile the save buttons write: 1 to 10 for a monitor, 11 for "Multi".
    int monitorNum = 1;

    // Returning true keeps the window alive. A close by the user hides it and returns true; when
    // the program quits the result is false and the close goes on.
    bool Event_CancelClose(bool appQuitting) override;
    // Hides the window and does nothing more: the controls are neither saved nor cleared here.
    void Event_Close() override;

    // Window frame
    FW_CONTROL(fw::TabPanel, TabPanel1)

    // Resizing page
    FW_CONTROL(fw::Label, StaticText1)
    FW_CONTROL(fw::GroupBox, GroupBox1)
    FW_CONTROL(fw::GroupBox, GroupBox2)
    FW_CONTROL(fw::GroupBox, GroupBox3)
    FW_CONTROL(fw::Label, StaticText5)
    FW_CONTROL(fw::ComboBox, cboPosition)
    FW_CONTROL(fw::Label, StaticText46)
    FW_CONTROL(fw::TextField, txtAbsX)
    FW_CONTROL(fw::UpDownArrows, udabsx)
    FW_CONTROL(fw::TextField, txtAbsY)
    FW_CONTROL(fw::UpDownArrows, udabsy)
    FW_CONTROL(fw::Label, StaticText47)
    FW_CONTROL(fw::CheckBox, chkMultiOverscale)
    FW_CONTROL(fw::TextField, txtMultiOverscale)
    FW_CONTROL(fw::UpDownArrows, udChangeEvery13)
    FW_CONTROL(fw::CheckBox, chkIgnoreResize)
    FW_CONTROL(fw::TextField, spnIgnoreResize)
    FW_CONTROL(fw::UpDownArrows, udIgnoreResize)
    FW_CONTROL(fw::Label, StaticText2)
    FW_CONTROL(fw::CheckBox, chkResizeMax)
    FW_CONTROL(fw::TextField, spnResizeMaxWidth)
    FW_CONTROL(fw::UpDownArrows, udResizeWidth)
    FW_CONTROL(fw::TextField, spnResizeMaxHeight)
    FW_CONTROL(fw::UpDownArrows, udResizeHeight)
    FW_CONTROL(fw::Label, StaticText3)
    FW_CONTROL(fw::TextField, spnResizeSmallX)
    FW_CONTROL(fw::UpDownArrows, udResizeWidth1)
    FW_CONTROL(fw::TextField, spnResizeSmallY)
    FW_CONTROL(fw::CheckBox, chkResizeSmall)
    FW_CONTROL(fw::Label, StaticText40)
    FW_CONTROL(fw::TextField, spnResizeSmallAmount)
    FW_CONTROL(fw::UpDownArrows, udResizeHeight11)
    FW_CONTROL(fw::Label, StaticText42)
    FW_CONTROL(fw::UpDownArrows, udResizeHeight1)
    FW_CONTROL(fw::Label, StaticText41)
    FW_CONTROL(fw::CheckBox, chkResizeTaskbar)
    FW_CONTROL(fw::Label, StaticText4)
    FW_CONTROL(fw::TextField, spnTaskBarSize)
    FW_CONTROL(fw::UpDownArrows, udTaskbarsize)
    FW_CONTROL(fw::Label, StaticText43)
    FW_CONTROL(fw::RadioButton, rdoResizeNone)
    FW_CONTROL(fw::RadioButton, rdoResizeStretch)
    FW_CONTROL(fw::RadioButton, rdoResizeAspect)
    FW_CONTROL(fw::RadioButton, rdoResizeLarger)
    FW_CONTROL(fw::RadioButton, rdoResizeAspectFill)
    FW_CONTROL(fw::RadioButton, rdoTileImage)

    // Calendar page
    FW_CONTROL(fw::GroupBox, GroupBox4)
    FW_CONTROL(fw::CheckBox, chkCalDisplay)
    FW_CONTROL(fw::Label, StaticText8)
    FW_CONTROL(fw::ComboBox, cboCalFont)
    FW_CONTROL(fw::TextField, spnCalFontSize)
    FW_CONTROL(fw::UpDownArrows, udCalFontSize)
    FW_CONTROL(fw::Label, StaticText7)
    FW_CONTROL(fw::Label, StaticText9)
    FW_CONTROL(fw::Label, StaticText10)
    FW_CONTROL(fw::Label, StaticText12)
    FW_CONTROL(fw::Rectangle, colCalText)
    FW_CONTROL(fw::PushButton, btnDisplayColour2)
    FW_CONTROL(fw::Rectangle, colCalCurrentDay)
    FW_CONTROL(fw::PushButton, btnDisplayColour21)
    FW_CONTROL(fw::TextField, spnCalX)
    FW_CONTROL(fw::UpDownArrows, udPiPX1)
    FW_CONTROL(fw::Label, StaticText11)
    FW_CONTROL(fw::TextField, spnCalY)
    FW_CONTROL(fw::UpDownArrows, udPiPY1)
    FW_CONTROL(fw::TextField, spnCalSpacing)
    FW_CONTROL(fw::UpDownArrows, udPiPY11)
    FW_CONTROL(fw::CheckBox, chkCalDropShadow)
    FW_CONTROL(fw::Rectangle, colCalShadowCol)
    FW_CONTROL(fw::PushButton, btnDisplayShadow2)
    FW_CONTROL(fw::CheckBox, chkCalBackTint)
    FW_CONTROL(fw::Rectangle, colCalTintCol)
    FW_CONTROL(fw::PushButton, btnDisplayShadow21)
    FW_CONTROL(fw::Label, StaticText44)
    FW_CONTROL(fw::TextField, spnCalTintSpacing)
    FW_CONTROL(fw::UpDownArrows, udPiPY111)
    FW_CONTROL(fw::Label, StaticText45)
    FW_CONTROL(fw::TextField, spnCalTintOpacity)
    FW_CONTROL(fw::UpDownArrows, udPiPY1111)
    FW_CONTROL(fw::CheckBox, chkCalendarMonday)
    FW_CONTROL(fw::Label, StaticText6)

    // Background page
    FW_CONTROL(fw::Label, StaticText15)
    FW_CONTROL(fw::GroupBox, GroupBox5)
    FW_CONTROL(fw::RadioButton, rdoBackgroundAuto)
    FW_CONTROL(fw::RadioButton, rdoBackgroundGradient)
    FW_CONTROL(fw::RadioButton, rdoBackgroundImage)
    FW_CONTROL(fw::UpDownArrows, udBackgroundRed)
    FW_CONTROL(fw::TextField, spnBackgroundRed)
    FW_CONTROL(fw::TextField, spnBackgroundGreen)
    FW_CONTROL(fw::TextField, spnBackgroundBlue)
    FW_CONTROL(fw::UpDownArrows, udBackgroundGreen)
    FW_CONTROL(fw::UpDownArrows, udBackgroundBlue)
    FW_CONTROL(fw::Label, StaticText13)
    FW_CONTROL(fw::RadioButton, rdoBackgroundPlain)
    FW_CONTROL(fw::PushButton, btnBackgroundCol)
    FW_CONTROL(fw::Rectangle, colBackground)
    FW_CONTROL(fw::Label, cboBackgroundImage)
    FW_CONTROL(fw::Label, StaticText14)
    FW_CONTROL(fw::Rectangle, colBackTint)
    FW_CONTROL(fw::PushButton, btnBackTint)
    FW_CONTROL(fw::PushButton, btnbackgroundEffects)
    FW_CONTROL(fw::Label, StaticText16)
    FW_CONTROL(fw::CheckBox, chkUseAltBack)
    FW_CONTROL(fw::ComboBox, cboBackgroundCategory)

    // Border page
    FW_CONTROL(fw::Label, StaticText27)
    FW_CONTROL(fw::GroupBox, GroupBox6)
    FW_CONTROL(fw::GroupBox, GroupBox7)
    FW_CONTROL(fw::CheckBox, chkImageBorder)
    FW_CONTROL(fw::Label, StaticText25)
    FW_CONTROL(fw::Rectangle, colBorderTint)
    FW_CONTROL(fw::PushButton, btnBorderTint)
    FW_CONTROL(fw::Label, StaticText21)
    FW_CONTROL(fw::TextField, spnImageBorderRed)
    FW_CONTROL(fw::TextField, spnImageBorderGreen)
    FW_CONTROL(fw::TextField, spnImageBorderBlue)
    FW_CONTROL(fw::TextField, spnImageBorderSizeBottom)
    FW_CONTROL(fw::TextField, spnImageBorderSizeTop)
    FW_CONTROL(fw::TextField, spnImageBorderSizeLeft)
    FW_CONTROL(fw::TextField, spnImageBorderSizeRight)
    FW_CONTROL(fw::Label, StaticText23)
    FW_CONTROL(fw::UpDownArrows, udImageBorderRed)
    FW_CONTROL(fw::UpDownArrows, udImageBorderGreen)
    FW_CONTROL(fw::UpDownArrows, udImageBorderBlue)
    FW_CONTROL(fw::Label, StaticText22)
    FW_CONTROL(fw::UpDownArrows, udImageBorderSizeBottom)
    FW_CONTROL(fw::UpDownArrows, udImageBorderSizeTop)
    FW_CONTROL(fw::Label, StaticText24)
    FW_CONTROL(fw::UpDownArrows, udImageBorderSizeLeft)
    FW_CONTROL(fw::UpDownArrows, udImageBorderSizeRight)
    FW_CONTROL(fw::Label, StaticText26)
    FW_CONTROL(fw::Label, cboImageBorder)
    FW_CONTROL(fw::PushButton, btnImageBorderEffects)
    FW_CONTROL(fw::CheckBox, chkImageBorderRepos)
    FW_CONTROL(fw::CheckBox, chkDrawBorder)
    FW_CONTROL(fw::Label, StaticText18)
    FW_CONTROL(fw::Label, StaticText20)
    FW_CONTROL(fw::TextField, spnBorderSize)
    FW_CONTROL(fw::UpDownArrows, udBorderSize)
    FW_CONTROL(fw::Label, StaticText19)
    FW_CONTROL(fw::Rectangle, colBorder)
    FW_CONTROL(fw::PushButton, btnBorderCol)
    FW_CONTROL(fw::Label, StaticText17)
    FW_CONTROL(fw::CheckBox, chkBorderLeftRight)
    FW_CONTROL(fw::CheckBox, chkBorderRight)
    FW_CONTROL(fw::CheckBox, chkBorderBottom)
    FW_CONTROL(fw::CheckBox, chkBorderTopBottom)

    // Image Processing page
    FW_CONTROL(fw::GroupBox, GroupBox9)
    FW_CONTROL(fw::CheckBox, chkTileImage)
    FW_CONTROL(fw::Label, StaticText32)
    FW_CONTROL(fw::Label, StaticText33)
    FW_CONTROL(fw::ComboBox, cboTileMethod)
    FW_CONTROL(fw::TextField, spnTileHigh)
    FW_CONTROL(fw::UpDownArrows, udImageProcessRed11)
    FW_CONTROL(fw::TextField, spnTileWide)
    FW_CONTROL(fw::UpDownArrows, udImageProcessRed1)
    FW_CONTROL(fw::CheckBox, chkTileBorder)
    FW_CONTROL(fw::Rectangle, colTileBorder)
    FW_CONTROL(fw::PushButton, btnBorderCol1)
    FW_CONTROL(fw::CheckBox, chkTileLarge)
    FW_CONTROL(fw::CheckBox, chkTileAlternate)
    FW_CONTROL(fw::ComboBox, cboTileAlternateCat)
    FW_CONTROL(fw::Label, Label1)
    FW_CONTROL(fw::Label, StaticText30)
    FW_CONTROL(fw::GroupBox, GroupBox8)
    FW_CONTROL(fw::CheckBox, chkImageProcess)
    FW_CONTROL(fw::Label, StaticText28)
    FW_CONTROL(fw::TextField, spnImageProcessRed)
    FW_CONTROL(fw::UpDownArrows, udImageProcessRed)
    FW_CONTROL(fw::TextField, spnImageProcessGreen)
    FW_CONTROL(fw::UpDownArrows, udImageProcessGreen)
    FW_CONTROL(fw::TextField, spnImageProcessBlue)
    FW_CONTROL(fw::UpDownArrows, udImageProcessBlue)
    FW_CONTROL(fw::Label, StaticText34)
    FW_CONTROL(fw::Label, cboImageProcess)
    FW_CONTROL(fw::PushButton, btnImageProcessEffects)
    FW_CONTROL(fw::Label, StaticText29)
    FW_CONTROL(fw::Rectangle, colImageTint)
    FW_CONTROL(fw::PushButton, btnBackTint1)
    FW_CONTROL(fw::CheckBox, chkUsePrimaryImage)

    // Information Display page
    FW_CONTROL(fw::GroupBox, GroupBox10)
    FW_CONTROL(fw::CheckBox, chkDisplayDate)
    FW_CONTROL(fw::Label, StaticText35)
    FW_CONTROL(fw::Rectangle, colDisplayColour)
    FW_CONTROL(fw::PushButton, btnDisplayColour)
    FW_CONTROL(fw::Rectangle, colDisplayShadow)
    FW_CONTROL(fw::PushButton, btnDisplayShadow)
    FW_CONTROL(fw::CheckBox, chkDisplayShadow)
    FW_CONTROL(fw::Label, StaticText36)
    FW_CONTROL(fw::CheckBox, chkDisplayFilename)
    FW_CONTROL(fw::TextField, spnFontSize)
    FW_CONTROL(fw::UpDownArrows, udFontSize)
    FW_CONTROL(fw::Label, StaticText37)
    FW_CONTROL(fw::CheckBox, chkDisplayComment)
    FW_CONTROL(fw::ComboBox, cboDisplayPosition)
    FW_CONTROL(fw::ComboBox, cboFont)
    FW_CONTROL(fw::Label, StaticText39)
    FW_CONTROL(fw::TextField, spnCapOffset)
    FW_CONTROL(fw::UpDownArrows, udFontSize1)
    FW_CONTROL(fw::Label, StaticText38)

    // Below the tab panel
    FW_CONTROL(fw::PushButton, btnSaveEffects)
    FW_CONTROL(fw::PushButton, btnSaveEffects1)
    FW_CONTROL(fw::PushButton, btnSaveEffects11)

private:
    // Construction: the seven creation batches, in this order.
    void Layout();
    // Runs once, from the constructor, between Layout and bindHandlers. It creates the tab panel
    // before any page batch, so TabPanel1() can be used in all of them. The batches do not follow
    // the tab order: Calendar is the last tab, index 5, but its controls come right after those of
    // Resizing.
    void CreateControls();
    // Runs first, when the tab panel has its six pages and Resizing is chosen; no control of
    // another page exists yet.
    void createResizing1();
    // Runs after createResizing1, so controls made there can be used here, but not the other way
    // round.
    void createResizing2();
    // Starts the calendar page once both resizing batches are done.
    void createCalendar1();
    // Once the two calendar batches have run, cboCalFont, spnCalFontSize and spnCalSpacing must
    // exist, because getCalendarHeight and getCalenderWidth use them without a null check.
    void createCalendar2();
    // Starts the background page; the border and image processing controls do not exist yet.
    void createBackground1();
    // By the end of this batch cboBackgroundImage must exist: the palette's Done button asks for
    // its name even when the list is meant for another label.
    void createBackground2();
    // Starts the border page, after the resizing, calendar and background controls.
    void createBorder1();
    // The same need as for the background page holds here for cboImageBorder, which Done also
    // looks at each time.
    void createBorder2();
    // Follows the border page, although Image Processing stands before Border in the tabs.
    void createImageProcessing1();
    // Completes the page that holds cboImageProcess, the third label that Done goes through.
    void createImageProcessing2();
    // The last of the page batches, so the controls of the five other pages exist by now.
    void createInformation();
    // Comes after all pages. The tab panel ends at 8 + 421 = 429, which leaves 55 of the window's
    // height of 484 for what stands below it.
    void createButtons();

    // Behaviour, bound once every control exists.
    void bindHandlers();
    // Arrows and text fields are separate controls, and nothing in their declarations ties a pair
    // together. A value written by an arrow may be longer than the field's typing limit, so that
    // limit does not bound what a reader of the field gets.
    void bindArrows();
    // Swatches and buttons are separate controls as well: a swatch is a Rectangle whose fill
    // colour is the shown value, and the button beside it holds no colour of its own.
    void bindColourButtons();

    // Closes the calendar guide box when the chosen page is not kCalendar. Pages are compared by
    // number, so the order of Page must match the captions given to setPages, where "Calendar" has
    // index 5. Choosing the first page during construction does not run this, since no handler is
    // bound then.
    void TabPanel1_Change();
    // Gets no argument, so the new choice has to be read from cboPosition itself.
    void cboPosition_Change();
    // The control comes as an argument, so one handler can serve several controls.
    void absolutePosition_Open(fw::Control* control);
    // The button comes as an argument, so the six resize method buttons can share one handler.
    void resizeMethod_Action(fw::RadioButton* button);
    // The text can be unfinished here. An empty field gives 0 through fw::Val, so a calendar
    // measured at that moment is measured with size 0.
    void spnCalFontSize_TextChange();
    // Kept apart from the change handler because a "1" on the way to "12" is already a change of
    // text but not yet a finished entry.
    void spnCalFontSize_EditingEnded();
    // A new font alters both measures of the calendar: the height follows its "S", the width its
    // "W" and "00".
    void cboCalFont_TextChanged();
    // Without an argument it cannot tell which field changed, so the place has to be read from the
    // fields as a whole.
    void calendarPlace_TextChange();
    // The label stands for both things openEffects needs, a list and a target name. Done writes
    // back to cboImageProcess, cboImageBorder or cboBackgroundImage by that name, so a further
    // effect list has to be added in btnDone_Action as well.
    void effectsButton_Action(fw::Label* list);
    void chkTileLarge_Action();
    // monitorNum has to be right before a save: it starts at 1, so an editor whose number was
    // never set stands for monitor 1.
    void btnSaveEffects_Action();
    void btnSaveEffects1_Action();
    void btnSaveEffects11_Action();
};

// The single editor, built hidden on first use; it lives until the program quits.
EffectsConfigWindow* frmEffectsConfig();

} // namespace skyloom
