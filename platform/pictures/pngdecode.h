#pragma once
// PNG decoding row by row with libpng, for a caller that reads only some rows of a large
// picture: only those are kept, so the picture's other rows never cost memory. Internal to
// the codecs.

#include <QImage>
#include <QSize>
#include <optional>
#include <vector>

namespace fw::png {

// What decodeBand keeps of the picture.
struct Band {
    int firstRow = 0;
    int lastRow = 0;
    int firstColumn = 0;
    int lastColumn = 0;         // every column when not above firstColumn
    std::vector<int> wholeRows; // made across every column as well
    // The rows and columns count in jpegScaledDecodeSize(size, target), as a JPEG would be
    // decoded: a PNG is made at its own size only, so a band counted in a smaller one is
    // not its band.
    QSize target;
};

// Rows [firstRow, lastRow) and, of them, columns [firstColumn, lastColumn) of the PNG in the
// file at fd (read from its start with pread), and the rows in wholeRows across every column,
// in Picture::kFormat, the same pixels as the image plug-ins give; every other pixel is
// transparent black. Every row is read through the end of the stream. nullopt when the band
// is the whole picture or is counted in another size, for a PNG of 16 bits a sample or interlaced,
// and for one the codec cannot read through: those are left to the image plug-ins.
std::optional<QImage> decodeBand(int fd, const Band& band);

} // namespace fw::png
