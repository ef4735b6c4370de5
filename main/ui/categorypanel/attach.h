#pragma once
// Attaches the category panel's handlers to the main window's controls.

namespace skyloom {
class MainWindow;
}

namespace skyloom::categorypanel {

// Every handler of the Categories page (category list, pictures, settings, Flickr and 500px),
// the picture menu's Action and Open, and the hidden monitor list field's key handler. A
// failure that a handler's store call raises ends that handler with a message naming it, so a
// file that cannot be written never takes the program down.
void attachHandlers(MainWindow& main);

} // namespace skyloom::categorypanel
