/*
 * Turns two button clicks into window calls: one window opens beside the main one, the other
 * modally.
 */
#include "main/ui/effectslibrary/effectspagebuttons.h"

#include "main/ui/effectslibrary/effectslibrarywindow.h"
#include "main/ui/effectslibrary/uploadwindow.h"

namespace skyloom::effectspage {

void PushButton2_Action() {
    frmEffectsLibrary()->Show();
}

void PushButton1_Action() {
    frmUpload()->ShowModal();
}

} // namespace skyloom::effectspage
