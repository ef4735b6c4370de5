#pragma once
// The description file of a picture: the picture's path without its last four characters,
// followed by ".txt" (Beach.jpg -> Beach.txt, Beach.jpeg -> Beach..txt). The first line of it is
// the picture's caption. One rule for both programs, so the main program writes the file where
// the processing program looks. Header only, Qt Core only, so that both programs include it.

#include <QString>

namespace formats {

inline QString descriptionFilePath(const QString& picturePath) {
    return picturePath.left(picturePath.size() > 4 ? picturePath.size() - 4 : 0) +
           QStringLiteral(".txt");
}

} // namespace formats
