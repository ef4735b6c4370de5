#pragma once
// The picture list entry: one line of categories/cat_<name>.lst, fields joined by "{}".
// Field 0 is the picture: an absolute path, or a text beginning "http://" (any letter case)
// that may hold further parts after "{|}" (part 1 the address, part 2 a title); field 1 is the
// picture's summary. Readers use fields 0 and 1 and accept any further fields.
//
// Pure functions only, shared by the category store and the picture selection.

#include <QString>
#include <QStringList>

namespace skyloom::categories {

inline const QString kRemotePartSeparator = QStringLiteral("{|}");

// Fields 0 and 1 of an entry ("" for a field the line does not reach).
QString entryPicture(const QString& line);
QString entrySummary(const QString& line);

// Whether a picture text names a web picture: it begins "http://", letter case ignored. Any
// other scheme ("https://" included) is a local location here.
bool isRemotePicture(const QString& picture);
// The location of a picture text: for a web picture the text before its first "{|}", otherwise
// the whole text.
QString pictureLocation(const QString& picture);
// The parts of a web picture text split at "{|}" (one part when there is none).
QStringList remoteParts(const QString& picture);

// The name under which a picture is listed: for a web address the text after its last "/", for
// a path the text after its last "/" ("" for a folder path ending in "/"); a text without "/"
// whole.
QString getShortName(const QString& location);
// The name shown in the picture list: the title of a web picture of exactly three parts,
// otherwise the short name of its location.
QString displayName(const QString& picture);

// The line that adding a picture writes: the picture, "{}", the summary and twelve more "{}"
// (fourteen fields).
QString newEntryLine(const QString& picture, const QString& summary);
// The line that saving a category from the panel writes: the entry's own field 0 as it was
// read, "{}", the summary and "{}".
QString savedEntryLine(const QString& picture, const QString& summary);

// Whether an entry lists the picture: its field 0 equals the picture text exactly, letter case
// ignored (a picture whose path merely begins with it is another picture).
bool entryListsPicture(const QString& line, const QString& picture);
// The picture text with every character case folded as entryListsPicture compares it: two
// pictures have equal keys exactly when one lists the other.
QString pictureKey(const QString& picture);
// Whether an entry is the picture to remove: as entryListsPicture, or, for a web entry, its
// address equals the picture text (the current-wallpaper list holds addresses only).
bool entryIsPicture(const QString& line, const QString& picture);

// Whether a local path can be stored in a list at all: it must not hold "{}", which would split
// its entry, nor a line break, which would split its line.
bool storablePath(const QString& path);

} // namespace skyloom::categories
