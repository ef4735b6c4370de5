#pragma once
// The category record: one line of categories/categories.lst, fields joined by "{}" and
// numbered from 0. There is no escaping, so no field may hold "{}". Names and fixed values
// compare ignoring letter case. A field that a record does not reach reads as empty.
//
// Pure functions only: no file, no window, no module state.

#include <QString>
#include <QStringList>

namespace skyloom::categories {

inline const QString kFieldSeparator = QStringLiteral("{}");

// Field numbers of a record.
enum RecordField : int {
    kName = 0,
    kEnabled = 1,         // "1" in use, "0" switched off
    kMonitorSpecific = 2, // "1" restricted to the monitors of kMonitorList
    kMonitorList = 3,     // "1,3," and so on
    kWatchFolder = 4,     // absolute folder path, or empty
    kSubFolders = 5,      // "1" or "0"
    kLastScan = 6,        // the watched folder's date at its last scan
    kScheduleStart = 7,   // yyyy-MM-dd (the locale's short form is read too)
    kScheduleEnd = 8,
    kScheduling = 9, // "True" or "False"
    kFlickrOn = 10,
    kFlickrTags = 11,
    k500pxOn = 12,
    k500pxFeature = 13,
    k500pxMode = 14,   // "only", "username" or "favourites"
    k500pxOption = 15, // photo category, photographer or user
};

// Every field an update can reach: 0 to 15.
constexpr int kUpdatableFields = 16;

// The pieces of a record split at every "{}" (a record ending in "{}" gives a last empty piece).
QStringList recordPieces(const QString& record);
// Piece n; "" when n is negative or beyond the record.
QString recordField(const QString& record, int n);
// Whether a record is the category called name (field 0, letter case ignored); an empty record
// is never a category.
bool recordIsNamed(const QString& record, const QString& name);

// The record of a category created from a name: the name, enabled, for every monitor, no
// monitor list, no folder, no sub-folders, and four empty fields (ten fields, each followed by
// "{}").
QString nameRecord(const QString& name);

// The record with piece n replaced and the pieces joined again, so it keeps its number of pieces
// and its final "{}". Throws fw::OutOfBoundsException when piece n does not exist.
QString withPiece(const QString& record, int n, const QString& value);

// The record as a stored field change leaves it: a record of fewer than 16 pieces first gets
// empty fields, nine at a time, until it has 16 or more (a ten-field record grows to twenty
// pieces, its final "{}" kept); then piece n is replaced. A record of 16 pieces or more keeps its
// length, so repeated updates never grow it. Throws fw::OutOfBoundsException for a piece that
// still does not exist.
QString updatedRecord(const QString& record, int n, const QString& value);

// The name of the first record called name (letter case ignored), as that record spells it;
// name itself when no record carries it.
QString storedName(const QStringList& records, const QString& name);

// A name that came from outside (a keyword, a folder name, typed text) made fit to be stored and
// to name a file: "{", "}", "|", "/" and the control characters (NUL, line breaks, U+0001 to
// U+001F, U+007F) are removed, blanks around it and any leading "." taken off. "" when nothing
// usable is left.
QString cleanOutsideName(const QString& name);

// The characters of text that a typed name may hold: ASCII digits and letters, and characters
// equal to delimiter (compared as a whole, letter case ignored, so an empty delimiter or one of
// several characters keeps nothing more).
QString stripSymbols(const QString& text, const QString& delimiter);

} // namespace skyloom::categories
