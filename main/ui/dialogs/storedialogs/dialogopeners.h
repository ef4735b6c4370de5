#pragma once
// How the rest of the program reaches the store's dialogs: the new-category window for the
// application shell, the category panel and the category store, and the buttons of the main
// window and of the preferences window that open the others.

#include <QString>

namespace skyloom {
class MainWindow;
class PreferencesWindow;
} // namespace skyloom

namespace skyloom::dialogs {

// Shows frmNewCategory (not waited for).
void showNewCategory();

// The category store's progress label, frmNewCategory.txtNotice: visible while that window is
// shown (asking builds no window); showing sets the text and draws it at once.
bool newCategoryProgressVisible();
void showNewCategoryProgress(const QString& text);

// The ZiV page's "+" (frmNewZiv) and "C" (frmCopyZiV) and the Groupings page's "New Grouping"
// (frmNewGrouping): each shows its dialog and returns at once.
void attachMainWindowButtons(MainWindow& main);

// The preferences window's "Setup": the exclusions editor, modally.
void attachPreferencesButtons(PreferencesWindow& preferences);

} // namespace skyloom::dialogs
