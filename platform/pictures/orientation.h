#pragma once
// A photo's EXIF orientation: cameras and phones store the sensor's rows as they came and say in
// tag 0112 how to turn them, so a picture is turned before anyone sees it, and its width and
// height are those of the turned picture.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <vector>

namespace fw {

// The orientation (1 to 8) a JPEG's Exif segment or a TIFF file's first directory gives; 1 when
// there is none or the data cannot say. Reads only what lies within data.
int exifOrientation(const QByteArray& data);

// The picture turned as the orientation says (1, and anything outside 2 to 8, leave it as it is).
QImage orientedImage(const QImage& image, int orientation);

// The size after turning: 5 to 8 swap width and height.
QSize orientedSize(QSize stored, int orientation);

// The rectangle of a stored picture of storedSize that turning brings to shown (a rectangle
// of the turned picture).
QRect storedRect(QRect shown, QSize storedSize, int orientation);

// Columns of a stored picture kept apart from it: row i of pixels holds column which[i],
// top to bottom.
struct StoredColumns {
    QImage pixels;
    std::vector<int> which; // ascending
};

// The turned picture's pixels in shown, as orientedImage gives them, in a picture of the
// turned size whose other pixels are transparent black: only storedRect of image is read, and
// the rest is neither turned nor written, so a large picture of which little shows costs
// little. The turned rows in wholeRows are given across every column as well: from image
// where the orientation keeps rows rows, else from the stored columns in columns. Null when
// shown is not within the turned picture, a whole row's pixels are not there, or memory runs
// short.
QImage orientedPart(const QImage& image, int orientation, QRect shown,
                    const std::vector<int>& wholeRows = {}, const StoredColumns& columns = {});

} // namespace fw
