#include "platform/pictures/jpegencode.h"

#include <QSysInfo>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace fw::jpeg {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void failed(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void quiet(j_common_ptr) {}

// The codec's output buffer, on the heap so that a jump out of the codec skips no destructor.
struct Output {
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
};

} // namespace

QByteArray encode(const QImage& image, int quality) {
    if (image.isNull() || image.format() != QImage::Format_RGB32) {
        return {};
    }
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = failed;
    errors.base.output_message = quiet;
    Output* volatile output = new Output;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(output->bytes);
        delete output;
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &output->bytes, &output->size);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = 4;
    // The bytes of a 0xffRRGGBB word in memory order.
    info.in_color_space =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // The picture's own resolution, as the image plug-in writes it.
    info.density_unit = 1;
    info.X_density = UINT16(image.dotsPerMeterX() * 0.0254 + 0.5);
    info.Y_density = UINT16(image.dotsPerMeterY() * 0.0254 + 0.5);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The codec reads the rows only.
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(output->bytes), qsizetype(output->size));
    jpeg_destroy_compress(&info);
    std::free(output->bytes);
    delete output;
    return bytes;
}

} // namespace fw::jpeg
