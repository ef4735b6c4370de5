// The "Background" page: what fills the monitor around the picture.
#include "main/ui/effectseditor/construction.h"
#include "main/ui/effectseditor/effectsconfig.h"

namespace skyloom {

using namespace layout;

namespace {
// The three primaries mark the red, green and blue level fields; white and black serve as their
// second colour. The unnamed namespace keeps the names to this file, so page_border.cpp can have
// its own kWhite and kBlack.
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
} // namespace

// Must run before createBackground2(), which reads back the GroupBox5 made here. TabPanel1 has to
// exist already, since the page is placed on it.
void EffectsConfigWindow::createBackground1() {
    const fw::Place page{TabPanel1(), kBackground};
    multilineLabel(
        make_StaticText15({20, 44, 502, 63}, page),
        QStringLiteral("This is the area behind the wallpaper that is shown if the image is "
                       "smaller than the full display or if you have chosen to keep it's size "
                       "down. The 'Duplicate main image' option creates a stretched copy of the "
                       "main image to fill the background."));
    group(make_GroupBox5({20, 119, 502, 298}, page), QStringLiteral("Background"));
    // Children are measured from the same origin as the group's own rectangle: the first radio's y
    // of 172 lies 53 below the group's top at 119. If the group moves, the children's rectangles
    // have to change with it.
    const fw::Place background{GroupBox5()};
    radio(make_rdoBackgroundAuto({32, 172, 300, 20}, background),
          QStringLiteral("Automatically pick best colour"),
          QStringLiteral("A colour is automatically selected from the colours used within the "
                         "image"));
    radio(make_rdoBackgroundGradient({32, 200, 300, 20}, background),
          QStringLiteral("Automatic gradient background"),
          QStringLiteral("A smooth fade between the average colours used in the image is "
                         "created"));
    radio(make_rdoBackgroundImage({32, 228, 300, 20}, background),
          QStringLiteral("Duplicate main image and process:"),
          QStringLiteral("Makes a copy of the main image and stretches it in the background."));
    // The arrows stand one pixel right of the red field and one pixel higher: 352 + 34 + 1 = 387
    // and 291 - 1 = 290. Green and blue repeat the pair at steps of 52.
    make_udBackgroundRed({387, 290, 12, 22}, background);
    levelField(make_spnBackgroundRed({352, 291, 34, 21}, background), kRed, kWhite,
               QStringLiteral("Specify the amount of Red to increase or decrease from the "
                              "background"));
    levelField(make_spnBackgroundGreen({404, 291, 34, 21}, background), kGreen, kBlack,
               QStringLiteral("Specify the amount of Green to increase or decrease from the "
                              "background\r"));
}

void EffectsConfigWindow::createBackground2() {
    const fw::Place background{GroupBox5()};
    levelField(make_spnBackgroundBlue({456, 291, 34, 21}, background), kBlue, kWhite,
               QStringLiteral("Specify the amount of Blue to increase or decrease from the "
                              "background"));
    make_udBackgroundGreen({439, 290, 12, 22}, background);
    make_udBackgroundBlue({491, 290, 12, 22}, background);
    label(make_StaticText13({52, 292, 220, 20}, background),
          QStringLiteral("Intensity levels (Red, Green, Blue):"));
    // Made after the other three radios but placed at the top of their column: y 144 is one
    // 28-pixel step above rdoBackgroundAuto at 172. All four share GroupBox5.
    radio(make_rdoBackgroundPlain({32, 144, 250, 20}, background),
          QStringLiteral("Plain colour background"));
    button(make_btnBackgroundCol({458, 143, 51, 22}, background), QStringLiteral("color"));
    swatch(make_colBackground({402, 143, 46, 22}, background), kWhite);
    // A label that holds an effect list, in spite of its prefix. The filter palette is given the
    // name "cboBackgroundImage" as its target, so the name has to stay the same in both places.
    effectList(make_cboBackgroundImage({120, 360, 330, 20}, background));
    label(make_StaticText14({52, 326, 200, 20}, background), QStringLiteral("Colour Tinting:"));
    swatch(make_colBackTint({402, 325, 46, 22}, background), kWhite);
    button(make_btnBackTint({458, 325, 51, 22}, background), QStringLiteral("pick"));
    button(make_btnbackgroundEffects({458, 358, 51, 22}, background), QStringLiteral("Effects"));
    label(make_StaticText16({52, 360, 60, 20}, background), QStringLiteral("Effects:"));
    check(make_chkUseAltBack({52, 258, 220, 20}, background),
          QStringLiteral("Use image from another category:"));
    // The empty braces start the chooser with no entries. combo() returns the control, which lets
    // the help text be chained on.
    combo(make_cboBackgroundCategory({290, 257, 219, 22}, background), {})
        ->setHelpTag(QStringLiteral("ZiV can be set to use images from any of your categories, "
                                    "even if they are disabled"));
}

} // namespace skyloom
