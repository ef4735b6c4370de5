// The keyword-import window's controls and geometry.
#include "main/ui/dialogs/controlstyle.h"
#include "main/ui/dialogs/storedialogs/importxmpwindow.h"

using namespace Qt::StringLiterals;

namespace skyloom {

using ui::captioned;
using ui::withText;

// GroupBox2 is made before the controls that name it as their place, since GroupBox2() is handed
// to each of them. Their positions still count from the window: the box spans 81 to 166 down, and
// its path field sits at 129, which would fall below an 85 high box if counted from its top.
void ImportXMPWindow::buildControls() {
    withText(make_StaticText1({9, 9, 365, 56}),
             u"Here you can import a folder of images that use meta tags (keywords, etc) and "
             u"Skyloom will automatically create new categories for them. If an image is missing "
             u"the Tags/Keywords it will be placed in a General category."_s)
        ->setMultiline(true);
    captioned(make_GroupBox2({6, 81, 375, 85}), u"Import Images"_s);
    withText(make_StaticText2({19, 102, 354, 16}, GroupBox2()),
             u"Path of folder that contains tagged jpeg images:"_s);
    ui::tahoma(make_txtWatchFolder({18, 129, 288, 20}, GroupBox2()));
    captioned(make_btnFolderSelect({318, 129, 54, 20}, GroupBox2()), u"Browse"_s);
    captioned(make_btnCreate({67, 178, 84, 22}), u"Create"_s)->setDefault(true);
    captioned(make_btnCancel({163, 178, 84, 22}), u"Cancel"_s);
    captioned(make_btnHelp({259, 178, 67, 22}), u"Help"_s);
}

} // namespace skyloom
