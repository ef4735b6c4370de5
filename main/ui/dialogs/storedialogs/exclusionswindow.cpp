// The exclusions editor's controls and behaviour.
#include "main/ui/dialogs/storedialogs/exclusionswindow.h"

#include "main/state/exclusionsfile.h"
#include "main/state/module1.h"
#include "main/ui/dialogs/controlstyle.h"
#include "main/ui/dialogs/formats/dialogformats.h"
#include "platform/ui/windowframe.h"

using namespace Qt::StringLiterals;

namespace skyloom {

using ui::captioned;
using ui::withText;

ExclusionsWindow::ExclusionsWindow()
    : fw::Window(kWidth, kHeight, u"Skyloom - Multi-Monitor Exclusions"_s) {
    // A movable modal window with a close box.
    fw::setFixedFrame(*this, true);
    setCentredOverActive(true); // over the preferences window, which opens it

    // Save is first in the tab order, so it is made first; it overlaps no other control.
    captioned(make_PushButton1({133, 232, 75, 22}), u"Save"_s);
    withText(make_StaticText1({11, 7, 318, 45}),
             u"Multi-monitor exclusions allow you to enter a list of filenames or partial "
             u"filenames that should be excluded as multi-monitor wallpapers."_s)
        ->setMultiline(true);
    captioned(make_GroupBox1({11, 64, 318, 156}), u"Exclusions"_s);
    ui::tahoma(make_lstExclusions({20, 86, 299, 122}, GroupBox1()));

    PushButton1()->Action = [this] {
        PushButton1_Action();
    };
}

void ExclusionsWindow::PushButton1_Action() {
    Module1::exclusions = dialogs::exclusionsFromText(lstExclusions()->Text());
    if (Module1::saveExclusions()) {
        Close();
    }
}

void openExclusionsEditor() {
    Module1::LoadExclusions();
    ExclusionsWindow* editor = frmExclusions();
    editor->lstExclusions()->setText(dialogs::exclusionsText(Module1::exclusions));
    editor->ShowModal();
}

} // namespace skyloom
