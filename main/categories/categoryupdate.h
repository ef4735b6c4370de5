#pragma once
// Starting the update of one category.

#include <QString>

namespace skyloom::Module1 {

// Stores name in catUpdate, hides the preview window, and starts the category-update thread
// (priority 1, the main window's updater timer disabled) when it is not running or suspended;
// otherwise says "Background updater is already running. This category will be updated during
// the next update cycle.". Throws fw::NilObjectException when there is no update thread.
void updateCategoryNow(const QString& name);

} // namespace skyloom::Module1
