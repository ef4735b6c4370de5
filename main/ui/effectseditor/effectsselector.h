#pragma once
// The filter palette "frmEffects": one check box per filter and a slider for each filter that
// takes a value. It edits one effect list at a time and writes it into one of the effects
// editor's three list labels when Done is clicked; Done also discards the palette.

#include "main/ui/effectseditor/effectlist.h"
#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/controls_values.h"
#include "platform/ui/window.h"

namespace skyloom {

class EffectsSelectorWindow : public fw::Window {
public:
    EffectsSelectorWindow();

    // The name of the editor's label that Done fills: "cboBackgroundImage", "cboImageProcess"
    // or "cboImageBorder".
    QString effectsLink;

    // Shows the palette for the list (without waiting), remembering the target label's name.
    void openEffects(const QString& list, const QString& target);
    void btnDone_Action();
    // The value of one entry of an effect list (effectlist.h).
    int getEffectValue(const QString& entry, int fallback) const;

    // The check box and (for a valued filter, else nullptr) the slider of each filter, in the
    // order of paletteFilters().
    fw::CheckBox* filterBox(int filter) const;
    fw::Slider* filterSlider(int filter) const;

    FW_CONTROL(fw::Label, StaticText1)
    FW_CONTROL(fw::GroupBox, GroupBox1)
    FW_CONTROL(fw::CheckBox, effectGrayscale)
    FW_CONTROL(fw::CheckBox, effectSepia)
    FW_CONTROL(fw::CheckBox, effectZoomBlur)
    FW_CONTROL(fw::CheckBox, effectEdgeDetect)
    FW_CONTROL(fw::CheckBox, effectRandomFlip)
    FW_CONTROL(fw::CheckBox, effectRadialBlur)
    FW_CONTROL(fw::CheckBox, effectPixelate)
    FW_CONTROL(fw::CheckBox, effectSharpen)
    FW_CONTROL(fw::CheckBox, effectSmooth)
    FW_CONTROL(fw::CheckBox, effectEmboss)
    FW_CONTROL(fw::CheckBox, effectInverse)
    FW_CONTROL(fw::CheckBox, effectMeanRemoval)
    FW_CONTROL(fw::Slider, sldSepia)
    FW_CONTROL(fw::Slider, sldZoomBlurRep)
    FW_CONTROL(fw::Slider, sldRadialBlurRep)
    FW_CONTROL(fw::Slider, sldPixelate)
    FW_CONTROL(fw::Slider, sldSmooth)
    FW_CONTROL(fw::CheckBox, effectsGaussian)
    FW_CONTROL(fw::Slider, sldgaussian)
    FW_CONTROL(fw::CheckBox, effectOil)
    FW_CONTROL(fw::PushButton, btnDone)
    FW_CONTROL(fw::Slider, sldOilPaint)
};

// The palette; built hidden from its layout when none exists (at start and after every Done).
EffectsSelectorWindow* frmEffects();

} // namespace skyloom
