#pragma once
// Groupings on the Groupings page: <grouping name>.grp files in the data folder.

#include "platform/core/folderitem.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace skyloom::Module1 {

// Fills frmSkyloom.cboGroups with the grouping names: every entry of the data folder whose name
// ends in ".grp" (letter case ignored) and does not begin with ".", without that last ".grp".
// Throws without a data folder.
void loadGroupings();

// The file <name>.grp in the data folder; nullptr for a name that cannot be a file name there
// (one holding "/", for instance) or without a data folder.
fw::FolderItemPtr groupingFile(const QString& name);

// The entries of <name>.grp: its non-empty lines in file order. None when the file is missing or
// cannot be opened; a read that fails part-way gives the entries read until then.
std::optional<QStringList> readGrouping(const QString& name);

// Fills frmSkyloom.lstGroupings with one row per entry of <name>.grp (cell 0 the entry, cell 1
// the text after its last "/"). A missing file leaves the rows as they were.
void openGrouping(const QString& name);

// Fills frmSkyloom.lstGroupList with the pictures of the category chosen in cboGroupCats, selects
// the first and shows it in imgGroupings, stretched to 96 x 67. Without a chosen category nothing
// changes; without a list the list is empty and the thumbnail stays; a picture that cannot be
// read leaves the thumbnail as it was.
void displayCatonGroupings();

// Shows the picture at location in frmSkyloom.imgGroupings, stretched to 96 x 67, read by the end
// of the location: "png" with its transparency, "jpg" and "jpeg" as JPEG, others as any picture.
// A web address, a missing file or one that is no picture leaves the thumbnail as it was.
void showGroupingThumbnail(const QString& location);

} // namespace skyloom::Module1
