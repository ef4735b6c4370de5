#pragma once
// The category panel of the main window: one category's settings and its pictures.

#include <QString>

namespace skyloom::Module1 {

// The hidden cell of frmSkyloom.lstWallFiles that keeps each row's entry field 0 as stored (a web
// entry with its "{|}" parts), which saving the category writes back.
constexpr int kStoredPictureColumn = 3;

// Shows the named category ("" = the selected one; nothing happens when none is): the settings
// controls from its record, with noSettingUpdate held true while they are set, and
// lstWallFiles from its cat_<name>.lst: cell 0 the location, cell 1 the name shown (bold for a
// picture now on a monitor, italic for a forced one), cell 2 the summary, cell
// kStoredPictureColumn the entry's field 0. While the category is being rebuilt, or without a
// list file, the list is empty and the heading says ": Update in progress".
// Shown again, the category keeps the user's selection: the rows of the entries selected before
// are selected again, wherever they now stand.
void displayCategory(const QString& name);

// While the update thread rebuilds the list of the category whose rows the panel holds, lets
// those rows go and says ": Update in progress", as a display during the rebuild does; any other
// category's rows stay.
void showRebuildOf(const QString& name);

// The heading over the pictures: the name, " (", the row count, ") : ".
QString pictureHeading(const QString& name, int rows);
// Sets that heading for the current category from the rows lstWallFiles holds now, after rows
// were taken out or added in place.
void showPictureCount();

// Sets the ten monitor boxes from a list like "1,3,": box k enabled for k up to MonitorCount,
// ticked when "k" is a part of the list (enabled or not).
void displayMonitorSpecific(const QString& list);

} // namespace skyloom::Module1
