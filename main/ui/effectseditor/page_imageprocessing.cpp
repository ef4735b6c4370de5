// The "Image Processing" page: filters, levels and tint of the main picture, and the mosaic.
#include "main/ui/effectseditor/construction.h"
#include "main/ui/effectseditor/effectsconfig.h"

namespace skyloom {

using namespace layout;

namespace {
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
} // namespace

// Starts the lower group only. createImageProcessing2() adds the rest of it through GroupBox9(),
// so it must come second; the upper group, GroupBox8, it makes itself.
void EffectsConfigWindow::createImageProcessing1() {
    group(make_GroupBox9({20, 236, 502, 183}, {TabPanel1(), kImageProcessing}),
          QStringLiteral("Mozaic Effects"));
    const fw::Place mozaic{GroupBox9()};
    check(make_chkTileImage({30, 258, 200, 20}, mozaic),
          QStringLiteral("Create a random tile image"));
    label(make_StaticText32({30, 287, 300, 20}, mozaic),
          QStringLiteral("Number of Images Up and Down, and Across:"));
}

void EffectsConfigWindow::createImageProcessing2() {
    const fw::Place mozaic{GroupBox9()};
    label(make_StaticText33({250, 258, 100, 20}, mozaic), QStringLiteral("Scaling Method:"));
    combo(make_cboTileMethod({356, 257, 150, 22}, mozaic),
          {QStringLiteral("Fill w/ Aspect"), QStringLiteral("Stretch to Fill")});
    // Height comes before width, in the order of the caption "Up and Down, and Across". The
    // starting values of 4 and 5 give a grid of 4 x 5 = 20 and respect the minimum of 3, which is
    // stated here in the help text and not passed as an argument.
    field(make_spnTileHigh({356, 286, 34, 21}, mozaic), QStringLiteral("4"), 4,
          QStringLiteral("Specify the number of images to use across the height of the desktop. "
                         "Minimum 3.\r"));
    // Belongs to the tile count, not to a red level: 356 + 34 + 1 = 391 puts it beside
    // spnTileHigh. Likewise udImageProcessRed1, at 410 + 34 + 1 = 445, goes with spnTileWide. The
    // arrows of the real red level are udImageProcessRed.
    make_udImageProcessRed11({391, 285, 12, 22}, mozaic);
    field(make_spnTileWide({410, 286, 34, 21}, mozaic), QStringLiteral("5"), 4,
          QStringLiteral("Specify the number of images to use across the width of the desktop. "
                         "Minimum 3."));
    make_udImageProcessRed1({445, 285, 12, 22}, mozaic);
    check(make_chkTileBorder({30, 315, 150, 20}, mozaic), QStringLiteral("Add border"));
    swatch(make_colTileBorder({356, 313, 45, 22}, mozaic), kWhite);
    // Goes with colTileBorder in this row; btnBorderCol, without the digit, is the button on the
    // Border page.
    button(make_btnBorderCol1({410, 314, 51, 21}, mozaic), QStringLiteral("pick"));
    check(make_chkTileLarge({30, 341, 250, 20}, mozaic), QStringLiteral("Add large central image"),
          QStringLiteral("Adds a large image in the middle of the tiled images."));
    check(make_chkTileAlternate({50, 365, 280, 20}, mozaic),
          QStringLiteral("Use alternative category for mozaic images"));
    // Starts with no entries, unlike cboTileMethod, whose two choices are given with its creation.
    combo(make_cboTileAlternateCat({336, 364, 170, 22}, mozaic), {});
    // This note uses up the group's height: it ends at 388 + 30 = 418, and the group at 236 + 183
    // = 419. Another row would need a taller group.
    multilineLabel(make_Label1({30, 388, 458, 30}, mozaic),
                   QStringLiteral("NOTE: If you have set up a category assigned to this monitor "
                                  "to use Flickr images this option cannot be used and will be "
                                  "skipped in accordance with Flickr terms of use."));

    // The main image's controls are made after the mosaic's but stand above them: GroupBox8 ends
    // at 71 + 153 = 224 and GroupBox9 begins at 236.
    const fw::Place page{TabPanel1(), kImageProcessing};
    multilineLabel(make_StaticText30({20, 44, 375, 17}, page),
                   QStringLiteral("These options allow you to make adjustments to the main "
                                  "image."));
    group(make_GroupBox8({20, 71, 502, 153}, page), QStringLiteral("Main image effects"));
    const fw::Place main{GroupBox8()};
    check(make_chkImageProcess({30, 92, 200, 20}, main), QStringLiteral("Image processing:"));
    label(make_StaticText28({30, 121, 150, 20}, main), QStringLiteral("Intensity levels: "));
    levelField(make_spnImageProcessRed({300, 120, 34, 21}, main), QColor(255, 0, 0), kWhite,
               QStringLiteral("Specify the amount of Red to increase or decrease from the image"));
    make_udImageProcessRed({335, 119, 12, 22}, main);
    // Green is paired with black where red and blue have white, since white stands out poorly
    // against pure green.
    levelField(make_spnImageProcessGreen({352, 120, 34, 21}, main), QColor(0, 255, 0), kBlack,
               QStringLiteral("Specify the amount of Green to increase or decrease from the "
                              "image"));
    make_udImageProcessGreen({387, 119, 12, 22}, main);
    levelField(make_spnImageProcessBlue({404, 120, 34, 21}, main), QColor(0, 0, 255), kWhite,
               QStringLiteral("Specify the amount of Blue to increase or decrease from the image"));
    make_udImageProcessBlue({439, 119, 12, 22}, main);
    label(make_StaticText34({30, 149, 60, 20}, main), QStringLiteral("Effects:"));
    // A label for the main picture's effect list. "cboImageProcess" is one of the target names the
    // filter palette works with, so the two must agree.
    effectList(make_cboImageProcess({100, 149, 290, 20}, main));
    button(make_btnImageProcessEffects({404, 147, 60, 22}, main), QStringLiteral("Effects"));
    label(make_StaticText29({30, 175, 150, 20}, main), QStringLiteral("Colour Tinting:"));
    swatch(make_colImageTint({300, 173, 45, 22}, main), kWhite);
    // Goes with colImageTint in this row; btnBackTint, without the digit, is the Background page's
    // button.
    button(make_btnBackTint1({354, 174, 51, 21}, main), QStringLiteral("pick"));
    check(make_chkUsePrimaryImage({30, 199, 250, 20}, main),
          QStringLiteral("Use image from monitor 1"),
          QStringLiteral("When this option is selected this monitor will use the same wallpaper "
                         "image as the one selected for the primary monitor."));
}

} // namespace skyloom
