// libFuzzer target: any bytes read as a picture, then every tag's name and value text, the
// thumbnail's bytes, the serialisation of every directory and the XML reader over the same bytes.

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
    return 0;
}
