/*
 * Decodes the wanted rows and columns of a PNG into a zeroed image of the picture's full size, or
 * gives nullopt so the caller can decode it another way. decodeBand checks the header and clamps
 * the band before it allocates pixels, then has libpng turn every row into 32-bit pixels in one
 * reused buffer. Each row passes through that buffer in order, and keepRow converts and copies
 * only those keptRow accepts. The codec pulls its bytes through readFromFile, and its errors jump
 * back to decodeBand, which frees the shared Work.
 */
#include "platform/pictures/pngdecode.h"

#include "platform/pictures/codecs.h"
#include "platform/pictures/picture.h"

#include <QSysInfo>
#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <png.h>
#include <unistd.h>

namespace fw::png {

namespace {

// The largest picture this decoder makes, as the image plug-ins' allocation limit.
constexpr qint64 kLargestPixels = qint64(1) << 28;

// What a decode builds, on the heap so that a jump out of the codec skips no destructor.
struct Work {
    int fd = -1;
    // Where the next pread starts; the descriptor's own position is neither used nor moved.
    off_t offset = 0;
    std::vector<unsigned char> row;
    Band kept; // within the picture
    QImage out;
};

// Must deliver exactly length bytes or not return: short reads are continued, and end of file or a
// read error leaves through png_error.
void readFromFile(png_structp png, png_bytep data, size_t length) {
    auto* work = static_cast<Work*>(png_get_io_ptr(png));
    size_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(work->fd, data + done, length - done, work->offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            png_error(png, "the file ends early");
        }
        done += size_t(got);
        work->offset += got;
    }
}

// libpng requires that an error handler never return; the jump lands at the setjmp in decodeBand.
[[noreturn]] void onError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// wholeRows must be in ascending order for the binary search. With rows [10, 20) and wholeRows {3,
// 15}, rows 3 and 10 to 19 are kept, 3 and 15 of them across every column.
bool keptRow(const Band& band, int y) {
    return (y >= band.firstRow && y < band.lastRow) ||
           std::binary_search(band.wholeRows.begin(), band.wholeRows.end(), y);
}

// Row y, just read, into the picture: the band's columns, or every column for a whole row,
// through the plug-ins' own conversion so the pixels are theirs to the bit.
bool keepRow(Work& work, int y, QImage::Format read) {
    const Band& kept = work.kept;
    const int width = work.out.width();
    const bool everyColumn = std::binary_search(kept.wholeRows.begin(), kept.wholeRows.end(), y) ||
                             y < kept.firstRow || y >= kept.lastRow;
    const int from = everyColumn ? 0 : kept.firstColumn;
    const int to = everyColumn ? width : kept.lastColumn;
    // The inner image only wraps the row buffer. For columns [10, 30) it starts at byte 40 and
    // spans 20 pixels, so 80 bytes are copied to the same offset in the picture's row.
    const QImage line =
        QImage(work.row.data() + size_t(from) * 4, to - from, 1, qsizetype(width) * 4, read)
            .convertToFormat(Picture::kFormat);
    if (line.isNull()) {
        return false;
    }
    std::memcpy(work.out.scanLine(y) + size_t(from) * 4, line.constBits(), size_t(to - from) * 4);
    return true;
}

} // namespace

std::optional<QImage> decodeBand(int fd, const Band& band) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!png) {
        return std::nullopt;
    }
    png_infop info = png_create_info_struct(png);
    Work* volatile work = new Work;
    work->fd = fd;
    // Any codec error below returns here with a nonzero value, so this branch cleans up for all of
    // them.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        delete work;
        return std::nullopt;
    }
    png_set_read_fn(png, work, readFromFile);
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int type = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &type, &interlace, nullptr, nullptr);
    // The product is taken in 64 bits, and passing this limit also means both sides fit an int
    // below.
    if (width == 0 || height == 0 || qint64(width) * height > kLargestPixels || depth > 8 ||
        interlace != PNG_INTERLACE_NONE) {
        png_destroy_read_struct(&png, &info, nullptr);
        delete work;
        return std::nullopt;
    }
    const int w = int(width);
    const int h = int(height);
    const int firstRow = std::clamp(band.firstRow, 0, h);
    const int lastRow = std::clamp(band.lastRow, firstRow, h);
    const int firstColumn = std::clamp(band.firstColumn, 0, w);
    const int lastColumn =
        band.lastColumn > firstColumn ? std::clamp(band.lastColumn, firstColumn, w) : w;
    const bool whole = firstRow == 0 && lastRow == h && firstColumn == 0 && lastColumn == w;
    if (whole || jpegScaledDecodeSize(QSize(w, h), band.target) != QSize(w, h)) {
        png_destroy_read_struct(&png, &info, nullptr);
        delete work;
        return std::nullopt;
    }
    // Every kind of 8-bit pixel (or less) as 32-bit words of Format_ARGB32.
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    // Scales small grey samples to the full range: a 2-bit 1 becomes 85.
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    const bool transparent = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparent) {
        png_set_tRNS_to_alpha(png);
    }
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    const bool alpha = transparent || (type & PNG_COLOR_MASK_ALPHA) != 0;
    // A Format_ARGB32 pixel is a native word, so its bytes lie as B, G, R, A on little-endian
    // machines and A, R, G, B on big-endian ones.
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        png_set_bgr(png);
        if (!alpha) {
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        }
    } else {
        if (alpha) {
            png_set_swap_alpha(png);
        } else {
            png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
        }
    }
    png_read_update_info(png, info);
    // png_read_row writes this many bytes, so it must match the row buffer's size.
    if (png_get_rowbytes(png, info) != size_t(width) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        delete work;
        return std::nullopt;
    }
    work->row.resize(size_t(width) * 4);
    work->out = newZeroedPictureImage(w, h, false);
    if (work->out.isNull()) {
        png_destroy_read_struct(&png, &info, nullptr);
        delete work;
        return std::nullopt;
    }
    // wholeRows needs no clamping: entries outside the picture never equal a row the loop visits.
    work->kept = {firstRow, lastRow, firstColumn, lastColumn, band.wholeRows, {}};
    const QImage::Format read = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    bool converted = true;
    for (int y = 0; y < h && converted; ++y) {
        // Nothing with a destructor lives across a codec call, which may jump out.
        png_read_row(png, work->row.data(), nullptr);
        if (keptRow(work->kept, y)) {
            converted = keepRow(*work, y, read);
        }
    }
    if (!converted) {
        png_destroy_read_struct(&png, &info, nullptr);
        delete work;
        return std::nullopt;
    }
    // Reads the chunks after the pixels; an error here still discards the finished picture.
    png_read_end(png, nullptr);
    QImage out = std::move(work->out);
    png_destroy_read_struct(&png, &info, nullptr);
    delete work;
    return out;
}

} // namespace fw::png
