#pragma once
// A list whose selection the user cannot clear: once a row is selected, a click on the empty
// part of the list or a Control-click (or Control-Space) on the selected row leaves it
// selected. Code still clears it (ListIndex -1, DeleteAllRows) and the user still selects
// another row.

namespace fw {
class ListBox;
}

namespace skyloom {

void keepSelection(fw::ListBox* list);

} // namespace skyloom
