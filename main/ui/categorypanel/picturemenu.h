#pragma once
// The main window's one contextual menu, cxtWallpaper, as it serves the category's picture list
// (frmSkyloom.lstWallFiles) and the change history (frmPreferences.lstLog): the command of the
// chosen item, carried out on the rows selected in the item's list.

#include <QString>

namespace fw {
class ListBox;
}

namespace skyloom::categorypanel {

// Before a list's contextual menu is filled: the row under the pointer (x, y relative to the
// list), when it is not selected, becomes the only selected row, so the menu acts on the row
// that was clicked.
void selectRowUnderPointer(fw::ListBox* list, int x, int y);

// Runs the command of a menu item (letter case ignored): "Open image", "Open image with...",
// "Open containing folder", "Create description file", "Delete image", "Assign to monitor <n>"
// and "Change on monitor <n>" on the picture list; "Open image from log", "Open containing
// folder from log", "Delete image from log", "Assign log image to monitor <n>" and "Assign log
// image to change monitor <n>" on the history list. The open and delete commands act only on
// regular files with an extension of Module1::supportedFormats; a failed move to the Trash keeps
// the row and says "Could not move to the Trash: <path>". An item that names no command, or a
// monitor outside 1 to 10, does nothing. After a command, the keyboard focus goes to the main
// window's "Change Now" button.
void cxtWallpaper_Action(const QString& item);

// The menu's Open event: nothing to do.
void cxtWallpaper_Open();

} // namespace skyloom::categorypanel
