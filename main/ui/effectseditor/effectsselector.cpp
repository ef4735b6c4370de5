/*
 * Shows the filter palette and carries an effect list through it. openEffects remembers which
 * label asked, parses the list and sets the boxes and sliders; Done reads them back, writes a new
 * list and puts it into the editor's label of that name. Boxes and sliders are reached by their
 * index in the filter table, which ties this window to the list reader and writer.
 */
#include "main/ui/effectseditor/effectsselector.h"

#include "main/ui/effectseditor/construction.h"
#include "main/ui/effectseditor/effectsconfig.h"
#include "platform/core/strings.h"
#include "platform/ui/windowframe.h"

namespace skyloom {

using namespace layout;

namespace {
// Row of a filter in the group's column (the Oil Paint pair lies outside the window).
int rowTop(int row) {
    // Rows are 23 apart: row 0 starts at 52, row 12 at 52 + 276 = 328.
    return 52 + row * 23;
}

fw::Slider* slider(fw::Slider* s, int minimum, int maximum, int value) {
    // The range comes before the value, because a slider keeps its value within the range it has
    // at that moment.
    s->setMinimum(minimum);
    s->setMaximum(maximum);
    s->setValue(value);
    s->setLineStep(1);
    s->setPageStep(20);
    return s;
}
} // namespace

EffectsSelectorWindow::EffectsSelectorWindow()
    : Window(300, 413, QStringLiteral("Effects Selector")) {
    fw::setFixedFrame(*this, false);

    label(make_StaticText1({6, 8, 287, 18}),
          QStringLiteral("Please select the effects you would like to assign:"));
    group(make_GroupBox1({6, 31, 287, 337}), QStringLiteral("Effects"));
    const fw::Place in{GroupBox1()};
    auto box = [](fw::CheckBox* b, const char* caption) {
        return check(b, QString::fromLatin1(caption));
    };
    // Rows: Grayscale, Sepia, Zoom Blur, Radial Blur, Random HFlip, Edge Detect, Pixelate,
    // Sharpen, Smooth, Gaussian Blur, Emboss, Inverse Colour, Mean Removal.
    const auto at = [](int row) {
        return fw::Box{16, rowTop(row), 120, 20};
    };
    const auto sliderAt = [](int row) {
        return fw::Box{140, rowTop(row), 140, 20};
    };
    // The row number alone decides where a box stands, so these calls need not follow the row
    // order.
    box(make_effectGrayscale(at(0), in), "Grayscale");
    box(make_effectSepia(at(1), in), "Sepia");
    box(make_effectZoomBlur(at(2), in), "Zoom Blur");
    box(make_effectEdgeDetect(at(5), in), "Edge Detect");
    box(make_effectRandomFlip(at(4), in), "Random HFlip");
    box(make_effectRadialBlur(at(3), in), "Radial Blur");
    box(make_effectPixelate(at(6), in), "Pixelate");
    box(make_effectSharpen(at(7), in), "Sharpen");
    box(make_effectSmooth(at(8), in), "Smooth");
    box(make_effectEmboss(at(10), in), "Emboss");
    box(make_effectInverse(at(11), in), "Inverse Colour");
    box(make_effectMeanRemoval(at(12), in), "Mean Removal");
    // The last number is the starting position, which stays when a list gives the filter no
    // number. It is separate from the fallback in paletteFilters: Smooth starts at 30 here but
    // falls back to 4 there.
    slider(make_sldSepia(sliderAt(1), in), 10, 55, 30);
    slider(make_sldZoomBlurRep(sliderAt(2), in), 2, 10, 4);
    slider(make_sldRadialBlurRep(sliderAt(3), in), 2, 10, 4);
    slider(make_sldPixelate(sliderAt(6), in), 2, 32, 5);
    slider(make_sldSmooth(sliderAt(8), in), 0, 60, 30);
    box(make_effectsGaussian(at(9), in), "Gaussian Blur");
    slider(make_sldgaussian(sliderAt(9), in), 1, 20, 5);
    // Outside the 300-pixel window: kept, never seen (an Oil Paint entry survives an edit).
    box(make_effectOil({367, 78, 120, 20}), "Oil Paint");
    button(make_btnDone({200, 378, 87, 26}), QStringLiteral("Done"));
    slider(make_sldOilPaint({518, 78, 140, 20}), 1, 5, 5);

    btnDone()->Action = [this] {
        btnDone_Action();
    };
}

fw::CheckBox* EffectsSelectorWindow::filterBox(int filter) const {
    // Must follow the order of paletteFilters, not the rows on screen: Gaussian Blur is index 13
    // but stands on row 9. The index is not checked, so it has to be 0 to 13.
    fw::CheckBox* const boxes[kFilterCount] = {
        effectGrayscale(),   effectSepia(),      effectZoomBlur(), effectRadialBlur(),
        effectRandomFlip(),  effectEdgeDetect(), effectOil(),      effectPixelate(),
        effectSharpen(),     effectSmooth(),     effectEmboss(),   effectInverse(),
        effectMeanRemoval(), effectsGaussian()};
    return boxes[filter];
}

fw::Slider* EffectsSelectorWindow::filterSlider(int filter) const {
    // Null marks a filter without a number, so the null places must match the entries of
    // paletteFilters that are not valued. Callers test for null before use.
    fw::Slider* const sliders[kFilterCount] = {
        nullptr,       sldSepia(),    sldZoomBlurRep(), sldRadialBlurRep(), nullptr, nullptr,
        sldOilPaint(), sldPixelate(), nullptr,          sldSmooth(),        nullptr, nullptr,
        nullptr,       sldgaussian()};
    return sliders[filter];
}

int EffectsSelectorWindow::getEffectValue(const QString& entry, int fallback) const {
    // The namespace is needed: without it the method would call itself without end.
    return skyloom::getEffectValue(entry, fallback);
}

void EffectsSelectorWindow::openEffects(const QString& list, const QString& target) {
    // Kept until Done, which finds the label to fill by this name.
    effectsLink = target;
    // Movable modal: the palette takes the user's input alone until Done, without this call
    // waiting for it.
    setWindowModality(Qt::ApplicationModal);
    // Shown after the modality is set, since Qt applies a changed modality only when a window is
    // next shown.
    Show();
    const EffectSelection selection = readEffectList(list);
    for (int f = 0; f < kFilterCount; ++f) {
        // Clears ticks left from an earlier list. Sliders are not reset, so a filter missing from
        // the list keeps its slider's position.
        filterBox(f)->setValue(false);
    }
    for (int f = 0; f < kFilterCount; ++f) {
        if (!selection.ticked[f]) {
            continue;
        }
        filterBox(f)->setValue(true);
        // The value is empty for filters without a number. With "Sepia:90" the slider stops at its
        // maximum 55, and Done then writes "Sepia:55,".
        if (selection.values[f] && filterSlider(f)) {
            filterSlider(f)->setValue(*selection.values[f]); // kept within the slider's range
        }
    }
}

void EffectsSelectorWindow::btnDone_Action() {
    std::array<bool, kFilterCount> ticked{};
    std::array<int, kFilterCount> values{};
    for (int f = 0; f < kFilterCount; ++f) {
        ticked[f] = filterBox(f)->Value();
        // The 0 is a filler for filters without a slider; writeEffectList does not write it.
        values[f] = filterSlider(f) ? filterSlider(f)->Value() : 0;
    }
    const QString list = writeEffectList(ticked, values);
    EffectsConfigWindow* editor = frmEffectsConfig();
    for (fw::Label* label :
         {editor->cboImageProcess(), editor->cboImageBorder(), editor->cboBackgroundImage()}) {
        // When no label has the remembered name, the new list is dropped and the window closes all
        // the same.
        if (fw::textEquals(effectsLink, label->Name())) {
            label->setText(list);
        }
    }
    Close();
}

EffectsSelectorWindow* frmEffects() {
    return fw::SingleInstance<EffectsSelectorWindow>::get();
}

} // namespace skyloom
