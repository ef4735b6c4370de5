#include "platform/jpegdecode.h"

#include "platform/codecs.h"
#include "platform/picture.h"

#include <QtEndian>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace fw::jpeg {

namespace {

static_assert(Picture::kFormat == QImage::Format_RGB32 ||
                  Picture::kFormat == QImage::Format_ARGB32 ||
                  Picture::kFormat == QImage::Format_ARGB32_Premultiplied,
              "rows are written as opaque 0xAARRGGBB words");

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void failed(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// What a decode builds, on the heap so that a jump out of the codec skips no destructor.
struct Work {
    Decoded decoded;
    std::vector<unsigned char> scratch; // rows of the codec's width, for the rows it adds
};

// Warnings are counted (num_warnings), not printed.
void quiet(j_common_ptr) {}

} // namespace

std::optional<Decoded> decode(const QByteArray& data, QSize target, qint64 maxBytes, int firstRow,
                              int lastRow) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = failed;
    errors.base.output_message = quiet;
    // Only what setjmp may not clobber lives across it: the image is reached through this.
    Work* volatile result = new Work;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        Decoded out = std::move(result->decoded);
        delete result;
        out.image = QImage();
        return out;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK ||
        info.num_components == 4) {
        jpeg_destroy_decompress(&info);
        delete result;
        return std::nullopt;
    }
    const QSize full(int(info.image_width), int(info.image_height));
    const QSize wanted = target.isValid() ? jpegScaledDecodeSize(full, target) : full;
    // wanted is floor(full * n / 8) for the n chosen; the least n that gives it.
    int eighths = 1;
    while (eighths < 8 && (qint64(full.width()) * eighths / 8 < wanted.width() ||
                           qint64(full.height()) * eighths / 8 < wanted.height())) {
        ++eighths;
    }
    info.scale_num = static_cast<unsigned int>(eighths);
    info.scale_denom = 8;
    // The bytes of a 0xAARRGGBB word in memory order; the codec sets the X byte to 0xFF.
    info.out_color_space =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_calc_output_dimensions(&info);
    const qint64 bytes = qint64(info.output_width) * info.output_height * 4;
    if (info.output_width == 0 || info.output_height == 0 || bytes > maxBytes) {
        jpeg_destroy_decompress(&info);
        delete result;
        return Decoded{};
    }
    // The codec rounds a scaled size up; the promised size is rounded down. The extra column
    // and row go through a scratch row rather than a copy of the whole picture.
    const int width = std::min(int(info.output_width), wanted.width());
    const int height = std::min(int(info.output_height), wanted.height());
    const int bandFirst = std::clamp(firstRow, 0, height);
    const int bandLast = std::clamp(lastRow, bandFirst, height);
    const bool banded = bandFirst < bandLast && (bandFirst > 0 || bandLast < height);
    result->decoded.image =
        banded ? newZeroedPictureImage(width, height) : newPictureImage(width, height);
    if (result->decoded.image.isNull()) {
        jpeg_destroy_decompress(&info);
        delete result;
        return Decoded{};
    }
    const bool narrower = width < int(info.output_width);
    constexpr int kRows = 4;
    if (banded || narrower || height < int(info.output_height)) {
        result->scratch.resize(size_t(info.output_width) * 4 * kRows);
    }
    jpeg_start_decompress(&info);
    QImage& image = result->decoded.image;
    uchar* const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    unsigned char* const scratch = result->scratch.data();
    const size_t scratchRow = size_t(info.output_width) * 4;
    // Rows outside the band go through the scratch rows and are not kept.
    const int keepFirst = banded ? bandFirst : 0;
    const int keepLast = banded ? bandLast : height;
    const auto readUntil = [&](JDIMENSION end) {
        while (info.output_scanline < end) {
            const int first = int(info.output_scanline);
            const int count = int(std::min<JDIMENSION>(kRows, end - JDIMENSION(first)));
            JSAMPROW rows[kRows];
            for (int i = 0; i < count; ++i) {
                const int y = first + i;
                const bool direct = y >= keepFirst && y < keepLast && !narrower;
                rows[i] = direct ? bits + bytesPerLine * y : scratch + scratchRow * size_t(i);
            }
            const int read = int(jpeg_read_scanlines(&info, rows, JDIMENSION(count)));
            if (read == 0) {
                return false;
            }
            for (int i = 0; narrower && i < read; ++i) {
                const int y = first + i;
                if (y >= keepFirst && y < keepLast) {
                    std::memcpy(bits + bytesPerLine * y, rows[i], size_t(width) * 4);
                }
            }
        }
        return true;
    };
    if (!banded) {
        readUntil(info.output_height);
    } else {
        // Skipped rows are still entropy-decoded (only their transform and colours are left
        // out), up to the last row, which is made so that the codec reads to the end marker:
        // skipping to the very end would leave the rest of the stream unchecked.
        if (bandFirst > 0) {
            jpeg_skip_scanlines(&info, JDIMENSION(bandFirst));
        }
        if (readUntil(JDIMENSION(bandLast))) {
            const JDIMENSION last = info.output_height - 1;
            if (info.output_scanline < last) {
                jpeg_skip_scanlines(&info, last - info.output_scanline);
            }
            readUntil(info.output_height);
        }
    }
    jpeg_finish_decompress(&info);
    result->decoded.warned = info.err->num_warnings > 0;
    jpeg_destroy_decompress(&info);
    Decoded out = std::move(result->decoded);
    delete result;
    return out;
}

} // namespace fw::jpeg
