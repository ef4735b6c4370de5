/*
 * Derives megapixels, a ratio text and a greyscale flag from the plain fields of a picture
 * summary, computing them afresh on each call and caching nothing. The greyscale query and its
 * setter share the ColorSpace text, so the name functions below supply the values compared and
 * stored.
 */
#include "main/metadata/imagesummary.h"

#include "main/metadata/bytes.h"
#include "main/metadata/tagvalue.h"

#include <cmath>

namespace skyloom {

double ImageSummaryObject::Megapixel() const {
    // Widening before the multiplication keeps large pictures from overflowing 32 bits: 50000 by
    // 50000 is 2.5 billion.
    return static_cast<double>(static_cast<std::int64_t>(Width) * Height) / 1000000.0;
}

namespace {
// Pattern "0;0;\1": a whole number without sign; exactly 0 gives "1".
std::string quotientText(double q) {
    // A zero step, as for a square picture, divides to infinity; AspectRatio looks for these exact
    // words.
    if (std::isinf(q)) {
        return "INF";
    }
    if (std::isnan(q)) {
        return "NAN";
    }
    if (q == 0) {
        return "1";
    }
    return metadata::formatFixed(std::round(std::fabs(q)), 0);
}
} // namespace

std::string ImageSummaryObject::AspectRatio() const {
    const double w = Width;
    const double h = Height;
    double proportion = 0;
    double step = 0;
    if (h < w) {
        proportion = h / w;
        step = w - h;
    } else {
        proportion = h != 0 ? w / h : 0;
        step = h - w;
    }
    // The difference of the sides serves as the unit: 1600 by 1200 has step 400, giving 4:3.
    // Elongated pictures need a finer one: 1920 by 1080 has 840 / 7 = 120, giving 16:9.
    if (proportion < 0.6) {
        step = std::trunc(step / 7);
    }
    const std::string text = quotientText(w / step) + ":" + quotientText(h / step);
    if (text == "INF:INF" || text.find("NAN") != std::string::npos) {
        return "1:1";
    }
    return text;
}

bool ImageSummaryObject::isGreyScale() const {
    return metadata::sameText(ColorSpace, ColorSpaceGrayScale());
}

void ImageSummaryObject::setIsGreyScale(bool value) {
    // Passing false leaves ColorSpace as it was.
    if (value) {
        ColorSpace = ColorSpaceGrayScale();
    }
}

std::string ImageSummaryObject::ColorSpaceGrayScale(const std::string&) {
    return "Grayscale";
}
std::string ImageSummaryObject::ColorSpaceBlackWhite(const std::string&) {
    return "Black & White";
}
std::string ImageSummaryObject::ColorSpaceIndexed(const std::string&) {
    return "Indexed Color";
}
std::string ImageSummaryObject::ColorSpaceRGB(const std::string&) {
    return "RGB";
}
std::string ImageSummaryObject::ColorSpaceCMYK(const std::string&) {
    return "CMYK";
}
std::string ImageSummaryObject::ColorSpaceMultichannel(const std::string&) {
    return "Multichannel";
}
std::string ImageSummaryObject::ColorSpaceDuotone(const std::string&) {
    return "Duotone";
}
std::string ImageSummaryObject::ColorSpaceLab(const std::string&) {
    return "Lab";
}
std::string ImageSummaryObject::ColorSpaceUnknown(const std::string&) {
    return "Unknown";
}

} // namespace skyloom
