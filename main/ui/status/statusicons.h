#pragma once
// The pictures of the status menu's entries and of the Current Wallpapers panel's row buttons,
// drawn here, each made on first use and kept for the run. The status item's own two pictures
// belong to the application, which hands them over at start-up.

#include "platform/pictures/picture.h"

namespace skyloom::statusicons {

// The application's status pictures ("Open Skyloom" and "Change Now"); until handed over those
// entries show no icon.
void setApplicationPictures(fw::PicturePtr normal, fw::PicturePtr active);
fw::PicturePtr Skyloom2();
fw::PicturePtr Skyloom2active();

// Menu entries, 16 x 16.
fw::PicturePtr Skyloom2Disabled(); // the status picture greyed: switches that turn things off
fw::PicturePtr Compile();          // a gear: Preferences
fw::PicturePtr views16_h();        // a list with ticks: Enable/Disable Categories
fw::PicturePtr history_b_16_h();   // a clock: History
fw::PicturePtr wallpapers();       // a framed landscape: Current Wallpapers
fw::PicturePtr About();            // an "i" in a circle
fw::PicturePtr Exit1();            // a door with an arrow: Quit

// Row buttons of the Current Wallpapers panel, 16 x 16.
fw::PicturePtr Undo();         // repeat
fw::PicturePtr OpenFolder();   // open file location
fw::PicturePtr OpenFile();     // open file
fw::PicturePtr DeleteRecord(); // delete

} // namespace skyloom::statusicons
