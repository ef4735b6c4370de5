#pragma once
// The Groupings page: pictures dragged from a category's list (lstGroupList) into the chosen
// grouping's list (lstGroupings) and back, and the grouping saved to <name>.grp, created or
// deleted.

namespace fw {
class ListBox;
struct DragItem;
} // namespace fw

namespace skyloom::groupingspage {

// Open of either list: it takes text dropped on it.
void acceptTextDrops(fw::ListBox* list);

// A row dragged out of the category list: refused, with a message, until a grouping is named
// (lstGroupings still disabled). An allowed drag carries the row's location and a line end.
bool lstGroupList_DragRow(int row, fw::DragItem& item);
// A row dragged out of the grouping list carries the same.
bool lstGroupings_DragRow(int row, fw::DragItem& item);
// After a drag: the row leaves its list only when a list took the drop.
void dragFinished(fw::ListBox* list, int row, bool dropped);
// A drop on either list appends a row for each line of the dropped text (the drag item's line
// end ends its one line): cell 0 the line, cell 1 what follows its last "/". A drop without
// text changes nothing.
void dropOnList(fw::ListBox* list, const fw::DragItem& item);

// The category list's selection: the selected picture, stretched to 96 x 67, in imgGroupings.
void lstGroupList_Change();
// A category chosen: its pictures into lstGroupList.
void cboGroupCats_Change();
// A grouping named: enables lstGroupings and shows the grouping's file when there is one.
void cboGroups_Change();
// Deletes the named grouping's file after asking, and lists the groupings again.
void btnDeleteGroup_Action();
// Writes the rows of lstGroupings to the named grouping's file, whole or not at all; a row that
// holds a line break is first taken out, with one message, so the rest is saved.
void btnGroupSave_Action();

} // namespace skyloom::groupingspage
