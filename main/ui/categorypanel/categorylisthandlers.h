#pragma once
// The category list of the Categories page and the buttons under it.

namespace skyloom::categorypanel {

// Shows the selected category.
void lstCategories_Change();
// Switches the current category on or off by the state label; refused with the scheduling lock
// message while scheduling is on and today lies outside its dates. Without a current category:
// "Please select a category first".
void chkCategoryEnabled_Action();
// Field 1 "0" for every listed category, saved once per category, then one reload.
void btnProfilesOff_Action();
void btnNewCategory_Action();
// After an OK: the category's picture list file and every record of its name go, the list is
// saved and reloaded and the picture list emptied. The preview is hidden in every case. Without
// a current category: "Please select a category first", and nothing is deleted.
void btnDeleteCategory_Action();
// "Force update": after a Yes, starts the idle category-update thread.
void btnDeleteCategory1_Action();

// Starts the category-update thread when it is idle (priority 1, the updater timer off), or
// says "Background updater is already running". Nothing without a thread.
void startCategoryUpdate();

} // namespace skyloom::categorypanel
