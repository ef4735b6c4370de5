#pragma once
// JPEG decoding with libjpeg-turbo straight into the pictures' 32-bit layout, at one of the
// codec's scales, so no conversion pass runs over a large picture. Internal to the codecs.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <optional>
#include <vector>

namespace fw::jpeg {

struct Decoded {
    QImage image;        // null when the data could not be decoded
    bool warned = false; // the codec reported damage (a cut-off or corrupt stream)
    bool opaque = false; // every row was made, each pixel with full alpha
    // Row i: column Request::wholeColumns[i] (those within the picture, ascending) of the
    // decoded picture, top to bottom; null when none were asked for.
    QImage columns;
};

// The compressed stream: bytes in memory, or an open file read from its start a piece at a
// time, so that a large file's bytes are not all held beside the picture made from them.
struct Input {
    const QByteArray* bytes = nullptr;
    int fd = -1; // read with pread when bytes is null
};

// The size decode makes for target, from the stream's header alone; invalid when the header
// cannot be read or the colour space is left to the generic reader.
QSize decodedSize(Input input, QSize target);

// What decode is asked to make.
struct Request {
    // At jpegScaledDecodeSize(size, target) when target is valid, else in full.
    QSize target;
    // An image above this is not made.
    qint64 maxBytes = 0;
    // When firstRow < lastRow names fewer than all of the decoded rows, only rows
    // [firstRow, lastRow) are made and the others are left transparent black; the whole
    // stream is still read, so damage anywhere is reported. So are the columns outside
    // [firstColumn, lastColumn) when that names fewer than all, give or take the codec's whole
    // iMCUs. With a band, the rows in wholeRows (ascending) are made as well, across every
    // column.
    int firstRow = 0;
    int lastRow = 0;
    int firstColumn = 0;
    int lastColumn = 0;
    std::vector<int> wholeRows;
    // With a band, these columns (ascending) as well, across every row, into
    // Decoded::columns: every row is then read and made.
    std::vector<int> wholeColumns;
    // Another decode runs beside this one: this one keeps to one codec and leaves the cores
    // to the other, which may then use two.
    bool beside = false;
};

// Decodes input into Picture::kFormat as asked. nullopt for a colour space it leaves to the
// generic reader (CMYK, YCCK). A file that ends early reads as one cut off.
std::optional<Decoded> decode(Input input, const Request& request);

} // namespace fw::jpeg
