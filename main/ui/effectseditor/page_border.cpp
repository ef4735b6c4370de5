// The "Border" page: a solid frame and a filtered band along the picture's edges.
#include "main/ui/effectseditor/construction.h"
#include "main/ui/effectseditor/effectsconfig.h"

namespace skyloom {

using namespace layout;

namespace {
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

// Captions a row of size fields. It does without layout's label() so that the font stays
// untouched, and right-aligns the text so that it ends near the fields: 213 + 115 = 328, 12 pixels
// before the field at 340. The label is used at once, so it must not be null; the same pointer is
// returned.
fw::Label* rowLabel(fw::Label* label, const QString& text) {
    label->setText(text);
    label->setTextAlign(fw::Align::Right); // the system font at its own size
    return label;
}
} // namespace

// Makes both group boxes before anything that goes into them. createBorder2() fetches GroupBox6
// and GroupBox7 again, so it has to run after this.
void EffectsConfigWindow::createBorder1() {
    const fw::Place page{TabPanel1(), kBorder};
    multilineLabel(make_StaticText27({20, 44, 489, 40}, page),
                   QStringLiteral("Border options allow you to draw edges around your main image, "
                                  "or repositioned edges depending on your border filtering "
                                  "options."));
    group(make_GroupBox6({20, 82, 171, 335}, page), QStringLiteral("Border"));
    group(make_GroupBox7({203, 82, 319, 335}, page), QStringLiteral("Border Effects"));

    // Rectangles inside the group share the origin of the group's own. Measured from the group's
    // corner instead, the tint button would end at 456 + 51 = 507, far beyond the group's width of
    // 319; on the shared origin the right edge is 203 + 319 = 522 and the button fits.
    const fw::Place effects{GroupBox7()};
    check(make_chkImageBorder({213, 106, 200, 20}, effects), QStringLiteral("Image bordering"),
          QStringLiteral("Perform a filter on the edge of the main image"));
    label(make_StaticText25({213, 140, 120, 20}, effects), QStringLiteral("Colour Tint:"), true);
    swatch(make_colBorderTint({400, 138, 45, 22}, effects), kWhite);
    button(make_btnBorderTint({456, 139, 51, 21}, effects), QStringLiteral("pick"));
    label(make_StaticText21({213, 174, 80, 20}, effects), QStringLiteral("Levels:"), true);
    levelField(make_spnImageBorderRed({340, 173, 34, 21}, effects), QColor(255, 0, 0), kWhite,
               QStringLiteral("Specify the amount of Red to increase or decrease from the border "
                              "area\r"));
    levelField(make_spnImageBorderGreen({392, 173, 34, 21}, effects), QColor(0, 255, 0), kBlack,
               QStringLiteral("Specify the amount of Green to increase or decrease from the "
                              "border area\r\r"));
    levelField(make_spnImageBorderBlue({444, 173, 34, 21}, effects), QColor(0, 0, 255), kWhite,
               QStringLiteral("Specify the amount of Blue to increase or decrease from the border "
                              "area"));
    field(make_spnImageBorderSizeBottom({340, 234, 34, 21}, effects), QStringLiteral("0"), 3,
          QStringLiteral("Bottom border size"));
    field(make_spnImageBorderSizeTop({392, 234, 34, 21}, effects), QStringLiteral("0"), 3,
          QStringLiteral("Top border size"));
    // The side sizes start at 120 while the top and bottom ones start at 0, so the starting values
    // describe a band on the left and right only.
    field(make_spnImageBorderSizeLeft({340, 264, 34, 21}, effects), QStringLiteral("120"), 3,
          QStringLiteral("Left border size"));
    field(make_spnImageBorderSizeRight({392, 264, 34, 21}, effects), QStringLiteral("120"), 3,
          QStringLiteral("Right border size"));
}

void EffectsConfigWindow::createBorder2() {
    const fw::Place effects{GroupBox7()};
    rowLabel(make_StaticText23({213, 234, 115, 21}, effects), QStringLiteral("Top - Bottom"));
    // These arrows go with fields made in createBorder1() and are matched to them by place: x is
    // the field's x plus its width plus 1, and y is one less. For red that is 340 + 34 + 1 = 375
    // and 173 - 1 = 172.
    make_udImageBorderRed({375, 172, 12, 22}, effects);
    make_udImageBorderGreen({427, 172, 12, 22}, effects);
    make_udImageBorderBlue({479, 172, 12, 22}, effects);
    label(make_StaticText22({213, 208, 80, 20}, effects), QStringLiteral("Sizes:"), true);
    make_udImageBorderSizeBottom({375, 233, 12, 22}, effects);
    make_udImageBorderSizeTop({427, 233, 12, 22}, effects);
    rowLabel(make_StaticText24({213, 264, 115, 21}, effects), QStringLiteral("Left - Right"));
    make_udImageBorderSizeLeft({375, 263, 12, 22}, effects);
    make_udImageBorderSizeRight({427, 263, 12, 22}, effects);
    label(make_StaticText26({213, 298, 60, 20}, effects), QStringLiteral("Effects"), true);
    // Holds the border's effect list as a label, not a chooser. Its name is one of the three
    // targets the filter palette can be given, so a rename must be made there too.
    effectList(make_cboImageBorder({275, 298, 170, 20}, effects));
    button(make_btnImageBorderEffects({452, 297, 55, 22}, effects), QStringLiteral("effects"));
    check(make_chkImageBorderRepos({213, 332, 290, 20}, effects),
          QStringLiteral("Reposition border to filter edge"),
          QStringLiteral("draw the border around the image area not affected by the border "
                         "effects"));

    // From here on the controls go into the narrow left-hand group, whose right edge is 20 + 171 =
    // 191.
    const fw::Place border{GroupBox6()};
    check(make_chkDrawBorder({30, 106, 150, 20}, border), QStringLiteral("Add border"));
    label(make_StaticText18({30, 138, 150, 18}, border), QStringLiteral("Border Width"), true);
    label(make_StaticText20({30, 160, 45, 21}, border), QStringLiteral("pixels"));
    field(make_spnBorderSize({80, 160, 36, 21}, border), QStringLiteral("1"), 3);
    make_udBorderSize({117, 159, 12, 22}, border);
    label(make_StaticText19({30, 194, 150, 18}, border), QStringLiteral("Colour"), true);
    swatch(make_colBorder({30, 216, 45, 22}, border), kWhite);
    button(make_btnBorderCol({84, 216, 51, 22}, border), QStringLiteral("pick"));
    label(make_StaticText17({30, 252, 150, 18}, border), QStringLiteral("Edges"), true);
    // Each text serves two check boxes, so the help names both edges although a box is labelled
    // with one.
    const QString leftRight = QStringLiteral("Draw the left and right edges of the border");
    const QString topBottom = QStringLiteral("Draw the top and bottom edges of the border");
    // Labelled as the left edge alone, despite its name; the right edge has its own box,
    // chkBorderRight. In the same way chkBorderTopBottom is the "Top" box and chkBorderBottom the
    // "Bottom" one.
    check(make_chkBorderLeftRight({30, 274, 70, 20}, border), QStringLiteral("Left"), leftRight);
    check(make_chkBorderRight({100, 274, 80, 20}, border), QStringLiteral("Right"), leftRight);
    check(make_chkBorderBottom({100, 300, 80, 20}, border), QStringLiteral("Bottom"), topBottom);
    check(make_chkBorderTopBottom({30, 300, 70, 20}, border), QStringLiteral("Top"), topBottom);
}

} // namespace skyloom
