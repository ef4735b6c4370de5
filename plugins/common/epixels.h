#pragma once
// Pixel access shared by the filters: a view of one host picture's locked pixels, the mask
// mix, colour arguments, progress and the end of a filter call.

#include "plugins/common/skyloom_plugin.h"

#include <cstdint>

namespace slplugin {

// Offset of the red byte in a pixel of the given size: 1 in a 32-bit pixel (byte 0 is the
// host's), 0 in a 24-bit one. Green and blue follow it, so no access leaves the pixel.
constexpr int colourOffset(int bytesPerPixel) {
    return bytesPerPixel == 4 ? 1 : 0;
}

// The locked pixels of one host picture. Unlocks itself when it goes out of scope.
struct EBitmap {
    SkyloomPicture* picture = nullptr;
    SkyloomPixels pixels{};
    bool locked = false;

    EBitmap() = default;
    EBitmap(const EBitmap&) = delete;
    EBitmap& operator=(const EBitmap&) = delete;
    ~EBitmap();

    int width() const { return pixels.width; }
    int height() const { return pixels.height; }
    int depth() const { return pixels.depth; }
    int bytesPerPixel() const { return pixels.depth / 8; }
    int rowBytes() const { return pixels.rowBytes; }
    std::uint8_t* row(int y) const { return pixels.base + std::intptr_t{y} * pixels.rowBytes; }
    // Red, green and blue of the pixel at (x, y), in that order. Only for depth 24 or 32.
    std::uint8_t* colour(int x, int y) const {
        const int bpp = bytesPerPixel();
        return row(y) + std::intptr_t{x} * bpp + colourOffset(bpp);
    }
};

// Locks the picture's pixels into the view. False, with nothing locked, for a nil picture, a
// refused lock, or a description that can't be right (negative size, rows shorter than
// width * depth / 8, no memory for a non-empty picture).
bool LockEPixels(SkyloomPicture* picture, EBitmap& view);
// Unlocks the view when it is locked; the view keeps its picture.
void UnlockEPixels(EBitmap& view);

// Depth 24 or 32 and at least as wide and as high as the source.
bool maskFits(const EBitmap& mask, const EBitmap& source);

// Where the mask pixel isn't black, mixes the filter's value with the source channel by
// channel: (v * (255 - m) + s * m) >> 8. All three point at red, green, blue.
inline void mixMask(std::uint8_t* value, const std::uint8_t* source, const std::uint8_t* mask) {
    if ((mask[0] | mask[1] | mask[2]) == 0) {
        return;
    }
    for (int c = 0; c < 3; ++c) {
        value[c] =
            static_cast<std::uint8_t>((value[c] * (255 - mask[c]) + source[c] * mask[c]) >> 8);
    }
}

// A colour argument as red, green, blue; bits 24-31 are ignored.
struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};
constexpr Rgb colourArgument(std::uint32_t colour) {
    return Rgb{static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
               static_cast<std::uint8_t>(colour)};
}

// The object's IProgressHandler.OnProgress, or nullptr for a nil object or one without it.
SkyloomOnProgressFn GetProgressProc(SkyloomObject* object);

inline void reportProgress(SkyloomOnProgressFn proc, SkyloomObject* object, int row, int height) {
    if (proc) {
        proc(object, row, height);
    }
}

// A picture this call created: released again unless handed to the caller.
class NewPicture {
public:
    NewPicture(int width, int height, int depth);
    ~NewPicture();
    NewPicture(const NewPicture&) = delete;
    NewPicture& operator=(const NewPicture&) = delete;

    SkyloomPicture* get() const { return picture_; }
    SkyloomPicture* release() {
        SkyloomPicture* p = picture_;
        picture_ = nullptr;
        return p;
    }

private:
    SkyloomPicture* picture_ = nullptr;
};

// Locks a new picture's pixels into result; false unless it was made with exactly the size and
// depth asked for.
bool LockNewResult(NewPicture& picture, EBitmap& result, int width, int height, int depth);

// Unlocks the result's view, reports OnProgress(height, height) and hands the result over.
SkyloomPicture* FinishPictureManipulation(EBitmap& result, NewPicture& picture, int height,
                                          SkyloomOnProgressFn proc, SkyloomObject* object);
// The same end for a result that was never written: it is released and the call returns nil.
SkyloomPicture* finishUnwritten(EBitmap& result, NewPicture& picture, int height,
                                SkyloomOnProgressFn proc, SkyloomObject* object);

} // namespace slplugin
