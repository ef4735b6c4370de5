#pragma once
// Opening and saving picture files. Every opener returns nullptr for a file it cannot read;
// every saver reports failure by its result and never leaves a half-written file.

#include "platform/core/path.h"
#include "platform/pictures/picture.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <vector>

namespace fw {

struct PictureOpenOptions {
    // Accept a file that is cut short or corrupt, with what the codec could decode (the rest
    // filled by the codec). When false such a JPEG or PNG gives nullptr.
    bool allowDamaged = false;
    // When valid and smaller than the picture, a JPEG is decoded by the codec's scaled
    // decoding at jpegScaledDecodeSize(...) instead of its full size. Other formats ignore it.
    QSize targetSize;
    // When firstRow < lastRow names fewer than all rows of that decoded size (turned as its
    // Exif orientation says), a JPEG gets only rows [firstRow, lastRow); the others are
    // transparent black, for a caller that reads nothing else. Damage anywhere in the file counts
    // as before.
    int firstRow = 0;
    int lastRow = 0;
    // The same for columns [firstColumn, lastColumn) of those rows.
    int firstColumn = 0;
    int lastColumn = 0;
    // With such a band, these rows (ascending, of the turned picture) are made as well, across
    // every column; for a photo turned by a quarter, whose rows are stored columns, every
    // stored row is then decoded and only those columns kept of it.
    std::vector<int> wholeRows;
    // Another decode runs beside this one: a JPEG then keeps to one codec and leaves the
    // cores to the other.
    bool besideAnother = false;
};

// Any format the platform reads, as stored (no orientation tag is applied). Every opener here
// reads regular files only (links to them included): a FIFO, a device or a folder gives nullptr
// at once.
PicturePtr openPicture(const Path& path, const PictureOpenOptions& options = {});
// The framework's generic opener: openPicture with the default options.
PicturePtr OpenAsPicture(const Path& path);
// Only a JPEG file (by content, not name).
PicturePtr OpenAsJPEG(const Path& path, bool allowDamaged, QSize targetSize = {});
// Only a PNG file (by content); the picture keeps the file's alpha (combinePictureWithMask
// in platform/pictures/masks.h turns it into a mask).
PicturePtr OpenAsPNG(const Path& path);

// The size a JPEG of pictureSize is decoded at to serve a box of target: the smallest of the
// codec's scales n/8 (n = 1 to 7) whose result (rounded down) still covers the box in both
// directions, so the decoded picture is never smaller than what is drawn from it. The
// full size when none qualifies or the target is empty.
QSize jpegScaledDecodeSize(QSize pictureSize, QSize target);

// The width and height a JPEG's frame header gives, read from the leading bytes of the file
// by walking its segments; invalid when no whole, plausible frame header lies in them.
QSize jpegFrameSize(const QByteArray& head);

// Whether JPEG bytes run from their start marker through their end marker with every
// segment whole: false for a cut-off file. Trailing bytes after the end marker are allowed.
bool jpegIsComplete(const QByteArray& data);

// The codec's default JPEG quality.
inline constexpr int kDefaultJpegQuality = 75;

// quality 0..100 (clamped); a negative quality means kDefaultJpegQuality. JPEG has no
// transparency: translucent pixels are laid on white and the mask is not saved.
bool saveJPEG(const Picture& picture, const Path& path, int quality = kDefaultJpegQuality);
// With alpha; a mask, when the picture has one, is folded into the saved alpha.
bool savePNG(const Picture& picture, const Path& path);

// Pictures held in memory, read by the same decoder as the openers; nullptr for bytes that are
// not a whole readable picture.
PicturePtr pictureFromBytes(const QByteArray& data);
// A picture encoded as JPEG in memory (translucent pixels laid on white); empty on failure.
QByteArray jpegBytes(const Picture& picture, int quality = kDefaultJpegQuality);

// Windows BMP, 24 bits, without alpha or mask.
bool saveBMP(const Picture& picture, const Path& path);

// A picture file's width and height from its header, without decoding; an invalid size
// when the file is not a readable picture or not a regular file.
QSize pictureSize(const Path& path);

// Whether the file would open as a picture, judged without decoding it: a regular file whose
// header gives a size and, for a JPEG or PNG, whose segments or chunks run whole to their end
// marker, as openPicture checks before it decodes.
bool pictureLooksWhole(const Path& path);

} // namespace fw
