#pragma once
// The help page help/skyloom.htm beside the program, as the main window and the import windows
// open it.

namespace skyloom {

// Opens the page with its default application, saying so when no program takes it; nothing
// happens when the page is missing.
void openHelpPage();

} // namespace skyloom
