#pragma once
// Groupings on the Groupings page: <grouping name>.grp files in the data folder.

#include <QString>

namespace skyloom::Module1 {

// Fills frmSkyloom.cboGroups with the grouping names: every entry of the data folder whose name
// ends in ".grp" (letter case ignored) and does not begin with ".", with every ".grp" removed.
// Throws without a data folder.
void loadGroupings();

// Fills frmSkyloom.lstGroupings with one row per non-empty line of <name>.grp (cell 0 the line,
// cell 1 the text after its last "/"). A missing file leaves the rows as they were; a file that
// cannot be read leaves what was filled.
void openGrouping(const QString& name);

// Fills frmSkyloom.lstGroupList with the pictures of the category chosen in cboGroupCats, selects
// the first and shows it in imgGroupings, stretched to 96 x 67. Without a chosen category nothing
// changes; without a list the list is empty and the thumbnail stays; a picture that cannot be
// read leaves the thumbnail as it was.
void displayCatonGroupings();

} // namespace skyloom::Module1
