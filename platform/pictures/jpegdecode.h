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
};

// The compressed stream: bytes in memory, or an open file read from its start a piece at a
// time, so that a large file's bytes are not all held beside the picture made from them.
struct Input {
    const QByteArray* bytes = nullptr;
    int fd = -1; // read with pread when bytes is null
};

// Decodes input into Picture::kFormat: at jpegScaledDecodeSize(size, target) when target is
// valid, else in full. nullopt for a colour space it leaves to the generic reader (CMYK,
// YCCK); an image above maxBytes is not made. When firstRow < lastRow names fewer than all
// of the decoded rows, only rows [firstRow, lastRow) are made and the others are left
// transparent black; the whole stream is still read, so damage anywhere is reported. So are
// the columns outside [firstColumn, lastColumn) when that names fewer than all, give or take
// the codec's whole iMCUs. With a band, the rows in wholeRows (ascending) are made as well,
// across every column. A file that ends early reads as one cut off.
// The size decode(input, target, ...) makes, from the stream's header alone; invalid when the
// header cannot be read or the colour space is left to the generic reader.
QSize decodedSize(Input input, QSize target);

std::optional<Decoded> decode(Input input, QSize target, qint64 maxBytes, int firstRow = 0,
                              int lastRow = 0, int firstColumn = 0, int lastColumn = 0,
                              const std::vector<int>& wholeRows = {});

} // namespace fw::jpeg
