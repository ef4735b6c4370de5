#pragma once
// The menu bar MenuBar1: Options, Setup and Tools with the ten commands of the application
// object, built from the table of shellrules.h. Each command's Action is its handler.

#include "platform/ui/menu.h"

#include <memory>

namespace skyloom {

class App;

// Builds the bar for an application object: every item of the table, with its caption and
// shortcut; each of the ten commands runs the handler named after it (the item name between
// "_" and "_Action"), the menus and separators none.
std::shared_ptr<fw::MenuItem> buildMenuBar(App& application);

// The one bar of the program, built on the first call for app().
std::shared_ptr<fw::MenuItem> MenuBar1();

} // namespace skyloom
