/*
 * Finds the orientation in Exif or TIFF data and applies it to whole pictures, sizes, rectangles
 * or chosen parts. Parsing walks the JPEG segments to the embedded TIFF structure, or starts at
 * once on a bare TIFF file, and falls back to 1 on anything malformed. For turning, orientedImage
 * moves whole images while storedPoint gives the inverse mapping for one pixel. The two must agree
 * for every orientation, since orientedPart builds one result from both.
 */
#include "platform/pictures/orientation.h"

#include "platform/pictures/picture.h"

#include <algorithm>
#include <cstring>

#include <QTransform>

namespace fw {

namespace {

// A bounds-checked reader of one TIFF structure's integers in its byte order.
class TiffView {
public:
    TiffView(const QByteArray& data, qsizetype start) : data_(data), start_(start) {}

    bool valid() const {
        // The TIFF header takes 8 bytes: byte order mark, the number 42 and the offset of the
        // first directory.
        if (start_ < 0 || start_ + 8 > data_.size()) {
            return false;
        }
        const char a = data_[start_];
        const char b = data_[start_ + 1];
        return (a == 'I' && b == 'I') || (a == 'M' && b == 'M');
    }
    bool little() const { return data_[start_] == 'I'; }

    // The integer of `bytes` bytes at offset (from the structure's start); -1 past the end.
    qint64 at(qint64 offset, int bytes) const {
        if (offset < 0 || start_ + offset + bytes > data_.size()) {
            return -1;
        }
        qint64 value = 0;
        for (int i = 0; i < bytes; ++i) {
            // Bytes are gathered from the most significant down, so little-endian data is read
            // backwards: 06 00 gives 0 and then 6.
            const int index = little() ? bytes - 1 - i : i;
            value = value << 8 | uchar(data_[start_ + offset + index]);
        }
        return value;
    }

private:
    const QByteArray& data_;
    qsizetype start_;
};

int orientationInTiff(const QByteArray& data, qsizetype start) {
    const TiffView tiff(data, start);
    if (!tiff.valid() || tiff.at(2, 2) != 42) {
        return 1;
    }
    const qint64 ifd = tiff.at(4, 4);
    const qint64 count = tiff.at(ifd, 2);
    // An offset below 8 would point into the header. A failed read gives a count of -1, so the
    // loop does not run, and the limit of 1000 bounds the work on a damaged count.
    for (qint64 i = 0; ifd >= 8 && i < count && i < 1000; ++i) {
        const qint64 entry = ifd + 2 + i * 12;
        if (tiff.at(entry, 2) == 0x0112) {
            const qint64 type = tiff.at(entry + 2, 2);
            // Entries are 12 bytes: tag, type, count, then a value field at byte 8. A SHORT fills
            // the first two bytes of that field in either byte order.
            const qint64 value = type == 3 ? tiff.at(entry + 8, 2) : -1; // SHORT
            return value >= 1 && value <= 8 ? int(value) : 1;
        }
    }
    return 1;
}

} // namespace

int exifOrientation(const QByteArray& data) {
    // The big-endian mark has a zero byte in its middle, so it needs a literal that carries its
    // length; a plain C string would end after MM.
    if (data.startsWith("II*\0") || data.startsWith(QByteArrayLiteral("MM\0*"))) {
        return orientationInTiff(data, 0);
    }
    if (data.size() < 4 || uchar(data[0]) != 0xFF || uchar(data[1]) != 0xD8) {
        return 1;
    }
    // The markers before the picture data; Exif lies in an APP1 segment among them.
    qsizetype pos = 2;
    while (pos + 4 <= data.size() && uchar(data[pos]) == 0xFF) {
        const uchar marker = uchar(data[pos + 1]);
        if (marker == 0xDA || marker == 0xD9) {
            break;
        }
        // The length counts its own two bytes but not the marker's, so the next marker lies at pos
        // + 2 + length. A value below 2 cannot be right and ends the walk.
        const int length = uchar(data[pos + 2]) << 8 | uchar(data[pos + 3]);
        if (length < 2) {
            break;
        }
        if (marker == 0xE1 && length >= 8 &&
            data.mid(pos + 4, 6) == QByteArrayLiteral("Exif\0\0")) {
            // The TIFF structure follows the marker, the length and the six Exif bytes, 2 + 2 + 6
            // = 10 bytes in. Cutting data at the segment's end keeps its offsets from reaching
            // into later segments.
            return orientationInTiff(data.left(pos + 2 + length), pos + 10);
        }
        pos += 2 + length;
    }
    return 1;
}

QImage orientedImage(const QImage& image, int orientation) {
    switch (orientation) {
    case 2:
        return image.mirrored(true, false);
    case 3:
        return image.mirrored(true, true);
    case 4:
        return image.mirrored(false, true);
    case 5: // transpose: across the top-left to bottom-right diagonal
        return image.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
        return image.transformed(QTransform().rotate(90));
    case 7: // transverse: across the other diagonal
        return image.transformed(QTransform().rotate(-90)).mirrored(true, false);
    case 8:
        return image.transformed(QTransform().rotate(-90));
    default:
        return image;
    }
}

QSize orientedSize(QSize stored, int orientation) {
    return orientation >= 5 && orientation <= 8 ? stored.transposed() : stored;
}

namespace {

// The stored pixel that turning brings to (x, y) of the turned picture.
QPoint storedPoint(int x, int y, QSize stored, int orientation) {
    const int right = stored.width() - 1;
    const int bottom = stored.height() - 1;
    switch (orientation) {
    case 2:
        return {right - x, y};
    case 3:
        return {right - x, bottom - y};
    case 4:
        return {x, bottom - y};
    case 5:
        return {y, x};
    case 6:
        return {y, bottom - x};
    case 7:
        return {right - y, bottom - x};
    case 8:
        return {right - y, x};
    default:
        return {x, y};
    }
}

} // namespace

QRect storedRect(QRect shown, QSize storedSize, int orientation) {
    if (shown.isEmpty()) {
        return {};
    }
    // Turning takes opposite corners to opposite corners, though not in the same order, so they
    // are sorted afterwards. For a stored 4 x 3 picture at orientation 6, shown pixels (0, 0) and
    // (1, 0) come from (0, 2) and (0, 1): a stored rectangle 1 wide and 2 high.
    const QPoint a = storedPoint(shown.left(), shown.top(), storedSize, orientation);
    const QPoint b = storedPoint(shown.right(), shown.bottom(), storedSize, orientation);
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QImage orientedPart(const QImage& image, int orientation, QRect shown,
                    const std::vector<int>& wholeRows, const StoredColumns& columns) {
    const QSize turnedSize = orientedSize(image.size(), orientation);
    if (shown.isEmpty() || !QRect(QPoint(0, 0), turnedSize).contains(shown)) {
        return {};
    }
    // Huge pages are declined because only touched pages should take memory, and one written pixel
    // could otherwise bring in 2 MiB.
    QImage out = newZeroedPictureImage(turnedSize.width(), turnedSize.height(), false);
    // Pixels are copied below as raw 4-byte words, so both pictures must share one format.
    if (out.isNull() || out.format() != image.format()) {
        return {};
    }
    // Each shown pixel is read from its stored place: no turned copy of the part is held
    // beside the stored picture. Along a turned row the stored place moves by a fixed step.
    const uchar* const bits = image.constBits();
    const qsizetype stride = image.bytesPerLine();
    // The mapping is linear, so one step holds for the whole picture: orientation 3 gives (-1, 0),
    // an advance of -4 bytes, and orientation 6 gives (0, -1), one stride back.
    const QPoint step =
        storedPoint(1, 0, image.size(), orientation) - storedPoint(0, 0, image.size(), orientation);
    const qsizetype advance = step.y() * stride + step.x() * 4;
    for (int y = shown.top(); y <= shown.bottom(); ++y) {
        const QPoint at = storedPoint(shown.left(), y, image.size(), orientation);
        const uchar* from = bits + at.y() * stride + qsizetype(at.x()) * 4;
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y)) + shown.left();
        for (int x = 0; x < shown.width(); ++x, from += advance) {
            std::memcpy(to + x, from, 4);
        }
    }
    for (const int row : wholeRows) {
        const QRect turnedRow(0, row, turnedSize.width(), 1);
        const QRect storedRow = storedRect(turnedRow, image.size(), orientation);
        if (row < 0 || row >= turnedSize.height()) {
            return {};
        }
        if (storedRow.height() != 1) {
            // A stored column, kept apart; turned, it runs down or up the stored picture.
            const auto at =
                std::lower_bound(columns.which.begin(), columns.which.end(), storedRow.left());
            const int k = int(at - columns.which.begin());
            // The column must be among those kept, have its row in pixels, and be as long as the
            // turned row is wide.
            if (storedRow.width() != 1 || at == columns.which.end() || *at != storedRow.left() ||
                k >= columns.pixels.height() || columns.pixels.width() != turnedSize.width() ||
                columns.pixels.format() != out.format()) {
                return {};
            }
            // Orientations 6 and 7 start a turned row at the stored bottom, so the column is read
            // in reverse; 5 and 8 start at the top.
            const bool upwards = storedPoint(0, row, image.size(), orientation).y() != 0;
            const auto* from = reinterpret_cast<const QRgb*>(columns.pixels.constScanLine(k));
            auto* to = reinterpret_cast<QRgb*>(out.scanLine(row));
            const int width = turnedSize.width();
            for (int x = 0; x < width; ++x) {
                to[x] = from[upwards ? width - 1 - x : x];
            }
            continue;
        }
        // storedRow has already picked the right row, so turning this one-row copy only settles
        // its left-to-right order.
        QImage line = orientedImage(image.copy(storedRow), orientation);
        if (line.format() != out.format()) {
            line = std::move(line).convertToFormat(out.format());
        }
        // A failed copy or conversion leaves a null line, whose size of 0 x 0 is caught here
        // before the memcpy.
        if (line.size() != turnedRow.size()) {
            return {};
        }
        std::memcpy(out.scanLine(row), line.constScanLine(0), size_t(turnedRow.width()) * 4);
    }
    return out;
}

} // namespace fw
