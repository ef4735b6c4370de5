#include "platform/pictures/codecs.h"

#include "platform/core/exceptions.h"
#include "platform/core/filenames.h"
#include "platform/core/filewriter.h"
#include "platform/pictures/jpegdecode.h"
#include "platform/pictures/jpegencode.h"
#include "platform/pictures/masks.h"
#include "platform/pictures/orientation.h"
#include "platform/pictures/pngdecode.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fw {

namespace {

// Qt refuses decoded images above 256 MB by default; desktop panoramas can be larger.
constexpr int kAllocationLimitMiB = 2048;
constexpr qint64 kLargestFileBytes = qint64(1) << 30;
// The Exif segment and the frame header lie near the start.
constexpr qint64 kHeadBytes = 256 * 1024;

// The reductions n/8 used for scaled decoding: every one libjpeg-turbo offers below the full
// size. Its scales other than 1/8, 1/4 and 1/2 run a plain C inverse transform, but the
// entropy decoding, which no scale shortens, dominates a photograph's decode, and the
// nearest scale keeps the decoded picture (and what is made from it) smallest.
constexpr int kJpegScales[] = {1, 2, 3, 4, 5, 6, 7};

const QByteArray kPngSignature = QByteArrayLiteral("\x89PNG\r\n\x1a\n");

bool looksLikeJpeg(const QByteArray& data) {
    return data.size() >= 3 && uchar(data[0]) == 0xFF && uchar(data[1]) == 0xD8 &&
           uchar(data[2]) == 0xFF;
}

bool looksLikePng(const QByteArray& data) {
    return data.startsWith(kPngSignature);
}

// libjpeg's warnings (a cut-off or corrupt stream) reach us only as Qt log messages of the
// JPEG plug-in's category. While a decode runs, this catches them for the decoding thread
// and passes every other message on. (Logging rules that silence the category hide them;
// the structure check still finds a cut-off file.)
constexpr char kJpegLogCategory[] = "qt.gui.imageio.jpeg";
thread_local bool* t_jpegWarned = nullptr;
std::mutex g_handlerMutex;
int g_handlerUsers = 0;
QtMessageHandler g_previousHandler = nullptr;

void catchJpegWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (t_jpegWarned && context.category && qstrcmp(context.category, kJpegLogCategory) == 0) {
        *t_jpegWarned = true;
        return;
    }
    if (g_previousHandler) {
        g_previousHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
}

class JpegWarningCatcher {
public:
    JpegWarningCatcher() : outer_(t_jpegWarned) {
        std::lock_guard lock(g_handlerMutex);
        if (g_handlerUsers++ == 0) {
            g_previousHandler = qInstallMessageHandler(catchJpegWarnings);
        }
        t_jpegWarned = &warned_;
    }
    ~JpegWarningCatcher() {
        t_jpegWarned = outer_;
        std::lock_guard lock(g_handlerMutex);
        if (--g_handlerUsers == 0) {
            qInstallMessageHandler(g_previousHandler);
            g_previousHandler = nullptr;
        }
    }
    JpegWarningCatcher(const JpegWarningCatcher&) = delete;
    JpegWarningCatcher& operator=(const JpegWarningCatcher&) = delete;

    bool warned() const { return warned_; }

private:
    bool warned_ = false;
    bool* outer_;
};

// Nothing that large is a desktop picture. At most the size found at opening is read, so a
// file that grows meanwhile cannot make it larger.
QByteArray readPictureFile(const Path& path) {
    QFile file;
    if (!openRegularFile(path, file) || file.size() > kLargestFileBytes) {
        return {};
    }
    return file.read(file.size());
}

// The bytes a JPEG's structure check walks, in memory.
struct MemoryBytes {
    const QByteArray& data;
    qint64 size() const { return data.size(); }
    uchar at(qint64 pos) const { return uchar(data[pos]); }
    qint64 indexOfFF(qint64 from) const { return data.indexOf('\xFF', from); }
};

// The same read from a file through a window that moves forward with the walk.
class FileBytes {
public:
    FileBytes(int fd, qint64 size) : fd_(fd), size_(size), window_(kWindow) {}

    qint64 size() const { return size_; }
    // 0 where the file cannot be read: the walk then finds no marker there.
    uchar at(qint64 pos) { return load(pos) ? window_[size_t(pos - start_)] : 0; }
    qint64 indexOfFF(qint64 from) {
        while (from < size_ && load(from)) {
            const uchar* first = window_.data() + (from - start_);
            const auto* found = static_cast<const uchar*>(
                std::memchr(first, 0xFF, size_t(start_ + length_ - from)));
            if (found) {
                return from + (found - first);
            }
            from = start_ + length_;
        }
        return -1;
    }

private:
    static constexpr qint64 kWindow = 256 * 1024;

    bool load(qint64 pos) {
        if (pos >= start_ && pos < start_ + length_) {
            return true;
        }
        ssize_t got = 0;
        do {
            got = ::pread(fd_, window_.data(), size_t(kWindow), off_t(pos));
        } while (got < 0 && errno == EINTR);
        start_ = pos;
        length_ = std::max<qint64>(got, 0);
        return length_ > 0;
    }

    int fd_;
    qint64 size_;
    std::vector<uchar> window_;
    qint64 start_ = 0;
    qint64 length_ = 0;
};

// Walks a PNG's chunks up to IEND, checking that each fits in the bytes.
template <class Bytes> bool pngIsCompleteIn(Bytes& data) {
    const auto word = [&](qint64 at) {
        return quint32(data.at(at)) << 24 | quint32(data.at(at + 1)) << 16 |
               quint32(data.at(at + 2)) << 8 | quint32(data.at(at + 3));
    };
    constexpr quint32 kEnd = quint32('I') << 24 | quint32('E') << 16 | quint32('N') << 8 | 'D';
    qint64 pos = kPngSignature.size();
    while (pos + 12 <= data.size()) {
        const qint64 length = word(pos);
        const bool end = word(pos + 4) == kEnd;
        pos += 12 + length;
        if (pos > data.size()) {
            return false;
        }
        if (end) {
            return true;
        }
    }
    return false;
}

bool pngIsComplete(const QByteArray& data) {
    MemoryBytes bytes{data};
    return pngIsCompleteIn(bytes);
}

// Walks the markers up to the end of image, checking that each segment, and the entropy-coded
// data after each scan, fits in the bytes.
template <class Bytes> bool jpegIsCompleteIn(Bytes& data) {
    const qint64 size = data.size();
    if (size < 4 || data.at(0) != 0xFF || data.at(1) != 0xD8) {
        return false;
    }
    qint64 pos = 2;
    while (pos < size) {
        if (data.at(pos) != 0xFF) {
            return false; // garbage where a marker belongs
        }
        while (pos < size && data.at(pos) == 0xFF) {
            ++pos; // fill bytes
        }
        if (pos >= size) {
            return false;
        }
        const uchar marker = data.at(pos++);
        if (marker == 0xD9) {
            return true;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue; // no length follows
        }
        if (pos + 2 > size) {
            return false;
        }
        const int length = data.at(pos) << 8 | data.at(pos + 1);
        if (length < 2) {
            return false;
        }
        pos += length;
        if (pos > size) {
            return false;
        }
        if (marker != 0xDA) {
            continue;
        }
        // Entropy-coded data runs to the next marker that is neither stuffing nor a restart.
        for (;;) {
            const qint64 ff = data.indexOfFF(pos);
            if (ff < 0 || ff + 1 >= size) {
                return false;
            }
            const uchar next = data.at(ff + 1);
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                pos = ff + 2;
                continue;
            }
            if (next == 0xFF) {
                pos = ff + 1;
                continue;
            }
            pos = ff;
            break;
        }
    }
    return false;
}

enum class Kind { Any, Jpeg, Png };

// The image plug-ins' decode of device, turned by orientation, in Picture::kFormat.
PicturePtr readWithPlugins(QIODevice& device, bool jpeg, int orientation,
                           const PictureOpenOptions& options) {
    QImageReader reader(&device);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(kAllocationLimitMiB);
    if (jpeg && options.targetSize.isValid()) {
        const QSize full = reader.size();
        const QSize decoded =
            jpegScaledDecodeSize(full, orientedSize(options.targetSize, orientation));
        if (full.isValid() && decoded != full) {
            reader.setScaledSize(decoded);
        }
    }
    QImage image;
    if (jpeg) {
        JpegWarningCatcher catcher;
        image = reader.read();
        if (catcher.warned() && !options.allowDamaged) {
            return nullptr;
        }
    } else {
        image = reader.read();
    }
    if (!image.isNull() && orientation != 1) {
        image = orientedImage(image, orientation);
    }
    // Same-depth formats convert in place, sparing a copy of a large picture.
    if (!image.isNull() && image.format() != Picture::kFormat) {
        image = std::move(image).convertToFormat(Picture::kFormat);
    }
    return Picture::fromImage(std::move(image));
}

// The codec's own decode of a JPEG, turned by orientation: null when it is unreadable or
// damaged (and damage is not allowed), nullopt for a colour space left to the image plug-ins.
std::optional<PicturePtr> decodeJpeg(jpeg::Input input, int orientation,
                                     const PictureOpenOptions& options) {
    const QSize target = orientedSize(options.targetSize, orientation);
    // The rows and columns asked for are those of the turned picture: a turned photo is
    // decoded in the stored rectangle that turns into them, and only that is turned.
    QRect shown;
    QRect stored;
    std::vector<int> wholeStored;
    std::vector<int> columnsStored;
    if (orientation != 1 && options.firstRow < options.lastRow) {
        const QSize decoded = orientedSize(jpeg::decodedSize(input, target), orientation);
        const QRect all(QPoint(0, 0), decoded);
        shown = QRect(QPoint(options.firstColumn, options.firstRow),
                      QPoint(options.lastColumn > options.firstColumn ? options.lastColumn - 1
                                                                      : decoded.width() - 1,
                             options.lastRow - 1)) &
                all;
        if (shown == all) {
            shown = QRect();
        }
        if (!shown.isEmpty()) {
            stored = storedRect(shown, orientedSize(decoded, orientation), orientation);
        }
        // A quarter turn makes the whole rows stored columns.
        for (const int row : options.wholeRows) {
            const QRect storedRow = storedRect(QRect(0, row, decoded.width(), 1),
                                               orientedSize(decoded, orientation), orientation);
            if (storedRow.height() == 1) {
                wholeStored.push_back(storedRow.top());
            } else {
                columnsStored.push_back(storedRow.left());
            }
        }
        std::sort(wholeStored.begin(), wholeStored.end());
        std::sort(columnsStored.begin(), columnsStored.end());
    }
    jpeg::Request request;
    request.target = target;
    request.maxBytes = qint64(kAllocationLimitMiB) << 20;
    request.beside = options.besideAnother;
    if (!stored.isEmpty()) {
        request.firstRow = stored.top();
        request.lastRow = stored.bottom() + 1;
        request.firstColumn = stored.left();
        request.lastColumn = stored.right() + 1;
        request.wholeRows = std::move(wholeStored);
        request.wholeColumns = columnsStored;
    } else if (orientation == 1) {
        request.firstRow = options.firstRow;
        request.lastRow = options.lastRow;
        request.firstColumn = options.firstColumn;
        request.lastColumn = options.lastColumn;
        request.wholeRows = options.wholeRows;
    }
    std::optional<jpeg::Decoded> direct = jpeg::decode(input, request);
    if (!direct) {
        return std::nullopt;
    }
    if (direct->image.isNull() || (direct->warned && !options.allowDamaged)) {
        return PicturePtr();
    }
    if (!stored.isEmpty()) {
        direct->image = orientedPart(direct->image, orientation, shown, options.wholeRows,
                                     {direct->columns, columnsStored});
        if (direct->image.isNull()) {
            return PicturePtr();
        }
    } else if (orientation != 1) {
        direct->image = orientedImage(direct->image, orientation);
    }
    return direct->opaque ? Picture::fromOpaqueImage(std::move(direct->image))
                          : Picture::fromImage(std::move(direct->image));
}

PicturePtr decodeBytes(QByteArray data, const PictureOpenOptions& options, Kind kind) {
    const bool jpeg = looksLikeJpeg(data);
    const bool png = looksLikePng(data);
    if (data.isEmpty() || (kind == Kind::Jpeg && !jpeg) || (kind == Kind::Png && !png)) {
        return nullptr;
    }
    // Reject cut-off files before spending time on them.
    if (!options.allowDamaged &&
        ((jpeg && !jpegIsComplete(data)) || (png && !pngIsComplete(data)))) {
        return nullptr;
    }
    // Photos are turned as their Exif data says; the reader's own turning is off so that every
    // decoding path turns them alike.
    const int orientation = exifOrientation(data);
    if (jpeg) {
        if (std::optional<PicturePtr> direct = decodeJpeg({&data}, orientation, options)) {
            return *direct;
        }
    }
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return readWithPlugins(buffer, jpeg, orientation, options);
}

// A JPEG or PNG file is checked and decoded from the file itself, a piece at a time: its bytes
// (as many as a third of the decoded picture's) are never held beside the picture. Any other
// format's orientation is read from a mapping of the file, and it is decoded from the file too.
PicturePtr decode(const Path& path, const PictureOpenOptions& options, Kind kind) {
    QFile file;
    if (!openRegularFile(path, file) || file.size() > kLargestFileBytes) {
        return nullptr;
    }
    const qint64 size = file.size();
    if (kind != Kind::Png && size > 0 && looksLikeJpeg(file.peek(3))) {
        FileBytes bytes(file.handle(), size);
        if (!options.allowDamaged && !jpegIsCompleteIn(bytes)) {
            return nullptr;
        }
        const int orientation = exifOrientation(file.peek(kHeadBytes));
        if (std::optional<PicturePtr> direct =
                decodeJpeg({nullptr, file.handle()}, orientation, options)) {
            return *direct;
        }
        return file.seek(0) ? readWithPlugins(file, true, orientation, options) : nullptr;
    }
    if (kind == Kind::Jpeg || size == 0) {
        return nullptr;
    }
    // A PNG too is checked from the file: a mapping's pages would count as the program's.
    if (looksLikePng(file.peek(kPngSignature.size()))) {
        FileBytes bytes(file.handle(), size);
        if (!options.allowDamaged && !pngIsCompleteIn(bytes)) {
            return nullptr;
        }
        // Only some rows asked for: read row by row, keeping only those.
        if (options.firstRow < options.lastRow) {
            if (std::optional<QImage> band = png::decodeBand(
                    file.handle(), {options.firstRow, options.lastRow, options.firstColumn,
                                    options.lastColumn, options.wholeRows, options.targetSize})) {
                return Picture::fromImage(std::move(*band));
            }
        }
        return file.seek(0) ? readWithPlugins(file, false, 1, options) : nullptr;
    }
    if (kind == Kind::Png) {
        return nullptr;
    }
    uchar* const mapped = file.map(0, size);
    if (!mapped) {
        return decodeBytes(file.read(size), options, kind);
    }
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size);
    const int orientation = exifOrientation(data);
    file.unmap(mapped);
    return file.seek(0) ? readWithPlugins(file, false, orientation, options) : nullptr;
}

// The picture without translucency: laid on white. An opaque picture laid on white is
// itself, so it is given as a view of its words, valid while the picture lives.
QImage flattened(const Picture& picture) {
    const QImage& source = picture.image();
    if (!source.isNull() && picture.opaque()) {
        return QImage(source.constBits(), source.width(), source.height(), source.bytesPerLine(),
                      QImage::Format_RGB32);
    }
    QImage flat(source.size(), QImage::Format_RGB32);
    if (source.isNull() || flat.isNull()) {
        return {};
    }
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, source);
    return flat;
}

// The image encoded in memory; empty on failure. A JPEG of an opaque image is made by the
// codec straight from its rows, without loading the image plug-in.
QByteArray encodedBytes(const QImage& image, const char* format, int quality) {
    if (qstrcmp(format, "jpeg") == 0) {
        if (QByteArray direct = jpeg::encode(image, quality); !direct.isEmpty()) {
            return direct;
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        return {};
    }
    return bytes;
}

// Encodes in memory, then writes through the whole-file writer: the target is either the old
// file or the whole new one, and a temporary a killed writer left is cleared by the same rule
// as every other data file's.
bool writeThroughTemporary(const QImage& image, const Path& path, const char* format, int quality) {
    if (image.isNull() || path.isEmpty()) {
        return false;
    }
    QByteArray bytes = encodedBytes(image, format, quality);
    if (bytes.isEmpty()) {
        return false;
    }
    try {
        AtomicFile file(path);
        file.write(bytes);
        file.commit();
    } catch (const IOException&) {
        return false;
    }
    return true;
}

} // namespace

PicturePtr openPicture(const Path& path, const PictureOpenOptions& options) {
    return decode(path, options, Kind::Any);
}

PicturePtr OpenAsPicture(const Path& given) {
    return openPicture(given);
}

PicturePtr OpenAsJPEG(const Path& path, bool allowDamaged, QSize targetSize) {
    PictureOpenOptions options;
    options.allowDamaged = allowDamaged;
    options.targetSize = targetSize;
    return decode(path, options, Kind::Jpeg);
}

PicturePtr OpenAsPNG(const Path& path) {
    return decode(path, {}, Kind::Png);
}

QSize jpegScaledDecodeSize(QSize pictureSize, QSize target) {
    if (pictureSize.isEmpty() || target.isEmpty()) {
        return pictureSize;
    }
    // libjpeg makes ceil(size * n / 8); the floor is promised, so the codec's extra row or
    // column is dropped. Qt's reader (CMYK files) decodes at its own scale and resizes to it.
    for (const int n : kJpegScales) {
        const QSize scaled(int(qint64(pictureSize.width()) * n / 8),
                           int(qint64(pictureSize.height()) * n / 8));
        if (scaled.width() >= target.width() && scaled.height() >= target.height()) {
            return scaled;
        }
    }
    return pictureSize;
}

QSize jpegFrameSize(const QByteArray& head) {
    const qsizetype size = head.size();
    if (size < 4 || uchar(head[0]) != 0xFF || uchar(head[1]) != 0xD8) {
        return {};
    }
    qsizetype pos = 2;
    while (pos + 4 <= size && uchar(head[pos]) == 0xFF) {
        while (pos < size && uchar(head[pos]) == 0xFF) {
            ++pos; // fill bytes
        }
        if (pos + 3 > size) {
            return {};
        }
        const uchar marker = uchar(head[pos++]);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue; // no length follows
        }
        const int length = uchar(head[pos]) << 8 | uchar(head[pos + 1]);
        // Start of frame: every SOFn but DHT (C4), JPG (C8) and DAC (CC).
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 8 || pos + 8 > size) {
                return {};
            }
            const int precision = uchar(head[pos + 2]);
            const int height = uchar(head[pos + 3]) << 8 | uchar(head[pos + 4]);
            const int width = uchar(head[pos + 5]) << 8 | uchar(head[pos + 6]);
            const int components = uchar(head[pos + 7]);
            const bool plausible = (precision == 8 || precision == 12) && width > 0 && height > 0 &&
                                   components >= 1 && components <= 4 &&
                                   length == 8 + 3 * components;
            return plausible ? QSize(width, height) : QSize();
        }
        if (length < 2 || marker == 0xDA || marker == 0xD9) {
            return {}; // scan data or the end before any frame
        }
        pos += length;
    }
    return {};
}

bool jpegIsComplete(const QByteArray& data) {
    MemoryBytes bytes{data};
    return jpegIsCompleteIn(bytes);
}

bool saveJPEG(const Picture& picture, const Path& path, int quality) {
    const QImage flat = flattened(picture);
    if (flat.isNull()) {
        return false;
    }
    const int q = quality < 0 ? kDefaultJpegQuality : std::min(quality, 100);
    return writeThroughTemporary(flat, path, "jpeg", q);
}

bool savePNG(const Picture& picture, const Path& path) {
    const QImage image =
        picture.Mask() ? maskedImage(picture, picture.image().rect()) : picture.image();
    return writeThroughTemporary(image, path, "png", -1);
}

PicturePtr pictureFromBytes(const QByteArray& data) {
    return decodeBytes(data, PictureOpenOptions{}, Kind::Any);
}

QByteArray jpegBytes(const Picture& picture, int quality) {
    const QImage flat = flattened(picture);
    if (flat.isNull()) {
        return {};
    }
    return encodedBytes(flat, "jpeg", quality < 0 ? kDefaultJpegQuality : std::min(quality, 100));
}

bool saveBMP(const Picture& picture, const Path& path) {
    const QImage& source = picture.image();
    if (source.isNull()) {
        return false;
    }
    return writeThroughTemporary(source.convertToFormat(QImage::Format_RGB888), path, "bmp", -1);
}

QSize pictureSize(const Path& path) {
    QFile file;
    if (!openRegularFile(path, file)) {
        return {};
    }
    // The orientation turns the size.
    const QByteArray head = file.peek(kHeadBytes);
    const int orientation = exifOrientation(head);
    // A JPEG's own header answers without the image plug-ins, whose loading costs more than
    // a small picture's whole decoding.
    if (const QSize frame = looksLikeJpeg(head) ? jpegFrameSize(head) : QSize(); frame.isValid()) {
        return orientedSize(frame, orientation);
    }
    QImageReader reader(&file);
    reader.setAutoTransform(false);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    return size.isValid() ? orientedSize(size, orientation) : QSize();
}

bool pictureLooksWhole(const Path& path) {
    QByteArray data = readPictureFile(path);
    const bool jpeg = looksLikeJpeg(data);
    if (data.isEmpty() || (jpeg && !jpegIsComplete(data)) ||
        (looksLikePng(data) && !pngIsComplete(data))) {
        return false;
    }
    if (jpeg && jpegFrameSize(data).isValid()) {
        return true;
    }
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    return reader.size().isValid();
}

} // namespace fw
