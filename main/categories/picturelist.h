#pragma once
// Adding pictures to categories and taking them out (entry format in pictureentry.h).

#include "main/categories/formats/pictureentry.h"

#include <QString>
#include <memory>

namespace skyloom::Module1 {

// The name under which a picture is listed (categories::getShortName).
inline QString getShortName(const QString& location) {
    return categories::getShortName(location);
}

// Adds a picture (an absolute path, or a text beginning "http://") to a category: refused
// without a message when a local file is empty, when its path holds "{}" (with a debug line),
// or when its extension is not in supportedFormats. With metadata on it takes the picture's
// summary, writes the summary's title into a missing description file, applies the small
// picture filter, and with keyword filing on files the picture into categories named after its
// keywords (created through createCategories). For each target category whose list does not
// list the picture yet (field 0 equal, letter case ignored) it appends the entry line, creating
// the list. Throws when no file item can be made for a local path, when a list cannot be
// created or read; a list that cannot be appended to shows "Error: Couldn't write category
// details" in the main window's debug line. `third` is ignored.
void addRecord(const QString& path, const QString& category, const QString& third = {});

// While one exists, addRecord reads each list it appends to once and keeps the pictures listed
// there, instead of reading the whole list again for every picture: a scan of many thousands
// of files stays linear. A list is read again when it is no longer as addRecord left it (its
// size, time or file changed), so writes by anyone else are seen. Nests; never gives way.
class ListedPicturesMemo {
public:
    ListedPicturesMemo();
    ~ListedPicturesMemo();
    ListedPicturesMemo(const ListedPicturesMemo&) = delete;
    ListedPicturesMemo& operator=(const ListedPicturesMemo&) = delete;

    struct Lists;

private:
    std::unique_ptr<Lists> lists_;
    Lists* outer_;
};

// While one exists, addRecord leaves the keyword delimiter field as it is for every picture
// instead of setting it twice a picture: the field is set to "," only when a picture is taken
// and the field holds something else, and the text the last call left (";" after a refused
// type, "," after any other) goes into the field once the last of them has ended. Nests, also
// across threads.
class MetaDelimiterHeld {
public:
    MetaDelimiterHeld();
    ~MetaDelimiterHeld();
    MetaDelimiterHeld(const MetaDelimiterHeld&) = delete;
    MetaDelimiterHeld& operator=(const MetaDelimiterHeld&) = delete;
};

// Removes every entry of the picture from the category's list: an entry whose field 0 equals
// the path (letter case ignored), or a web entry whose address does; other lines stay as they
// were, in order. The list is rewritten through a temporary file. Nothing happens for an empty
// path; a missing or unreadable list throws and is left unchanged.
void removeImageFromCategory(const QString& category, const QString& path);

} // namespace skyloom::Module1
