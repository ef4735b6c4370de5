#pragma once
// Appending category records, and categories made from names: the keywords of pictures.

#include <QString>
#include <QStringList>

namespace skyloom::Module1 {

// Appends one record as the last line of categories.lst (created when missing; a last line
// without its line end gets one first). The file is written whole through a temporary file, so
// a failed or interrupted append leaves it as it was. Failures (no data folder, no categories
// folder, a full disk, a record with a line break) reach the caller as exceptions.
void appendRecord(const QString& record);

// For each name, in order, that is not yet a category (a row of the main window's category list
// or a record of categoryList, letter case ignored, or a name made earlier in this call), appends
// the record of categories::nameRecord to categories.lst, the name cleaned first
// (categories::cleanOutsideName; names left empty are skipped). The file is rewritten whole
// through a temporary file, so an interrupted append never leaves a half record. Unless
// suppressReload, reloads the list after each appended record. A failure to write reaches the
// caller; records appended before it stay.
void createCategories(const QStringList& names, bool suppressReload);

// Appends one record as a line of categories.lst: the file's bytes with the line added are
// written anew through a temporary file, so an interrupted append never leaves a half record.
// Throws fw::NilObjectException without a data folder; a failed write reaches the caller.
void appendRecord(const QString& record);

} // namespace skyloom::Module1
