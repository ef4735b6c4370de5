#pragma once
// The short description of a picture that a metadata object has read.

#include <cstdint>
#include <string>

namespace skyloom {

class ImageSummaryObject {
public:
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t Depth = 0;
    std::string ColorSpace;
    std::int32_t DPI = 0;
    std::string FileFormat;

    double Megapixel() const;
    // Width and height as a small ratio such as "4:3" or "16:9".
    std::string AspectRatio() const;
    bool isGreyScale() const;
    void setIsGreyScale(bool value);

    // The colour-space names; no localised texts exist, so each gives its default text.
    static std::string ColorSpaceGrayScale(const std::string& language = {});
    static std::string ColorSpaceBlackWhite(const std::string& language = {});
    static std::string ColorSpaceIndexed(const std::string& language = {});
    static std::string ColorSpaceRGB(const std::string& language = {});
    static std::string ColorSpaceCMYK(const std::string& language = {});
    static std::string ColorSpaceMultichannel(const std::string& language = {});
    static std::string ColorSpaceDuotone(const std::string& language = {});
    static std::string ColorSpaceLab(const std::string& language = {});
    static std::string ColorSpaceUnknown(const std::string& language = {});
};

} // namespace skyloom
