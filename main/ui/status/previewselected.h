#pragma once
// The preview of the picture selected in the main window's pictures list: the picture fitted
// into frmPreview's picture area, and below it its size in pixels, its file size and, when the
// category store recorded one, its title. A remote picture is downloaded first.

#include <QPoint>
#include <QSize>
#include <QString>
#include <QtGlobal>

namespace skyloom::Module1 {

// Shows the first selected row of frmSkyloom.lstWallFiles in frmPreview; hides frmPreview when
// no row is selected or its path is empty. A picture that cannot be found, downloaded or read
// leaves "Error opening image - cannot locate." under an empty picture area, the window shown or
// hidden as it was; a download that holds no picture is removed.
void previewSelected();

} // namespace skyloom::Module1

namespace skyloom::preview {

// "<width> x <height>", a line feed, then the file's length in kilobytes (rounded) and "Kb".
QString sizeLine(int width, int height, qint64 bytes);
// What the summary adds: "" for an empty summary, else a line feed and the text after the last
// "=" of its fourth "|" part (the whole part without "="; an empty part when there are fewer).
QString titleLine(const QString& summary);
// Where the canvas goes so that a picture of pictureSize lies centred in the area of a window
// of windowSize: (width / 2 - picture width / 2, (height - 67) / 2 - picture height / 2),
// truncated.
QPoint centredPicture(QSize windowSize, QSize pictureSize);

} // namespace skyloom::preview
