/*
 * Allocates 32-bit picture memory and wraps it in pictures that remember whether they are opaque.
 * Small images come from the ordinary heap and large ones from aligned or mapped memory, each with
 * a cleanup that matches its allocation. The constructors throw on bad sizes or lack of memory,
 * and the factories create and fromImage turn those exceptions into nullptr. Opacity is remembered
 * as the image's cache key, so altering the image through QImage makes the answer lapse by itself.
 */
#include "platform/pictures/picture.h"

#include "platform/core/exceptions.h"
#include "platform/pictures/graphics.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace fw {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
// From this size a picture lies on huge pages where the system lends them.
constexpr std::size_t kHugePictureBytes = kHugePage;

void freeBuffer(void* buffer) {
    std::free(buffer);
}

// munmap needs the length as well as the address, so both travel to the cleanup through its one
// pointer.
struct Mapping {
    void* address;
    std::size_t bytes;
};

void unmapBuffer(void* info) {
    auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->address, mapping->bytes);
    delete mapping;
}

// A picture image over buffer, which cleanup(info) gives back when the image goes; null (and
// the buffer given back) when it cannot be.
QImage imageOwning(void* buffer, int width, int height, QImageCleanupFunction cleanup = freeBuffer,
                   void* info = nullptr) {
    info = info ? info : buffer;
    QImage image(static_cast<uchar*>(buffer), width, height, qsizetype(width) * 4, Picture::kFormat,
                 cleanup, info);
    if (image.isNull()) {
        cleanup(info);
    }
    return image;
}

std::size_t pictureBytes(int width, int height) {
    // Widened before multiplying, since the product of two large ints could overflow. A negative
    // side would wrap to a huge size, so it has to be ruled out beforehand.
    return std::size_t(width) * 4 * std::size_t(height);
}

} // namespace

// The pixels are left uninitialised, so the caller must write each one before it is read.
QImage newPictureImage(int width, int height) {
    const std::size_t bytes = pictureBytes(width, height);
    if (bytes < kHugePictureBytes) {
        return QImage(width, height, Picture::kFormat);
    }
    void* buffer = nullptr;
    // Rounds up to whole huge pages: a 1000 x 1000 picture needs 4000000 bytes and gets 4194304,
    // two pages.
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    if (posix_memalign(&buffer, kHugePage, rounded) != 0) {
        return {};
    }
    // Only advice, so the result is ignored: without huge pages the buffer works just the same.
    madvise(buffer, rounded, MADV_HUGEPAGE);
    return imageOwning(buffer, width, height);
}

QImage newZeroedPictureImage(int width, int height, bool hugePages) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    const std::size_t bytes = pictureBytes(width, height);
    if (bytes < kHugePictureBytes) {
        void* buffer = std::calloc(bytes, 1);
        return buffer ? imageOwning(buffer, width, height) : QImage();
    }
    // Pages straight from the system are zero without being written, and those never written
    // cost nothing; the heap could hand back a used block that calloc would have to clear.
    void* buffer = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (buffer == MAP_FAILED) {
        return {};
    }
    // The start is rounded up and the end down, so the advice covers only huge pages lying wholly
    // inside the mapping. In a mapping little over 2 MiB there may be none, and then end is not
    // above start.
    const auto start =
        (reinterpret_cast<std::uintptr_t>(buffer) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(buffer) + bytes) & ~(kHugePage - 1);
    if (hugePages && end > start) {
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    }
    // A throwing new would leave here without unmapping the buffer. On success the image's cleanup
    // owns this record and deletes it.
    auto* mapping = new (std::nothrow) Mapping{buffer, bytes};
    if (!mapping) {
        munmap(buffer, bytes);
        return {};
    }
    return imageOwning(buffer, width, height, unmapBuffer, mapping);
}

bool isOpaque(const QImage& image) {
    if (image.format() == QImage::Format_RGB32) {
        return true;
    }
    // For other formats false means only that opacity is not established, as their pixels are not
    // examined.
    if (image.format() != QImage::Format_ARGB32_Premultiplied &&
        image.format() != QImage::Format_ARGB32) {
        return false;
    }
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        // ANDing a whole row keeps the inner loop free of branches; the test after it stops at the
        // first row with a pixel that is not opaque.
        quint32 all = 0xFF000000u;
        for (int x = 0; x < width; ++x) {
            all &= row[x];
        }
        if ((all & 0xFF000000u) != 0xFF000000u) {
            return false;
        }
    }
    return true;
}

bool Picture::knownOpaque() const {
    // A null image has key 0, which is kept from matching a stored 0. Relaxed order is enough
    // because the stored key guards no other data.
    const qint64 key = image_.cacheKey();
    return key != 0 && opaqueKey_.load(std::memory_order_relaxed) == key;
}

// Call it only when every pixel is known to be opaque and writing is over: a write through a pixel
// pointer obtained earlier does not change the key.
void Picture::rememberOpaque() const {
    opaqueKey_.store(image_.cacheKey(), std::memory_order_relaxed);
}

bool Picture::opaque() const {
    if (knownOpaque()) {
        return true;
    }
    // Only a positive answer is remembered, so a picture with transparency is scanned again at
    // each call.
    if (!isOpaque(image_)) {
        return false;
    }
    rememberOpaque();
    return true;
}

Picture::Picture(int width, int height, int depth) : depth_(depth) {
    if (width < 0 || height < 0) {
        throw OutOfBoundsException(QStringLiteral("picture size out of range"));
    }
    image_ = newPictureImage(width, height);
    // A zero side also gives a null image, but that is a valid empty picture and not a lack of
    // memory.
    if (width > 0 && height > 0 && image_.isNull()) {
        throw OutOfMemoryException(QStringLiteral("picture too large"));
    }
    image_.fill(Qt::white);
}

Picture::Picture(QImage image) {
    if (image.isNull()) {
        return;
    }
    image_ = image.format() == kFormat ? std::move(image) : image.convertToFormat(kFormat);
    if (image_.isNull()) {
        throw OutOfMemoryException(QStringLiteral("picture too large"));
    }
}

Picture::~Picture() = default;

PicturePtr Picture::filled(int width, int height, QColor colour) {
    if (width < 0 || height < 0) {
        throw OutOfBoundsException(QStringLiteral("picture size out of range"));
    }
    QImage image = newPictureImage(width, height);
    if (width > 0 && height > 0 && image.isNull()) {
        throw OutOfMemoryException(QStringLiteral("picture too large"));
    }
    // Forced before filling, so that the picture can be marked opaque without a scan.
    colour.setAlpha(255);
    image.fill(colour);
    auto picture = std::make_shared<Picture>(std::move(image));
    picture->rememberOpaque();
    return picture;
}

PicturePtr Picture::create(int width, int height, int depth) {
    try {
        return std::make_shared<Picture>(width, height, depth);
    } catch (const RuntimeException&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

PicturePtr Picture::fromImage(QImage image) {
    if (image.isNull()) {
        return nullptr;
    }
    try {
        return std::make_shared<Picture>(std::move(image));
    } catch (const RuntimeException&) {
        return nullptr;
    }
}

PicturePtr Picture::uncleared(int width, int height) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    // Unlike create, this skips the white fill, so the pixels hold leftovers until the caller
    // writes them.
    return fromImage(newPictureImage(width, height));
}

PicturePtr Picture::fromOpaqueImage(QImage image) {
    PicturePtr picture = fromImage(std::move(image));
    // The caller's word is taken here; no pixel is looked at.
    if (picture) {
        picture->rememberOpaque();
    }
    return picture;
}

Graphics& Picture::graphics() {
    if (!graphics_) {
        // Made on first use and bound to the address of image_, so it must not outlive this
        // picture.
        graphics_ = std::make_unique<Graphics>(&image_);
    }
    return *graphics_;
}

QColor Picture::Pixel(int x, int y) const {
    if (!image_.valid(x, y)) {
        return QColor(0, 0, 0);
    }
    // Pixels are stored premultiplied, so the colour is converted on the way out and setPixel
    // converts it back on the way in.
    return QColor::fromRgba(qUnpremultiply(image_.pixel(x, y)));
}

void Picture::setPixel(int x, int y, const QColor& colour) {
    if (image_.valid(x, y)) {
        image_.setPixel(x, y, qPremultiply(colour.rgba()));
    }
}

PicturePtr Picture::part(const QRect& area) const {
    PicturePtr result = fromImage(image_.copy(area));
    if (result && knownOpaque()) {
        result->rememberOpaque();
    }
    return result;
}

PicturePtr Picture::rowsOf(PicturePtr picture, int first, int count) {
    if (!picture) {
        return nullptr;
    }
    const QImage& image = picture->image_;
    // Memory is reused only when the caller has handed over the sole reference; otherwise a holder
    // of the picture would share pixels with the result, so the rows are copied.
    if (picture.use_count() > 1 || first < 0 || count <= 0 || first + count > image.height()) {
        return picture->part(QRect(0, first, image.width(), count));
    }
    // Read before the rows are wrapped, because the new image has a cache key of its own and would
    // not match the remembered one.
    const bool opaque = picture->knownOpaque();
    // The rows' memory stays with a shallow copy of the whole image until the rows go.
    auto* whole = new QImage(image);
    // constScanLine is needed although the rows become writable: scanLine would detach, copying
    // the whole image.
    uchar* rows = const_cast<uchar*>(whole->constScanLine(first));
    // The row stride stays that of the whole image. Once the picture is released on return, the
    // copy in whole keeps the memory alive until the cleanup deletes it.
    auto result = fromImage(QImage(
        rows, whole->width(), count, whole->bytesPerLine(), whole->format(),
        [](void* info) { delete static_cast<QImage*>(info); }, whole));
    if (!result) {
        delete whole;
        return nullptr;
    }
    if (opaque) {
        result->rememberOpaque();
    }
    return result;
}

PicturePtr Picture::copy() const {
    auto result = fromImage(image_.copy());
    // An empty picture has a null image, for which fromImage gives nullptr; a 0 x 0 picture takes
    // its place, so the caller gets an object.
    if (!result) {
        result = std::make_shared<Picture>(0, 0);
    }
    result->depth_ = depth_;
    if (mask_) {
        // The mask is copied in depth too, so changing one picture's mask leaves the other's
        // alone.
        result->mask_ = mask_->copy();
    }
    return result;
}

} // namespace fw
