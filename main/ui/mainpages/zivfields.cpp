/*
 * Turns changes of the ZiV page's fields into the place and size of the guide box frmZiv. The
 * arrows only rewrite their field's text; the text change this causes then moves or resizes the
 * box. Left and top are the chosen monitor's edge, from the arrays in Module1, plus the X or Y
 * field.
 */
#include "main/ui/mainpages/zivfields.h"

#include "main/state/module1.h"
#include "main/ui/effectseditor/calendarguidebox.h"
#include "main/ui/mainpages/rules/zivrules.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "platform/core/conversions.h"
#include "platform/ui/dialogs.h"

#include <cstring>

namespace skyloom::zivpage {

namespace {

// Looks the bounds up at each click, so the monitor number's ceiling follows the current
// MonitorCount. Names are compared as text, and one that is not in the table changes nothing.
void step(fw::TextField* field, const char* arrows, bool up) {
    for (const ArrowPair& pair : ziv::zivArrows(Module1::MonitorCount)) {
        if (std::strcmp(pair.arrows, arrows) == 0) {
            field->setText(stepNumber(field->Text(), up ? 1 : -1, up ? pair.up : pair.down));
            return;
        }
    }
}

void placeLeft() {
    MainWindow* w = frmSkyloom();
    if (const auto left =
            ziv::guideEdge(Module1::ADDesktopX, w->spnZiVMonNum()->Text(), w->spnPiPX()->Text())) {
        frmZiv()->setLeft(*left);
    }
}

void placeTop() {
    MainWindow* w = frmSkyloom();
    if (const auto top =
            ziv::guideEdge(Module1::ADDesktopY, w->spnZiVMonNum()->Text(), w->spnPiPY()->Text())) {
        frmZiv()->setTop(*top);
    }
}

// An emptied field reads 0, so the box is given size 0 until digits are typed again.
int wholeNumber(const fw::TextField* field) {
    return fw::truncToInt(fw::Val(field->Text()));
}

// Writes only when the value is too small; the new text then resizes the box through the field's
// change handling. A width of "80" becomes "100", while "100.5" stays.
void raise(fw::TextField* field, int minimum) {
    if (const auto text = ziv::raisedToMinimum(field->Text(), minimum)) {
        field->setText(*text);
    }
}

} // namespace

void arrow_Up(fw::TextField* field, const char* arrows) {
    step(field, arrows, true);
}

void arrow_Down(fw::TextField* field, const char* arrows) {
    step(field, arrows, false);
}

void pickColour(fw::Rectangle* swatch, const QString& prompt) {
    if (const auto colour = fw::SelectColor(prompt, QColor(0, 0, 0))) {
        swatch->setFillColor(*colour);
    }
}

void spnZiVMonNum_TextChange() {
    fw::TextField* monitor = frmSkyloom()->spnZiVMonNum();
    if (monitor->Text() == QLatin1String("0")) {
        // Runs this handler again with "1", which places both edges, hence the return right after.
        monitor->setText(QStringLiteral("1")); // places the box itself
        return;
    }
    placeLeft();
    placeTop();
}

void spnPiPX_TextChange() {
    placeLeft();
}

void spnPiPY_TextChange() {
    placeTop();
}

void spnPiPW_TextChange() {
    frmZiv()->setWidth(wholeNumber(frmSkyloom()->spnPiPW()));
}

void spnPiPH_TextChange() {
    frmZiv()->setHeight(wholeNumber(frmSkyloom()->spnPiPH()));
}

void placeGuideBox() {
    placeLeft();
    placeTop();
    spnPiPW_TextChange();
    spnPiPH_TextChange();
}

void spnPiPW_LostFocus() {
    raise(frmSkyloom()->spnPiPW(), ziv::kMinimumWidth);
}

void spnPiPH_LostFocus() {
    raise(frmSkyloom()->spnPiPH(), ziv::kMinimumHeight);
}

} // namespace skyloom::zivpage
