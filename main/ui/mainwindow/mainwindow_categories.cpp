// The Categories page, left part: the category strip (the category list with the button block
// under it). The sub-tab panel to its right is in mainwindow_categorytabs.cpp.
#include "main/ui/dialogs/controlstyle.h"
#include "main/ui/mainwindow/mainwindow.h"

using namespace Qt::StringLiterals;

namespace skyloom {

using ui::captioned;
using ui::rgb;

void MainWindow::buildCategoryList() {
    const fw::Place page{TabPanel1(), kCategories};

    captioned(make_grpCategories({17, 37, 163, 406}, page), u"Categories"_s);

    // One selected row at most, which the user cannot clear once made (keepSelection). The
    // heading row is not shown; the first row holds the headings' texts until the categories
    // are loaded.
    auto* list = ui::tahoma(make_lstCategories({26, 59, 146, 244}, grpCategories()));
    list->setColumnCount(2);
    list->setColumnWidths({187, 20});
    list->setHeadings({u"Category"_s, u"On"_s});
    list->setHasHeading(false);
    list->setSelectionType(fw::ListBox::SelectionType::Single);
    list->setVerticalScrollBar(true);
    list->setHorizontalScrollBar(false);
    list->setColumnsResizable(false);
    list->AddRow(QStringList{u"Category"_s, u"On"_s});

    auto* block = make_rctCatButtons({19, 315, 157, 126}, grpCategories());
    block->setFillColor(rgb(0xFFFFFF));
    block->setBorderWidth(0);

    captioned(make_btnProfilesOff({26, 340, 144, 22}, block), u"Disable All"_s,
              u"Click here to switch all categories off for the selected profile"_s);
    captioned(make_btnNewCategory({26, 364, 144, 22}, block), u"New Category"_s,
              u"Click here to create a new category of wallpapers"_s);
    captioned(make_btnDeleteCategory({26, 388, 144, 22}, block), u"Delete Category"_s,
              u"Click here to delete the currently selected category."_s);
    captioned(make_chkCategoryEnabled({105, 315, 66, 22}, block), u"^Select^"_s);
    auto* state = ui::tahoma(make_txtCatState({27, 315, 73, 23}, block));
    state->setBold(true);
    state->LockLeft = false;
    state->LockTop = false;
    captioned(make_btnDeleteCategory1({26, 412, 144, 22}, block), u"Force update"_s,
              u"Click this button to force any automatically updated categories to update now."_s);
}

} // namespace skyloom
