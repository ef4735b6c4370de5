// The "Resizing" page: resize method, restrictions and position of the picture.
#include "main/ui/effectseditor/construction.h"
#include "main/ui/effectseditor/effectsconfig.h"

namespace skyloom {

using namespace layout;

// Makes the page's three group boxes and everything in GroupBox3. createResizing2() finishes
// GroupBox2 and fills GroupBox1, so it can run only after this.
void EffectsConfigWindow::createResizing1() {
    const fw::Place page{TabPanel1(), kResizing};
    multilineLabel(
        make_StaticText1({20, 44, 458, 22}, page),
        QStringLiteral("These options allow you to specify how the image is going to be resized."));
    group(make_GroupBox1({20, 78, 167, 339}, page), QStringLiteral("Resizing Methods"));
    group(make_GroupBox2({199, 78, 320, 212}, page), QStringLiteral("Restrictions"));
    group(make_GroupBox3({200, 302, 319, 115}, page), QStringLiteral("Positioning"));

    // Children share the origin of the group's own rectangle: the captions at x 208 are 8 inside
    // its left edge at 200, and the last arrows end at 500 + 12 = 512, before its right edge at
    // 519.
    const fw::Place positioning{GroupBox3()};
    label(make_StaticText5({208, 326, 127, 16}, positioning), QStringLiteral("Position of image:"));
    // The first nine entries run row by row through a three by three grid. Counting from zero,
    // entry n is row n / 3 and column n % 3: "Centred" is 4, so row 1, column 1. "Absolute" is 9
    // and falls outside the grid, so it must stay last for this to hold.
    combo(make_cboPosition({378, 324, 134, 17}, positioning),
          {QStringLiteral("Top-Left"), QStringLiteral("Top-Centre"), QStringLiteral("Top-Right"),
           QStringLiteral("Left-Centre"), QStringLiteral("Centred"), QStringLiteral("Right-Centre"),
           QStringLiteral("Bottom-Left"), QStringLiteral("Bottom-Centre"),
           QStringLiteral("Bottom-Right"), QStringLiteral("Absolute")});
    label(make_StaticText46({208, 357, 127, 16}, positioning),
          QStringLiteral("Absolute Position:"));
    // The 0 is spelt out because the help text is the argument after it. field() returns the
    // control, so it can be disabled in the same statement.
    field(make_txtAbsX({378, 356, 32, 21}, positioning), QStringLiteral("0"), 0,
          QStringLiteral("Specify the left pixel edge for the new wallpaper"))
        ->setEnabled(false);
    // The two absolute fields and their two pairs of arrows all start disabled. Code that opens
    // them for input has to enable all four, or a field and its arrows will disagree.
    make_udabsx({412, 355, 12, 22}, positioning)->setEnabled(false);
    field(make_txtAbsY({430, 356, 31, 21}, positioning), QStringLiteral("0"), 0,
          QStringLiteral("Specify the top edge of the new wallpaper"))
        ->setEnabled(false);
    make_udabsy({463, 355, 12, 22}, positioning)->setEnabled(false);
    label(make_StaticText47({482, 357, 30, 16}, positioning), QStringLiteral("x,y"), false,
          fw::Align::Right);
    check(make_chkMultiOverscale({208, 387, 216, 16}, positioning),
          QStringLiteral("Overscale each monitor by (pixels):"),
          QStringLiteral("This option allows you to specify an amount in pixels that each "
                         "monitor's slice should be overscaled by to make it appear as if physical "
                         "frames on the monitors are obscuring part of the image."));
    field(make_txtMultiOverscale({463, 386, 35, 21}, positioning), QStringLiteral("60"));
    // Goes with the overscale field, whatever its name suggests: 463 + 35 + 2 = 500. Arrows on
    // this page stand two pixels from their field, not one as on the Border page.
    make_udChangeEvery13({500, 385, 12, 22}, positioning);

    const fw::Place restrictions{GroupBox2()};
    check(make_chkIgnoreResize({208, 97, 189, 21}, restrictions),
          QStringLiteral("Ignore resize if width is less than:"),
          QStringLiteral("If the image is particularly small do not resize it"));
    field(make_spnIgnoreResize({430, 97, 32, 21}, restrictions), QStringLiteral("1000"));
    make_udIgnoreResize({464, 96, 12, 22}, restrictions);
    label(make_StaticText2({482, 97, 30, 21}, restrictions), QStringLiteral("pixels"), false,
          fw::Align::Right);
    check(make_chkResizeMax({208, 130, 165, 21}, restrictions),
          QStringLiteral("Resize to a maximum size of:"));
    field(make_spnResizeMaxWidth({378, 130, 32, 21}, restrictions), QStringLiteral("800"));
    make_udResizeWidth({412, 129, 12, 22}, restrictions);
    field(make_spnResizeMaxHeight({430, 130, 32, 21}, restrictions), QStringLiteral("600"));
    make_udResizeHeight({464, 129, 12, 22}, restrictions);
    label(make_StaticText3({486, 129, 26, 21}, restrictions), QStringLiteral("w x h"), false,
          fw::Align::Right);
    field(make_spnResizeSmallX({378, 163, 32, 21}, restrictions), QStringLiteral("400"));
    // The digit marks the small-image row: this goes with spnResizeSmallX, and udResizeHeight1,
    // made in createResizing2(), with spnResizeSmallY. The names without a digit belong to the
    // maximum size one row up.
    make_udResizeWidth1({412, 162, 12, 22}, restrictions);
    field(make_spnResizeSmallY({430, 163, 32, 21}, restrictions), QStringLiteral("300"));
    check(make_chkResizeSmall({208, 164, 165, 21}, restrictions),
          QStringLiteral("Images smaller than:"),
          QStringLiteral("If the image being used is smaller than the dimensions shown here then "
                         "it can only be scaled up to a maximum percentage of"));
}

void EffectsConfigWindow::createResizing2() {
    const fw::Place restrictions{GroupBox2()};
    label(make_StaticText40({226, 192, 187, 18}, restrictions),
          QStringLiteral("Resize by a maximum of:"));
    // Taken with the small-image row, the starting values say that an image under 400 x 300 may
    // grow to at most 150 percent, so one of 200 x 100 would reach no more than 300 x 150.
    field(make_spnResizeSmallAmount({430, 191, 32, 21}, restrictions), QStringLiteral("150"));
    // Belongs to the percentage, not to a height: 430 + 32 + 2 = 464, on the row of
    // spnResizeSmallAmount.
    make_udResizeHeight11({464, 190, 12, 22}, restrictions);
    label(make_StaticText42({486, 190, 26, 21}, restrictions), QStringLiteral("%"), false,
          fw::Align::Right);
    make_udResizeHeight1({464, 162, 12, 22}, restrictions);
    label(make_StaticText41({486, 162, 26, 21}, restrictions), QStringLiteral("w x h"), false,
          fw::Align::Right);
    check(make_chkResizeTaskbar({208, 229, 182, 16}, restrictions),
          QStringLiteral("Resize minus taskbar"),
          QStringLiteral("Take into consideration the taskbar size."));
    label(make_StaticText4({231, 249, 118, 18}, restrictions), QStringLiteral("Taskbar size:"));
    field(make_spnTaskBarSize({429, 249, 32, 21}, restrictions), QStringLiteral("30"));
    make_udTaskbarsize({463, 248, 12, 22}, restrictions);
    label(make_StaticText43({482, 248, 30, 21}, restrictions), QStringLiteral("pixels"), false,
          fw::Align::Right);

    // GroupBox1 has been empty since createResizing1() made it and gets its contents here. The
    // radios are alternatives, so they share this one parent.
    const fw::Place methods{GroupBox1()};
    radio(make_rdoResizeNone({28, 101, 134, 15}, methods), QStringLiteral("Don't resize image"));
    radio(make_rdoResizeStretch({28, 125, 134, 15}, methods), QStringLiteral("Stretch to fill"),
          QStringLiteral("Scale to fill distorting if necessary"));
    radio(make_rdoResizeAspect({28, 149, 134, 15}, methods),
          QStringLiteral("Proportionally to fit"),
          QStringLiteral("Scale proportionally showing all the image"));
    radio(make_rdoResizeLarger({28, 173, 134, 15}, methods),
          QStringLiteral("If larger than desktop"),
          QStringLiteral("If the image is larger than the desktop scale it down"));
    radio(make_rdoResizeAspectFill({28, 197, 134, 15}, methods),
          QStringLiteral("Fill proportionally"),
          QStringLiteral("Fill the monitor proportionally scaled, cropping where necessary"));
    // Repeats the one main image across the monitor. It is not the mosaic of the image processing
    // page, which has its own check box with the similar name chkTileImage.
    radio(make_rdoTileImage({28, 222, 134, 15}, methods), QStringLiteral("Tile image"),
          QStringLiteral("Fill the monitor with tiled copies of the main image. May cause "
                         "cropping."));
}

} // namespace skyloom
