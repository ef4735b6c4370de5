#pragma once
// Whether a picture's path can travel to SLProc in the hand-over text files, one line a picture
// (bytes that are not UTF-8 travel as they are, see platform/core/bytetext.h).

#include <QString>

namespace skyloom::categories {

// False for a path that holds a line break (CR or LF), which would split its line.
bool handOverCarries(const QString& path);

// The folder part of a path, up to its last "/" (empty without one), for telling where a
// refused picture lies.
QString folderOf(const QString& path);

} // namespace skyloom::categories
