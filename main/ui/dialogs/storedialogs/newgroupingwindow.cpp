// The new-grouping dialog's controls and behaviour.
#include "main/ui/dialogs/storedialogs/newgroupingwindow.h"

#include "main/categories/categorylist.h"
#include "main/categories/groupings.h"
#include "main/categories/storewindows.h"
#include "main/ui/dialogs/controlstyle.h"
#include "main/ui/dialogs/storedialogs/namedialog.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace skyloom {

using ui::captioned;
using ui::withText;

NewGroupingWindow::NewGroupingWindow()
    : fw::Window(dialogs::kNameDialogWidth, dialogs::kNameDialogHeight, u"New Grouping"_s) {
    dialogs::setUpNameDialogFrame(*this);

    captioned(make_GroupBox1({5, 7, 337, 81}), u"Create new grouping"_s);
    withText(make_StaticText1({15, 30, 315, 17}, GroupBox1()),
             u"Please enter a name for this new grouping"_s);
    withText(make_txtGroupName({15, 55, 315, 23}, GroupBox1()), u"New Grouping"_s);
    // The pair is centred: the buttons end at 181 + 82 = 263, which leaves 87 of the 350 pixels on
    // the right, as on the left. A change to kNameDialogWidth calls for new positions here.
    captioned(make_PushButton1({87, 93, 82, 22}), u"Create"_s);
    captioned(make_PushButton2({181, 93, 82, 22}), u"Cancel"_s);

    PushButton1()->Action = [this] {
        PushButton1_Action();
    };
    PushButton2()->Action = [this] {
        PushButton2_Action();
    };
}

// The window is shown before the focus is set, so that the name field is on screen when it
// receives the keyboard.
void NewGroupingWindow::Event_Open() {
    Show();
    txtGroupName()->SetFocus();
}

void NewGroupingWindow::PushButton1_Action() {
    const QString name = Module1::stripSymbols(txtGroupName()->Text());
    txtGroupName()->setText(name);
    // The empty list makes a file without lines. On false the user has already been told why, so
    // nothing more is shown here.
    if (!dialogs::makeDataFile(name, u".grp"_s, {}, u"You must specify a name for the grouping"_s,
                               u"A grouping already exists with this name"_s)) {
        return;
    }
    // From here on the file exists, so a failed refill is only logged and the dialog still closes.
    // If it stayed open, a second Create with the same name would be refused as already in use.
    try {
        Module1::loadGroupings();
    } catch (const std::exception& failure) {
        // The grouping is made; the chooser shows it at its next refill.
        categories::debugLine(u"The groupings could not be listed: "_s +
                              QString::fromUtf8(failure.what()));
    }
    Close();
}

void NewGroupingWindow::PushButton2_Action() {
    Close();
}

} // namespace skyloom
