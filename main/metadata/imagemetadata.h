#pragma once
// The metadata object of one picture file: reads a JPEG, TIFF (CR2, DNG) or Photoshop file into
// tag objects and a summary, writes a JPEG file carrying them, and carries raw metadata from one
// file into another. Nothing read from a file is trusted: every count, size and offset is
// checked against the data, directory loops are not followed, and nesting is limited.

#include "main/metadata/bytes.h"
#include "main/metadata/colorprofile.h"
#include "main/metadata/exifdata.h"
#include "main/metadata/gpsdata.h"
#include "main/metadata/imagesummary.h"
#include "main/metadata/iptcdata.h"
#include "main/metadata/photoshopdata.h"
#include "main/metadata/segments.h"
#include "main/metadata/tagstore.h"
#include "main/metadata/thumbnail.h"
#include "main/metadata/tiffdata.h"
#include "main/metadata/xml.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace skyloom {

class ImageMetaData : public TiffDataCoreClass {
public:
    ImageMetaData() { Constructor(); }

    // Error numbers.
    static constexpr std::int32_t kUnreadable = 0;
    static constexpr std::int32_t kEmptyFile = 1;
    static constexpr std::int32_t kNotUnderstood = 2;
    static constexpr std::int32_t kCannotOpen = 7;
    static constexpr std::int32_t kCannotCreate = 8;
    static constexpr std::int32_t kUnknownFormat = 9;
    static constexpr std::int32_t kSegmentTooLarge = 10;

    // Reads the file (links followed). An empty path reads nothing.
    virtual void ReadFile(const std::filesystem::path& file, bool stopAfterTiff);
    // Reads a picture held in memory; name stands for the file's name (its extension counts).
    virtual void ReadFileBytes(std::string bytes, bool stopAfterTiff, const std::string& name = {});
    virtual void AppendToStringResult(const std::string& line);
    virtual void PreserveData(const std::filesystem::path& file);
    virtual void RestoreData(const std::filesystem::path& file);
    virtual bool PreservedData() const { return !RAWMetaData.empty(); }
    // Writes a JPEG file carrying the object's metadata. An existing JPEG target keeps its own
    // picture; a new target gets imageData. The target is replaced through a temporary file.
    virtual void WriteTo(const std::filesystem::path& target, std::int32_t kind,
                         const std::string& imageData);

    // Serialises a tag object as a big-endian TIFF directory placed at offset, with its link.
    std::string BlockAsString(TiffDataCoreClass& block, std::int32_t offset, std::int32_t link);
    std::int32_t BlockSize(TiffDataCoreClass& block);
    static void writeAsHex(std::string& out, const std::string& hex);

    // The event Error: called with the number and message of every failure.
    std::function<void(std::int32_t, const std::string&)> onError;

    bool Error = false;
    std::int32_t ErrorID = 0;
    std::string ErrorMessage;
    std::string JPEGComment;
    std::string StringResult;
    std::shared_ptr<TIFFDataObject> TIFFData;
    std::shared_ptr<JFIFDataObject> JFIFData;
    bool DisableStringReport = false;
    double TIFFHeaderOffSet = 0;
    std::shared_ptr<ThumbnailHolder> Thumbnail;
    std::filesystem::path MyFile;
    std::shared_ptr<EXIFDataObject> ExifData;
    std::shared_ptr<InteroperabilityDataObject> Interoperability;
    std::shared_ptr<IPTCDataObject> IPTCData;
    std::shared_ptr<DCTProfileObject> DCT;
    std::vector<std::string> OtherMarker;
    std::shared_ptr<ColorProfileObject> ColorProfile;
    std::shared_ptr<GPSDataObject> GPSData;
    std::shared_ptr<PhotoshopDataObject> Photoshop;
    std::shared_ptr<ImageSummaryObject> ImageSummary;
    std::shared_ptr<TIFFDataObject> SubIFD;
    std::shared_ptr<metadata::xml::Document> XMP;
    double timeTaken = 0;

    // The bytes of the picture last read from memory (the thumbnail's source then).
    std::shared_ptr<metadata::Source> memorySource;

private:
    struct Walk;

    void ErrorOccured(std::int32_t id, const std::string& message);
    void read(const std::shared_ptr<metadata::Source>& source, const std::string& path,
              bool stopAfterTiff);
    bool readTiffStructure(metadata::Stream& s, Walk& walk, std::uint64_t segmentEnd,
                           bool stopAfterTiff, bool& endWalk);
    void fillSummaryFromTiff(const std::string& name);
    // Keeps in ExifData the bytes from the end of the maker note read last to the next structure
    // the walk found, or to end.
    void keepMakerNoteTail(metadata::Stream& s, const Walk& walk, std::uint64_t end);
    bool ReadBlock(metadata::Stream& s, std::int32_t blockType, Walk& walk,
                   std::uint64_t headerOffset);
    std::string ReadDirectIntoMemory(metadata::Stream& s, std::uint64_t n);
    void ReadPhotoshopBlock(metadata::Stream& s, std::uint64_t end, Walk& walk);
    void ProcessXMPData(const std::string& text);
    // One entry whose value bytes the caller places: its value field holds at, and the entry is
    // left out when at is negative.
    struct PinnedValue {
        std::string key;
        std::int64_t at = -1;
    };
    std::string serialiseBlock(TiffDataCoreClass& block, std::int32_t offset, std::int32_t link,
                               const PinnedValue* pinned);
    // The Exif segment's TIFF block; empty when it does not fit in one segment.
    std::string tiffBlock(const std::string& thumbnail);
    bool reporting() const { return !DisableStringReport; }

    double TIFFDataOffset = 0;
    double TIFFHeaderFinished = 0;
    std::string lastPair_;
    std::string fileName_;
    std::string RAWMetaData;
    std::int32_t RAWMetaDataType = 0;
};

} // namespace skyloom
