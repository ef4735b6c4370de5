#include "platform/pictures/jpegdecode.h"

#include "platform/pictures/codecs.h"
#include "platform/pictures/picture.h"

#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include <jpeglib.h>

#include <jerror.h>
#include <unistd.h>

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

// Errors jump back to the caller's setjmp.
void catchErrors(jpeg_decompress_struct& info, ErrorManager& errors) {
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = failed;
    errors.base.output_message = quiet;
}

// A file read a piece at a time, each codec from its own offset. It lives on the heap, like
// everything a jump out of the codec would otherwise skip.
struct FileSource {
    static constexpr size_t kPiece = 256 * 1024;
    jpeg_source_mgr manager{};
    int fd = -1;
    off_t offset = 0;
    JOCTET piece[kPiece];
};

void startSource(j_decompress_ptr) {}

void endSource(j_decompress_ptr) {}

boolean fillSource(j_decompress_ptr info) {
    auto* source = reinterpret_cast<FileSource*>(info->src);
    ssize_t got = 0;
    do {
        got = ::pread(source->fd, source->piece, FileSource::kPiece, source->offset);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        // As libjpeg's own sources do at the end of their data: a warning and an end marker.
        WARNMS(info, JWRN_JPEG_EOF);
        source->piece[0] = 0xFF;
        source->piece[1] = JPEG_EOI;
        got = 2;
    } else {
        source->offset += got;
    }
    source->manager.next_input_byte = source->piece;
    source->manager.bytes_in_buffer = size_t(got);
    return TRUE;
}

void skipSource(j_decompress_ptr info, long count) {
    auto* source = reinterpret_cast<FileSource*>(info->src);
    if (count <= 0) {
        return;
    }
    if (size_t(count) <= source->manager.bytes_in_buffer) {
        source->manager.next_input_byte += count;
        source->manager.bytes_in_buffer -= size_t(count);
        return;
    }
    source->offset += off_t(size_t(count) - source->manager.bytes_in_buffer);
    source->manager.bytes_in_buffer = 0;
}

// The file source for input, or null for bytes in memory.
FileSource* newSource(Input input) {
    if (input.bytes) {
        return nullptr;
    }
    auto* source = new FileSource;
    source->fd = input.fd;
    source->manager.init_source = startSource;
    source->manager.fill_input_buffer = fillSource;
    source->manager.skip_input_data = skipSource;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = endSource;
    return source;
}

// Starts a codec on input (through file when it is a file), up to its first scan; a failure
// jumps to the caller's setjmp.
void readHeader(jpeg_decompress_struct& info, Input input, FileSource* file) {
    jpeg_create_decompress(&info);
    if (file) {
        info.src = &file->manager;
    } else {
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(input.bytes->constData()),
                     static_cast<unsigned long>(input.bytes->size()));
    }
    jpeg_read_header(&info, TRUE);
}

// Rows each codec call makes.
constexpr int kRows = 4;

// The decoded size and the codec's settings that give it.
struct Plan {
    int eighths = 8;
    J_COLOR_SPACE space = JCS_EXT_BGRX;
    int width = 0; // the promised size: the codec's rounded down
    int height = 0;
    int codecWidth = 0; // what the codec makes
    int codecHeight = 0;
    bool singleScan = true;
    qint64 filePixels = 0;
};

// The part of the decoded picture made into the image: rows [firstRow, lastRow) and, of them,
// columns [firstColumn, lastColumn).
struct Keep {
    int firstRow = 0;
    int lastRow = 0;
    int firstColumn = 0;
    int lastColumn = 0;
    const std::vector<int>* wholeRows = nullptr; // made across every column as well
    // Columns made across every row as well: row i of columnBits holds wholeColumns[i].
    const std::vector<int>* wholeColumns = nullptr;
    uchar* columnBits = nullptr;
    qsizetype columnStride = 0;
};

// One codec's share of a decode: the rows before `from` are skipped (still entropy-decoded),
// rows [from, to) are made, those of them that are kept into the image. With
// toEnd the rest of the stream is read through its end marker, every row but the last
// skipped the same way, so that damage anywhere counts; without, the codec stops there.
struct Part {
    int from = 0;
    int to = 0;
    bool toEnd = true;
};

// What a part builds, on the heap so that a jump out of the codec skips no destructor.
struct PartWork {
    std::vector<unsigned char> scratch; // rows of the codec's width, for rows not kept
    FileSource* file = nullptr;
    ~PartWork() { delete file; }
};

// False when the codec failed; warned is set when it reported damage.
bool decodePart(Input input, const Plan& plan, uchar* bits, qsizetype bytesPerLine, Keep keep,
                Part part, bool& warned) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    catchErrors(info, errors);
    PartWork* volatile work = new PartWork;
    work->file = newSource(input);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        delete work;
        return false;
    }
    readHeader(info, input, work->file);
    info.scale_num = static_cast<unsigned int>(plan.eighths);
    info.scale_denom = 8;
    info.out_color_space = plan.space;
    jpeg_start_decompress(&info);
    if (int(info.output_width) != plan.codecWidth || int(info.output_height) != plan.codecHeight) {
        jpeg_destroy_decompress(&info);
        delete work;
        return false;
    }
    // The codec widens the columns to whole iMCUs. Its upsampling repeats the colour at the
    // edges of what it makes, so the column at either edge can differ from a whole decode: one
    // more each side is asked for.
    JDIMENSION cropX = 0;
    JDIMENSION cropWidth = info.output_width;
    const bool wholeRows = keep.wholeRows && !keep.wholeRows->empty();
    const bool wholeColumns = keep.wholeColumns && !keep.wholeColumns->empty();
    // Whole rows, or columns across every row, need every column made.
    const bool everyColumn = wholeRows || wholeColumns;
    if (!everyColumn && (keep.firstColumn > 0 || keep.lastColumn < plan.width)) {
        const int from = std::max(0, keep.firstColumn - 1);
        cropX = JDIMENSION(from);
        cropWidth = JDIMENSION(std::min(keep.lastColumn + 1, plan.codecWidth) - from);
        jpeg_crop_scanline(&info, &cropX, &cropWidth);
    }
    // Rows made in full beside a band of columns go through the scratch rows too.
    const bool narrower =
        everyColumn || plan.width < plan.codecWidth || cropWidth < JDIMENSION(plan.codecWidth);
    const size_t copied = size_t(std::min(int(cropX + cropWidth), plan.width) - int(cropX)) * 4;
    const size_t fullRow = size_t(plan.width) * 4;
    // Without a crop, a band's columns are taken out of the full rows.
    const size_t bandFrom = everyColumn ? size_t(keep.firstColumn) * 4 : size_t(cropX) * 4;
    const size_t bandBytes = everyColumn ? size_t(keep.lastColumn - keep.firstColumn) * 4 : copied;
    const size_t bandSource = everyColumn ? bandFrom : 0;
    const size_t scratchRow = size_t(info.output_width) * 4;
    work->scratch.resize(scratchRow * kRows);
    unsigned char* const scratch = work->scratch.data();
    const auto madeWhole = [&](int y) {
        return wholeRows && std::binary_search(keep.wholeRows->begin(), keep.wholeRows->end(), y);
    };
    const auto inBand = [&](int y) {
        return y >= keep.firstRow && y < keep.lastRow;
    };
    const auto kept = [&](int y) {
        return wholeColumns || inBand(y) || madeWhole(y);
    };
    const auto readUntil = [&](JDIMENSION end) {
        while (info.output_scanline < end) {
            const int first = int(info.output_scanline);
            if (wholeRows && !kept(first)) {
                // Rows between those made are only entropy-decoded.
                int next = first;
                while (next < int(end) && !kept(next)) {
                    ++next;
                }
                // Up to the next row made or the end of this share, never past the last row:
                // the codec must still read on to the end marker.
                next = std::min(next, int(info.output_height) - 1);
                if (next - first > kRows) {
                    jpeg_skip_scanlines(&info, JDIMENSION(next - first));
                    continue;
                }
            }
            const int count = int(std::min<JDIMENSION>(kRows, end - JDIMENSION(first)));
            JSAMPROW rows[kRows];
            for (int i = 0; i < count; ++i) {
                const int y = first + i;
                rows[i] = kept(y) && !narrower ? bits + bytesPerLine * y
                                               : scratch + scratchRow * size_t(i);
            }
            const int read = int(jpeg_read_scanlines(&info, rows, JDIMENSION(count)));
            if (read == 0) {
                return false;
            }
            for (int i = 0; narrower && i < read; ++i) {
                const int y = first + i;
                if (madeWhole(y)) {
                    std::memcpy(bits + bytesPerLine * y, rows[i], fullRow);
                } else if (inBand(y)) {
                    std::memcpy(bits + bytesPerLine * y + bandFrom, rows[i] + bandSource,
                                bandBytes);
                }
                for (size_t c = 0; wholeColumns && c < keep.wholeColumns->size(); ++c) {
                    std::memcpy(keep.columnBits + keep.columnStride * qsizetype(c) + y * 4,
                                rows[i] + size_t((*keep.wholeColumns)[c]) * 4, 4);
                }
            }
        }
        return true;
    };
    if (part.from > 0) {
        jpeg_skip_scanlines(&info, JDIMENSION(part.from));
    }
    bool whole = readUntil(JDIMENSION(part.to));
    if (part.toEnd) {
        // Skipping to the very end would leave the rest of the stream unread: the last row is
        // made, so that the codec reads on to the end marker.
        const JDIMENSION last = info.output_height - 1;
        if (whole && info.output_scanline < last) {
            jpeg_skip_scanlines(&info, last - info.output_scanline);
        }
        whole = whole && readUntil(info.output_height);
        jpeg_finish_decompress(&info);
    }
    warned = warned || info.err->num_warnings > 0;
    jpeg_destroy_decompress(&info);
    delete work;
    return whole || !part.toEnd;
}

// The decoded size for target, and whether the file has one scan; nullopt for a colour space
// left to the generic reader.
std::optional<Plan> plan(Input input, QSize target, bool& failedToRead) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    catchErrors(info, errors);
    FileSource* volatile file = newSource(input);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        delete file;
        failedToRead = true;
        return Plan{};
    }
    readHeader(info, input, file);
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK ||
        info.num_components == 4) {
        jpeg_destroy_decompress(&info);
        delete file;
        return std::nullopt;
    }
    const QSize full(int(info.image_width), int(info.image_height));
    const QSize wanted = target.isValid() ? jpegScaledDecodeSize(full, target) : full;
    Plan p;
    p.filePixels = qint64(full.width()) * full.height();
    // wanted is floor(full * n / 8) for the n chosen; the least n that gives it.
    p.eighths = 1;
    while (p.eighths < 8 && (qint64(full.width()) * p.eighths / 8 < wanted.width() ||
                             qint64(full.height()) * p.eighths / 8 < wanted.height())) {
        ++p.eighths;
    }
    info.scale_num = static_cast<unsigned int>(p.eighths);
    info.scale_denom = 8;
    // The bytes of a 0xAARRGGBB word in memory order; the codec sets the X byte to 0xFF.
    p.space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    info.out_color_space = p.space;
    jpeg_calc_output_dimensions(&info);
    p.codecWidth = int(info.output_width);
    p.codecHeight = int(info.output_height);
    // The codec rounds a scaled size up; the promised size is rounded down. The extra column
    // and row go through a scratch row rather than a copy of the whole picture.
    p.width = std::min(p.codecWidth, wanted.width());
    p.height = std::min(p.codecHeight, wanted.height());
    p.singleScan = !jpeg_has_multiple_scans(&info);
    jpeg_destroy_decompress(&info);
    delete file;
    return p;
}

// Below this many rows a second codec costs more than it saves.
constexpr int kSplitRows = 256;
// Below this many pixels in the file the second codec's share of the entropy decoding costs
// more than the rows it makes save: one codec is as fast.
constexpr qint64 kSplitPixels = 6'000'000;

// Decodes under way in this process: while another runs, its threads already keep the cores
// busy, and a second codec would only decode the same entropy data again.
std::atomic<int> g_decoding{0};

class Decoding {
public:
    explicit Decoding(bool counted) : counted_(counted) { g_decoding += counted_ ? 1 : 0; }
    ~Decoding() { g_decoding -= counted_ ? 1 : 0; }
    Decoding(const Decoding&) = delete;
    Decoding& operator=(const Decoding&) = delete;

private:
    bool counted_;
};

// Whether a second codec makes the first rows: a single scan of a large file, decoded above
// the codec's least scale while no other decode runs, with enough rows to share.
bool splitPays(const Plan& p, qint64 filePixels, int rows) {
    return p.singleScan && p.eighths > 1 && filePixels >= kSplitPixels && rows >= kSplitRows &&
           g_decoding.load() <= 1;
}

} // namespace

QSize decodedSize(Input input, QSize target) {
    bool unreadable = false;
    const std::optional<Plan> p = plan(input, target, unreadable);
    return p && !unreadable ? QSize(p->width, p->height) : QSize();
}

std::optional<Decoded> decode(Input input, const Request& request) {
    const Decoding decoding(!request.beside);
    const int firstRow = request.firstRow;
    const int lastRow = request.lastRow;
    const int firstColumn = request.firstColumn;
    const int lastColumn = request.lastColumn;
    const std::vector<int>& wholeRows = request.wholeRows;
    bool unreadable = false;
    const std::optional<Plan> p = plan(input, request.target, unreadable);
    if (!p) {
        return std::nullopt;
    }
    if (unreadable) {
        return Decoded{};
    }
    const qint64 bytes = qint64(p->codecWidth) * p->codecHeight * 4;
    if (p->width <= 0 || p->height <= 0 || bytes > request.maxBytes) {
        return Decoded{};
    }
    const int keepFirst = std::clamp(firstRow, 0, p->height);
    const int keepLast = std::clamp(lastRow, keepFirst, p->height);
    const bool rowBand = keepFirst < keepLast && (keepFirst > 0 || keepLast < p->height);
    const int columnFirst = std::clamp(firstColumn, 0, p->width);
    const int columnLast = std::clamp(lastColumn, columnFirst, p->width);
    const bool columnBand = columnFirst < columnLast && (columnFirst > 0 || columnLast < p->width);
    const bool banded = rowBand || columnBand;
    // The rows made in full beside the band, within the picture.
    std::vector<int> alsoRows;
    if (banded) {
        for (const int y : wholeRows) {
            if (y >= 0 && y < p->height && (y < keepFirst || y >= keepLast || columnBand) &&
                (alsoRows.empty() || y > alsoRows.back())) {
                alsoRows.push_back(y);
            }
        }
    }
    // The columns made across every row beside the band; every row is then read.
    std::vector<int> alsoColumns;
    if (banded) {
        for (const int x : request.wholeColumns) {
            if (x >= 0 && x < p->width && (alsoColumns.empty() || x > alsoColumns.back())) {
                alsoColumns.push_back(x);
            }
        }
    }
    const int first = !rowBand || !alsoColumns.empty() ? 0
                      : alsoRows.empty()               ? keepFirst
                                                       : std::min(keepFirst, alsoRows.front());
    const int last = !rowBand || !alsoColumns.empty() ? p->height
                     : alsoRows.empty()               ? keepLast
                                                      : std::max(keepLast, alsoRows.back() + 1);
    Decoded out;
    if (!alsoColumns.empty()) {
        out.columns = QImage(p->height, int(alsoColumns.size()), Picture::kFormat);
        if (out.columns.isNull()) {
            return Decoded{};
        }
    }
    const Keep keep{rowBand ? keepFirst : 0,
                    rowBand ? keepLast : p->height,
                    columnBand ? columnFirst : 0,
                    columnBand ? columnLast : p->width,
                    &alsoRows,
                    &alsoColumns,
                    out.columns.isNull() ? nullptr : out.columns.bits(),
                    out.columns.bytesPerLine()};
    // Rows spread over the picture each touch their own pages, never a huge one.
    out.image = banded ? newZeroedPictureImage(p->width, p->height, !columnBand && alsoRows.empty())
                       : newPictureImage(p->width, p->height);
    if (out.image.isNull()) {
        return Decoded{};
    }
    uchar* const bits = out.image.bits();
    const qsizetype bytesPerLine = out.image.bytesPerLine();
    // The entropy decoding cannot be split, but making the rows can: a second codec makes the
    // first three quarters while the first skips them (decoding only their entropy) and makes
    // the rest. A file of several scans is decoded whole at the start by each codec, and at
    // 1/8 making the rows costs next to nothing: one codec. So does a small file, and one
    // decoded beside another.
    const int split = !request.beside && splitPays(*p, p->filePixels, last - first)
                          ? first + (last - first) * 3 / 4
                          : last;
    bool warnedAhead = false;
    bool aheadWhole = true;
    std::thread ahead;
    if (split < last) {
        try {
            ahead = std::thread([&] {
                aheadWhole = decodePart(input, *p, bits, bytesPerLine, keep, {first, split, false},
                                        warnedAhead);
            });
        } catch (const std::system_error&) {
            // No thread to spare: one codec makes every row.
        }
    }
    const int from = ahead.joinable() ? split : first;
    bool warned = false;
    const bool whole = decodePart(input, *p, bits, bytesPerLine, keep, {from, last, true}, warned);
    if (ahead.joinable()) {
        ahead.join();
    }
    if (!whole || !aheadWhole) {
        out.image = QImage();
    }
    out.warned = warned || warnedAhead;
    out.opaque = !banded && !out.image.isNull();
    return out;
}

} // namespace fw::jpeg
