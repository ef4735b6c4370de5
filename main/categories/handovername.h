#pragma once
// Whether a picture's path can travel to SLProc in the hand-over text files, one UTF-8 line a
// picture.

#include <QString>

namespace skyloom::categories {

// False for a path that holds a line break (CR or LF), which would split its line, or U+FFFD,
// the character that the bytes of a file name that is not valid UTF-8 are read as: written back
// as UTF-8, such a path names another file.
bool handOverCarries(const QString& path);

// The folder part of a path, up to its last "/" (empty without one), for telling where a
// refused picture lies.
QString folderOf(const QString& path);

} // namespace skyloom::categories
