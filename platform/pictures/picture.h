#pragma once
// The framework's picture: a 32-bit image with an optional mask, shared by reference.

#include <QColor>
#include <QImage>
#include <QRect>
#include <atomic>
#include <memory>

namespace fw {

class Graphics;
class Picture;
using PicturePtr = std::shared_ptr<Picture>;

// An image of width x height in Picture::kFormat, contents undefined; null when it cannot be
// made. A large one lies on huge pages where the system lends them on request, so filling it
// faults a few times instead of once for every 4 KiB.
QImage newPictureImage(int width, int height);
// The same with every pixel 0 (transparent black); pages never written cost nothing. Without
// hugePages it keeps to small pages, for a caller that writes only some columns of each row:
// a huge page costs all of itself once any byte of it is written.
QImage newZeroedPictureImage(int width, int height, bool hugePages = true);

// Whether every pixel of a 32-bit image has full alpha: drawn over anything, such an image
// leaves its own pixels, so a copy of it can stand for the drawing.
bool isOpaque(const QImage& image);

class Picture {
public:
    // Every picture is held in this one format, so pixel loops need no conversion.
    static constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

    // A new picture is opaque white. Throws OutOfMemoryException when it cannot be made.
    Picture(int width, int height, int depth = 32);
    // Takes over an image, converting it to kFormat. A null image makes a 0 x 0 picture.
    explicit Picture(QImage image);
    ~Picture();

    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // An opaque picture of one colour, its pixels written once. Throws as the constructor does.
    static PicturePtr filled(int width, int height, QColor colour);
    // nullptr instead of an exception, for callers that test for nil.
    static PicturePtr create(int width, int height, int depth = 32);
    static PicturePtr fromImage(QImage image);
    // A picture whose pixels are left as the memory held them, for a caller that draws an opaque
    // picture over every one of them at once (see Graphics::DrawPicture). nullptr when it
    // cannot be made.
    static PicturePtr uncleared(int width, int height);
    // An image its maker knows to be opaque (a decoded JPEG): opaque() then needs no look.
    static PicturePtr fromOpaqueImage(QImage image);

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    int Depth() const { return depth_; }

    QImage& image() { return image_; }
    const QImage& image() const { return image_; }

    // isOpaque(image()), remembered until the image changes: every change through QImage's
    // writing calls gives it a new cache key. Safe to ask from several threads at once.
    bool opaque() const;

    // The drawing context; its colour and font settings persist between calls.
    Graphics& graphics();

    // Black mask pixels mark where an effect applies; white ones keep the source.
    const PicturePtr& Mask() const { return mask_; }
    void setMask(PicturePtr mask) { mask_ = std::move(mask); }

    QColor Pixel(int x, int y) const;
    void setPixel(int x, int y, const QColor& colour);

    // A deep copy, mask included.
    PicturePtr copy() const;
    // A deep copy of area, which must lie inside the picture, without the mask; what is
    // remembered of this picture's opacity holds for it. nullptr when it cannot be made.
    PicturePtr part(const QRect& area) const;
    // Rows [first, first + count) of picture (which must have them) as a picture of their own,
    // without the mask: over the same pixels when nothing else holds the picture, so a large
    // one is not copied, else a copy. What is remembered of its opacity holds for them.
    static PicturePtr rowsOf(PicturePtr picture, int first, int count);

private:
    // Whether the image as it is now was found opaque; and that it is.
    bool knownOpaque() const;
    void rememberOpaque() const;

    QImage image_;
    int depth_ = 32;
    mutable std::atomic<qint64> opaqueKey_{0}; // the cache key of an image found opaque
    PicturePtr mask_;
    std::unique_ptr<Graphics> graphics_;
};

} // namespace fw
