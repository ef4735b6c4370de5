#pragma once
// Which files of the data folder are picture-in-picture profiles, <name>.ziv, and the profile's
// name, as both programs list them: the main program's profile list and the processing
// program's insets pair profiles by their position in that listing.
//
// Header only, Qt Core only, so that both programs include it.

#include <QString>

namespace formats {

inline const QString kProfileEnding = QStringLiteral(".ziv");

// Whether a data-folder item names a profile: it ends in ".ziv" (any case) and does not begin
// with ".".
inline bool isPipProfileFile(const QString& fileName) {
    return fileName.endsWith(kProfileEnding, Qt::CaseInsensitive) &&
           !fileName.startsWith(QLatin1Char('.'));
}

// The profile's name: the file name without its last ".ziv" ("a.ziv.ziv" is "a.ziv").
inline QString pipProfileName(const QString& fileName) {
    return fileName.left(fileName.size() - kProfileEnding.size());
}

} // namespace formats
