#include "platform/jpegdecode.h"

#include "platform/codecs.h"
#include "platform/picture.h"

#include <QtEndian>
#include <algorithm>
#include <csetjmp>
#include <cstdio>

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
    Decoded* volatile result = new Decoded;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        Decoded out = std::move(*result);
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
    int eighths = 8;
    while (eighths > 1 && qint64(full.width()) * (eighths / 2) / 8 >= wanted.width() &&
           qint64(full.height()) * (eighths / 2) / 8 >= wanted.height()) {
        eighths /= 2;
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
    result->image = newPictureImage(int(info.output_width), int(info.output_height));
    if (result->image.isNull()) {
        jpeg_destroy_decompress(&info);
        delete result;
        return Decoded{};
    }
    jpeg_start_decompress(&info);
    QImage& image = result->image;
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[4];
        const int count = int(std::min<JDIMENSION>(4, info.output_height - info.output_scanline));
        for (int i = 0; i < count; ++i) {
            rows[i] = image.scanLine(int(info.output_scanline) + i);
        }
        if (jpeg_read_scanlines(&info, rows, JDIMENSION(count)) == 0) {
            break;
        }
    }
    jpeg_finish_decompress(&info);
    result->warned = info.err->num_warnings > 0;
    jpeg_destroy_decompress(&info);
    Decoded out = std::move(*result);
    delete result;
    // The codec rounds a scaled size up; the promised size is rounded down.
    if (out.image.size() != wanted && wanted.width() <= out.image.width() &&
        wanted.height() <= out.image.height()) {
        out.image = out.image.copy(0, 0, wanted.width(), wanted.height());
    }
    return out;
}

} // namespace fw::jpeg
