#pragma once
// The tag object of one TIFF image file directory (IFD0, the thumbnail's IFD1, a SubIFD).

#include "main/metadata/tagstore.h"

namespace skyloom {

class TIFFDataObject : public TiffDataCoreClass {
public:
    TIFFDataObject() { Constructor(); }
    void Constructor() override;

    double ImageWidth() const;
    double ImageLength() const;
    std::int32_t BitsPerSample() const;
    std::int32_t PhotometricInterpretation() const;
    std::int32_t ResolutionUnit() const;
    // A stored number n reads as n/1, any other kind as a new 0/0.
    RationalPtr XResolution() const;
    double NewSubFileType() const;
    double JPEGInterchangeFormat() const;
    double JPEGInterchangeFormatLength() const;
    std::string DNGVersion() const;

    void setCompression(std::int32_t value);
    void setOrientation(std::int32_t value);
    void setResolutionUnit(std::int32_t value);
    void setXResolution(const RationalPtr& value);
    void setYResolution(const RationalPtr& value);
    void setJPEGInterchangeFormat(double value);
    void setCopyright(const std::string& value);
    void setSoftware(const std::string& value);
    void setDocumentName(const std::string& value);
    void setDescription(const std::string& value);
    void setArtist(const std::string& value);

protected:
    std::string handleStringValue(const std::string& tag, const TagValue& value) override;
    std::string ReturnTagName(const std::string& tag) override;
    std::int32_t ReturnTagType(const std::string& tag) override;

private:
    void setOrRemove(const char* key, const TagValue& value, bool empty);
};

} // namespace skyloom
