#pragma once
// Attaches the handlers of the main window's Effects, ZiV and Groupings pages.

namespace skyloom {
class MainWindow;
}

namespace skyloom::mainpages {

void attachPages(MainWindow& window);

} // namespace skyloom::mainpages
