#pragma once
// The tag object of one TIFF image file directory (IFD0, the thumbnail's IFD1, a SubIFD).

#include "main/metadata/tagstore.h"

#include <optional>

namespace skyloom {

class TIFFDataObject : public TiffDataCoreClass {
public:
    TIFFDataObject() { Constructor(); }
    void Constructor() override;

    // One getter and one setter per property. A rational getter never fails: a stored number n
    // reads as n/1, any other kind as a new 0/0; the GET_ form reads nullptr for an absent tag.
#define CLEAR_INT(name, key)                                                                       \
    std::int32_t name() const;                                                                     \
    void set##name(std::int32_t value);
#define CLEAR_DOUBLE(name, key)                                                                    \
    double name() const;                                                                           \
    void set##name(double value);
#define CLEAR_TEXT(name, key)                                                                      \
    std::string name() const;                                                                      \
    void set##name(const std::string& value);
#define CLEAR_RATIONAL(name, key)                                                                  \
    RationalPtr name() const;                                                                      \
    void set##name(const RationalPtr& value);
#define STORE_INT CLEAR_INT
#define STORE_TEXT CLEAR_TEXT
#define GET_TEXT CLEAR_TEXT
#define GET_INT CLEAR_INT
#define GET_RATIONAL CLEAR_RATIONAL
#define WINDOWS_TEXT CLEAR_TEXT
#include "main/metadata/tiffaccessors.inc"
#undef CLEAR_INT
#undef CLEAR_DOUBLE
#undef CLEAR_TEXT
#undef CLEAR_RATIONAL
#undef STORE_INT
#undef STORE_TEXT
#undef GET_TEXT
#undef GET_INT
#undef GET_RATIONAL
#undef WINDOWS_TEXT

    // Stored as "yyyy-MM-dd hh:mm:ss"; read by character position, so the colon form reads alike.
    std::optional<Date> DateTime() const;
    void setDateTime(const std::optional<Date>& value);

protected:
    std::string handleStringValue(const std::string& tag, const TagValue& value) override;
    std::string ReturnTagName(const std::string& tag) override;
    std::int32_t ReturnTagType(const std::string& tag) override;

private:
    void setOrRemove(const char* key, const TagValue& value, bool empty);
    // The first value as a Rational: a new 0/0 for none, nil for a stored nil.
    RationalPtr storedRational(const char* key) const;
};

} // namespace skyloom
