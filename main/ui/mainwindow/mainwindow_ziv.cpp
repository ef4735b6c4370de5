// The ZiV page: picture-in-picture on or off, the list of picture-in-picture profiles with the
// global caption options, and the fields of the selected profile.
#include "main/ui/dialogs/controlstyle.h"
#include "main/ui/mainwindow/mainwindow.h"

using namespace Qt::StringLiterals;

namespace skyloom {

using ui::captioned;
using ui::numberField;
using ui::rgb;
using ui::withText;

namespace {

// The colour is written as 0xRRGGBB. The one pixel border keeps a white swatch visible on a light
// background.
fw::Rectangle* swatch(fw::Rectangle* rect, unsigned colour) {
    rect->setFillColor(rgb(colour));
    rect->setBorderWidth(1);
    return rect;
}

} // namespace

// The controls are nested three deep: the page holds GroupBox15, which holds the profile list, the
// caption options and GroupBox24 with the selected profile's fields. An outer group has to be made
// before what lies in it. All boxes count from the window, so moving a group means shifting its
// contents too.
void MainWindow::buildZivPage() {
    const fw::Place page{TabPanel1(), kZiV};

    withText(make_StaticText37({20, 39, 616, 48}, page),
             u"Picture-In-Picture is ideal if you would like to display smaller photos over the "
             u"main wallpaper image. Simply add a new ZiV, choose a category, border size and "
             u"colour, then click the 'Setup' button to visually configure the size and position "
             u"of the ZiV."_s)
        ->setMultiline(true);
    captioned(make_chkZiV1({22, 89, 162, 21}, page), u"Enable picture in picture"_s);

    // ZiV Options, left part: the profiles and the global caption options.
    captioned(make_GroupBox15({20, 117, 616, 326}, page), u"ZiV Options"_s);
    // Parent of the controls down to GroupBox24, and again of the few made at the end of the
    // method.
    auto* options = GroupBox15();
    auto* profiles = ui::tahoma(make_lstPips({32, 145, 162, 64}, options));
    profiles->setColumnCount(1);
    profiles->setHasHeading(false);
    captioned(make_btnNewZiv({206, 144, 35, 19}, options), u"+"_s, u"Create New ZiV"_s);
    captioned(make_btnDelZiv({206, 166, 35, 19}, options), u"-"_s, u"Delete selected ZiV"_s);
    // Each colour is a pair on one row, a swatch that shows it and a button beside it to choose
    // it: here x 148 to 176, then the button from 183.
    swatch(make_colZivTextCol({148, 335, 28, 22}, options), 0xFFFFFF);
    captioned(make_btnDisplayColour1({183, 335, 58, 22}, options), u"colour"_s);
    swatch(make_colZiVShadowCol({148, 366, 28, 22}, options), 0x000000);
    captioned(make_btnDisplayShadow1({183, 366, 58, 22}, options), u"colour"_s);
    captioned(make_chkZivShadow({30, 366, 114, 21}, options), u"Add drop shadow"_s);
    numberField(make_spnZivFontSize({194, 301, 32, 21}, options), u"9"_s, 3);
    // The arrows are a control of their own, set one pixel to the right of the number field, which
    // ends at 194 + 32 = 226. Move the two together.
    make_udZiVFontSize({227, 300, 12, 22}, options);
    withText(make_StaticText60({30, 335, 90, 21}, options), u"Text colour:"_s);
    captioned(make_chkZivCaptions({30, 250, 162, 21}, options), u"display captions for PiPs"_s);
    withText(make_StaticText59({30, 280, 121, 21}, options), u"Text style and size:"_s);

    // ZiV Options, right part: the selected profile.
    make_GroupBox24({268, 137, 359, 294}, options); // no caption
    // Parent of the selected profile's fields. Controls given options instead, such as the Copy
    // button near the end, stay outside this inner group.
    auto* profile = GroupBox24();
    ui::tahoma(profile);
    withText(make_StaticText39({281, 250, 87, 24}, profile), u"Use Category:"_s);
    captioned(make_chkZiVBorder1({281, 282, 89, 19}, profile), u"Add Border"_s);
    swatch(make_colZiVColour({507, 281, 40, 22}, profile), 0xFFFFFF);
    numberField(make_spnZiVBorderSize({440, 281, 47, 21}, profile), u"1"_s, 2, u"Border size"_s);
    make_udZiVBorderSize1({489, 280, 12, 22}, profile);
    captioned(make_btnZiVColour({552, 281, 61, 22}, profile), u"pick"_s);
    captioned(make_btnZivSave({476, 366, 100, 22}, profile), u"Save ZiV Profile"_s);
    withText(make_StaticText61({281, 152, 107, 24}, profile), u"Monitor Number:"_s);
    make_udZiVMonNum({601, 153, 12, 22}, profile);
    withText(make_StaticText62({281, 180, 89, 24}, profile), u"Position:"_s);
    make_udPiPY({601, 181, 12, 22}, profile);
    // The position row reads from left to right, whatever the order of making: X field from 440,
    // its arrows at 489, the comma from 507, Y field from 552, its arrows at 601. The size row
    // repeats these x positions 29 pixels lower, with width and height in place of X and Y.
    make_udPiPX({489, 181, 12, 22}, profile);
    withText(make_StaticText63({507, 180, 36, 24}, profile), u","_s)
        ->setTextAlign(fw::Align::Center);
    withText(make_StaticText64({281, 209, 91, 24}, profile), u"Size:"_s);
    make_udPiPH({601, 210, 12, 22}, profile);
    make_udPiPW({489, 210, 12, 22}, profile);
    withText(make_StaticText65({507, 209, 36, 24}, profile), u"x"_s)
        ->setTextAlign(fw::Align::Center);
    // Zero is a valid entry and means all monitors, so code that reads the field must not take it
    // for a missing number. The field starts with monitor 1.
    numberField(make_spnZiVMonNum({552, 154, 47, 21}, profile), u"1"_s, 2,
                u"Monitor the ZiV should be displayed on. Use 0 for all monitors"_s);
    // The starting position and size here (50, 50 and 300 by 250) are separate from the texts of
    // the value holders that buildWindowLevel makes (100,100 and 300x200); changing one set leaves
    // the other as it is.
    numberField(make_spnPiPX({440, 182, 47, 21}, profile), u"50"_s, 4, u"ZiV X position"_s);
    numberField(make_spnPiPY({552, 182, 47, 21}, profile), u"50"_s, 4, u"ZiV Y Position"_s);
    numberField(make_spnPiPW({440, 211, 47, 21}, profile), u"300"_s, 4, u"ZiV Width"_s);
    numberField(make_spnPiPH({552, 211, 47, 21}, profile), u"250"_s, 4, u"ZiV Height"_s);
    ui::tahoma(make_cboZiVCategory1({440, 249, 173, 21}, profile))
        ->setHelpTag(u"ZiV can be set to use images from any of your categories, even if they "
                     u"are disabled"_s);
    // Pairs with the background swatch made on the next line, which stands to its left at x 507.
    captioned(make_btnDisplayColour11({559, 321, 51, 22}, profile), u"pick"_s);
    swatch(make_colZivBackCol({507, 320, 40, 22}, profile), 0xFFFFFF);
    withText(make_StaticText78({281, 321, 162, 21}, profile), u"Background colour:"_s);

    // Third in the column of small buttons at x 206, under "+" (y 144) and "-" (y 166), and of the
    // same size.
    captioned(make_btnNewZiv1({206, 191, 35, 19}, options), u"C"_s, u"Copy the selected ZiV"_s);
    captioned(make_chkScaleMode({30, 222, 162, 21}, options), u"Scale without edges"_s);
    auto* font = ui::tahoma(make_cboZivFont({30, 300, 156, 21}, options));
    // Added before index 0 is chosen, so that the box has a valid font selected from the start.
    font->AddRow(u"Arial"_s);
    font->setListIndex(0);
    font->setAutoComplete(true);
}

} // namespace skyloom
