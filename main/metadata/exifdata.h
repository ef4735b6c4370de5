/*
 * Declares the store for the EXIF directory's tags and gives every listed tag a getter and a
 * setter. Five macros, one per value kind, stamp out the pairs, and each pair passes its tag's key
 * to the private helper of that kind. The protected overrides supply what differs from directory
 * to directory: tag names, field types and the text of a value. The macros are undefined again
 * once the list is done, so they do not leak into files that include this one.
 */
#pragma once
// The tag object of a picture's EXIF directory: names, field types and value texts of the EXIF
// 2.2 tags, and typed accessors for their first values.

#include "main/metadata/tagstore.h"

#include <optional>

namespace skyloom {

// The public fields hold what no tag can: the byte order, and how the maker note lay in the file.
// They belong to the reading and writing of the directory, so the accessors below never touch
// them.
class EXIFDataObject : public TiffDataCoreClass {
public:
    // Constructor() is virtual, but a call from a C++ constructor runs this class's own version. A
    // class derived from this one must therefore call its override from its own constructor.
    EXIFDataObject() { Constructor(); }
    void Constructor() override;

    // The byte order of the directory the tags came from (a UNICODE user comment follows it).
    bool littleEndian = false;
    // Where the maker note's bytes stood, counted from the TIFF header, when it was read from a
    // file. Many makers address the note's own data from that header, so a writer keeps it there.
    std::optional<std::uint32_t> makerNoteOffset;
    // The note's size as read, and the bytes that followed it in the file up to the next
    // structure there: a note's own entries may reach past its stated size, and a writer that
    // keeps the note in place keeps these behind it.
    std::uint32_t makerNoteSize = 0;
    // Filled by ImageMetaData::keepMakerNoteTail after the directories are read. It holds at most
    // 65535 bytes and stays empty when there is no note or when the note reaches the end of its
    // segment.
    std::string makerNoteTail;

// The name is pasted behind "set" unchanged, so the line for MakerNote gives MakerNote() and
// setMakerNote(value). The key must be a string literal or another const char*, as the helpers
// take it in that form.
#define SKYLOOM_EXIF_TEXT(name, key)                                                               \
    std::string name() const {                                                                     \
        return textOf(key);                                                                        \
    }                                                                                              \
    void set##name(const std::string& value) {                                                     \
        setText(key, value);                                                                       \
    }
// The pair carries a single signed 32-bit number, so a tag that may hold several, such as
// SubjectArea, shows just one of them here.
#define SKYLOOM_EXIF_INT(name, key)                                                                \
    std::int32_t name() const {                                                                    \
        return intOf(key);                                                                         \
    }                                                                                              \
    void set##name(std::int32_t value) {                                                           \
        setInt(key, value);                                                                        \
    }
// Used for the pixel dimensions. A double holds every unsigned 32-bit value exactly, while an
// int32 ends at 2147483647.
#define SKYLOOM_EXIF_DOUBLE(name, key)                                                             \
    double name() const {                                                                          \
        return doubleOf(key);                                                                      \
    }                                                                                              \
    void set##name(double value) {                                                                 \
        setDouble(key, value);                                                                     \
    }
// The value travels as a pointer, so that a fraction keeps its two parts instead of a rounded
// quotient. Test the result before using it, as fillSummaryFromTiff does with the resolution.
#define SKYLOOM_EXIF_RATIONAL(name, key)                                                           \
    RationalPtr name() const {                                                                     \
        return rationalOf(key);                                                                    \
    }                                                                                              \
    void set##name(const RationalPtr& value) {                                                     \
        setRational(key, value);                                                                   \
    }
// The optional lets a caller tell a missing date from a real one without a reserved date value.
#define SKYLOOM_EXIF_DATE(name, key)                                                               \
    std::optional<Date> name() const {                                                             \
        return dateOf(key);                                                                        \
    }                                                                                              \
    void set##name(const std::optional<Date>& value) {                                             \
        setDate(key, value);                                                                       \
    }

    // Keys are the tag numbers as four upper-case hex digits. The lines do not depend on one
    // another, so their order is free. A line here adds accessors only: a new tag's name and field
    // type have to come through CreateTagNameCache and CreateTagTypeCache.
    SKYLOOM_EXIF_TEXT(FlashpixVersion, "A000")
    SKYLOOM_EXIF_INT(ColorSpace, "A001")
    SKYLOOM_EXIF_DOUBLE(PixelXDimension, "A002")
    SKYLOOM_EXIF_DOUBLE(PixelYDimension, "A003")
    SKYLOOM_EXIF_TEXT(ComponentsConfiguration, "9101")
    SKYLOOM_EXIF_RATIONAL(CompressedBitsPerPixel, "9102")
    SKYLOOM_EXIF_TEXT(MakerNote, "927C")
    SKYLOOM_EXIF_TEXT(UserComment, "9286")
    SKYLOOM_EXIF_TEXT(RelatedSoundFile, "A004")
    SKYLOOM_EXIF_DATE(DateTimeOriginal, "9003")
    SKYLOOM_EXIF_DATE(DateTimeDigitized, "9004")
    SKYLOOM_EXIF_TEXT(SubsecTime, "9290")
    SKYLOOM_EXIF_TEXT(SubsecTimeOriginal, "9291")
    SKYLOOM_EXIF_TEXT(SubsecTimeDigitized, "9292")
    SKYLOOM_EXIF_RATIONAL(ExposureTime, "829A")
    SKYLOOM_EXIF_RATIONAL(FNumber, "829D")
    SKYLOOM_EXIF_INT(ExposureProgram, "8822")
    SKYLOOM_EXIF_TEXT(SpectralSensitivity, "8824")
    SKYLOOM_EXIF_INT(ISOSpeedRatings, "8827")
    SKYLOOM_EXIF_TEXT(OECF, "8828")
    SKYLOOM_EXIF_RATIONAL(ShutterSpeedValue, "9201")
    SKYLOOM_EXIF_RATIONAL(ApertureValue, "9202")
    SKYLOOM_EXIF_RATIONAL(BrightnessValue, "9203")
    SKYLOOM_EXIF_RATIONAL(ExposureBiasValue, "9204")
    SKYLOOM_EXIF_RATIONAL(MaxApertureValue, "9205")
    SKYLOOM_EXIF_RATIONAL(SubjectDistance, "9206")
    SKYLOOM_EXIF_INT(MeteringMode, "9207")
    SKYLOOM_EXIF_INT(LightSource, "9208")
    SKYLOOM_EXIF_INT(Flash, "9209")
    SKYLOOM_EXIF_INT(SubjectArea, "9214")
    SKYLOOM_EXIF_RATIONAL(FocalLength, "920A")
    SKYLOOM_EXIF_RATIONAL(FlashEnergy, "A20B")
    SKYLOOM_EXIF_TEXT(SpatialFrequencyResponse, "A20C")
    SKYLOOM_EXIF_RATIONAL(FocalPlaneXResolution, "A20E")
    SKYLOOM_EXIF_RATIONAL(FocalPlaneYResolution, "A20F")
    SKYLOOM_EXIF_INT(FocalPlaneResolutionUnit, "A210")
    SKYLOOM_EXIF_INT(SubjectLocation, "A214")
    SKYLOOM_EXIF_RATIONAL(ExposureIndex, "A215")
    SKYLOOM_EXIF_INT(SensingMethod, "A217")
    SKYLOOM_EXIF_TEXT(FileSource, "A300")
    SKYLOOM_EXIF_TEXT(SceneType, "A301")
    SKYLOOM_EXIF_TEXT(CFAPattern, "A302")
    SKYLOOM_EXIF_INT(CustomRendered, "A401")
    SKYLOOM_EXIF_INT(ExposureMode, "A402")
    SKYLOOM_EXIF_INT(WhiteBalance, "A403")
    SKYLOOM_EXIF_RATIONAL(DigitalZoomRatio, "A404")
    SKYLOOM_EXIF_INT(FocalLengthIn35mmFilm, "A405")
    SKYLOOM_EXIF_INT(SceneCaptureType, "A406")
    SKYLOOM_EXIF_INT(GainControl, "A407")
    SKYLOOM_EXIF_INT(Contrast, "A408")
    SKYLOOM_EXIF_INT(Saturation, "A409")
    SKYLOOM_EXIF_INT(Sharpness, "A40A")
    SKYLOOM_EXIF_TEXT(DeviceSettingDescription, "A40B")
    SKYLOOM_EXIF_INT(SubjectDistanceRange, "A40C")
    SKYLOOM_EXIF_TEXT(ImageUniqueID, "A420")

#undef SKYLOOM_EXIF_TEXT
#undef SKYLOOM_EXIF_INT
#undef SKYLOOM_EXIF_DOUBLE
#undef SKYLOOM_EXIF_RATIONAL
#undef SKYLOOM_EXIF_DATE

protected:
    // Gives the readable text of one value. The GPS and interoperability objects override the same
    // hook, because a code's meaning depends on its directory.
    std::string handleStringValue(const std::string& tag, const TagValue& value) override;
    void CreateTagNameCache() override;
    void CreateTagTypeCache() override;

private:
    // The getter helpers are const and take the key alone, so what a getter gives for an absent
    // tag is settled here once for all tags of its kind.
    std::string textOf(const char* key) const;
    std::int32_t intOf(const char* key) const;
    double doubleOf(const char* key) const;
    RationalPtr rationalOf(const char* key) const;
    std::optional<Date> dateOf(const char* key) const;
    // The generated setters do nothing but call these, so a change to how a helper treats an empty
    // or zero value reaches each tag of that kind.
    void setText(const char* key, const std::string& value);
    void setInt(const char* key, std::int32_t value);
    void setDouble(const char* key, double value);
    void setRational(const char* key, const RationalPtr& value);
    void setDate(const char* key, const std::optional<Date>& value);
};

} // namespace skyloom
