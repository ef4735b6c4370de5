#pragma once
// The effects library's rules on plain values: which folder items are library entries, what
// names from the web service's listing and from typed fields may become file names, how online
// names are spelled on disk and in requests, and what the submission writes.

#include <QString>
#include <QStringList>

namespace skyloom::fxlibrary {

// The profile name of an item of the library folder: its name without the final ".fx" when the
// name ends in ".fx" (letter case ignored) and does not begin with "."; "" for every other item.
QString profileNameOf(const QString& itemName);
// The library entries among a folder's item names, in the order given.
QStringList libraryProfiles(const QStringList& itemNames);

// Whether a typed text can stand as one file name inside a folder: not empty, no "/", no
// control character, neither "." nor "..".
bool isOneFileName(const QString& text);
// Whether a name from the web service may name files in the library: one file name that holds
// no "\" and does not begin with "." (so no hidden file and no "..").
bool isSafeOnlineName(const QString& name);

// The rows of a listing reply: its pieces between "||||", each without its last two characters
// (the line end the service puts after a name); a piece of two characters gives an empty row.
// Blank pieces, pieces of one character and names that are not safe are left out.
QStringList listingRows(const QString& reply);
// An online name as it lies on disk: every blank replaced by "%20", nothing else changed.
QString diskName(const QString& onlineName);
// An online name as it goes into a request path: percent-encoded, so a blank becomes "%20"
// and "#", "?" or "%" cannot change the request.
QString requestName(const QString& onlineName);

// The targets the library can apply a profile to: "Monitor 1" to "Monitor <count>", then
// "Monitor Multi".
QStringList monitorTargets(int monitorCount);

// A submission title after its first blank became "-" (only the first one).
QString titleWithFirstBlankReplaced(const QString& title);
// The description file's one write: the title, " (", the author, ")", a line feed and the
// description as typed.
QString submissionDescription(const QString& title, const QString& author,
                              const QString& description);

} // namespace skyloom::fxlibrary
