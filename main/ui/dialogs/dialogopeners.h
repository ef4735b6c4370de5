#pragma once
// How the rest of the program reaches the store's dialogs: the new-category window for the
// application shell and the category store, and the buttons of the main window and of the
// preferences window that open the others.

namespace skyloom {
class MainWindow;
class PreferencesWindow;
} // namespace skyloom

namespace skyloom::dialogs {

// Shows frmNewCategory (not waited for).
void showNewCategory();

// The category store's progress label is frmNewCategory.txtNotice, visible while that window is
// shown (testing it builds no window).
void installNewCategoryWindow();

// The ZiV page's "+" (frmNewZiv) and "C" (frmCopyZiV) and the Groupings page's "New Grouping"
// (frmNewGrouping): each shows its dialog and returns at once.
void attachMainWindowButtons(MainWindow& main);

// The preferences window's "Setup": the exclusions editor, modally.
void attachPreferencesButtons(PreferencesWindow& preferences);

} // namespace skyloom::dialogs
