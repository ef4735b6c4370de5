#pragma once
// A local JPEG picture's metadata summary: its Windows subject, keywords, comments and title,
// its size and the date it was taken, on one line.

#include <QString>
#include <QStringList>

namespace skyloom::metadata::xml {
class Document;
}

namespace skyloom::Module1 {

// "Subject=...|Keywords=...|Comments=...|Title=...|Width=...|Height=...|" and, when the picture
// has an EXIF directory, "DateTaken=yyyy-MM-dd hh:mm:ss|" (empty for a missing or impossible
// date). "" unless metadata is on and the path is a local file ending in "jpg" or "jpeg". Each
// call reads with a reader of its own. Tag texts lose "{", "}", "|" and "=", so none of them
// shifts the summary's or the entry's fields.
QString getXMPData(const QString& path);

// The keywords a picture is filed by: its Windows keywords as they stand; when it has none, its
// IPTC keywords and then the XMP subjects not among them (letter case ignored), joined by
// delimiter, as tools on other systems write them.
QString pictureKeywords(const QString& windows, const QStringList& iptc, const QStringList& xmp,
                        const QString& delimiter);

// The items of an XMP packet's dc:subject, in order.
QStringList xmpSubjects(const metadata::xml::Document& packet);

// The characters of text whose code is 32 to 125, in order.
QString removeinvalidCharacters(const QString& text);

} // namespace skyloom::Module1
