// The "Advanced" page (picture metadata, scheduling, the colouring option) and the "Log" page
// (the change log with a thumbnail of the selected entry).
#include "main/ui/dialogs/controlstyle.h"
#include "main/ui/preferences/preferenceswindow.h"

using namespace Qt::StringLiterals;

namespace skyloom {

using ui::captioned;
using ui::withText;

// A group box has to be made before the controls inside it, because its accessor is passed as
// their place. Their coordinates are still not counted from the group's corner: aeroIntensity at y
// 241 lies within GroupBox15, which spans 190 to 418, but would be below its 228 pixels if counted
// from its top. Only looks, positions and starting values are set here, not actions.
void PreferencesWindow::buildAdvancedPage() {
    // Pairs the tab panel with a page index. Controls given this place belong to that page, while
    // those given a group box lie in the group.
    const fw::Place page{TabPanel1(), kAdvanced};

    // Image Meta Data
    captioned(make_GroupBox11({22, 41, 562, 143}, page), u"Image Meta Data"_s)->setBold(true);
    captioned(
        make_chkUseXMP({32, 95, 262, 19}, GroupBox11()), u"Use Image Meta Data when available"_s,
        u"With this option ticked, Skyloom will try and use embedded meta data from the "
        u"image. Image Meta Tag Data can be edited directly on images in Windows Explorer."_s);
    // This box and chkTagCatPlusNorm are set in 27 pixels from chkUseXMP, at x 59 against 32. The
    // indent is the only tie made between them here: no box enables or disables another.
    captioned(make_chkXMPRefile({59, 123, 228, 15}, GroupBox11()),
              u"Create categories based on Tag data:"_s,
              u"When this option is selected adding a new file will automatically create and place "
              u"the image in a category based on the selected tag below. Consult user guide for "
              u"full details."_s);
    auto* tag = ui::tahoma(make_cboXMPTag({400, 121, 167, 20}, GroupBox11()));
    // The row is added before index 0 is selected, so that the index refers to an existing row. As
    // the one choice in a disabled box, it is what a reader of the control finds.
    tag->AddRow(u"Tags/Keywords"_s);
    tag->setListIndex(0);
    tag->setEnabled(false); // and it stays so
    withText(make_StaticText15({355, 121, 33, 20}, GroupBox11()), u"Tag:"_s);
    withText(make_StaticText16({31, 62, 542, 18}, GroupBox11()),
             u"Note: Enabling Meta Data will increase the amount of time it takes to update "
             u"categories"_s)
        ->setMultiline(true);
    captioned(make_chkTagCatPlusNorm({59, 148, 436, 19}, GroupBox11()),
              u"Place image in selected category in addition to using tag categories"_s,
              u"With this option ticked, Skyloom will import images into the category selected "
              u"and also each of the categories created based from the tag information."_s);

    // The buttons at the foot of the page
    captioned(make_btnSaveSettings14({308, 467, 96, 23}, page), u"Close"_s);
    captioned(make_btnSaveSettings15({201, 467, 96, 23}, page), u"Save Settings"_s);

    // Scheduling: the group frames chkDisableDates, which lies on the page itself.
    captioned(make_GroupBox14({22, 190, 272, 230}, page), u"Scheduling"_s)->setBold(true);
    captioned(make_chkDisableDates({32, 213, 255, 19}, page),
              u"Disable all categories not within scheduled dates"_s,
              u"When this option is enabled Skyloom will automatically disable all categories "
              u"EXCEPT those that have an active schedule. When this option is NOT selected "
              u"Skyloom will simply enable and disable the scheduled categories during their "
              u"dates."_s);

    // Windows 7 Specific
    captioned(make_GroupBox15({303, 190, 281, 228}, page), u"Windows 7 Specific"_s)->setBold(true);
    captioned(make_chkWin7Aero({318, 213, 255, 19}, GroupBox15()),
              u"Adjust Aero colouring to match wallpaper"_s,
              u"When this option is enabled Skyloom will attempt to change the Windows 7 Aero "
              u"colour scheme to match the wallpaper."_s);
    auto* intensity = make_aeroIntensity({426, 241, 133, 26}, GroupBox15());
    // The range is set before the value, so that 75 already lies within 0 to 100 when it is
    // assigned. A line step moves by 1, and five page steps of 20 cross the whole range.
    intensity->setMinimum(0);
    intensity->setMaximum(100);
    intensity->setLineStep(1);
    intensity->setPageStep(20);
    intensity->setValue(75);
    intensity->setHelpTag(
        u"Changing this slider will increase or decrease the coloring of the Aero Glass"_s);
    withText(make_Label1({347, 241, 60, 20}, GroupBox15()), u"Intensity:"_s);
}

// The list fills the left of the page and the thumbnail stands to its right, from x 447, 12 pixels
// past the list's right edge at 435.
void PreferencesWindow::buildLogPage() {
    const fw::Place page{TabPanel1(), kLog};

    // The rectangle frames the thumbnail canvas made after it at the same place.
    make_Rectangle1({447, 73, 140, 98}, page);
    make_cvsLog({447, 73, 140, 98}, page);
    withText(make_StaticText8({20, 46, 488, 22}, page),
             u"Click an entry in the log to view a thumbnail, right click an item for additional "
             u"options."_s);

    auto* log = ui::tahoma(make_lstLog({20, 73, 415, 345}, page));
    // The headings and widths below are matched to the columns by position, so both lists need as
    // many entries as this count.
    log->setColumnCount(4);
    log->setHasHeading(true);
    log->setHeadings({u"FullPath"_s, u"Filename"_s, u"M"_s, u"DateTime"_s});
    // The first column holds the full path at a width of 1, which keeps it in each row while
    // leaving it practically invisible. Because the columns are resizable, it can still be dragged
    // open.
    log->setColumnWidths({1, 250, 20, 50});
    log->setColumnsResizable(true);
    log->setSelectionType(fw::ListBox::SelectionType::Single);
    log->setHorizontalScrollBar(false);
    log->setVerticalScrollBar(true);
    // Columns are numbered from 0, so 3 is DateTime, the last of the four. Inserting a column
    // before it means changing this number too. The descending order puts the greatest value at
    // the top.
    log->setSortedColumn(3);
    log->setSortAscending(false);

    captioned(make_btnSaveSettings12({255, 430, 96, 23}, page), u"Close"_s);
    // The button is centred under the thumbnail: 469 + 96/2 and 447 + 140/2 both give 517.
    captioned(make_btnRefreshLog({469, 192, 96, 23}, page), u"Refresh"_s);
}

// No place is passed to these controls, which is why they belong to no tab page. Each starts right
// of the window's width of 604 or below its height of 504: the delimiter field at 230,536 is
// below, the width field at 643,-10 is to the right. The texts given here are the settings' values
// until something else sets them.
void PreferencesWindow::buildOffPageControls() {
    // Hidden, on no page and outside the window: they only hold settings (and their labels
    // and arrows).
    make_udmultiMonWidth({705, -11, 12, 22});
    ui::numberField(make_txtMultiMonWidth({643, -10, 60, 21}), u"2560"_s);
    withText(make_StaticText2({873, -7, 80, 20}), u"pixels wide"_s);
    ui::systemFont(make_StaticText17({693, 93, 150, 20}))->setText(u"Days before scheduling:"_s);
    ui::numberField(make_txtScheduleBefore({900, 91, 46, 21}), u"7"_s);
    make_udChangeDayBefore({948, 92, 12, 22});
    withText(make_StaticText18({20, 538, 200, 20}), u"Category Tag delimiter character:"_s);
    auto* delimiter = ui::systemFont(make_txtMetaDelimiter({230, 536, 30, 22}));
    delimiter->setText(u";"_s);
    delimiter->setTextAlign(fw::Align::Left);
    // The limit holds the delimiter to a single character, which the starting text already is. It
    // does not rule out an empty field.
    delimiter->setLimitText(1);
    delimiter->setHelpTag(
        u"If you have entered multiple keywords in the image tag and you want to include the "
        u"image in categories based on each of those keywords, type the character you used to "
        u"seperate the keywords, i.e. comma, semi-colon, etc."_s);
    captioned(make_chkProfileChange({716, 266, 300, 20}),
              u"Perform a wallpaper cycle when changing profiles"_s,
              u"With this option ticked, when you change from one category profile to another "
              u"Skyloom will automatically perform a cycle."_s);

    // The element type is spelled out because the accessors return pointers to different control
    // classes, from which a plain braced list could not deduce a common type. A further off-page
    // control has to be added to this list to be hidden. Hiding them does not rest on their
    // position, so they would stay out of sight even in a larger window.
    for (fw::Control* c : std::initializer_list<fw::Control*>{
             udmultiMonWidth(), txtMultiMonWidth(), StaticText2(), StaticText17(),
             txtScheduleBefore(), udChangeDayBefore(), StaticText18(), txtMetaDelimiter(),
             chkProfileChange()}) {
        c->setVisible(false);
    }
}

} // namespace skyloom
