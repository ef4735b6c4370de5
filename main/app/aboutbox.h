#pragma once
// The about box's behaviour: its links and "Prefs"; and how the program's openers show it.

namespace skyloom {
class AboutWindow;
}

namespace skyloom::about {

// Makes the about box visible, building it first when there is none.
void showAbout();
// Attaches the handlers below to an about box (its Open event does this, at every building).
void attachAboutWindow(AboutWindow& window);

// "Product Information": the product's web site.
void StaticText12_MouseDown();
// The maker's address and the credit line: the maker's web site.
void StaticText5_MouseDown();
// "Prefs": the data folder <Documents>/Skyloom/ opened, then the debug-log window shown.
void PushButton2_Action();

} // namespace skyloom::about
