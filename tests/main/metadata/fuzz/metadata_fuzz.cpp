// libFuzzer target: any bytes read as a picture, then every tag's name and value text, the
// thumbnail's bytes, the serialisation of every directory and the XML reader over the same bytes;
// the same bytes also go straight to the IPTC, Photoshop and ICC parsers, and become values of
// every kind under keys of every tag object for their value texts.

#include "main/metadata/imagemetadata.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace skyloom;

namespace {

void touch(ImageMetaData& m, TiffDataCoreClass* block, bool serialise) {
    if (!block) {
        return;
    }
    for (std::int32_t i = 0; i < block->Count(); ++i) {
        const std::string key = block->Key(i);
        (void)block->TagName(key);
        (void)block->StringValue(key);
        for (const TagValue& v : block->values(key)) {
            (void)block->StringValue(key, v);
        }
    }
    if (serialise) {
        (void)m.BlockAsString(*block, 8, 0);
    }
}

// The bytes as one value of each kind under a key taken from them, for each tag object.
void valueTexts(const std::string& bytes) {
    TIFFDataObject tiff;
    EXIFDataObject exif;
    GPSDataObject gps;
    InteroperabilityDataObject interop;
    IPTCDataObject iptc;
    PhotoshopDataObject photoshop;
    ColorProfileObject profile;
    TiffDataCoreClass* objects[] = {&tiff, &exif, &gps, &interop, &iptc, &photoshop, &profile};
    for (std::size_t at = 0; at + 4 <= bytes.size() && at < 64; at += 4) {
        static const char* const kDigits = "0123456789ABCDEF";
        std::string key;
        for (std::size_t i = 0; i < 2; ++i) {
            const auto b = static_cast<unsigned char>(bytes[at + i]);
            key += kDigits[b >> 4];
            key += kDigits[b & 15];
        }
        const std::uint32_t number = metadata::readNumber(bytes, at, 4, false);
        const TagValue values[] = {
            bytes.substr(at, 512),
            std::int64_t(static_cast<std::int32_t>(number)),
            static_cast<double>(number) / 7.0,
            std::make_shared<Rational>(static_cast<std::int32_t>(number), number & 0xFF,
                                       (number & 1) != 0),
        };
        for (TiffDataCoreClass* object : objects) {
            for (const TagValue& v : values) {
                object->AddData(key, static_cast<std::int32_t>(number % 13), v);
                (void)object->StringValue(key, v);
            }
            (void)object->StringValue(key);
            (void)object->TagName(key);
        }
    }
    (void)photoshop.asRawData();
    (void)photoshop.JPEGQuality();
    (void)PhotoshopDataObject::convertQualityToInteger(bytes);
    (void)tiff.WindowsTitle();
    (void)tiff.XResolution();
    (void)tiff.DateTime();
    (void)iptc.asRawData();
}

// The IPTC reader and the ICC decoder on the bytes as they are.
void rawParsers(const std::string& bytes) {
    ImageMetaData owner;
    IPTCDataObject iptc;
    iptc.parent = &owner;
    iptc.ReadRawData(bytes);
    touch(owner, &iptc, false);
    (void)iptc.asRawData();

    ColorProfileObject profile;
    profile.parent = &owner;
    profile.RawData = bytes;
    profile.ProcessColorProfile();
    touch(owner, &profile, false);

    PhotoshopDataObject photoshop;
    photoshop.AddData("0406", 0, bytes);
    photoshop.AddData("040A", 0, bytes.substr(0, 1));
    touch(owner, &photoshop, false);
    photoshop.setJPEGQuality(static_cast<std::int32_t>(bytes.size() % 300) - 20);
    (void)photoshop.asRawData();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ImageMetaData m;
    m.ReadFileBytes(bytes, false, size % 2 ? "f.cr2" : "f.jpg");
    touch(m, m.TIFFData.get(), true);
    touch(m, m.ExifData.get(), true);
    touch(m, m.GPSData.get(), true);
    touch(m, m.Interoperability.get(), true);
    touch(m, m.SubIFD.get(), true);
    touch(m, m.IPTCData.get(), false);
    touch(m, m.Photoshop.get(), false);
    touch(m, m.ColorProfile.get(), false);
    touch(m, &m, false);
    if (m.Thumbnail) {
        (void)m.Thumbnail->PictureData();
        touch(m, m.Thumbnail->TIFFData.get(), true);
    }
    if (m.ImageSummary) {
        (void)m.ImageSummary->AspectRatio();
        (void)m.ImageSummary->Megapixel();
    }
    if (m.XMP) {
        (void)m.XMP->text();
    }
    if (m.IPTCData) {
        (void)m.IPTCData->asRawData();
    }
    if (m.Photoshop) {
        (void)m.Photoshop->asRawData();
    }
    metadata::xml::Document xml;
    xml.load(bytes);
    rawParsers(bytes);
    valueTexts(bytes);
    return 0;
}
