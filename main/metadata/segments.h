#pragma once
// The values of a JPEG file's JFIF (APP0) and Adobe (APP14) segments.

#include <cstdint>
#include <string>

namespace skyloom {

class JFIFDataObject {
public:
    virtual ~JFIFDataObject() = default;
    // The name of the density unit code: "no units", "dpi (Dots Per Inch)",
    // "dpc (Dots per Centimeter)", or "" for any other code.
    virtual std::string unitsText() const;

    std::int32_t Version = 0;
    std::int32_t Xdensity = 0;
    std::int32_t Ydensity = 0;
    std::int32_t units = 0;
    std::int32_t Xthumbnail = 0;
    std::int32_t Ythumbnail = 0;
};

class DCTProfileObject {
public:
    virtual ~DCTProfileObject() = default;
    // Sets the fields from an APP14 body; fields whose bytes lie past a short body read 0.
    // Empty data changes nothing.
    virtual void fromRawData(const std::string& data);
    // The body exactly as last given to fromRawData.
    virtual std::string asRawData() const { return rawData; }

    std::int32_t Version = 0;
    std::int32_t EncoderUsed = 0;
    std::int32_t Flags = 0;
    std::int32_t ColorTransformationCode = 0;
    std::string Kind;

private:
    std::string rawData;
};

} // namespace skyloom
