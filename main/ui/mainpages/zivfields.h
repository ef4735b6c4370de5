#pragma once
// The ZiV page's arrows, colour buttons and profile fields: the fields of the monitor number,
// position and size place and size the guide box frmZiv as they change.

#include <QString>

namespace fw {
class Rectangle;
class TextField;
} // namespace fw

namespace skyloom::zivpage {

// One click on an arrow: steps the field beside it within the arrow's bounds (zivArrows) and
// writes the result back, which runs the field's own change handling.
void arrow_Up(fw::TextField* field, const char* arrows);
void arrow_Down(fw::TextField* field, const char* arrows);

// A colour button: the picker opens on black; a chosen colour fills the swatch.
void pickColour(fw::Rectangle* swatch, const QString& prompt);

// Text changes. The monitor number turns "0" into "1" and places both edges of the guide box;
// X places its left edge, Y its top edge (each from the chosen monitor's edge); W and H size it.
// A monitor without an entry leaves the box where it is.
void spnZiVMonNum_TextChange();
void spnPiPX_TextChange();
void spnPiPY_TextChange();
void spnPiPW_TextChange();
void spnPiPH_TextChange();

// The whole rectangle from the four fields and the monitor number at once: a field written with
// the text it already holds runs no change handling.
void placeGuideBox();

// Leaving the size fields raises a width below 100 and a height below 50.
void spnPiPW_LostFocus();
void spnPiPH_LostFocus();

} // namespace skyloom::zivpage
