#pragma once
// The folder chooser that the category windows share.

#include <QString>

namespace fw {
class TextField;
}

namespace skyloom::dialogs {

// Asks for a category's folder: "" when cancelled. The chooser opens at the folder chosen last
// while that still is a folder (elsewhere at the platform's choice).
QString askCategoryFolder();

// Asks for a category's folder; a choice fills field and is remembered for the next, a cancel
// changes nothing.
void selectCategoryFolder(fw::TextField& field);

} // namespace skyloom::dialogs
