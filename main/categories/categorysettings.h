#pragma once
// One field of one category record, by field number (numbers in categoryrecord.h). Records are
// found by name, letter case ignored; every record of that name is changed.

#include <QString>

namespace skyloom::Module1 {

// Field n of the first record called name; "" when none is, or the record does not reach n.
QString getCategorySetting(const QString& name, int n);

// Stores value as field n of every record called name and saves the list once per record
// changed (a failed save leaves categoryList as it was and reaches the caller); neither pads the
// record nor reloads, whatever noSettingUpdate says. Throws
// fw::OutOfBoundsException for a field the record does not have, before anything changes.
void setCategorySetting(const QString& name, int n, const QString& value);

// Does nothing while noSettingUpdate is true. Otherwise drops the empty elements of
// categoryList, stores value as field n of every record called name (a record of fewer than 16
// pieces is first padded, so fields 0 to 15 are reachable; a record is never grown further),
// saves the list, and reloads it with noSettingUpdate held true (false afterwards, also when
// the reload throws). A name that
// no record carries still saves and reloads. Throws fw::OutOfBoundsException for n beyond the
// record, before anything changes; a failed save reaches the caller and leaves categoryList as
// it was.
void updateCategorySetting(const QString& name, int n, const QString& value);

} // namespace skyloom::Module1
