// The Groupings page: a category's pictures, the pictures of the chosen grouping and the
// rule that a grouping applies only when its first picture was chosen for the primary display.
#include "main/ui/dialogs/controlstyle.h"
#include "main/ui/mainwindow/mainwindow.h"

using namespace Qt::StringLiterals;

namespace skyloom {

using ui::captioned;
using ui::withText;

namespace {

// Two columns (a narrow one for the path), headed "Filename" and "Name", one selected row,
// rows dragged out.
void pictureList(fw::ListBox* list) {
    ui::tahoma(list);
    list->setColumnCount(2);
    list->setColumnWidths({5, 270});
    list->setHasHeading(true);
    list->setHeadings({u"Filename"_s, u"Name"_s});
    list->setSelectionType(fw::ListBox::SelectionType::Single);
    list->setEnableDrag(true);
}

} // namespace

void MainWindow::buildGroupingsPage() {
    const fw::Place page{TabPanel1(), kGroupings};

    captioned(make_GroupBox18({14, 88, 302, 346}, page), u"Wallpapers"_s);
    withText(make_StaticText19({19, 112, 70, 23}, GroupBox18()), u"Category:"_s);
    pictureList(make_lstGroupList({21, 146, 287, 189}, GroupBox18()));
    make_imgGroupings({121, 352, 96, 67}, GroupBox18());
    ui::tahoma(make_cboGroupCats({98, 113, 210, 24}, GroupBox18()));

    captioned(make_GroupBox19({329, 88, 308, 303}, page), u"Grouping"_s);
    auto* grouping = make_lstGroupings({342, 146, 287, 189}, GroupBox19());
    pictureList(grouping);
    grouping->setColumnsResizable(true);
    grouping->setHorizontalScrollBar(true);
    grouping->setEnabled(false);
    withText(make_StaticText20({340, 114, 70, 23}, GroupBox19()), u"Group:"_s);
    captioned(make_btnNewGroup({444, 352, 92, 22}, GroupBox19()), u"New Grouping"_s);
    captioned(make_btnDeleteGroup({562, 352, 66, 22}, GroupBox19()), u"Delete"_s);
    captioned(make_btnGroupSave({341, 352, 80, 22}, GroupBox19()), u"Save Group"_s);
    ui::tahoma(make_cboGroups({418, 113, 210, 24}, GroupBox19()));

    // The check box has no caption; the label beside it carries its text.
    ui::tahoma(make_chkGroupPriority({335, 400, 14, 18}, page));
    withText(make_StaticText21({358, 403, 254, 31}, page),
             u"Only use grouping if first in list was selected for primary display."_s)
        ->setMultiline(true);
    withText(make_StaticText58({14, 35, 614, 48}, page),
             u"Groupings allow you to ensure a set of wallpapers always appears together (when "
             u"the first image is selected). Simply create a grouping then drag-and-drop "
             u"wallpapers from any category to the group. The images will be assigned to "
             u"monitors in the order they appear in the list."_s)
        ->setMultiline(true);
}

} // namespace skyloom
