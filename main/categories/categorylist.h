#pragma once
// The category list categories/categories.lst, held in memory as Module1::categoryList, and the
// pickers filled from it.

#include <QString>
#include <QStringList>

namespace skyloom::Module1 {

// Re-reads categories.lst into categoryList and refills the seven category pickers (the main
// window's category list, bold for a category in use and sorted by name; the ZiV, Groupings,
// effects editor, floating panel and pre-processing pickers in file order), each with exactly
// one row per record. Applies the date scheduling: while noSettingUpdate is false, the decisions
// that change a record are stored with one save and one reload (under the guard); while it is
// true only the bold marks show them. Then lists the Groupings page's category and selects the
// previously selected category again. Does nothing while the program quits; never reports a
// failure (a reload that fails ends where it failed). A missing file empties the pickers and
// keeps categoryList. A file that is there but cannot be read (no permission, a FIFO, a device,
// a folder) empties categoryList and the pickers, so no category shows that the file does not
// give; the user is told once, naming the file, until a reload reads it again.
void LoadCategories();

// Writes categoryList to categories.lst, one non-empty element per line, through a temporary
// file and a rename: a failed or interrupted save leaves the previous file as it was. Failures
// (no data folder, no categories folder, a full disk) reach the caller as exceptions. A file
// that cannot be read, or whose last reading failed, is not written over: categoryList does not
// hold its records then; the save throws fw::IOException.
void saveCategories();

// Whether categories.lst is there but could not be read at the last reload.
bool categoryListUnread();

// Replaces categoryList by records and saves it. When the save fails, categoryList is put back
// as it was (no edit stays in memory that the file did not take) and the failure goes on to the
// caller.
void storeCategoryList(const QStringList& records);

// The category selected in the main window's category list; "" when none.
QString getCategory();

// Switches a category off: the main window's enable button reads "Disabled", and field 1 of the
// record is stored as "0" through updateCategorySetting.
void disableCategory(const QString& name);

// The characters of a typed name that names may hold (digits, ASCII letters and the keyword
// delimiter of the preferences).
QString stripSymbols(const QString& text);

} // namespace skyloom::Module1
