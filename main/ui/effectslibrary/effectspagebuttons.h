#pragma once
// The main window's FX Library buttons on its Effects page.

namespace skyloom::effectspage {

// frmSkyloom.PushButton2_Action, "FX Library": shows the effects library window, not modally;
// an open one comes to the front.
void PushButton2_Action();
// frmSkyloom.PushButton1_Action, "Submit to Library": shows the submission window modally.
void PushButton1_Action();

} // namespace skyloom::effectspage
