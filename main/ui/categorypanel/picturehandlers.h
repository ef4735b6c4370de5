#pragma once
// The "Wallpapers" page of the category panel: the current category's picture list with its
// buttons, file drops and contextual menu.

#include "platform/ui/controls.h"
#include "platform/ui/listbox.h"

namespace skyloom::categorypanel {

// The list takes dropped files (bmp, png, jpg, jpeg, tif and tiff).
void lstWallFiles_Open(fw::ListBox* list);
// With "Automatically show preview on click" ticked, or the preview window open, the selected
// picture is previewed.
void lstWallFiles_Change();
// A contextual click: a row under the pointer that is not selected is selected alone, then the
// menu is filled for the first selected row and popped up; its choice runs cxtWallpaper_Action.
// Always false, so the list handles the click as well.
bool lstWallFiles_MouseDown(int x, int y);
// Each dropped picture file is added to the current category, which is then shown again.
// Without a current category: "Please select a category first", and nothing is added.
void lstWallFiles_DropObject(const fw::DragItem& item, int action);
void lstWallFiles_MouseExit();

void btnAddFiles_Action();
void btnRemoveFiles_Action();
// Without a current category: "Please select a category first", and nothing is written.
void btnClearFiles_Action();
void btnCreateDescription_Action();
void btnCreateDescription1_Action();
void btnPreviewWall_Action();

// The first selected row's column-0 text, "Nothing" when none is selected or it is empty.
QString menuSelection();

} // namespace skyloom::categorypanel
