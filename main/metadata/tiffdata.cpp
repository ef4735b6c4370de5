#include "main/metadata/tiffdata.h"

#include "main/metadata/bytes.h"

namespace skyloom {

namespace {

struct TiffTag {
    const char* key;
    const char* name;
    std::int32_t type;
};

constexpr TiffTag kTiffTags[] = {
#include "main/metadata/tiffnames.inc"
};

const TiffTag* findTag(const std::string& key) {
    for (const TiffTag& tag : kTiffTags) {
        if (metadata::sameText(key, tag.key)) {
            return &tag;
        }
    }
    return nullptr;
}

} // namespace

void TIFFDataObject::Constructor() {
    AllData.clear();
    TagType(std::string());
}

double TIFFDataObject::ImageWidth() const {
    return metadata::toDouble(Lookup("0100", std::int64_t(0), 1));
}

double TIFFDataObject::ImageLength() const {
    return metadata::toDouble(Lookup("0101", std::int64_t(0), 1));
}

std::int32_t TIFFDataObject::BitsPerSample() const {
    return metadata::toInt32(Lookup("0102", std::int64_t(0), 1));
}

std::int32_t TIFFDataObject::PhotometricInterpretation() const {
    return metadata::toInt32(Lookup("0106", std::int64_t(0), 1));
}

std::int32_t TIFFDataObject::ResolutionUnit() const {
    return metadata::toInt32(Lookup("0128", std::int64_t(0), 1));
}

RationalPtr TIFFDataObject::XResolution() const {
    return metadata::toRational(Lookup("011A", TagValue{}, 1));
}

double TIFFDataObject::NewSubFileType() const {
    return metadata::toDouble(Lookup("00FE", std::int64_t(0), 1));
}

double TIFFDataObject::JPEGInterchangeFormat() const {
    return metadata::toDouble(Lookup("0201", std::int64_t(0), 1));
}

double TIFFDataObject::JPEGInterchangeFormatLength() const {
    return metadata::toDouble(Lookup("0202", std::int64_t(0), 1));
}

std::string TIFFDataObject::DNGVersion() const {
    return metadata::toText(Get("C612", 1));
}

void TIFFDataObject::setOrRemove(const char* key, const TagValue& value, bool empty) {
    if (empty && hasKey(key)) {
        Remove(key, 1);
    } else {
        setValue(key, 1, value);
    }
}

void TIFFDataObject::setCompression(std::int32_t value) {
    setOrRemove("0103", std::int64_t(value), value == 0);
}

void TIFFDataObject::setOrientation(std::int32_t value) {
    setOrRemove("0112", std::int64_t(value), value == 0);
}

void TIFFDataObject::setResolutionUnit(std::int32_t value) {
    setOrRemove("0128", std::int64_t(value), value == 0);
}

void TIFFDataObject::setXResolution(const RationalPtr& value) {
    setOrRemove("011A", value, !value);
}

void TIFFDataObject::setYResolution(const RationalPtr& value) {
    setOrRemove("011B", value, !value);
}

void TIFFDataObject::setJPEGInterchangeFormat(double value) {
    setOrRemove("0201", value, value == 0);
}

void TIFFDataObject::setCopyright(const std::string& value) {
    setOrRemove("8298", value, value.empty());
}

void TIFFDataObject::setSoftware(const std::string& value) {
    setOrRemove("0131", value, value.empty());
}

void TIFFDataObject::setDocumentName(const std::string& value) {
    setValue("010D", 1, value);
}

void TIFFDataObject::setDescription(const std::string& value) {
    setValue("010E", 1, value);
}

void TIFFDataObject::setArtist(const std::string& value) {
    Set("013B", value, 1);
}

std::string TIFFDataObject::ReturnTagName(const std::string& tag) {
    const TiffTag* found = findTag(tag);
    return found ? found->name : std::string();
}

std::int32_t TIFFDataObject::ReturnTagType(const std::string& tag) {
    const TiffTag* found = findTag(tag);
    return found ? found->type : 0;
}

std::string TIFFDataObject::handleStringValue(const std::string& tag, const TagValue& value) {
    using metadata::sameText;
    const std::string text = metadata::toText(value);
    std::string result;
    if (sameText(tag, "0106")) {
        switch (metadata::toInt32(value)) {
        case 0:
            result = "White is Zero";
            break;
        case 1:
            result = "Black is Zero";
            break;
        case 2:
            result = "RGB";
            break;
        case 3:
            result = "RGB Palette Color";
            break;
        case 4:
            result = "Transparency Mask";
            break;
        case 5:
            result = "CMYK";
            break;
        case 6:
            result = "YCbCr";
            break;
        case 8:
            result = "1976 CIE L*a*b*";
            break;
        case 32803:
            result = "CFA (Color Filter Array).";
            break;
        case 34892:
            result = "LinearRaw";
            break;
        default:
            break;
        }
    } else if (sameText(tag, "0128")) {
        switch (metadata::toInt32(value)) {
        case 1:
            result = "No absolute unit";
            break;
        case 2:
            result = "Inch";
            break;
        case 3:
            result = "Centimeter";
            break;
        default:
            break;
        }
    } else if (sameText(tag, "02BC")) {
        result = "True";
    } else if (sameText(tag, "4747") || sameText(tag, "9C9B") || sameText(tag, "9C9C") ||
               sameText(tag, "9C9D") || sameText(tag, "9C9E") || sameText(tag, "9C9F")) {
        // The Windows tags are UTF-16 with the low byte first, whatever the file's byte order.
        result = metadata::utf16ToUtf8(text, true);
    } else {
        const std::int32_t type = TagType(tag);
        const auto* rational = std::get_if<RationalPtr>(&value);
        if (type == 7 || type == 1) {
            result = AsHex(std::string_view(text).substr(0, 30));
        } else if (rational && *rational) {
            result = (*rational)->StringValue();
        } else {
            result = text;
        }
    }
    if (result.empty()) {
        result = "Unknown " + AsHex(text);
    }
    return result;
}

} // namespace skyloom
