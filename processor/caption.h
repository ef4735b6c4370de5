#pragma once
// The caption line of a monitor's picture and the inset captions: texts made from a picture's
// path, and where a caption goes.

#include <QString>
#include <optional>

namespace slproc {

// The caption name of a picture path: the file name (after the last "/") up to its first ".",
// with every "_", "+" and "-" made a blank. A name without "." is kept whole; the no-picture
// marker ":" gives "".
QString captionName(const QString& path);
// captionName with each pair of blanks made one, in one pass from the left (the inset form).
QString insetCaptionName(const QString& path);

// The first line of the picture's description file (formats::descriptionFilePath); nothing
// when there is none or it cannot be read.
std::optional<QString> readDescription(const QString& picturePath);

struct CaptionParts {
    bool showName = false;
    QString path;
    std::optional<QString> description; // replaces the name when present
    bool showDate = false;
    QString longDate;
    bool showComment = false;
    QString comment;
};
// The name (or the description), then " - " and the date, then " - " and the comment; each
// " - " is written even after an empty text.
QString captionText(const CaptionParts& parts);

// The caption's left end: the text centred, negative when wider than the picture.
int captionLeft(int pictureWidth, int textWidth);
// The caption's baseline: "Bottom of display" (any case) puts it at height - 20 - offset, any
// other position at textHeight + offset.
int captionBaseline(const QString& position, int pictureHeight, int textHeight, int offset);

} // namespace slproc
