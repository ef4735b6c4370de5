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

std::optional<Decoded> decode(const QByteArray& data, QSize target, qint64 maxBytes) {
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
    result->decoded.image = newPictureImage(width, height);
    if (result->decoded.image.isNull()) {
        jpeg_destroy_decompress(&info);
        delete result;
        return Decoded{};
    }
    const bool narrower = width < int(info.output_width);
    constexpr int kRows = 4;
    if (narrower || height < int(info.output_height)) {
        result->scratch.resize(size_t(info.output_width) * 4 * kRows);
    }
    jpeg_start_decompress(&info);
    QImage& image = result->decoded.image;
    unsigned char* const scratch = result->scratch.data();
    const size_t scratchRow = size_t(info.output_width) * 4;
    while (info.output_scanline < info.output_height) {
        const int first = int(info.output_scanline);
        const int count = int(std::min<JDIMENSION>(kRows, info.output_height - first));
        JSAMPROW rows[kRows];
        for (int i = 0; i < count; ++i) {
            const bool direct = first + i < height && !narrower;
            rows[i] = direct ? image.scanLine(first + i) : scratch + scratchRow * size_t(i);
        }
        const int read = int(jpeg_read_scanlines(&info, rows, JDIMENSION(count)));
        if (read == 0) {
            break;
        }
        for (int i = 0; narrower && i < read && first + i < height; ++i) {
            std::memcpy(image.scanLine(first + i), rows[i], size_t(width) * 4);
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
