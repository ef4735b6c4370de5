// The import window's controls and geometry.
#include "main/ui/categorypanel/importcategories.h"
#include "main/ui/dialogs/controlstyle.h"

using namespace Qt::StringLiterals;

namespace skyloom {

using ui::captioned;
using ui::withText;

// GroupBox2 has to be made first, because the controls inside it take GroupBox2() as their parent.
// Their positions still count from the window's corner: chkEnabled ends at 171 + 17 = 188, past
// the group's height of 178 but above its lower edge at 68 + 178 = 246.
void ImportCategoriesWindow::buildControls() {
    captioned(make_GroupBox2({7, 68, 375, 178}), u"Automatic category update"_s);
    captioned(make_chkEnabled({19, 171, 347, 17}, GroupBox2()),
              u"Enable all new categories now?"_s);
    withText(make_StaticText2({20, 89, 354, 16}, GroupBox2()),
             u"Path of folder that contains the categorised folders you want to import:"_s);
    ui::tahoma(make_txtWatchFolder({19, 116, 288, 20}, GroupBox2()));
    captioned(make_btnFolderSelect({319, 116, 54, 20}, GroupBox2()), u"Browse"_s);
    captioned(make_chkSubfolders({19, 146, 347, 17}, GroupBox2()),
              u"Enable sub-folders for folders within category folders"_s);
    // The button row ends at 263 + 22 = 285, inside kHeight (300), with gaps of 12 between the
    // buttons.
    captioned(make_btnCreate({68, 263, 84, 22}), u"Create"_s)->setDefault(true);
    captioned(make_btnCancel({164, 263, 84, 22}), u"Cancel"_s);
    withText(make_StaticText1({9, 9, 371, 55}),
             u"Here you can import a folder of categorised folders and automatically create "
             u"Skyloom categories from them. For full details please consult the userguide."_s)
        ->setMultiline(true);
    captioned(make_btnHelp({260, 263, 67, 22}), u"Help"_s);
}

} // namespace skyloom
