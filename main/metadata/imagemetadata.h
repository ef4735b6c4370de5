#pragma once
// The metadata object of one picture file: reads a JPEG, TIFF (CR2, DNG) or Photoshop file into
// tag objects and a summary, writes a JPEG file carrying them, and carries raw metadata from one
// file into another. Nothing read from a file is trusted: every count, size and offset is
// checked against the data, directory loops are not followed, and nesting is limited.

#include "main/metadata/bytes.h"
#include "main/metadata/colorprofile.h"
#include "main/metadata/exifdata.h"
#include "main/metadata/fileio.h"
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
    // The file opened (or was made) but its bytes could not be written: a full disk.
    static constexpr std::int32_t kCannotWrite = 11;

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
    // Reports a failed whole-file write by its step: 11 once the file opened, else notOpened.
    void writeFailed(const metadata::Written& written, std::int32_t notOpened);
    // Puts back the old bytes of a rewrite in place killed midway, before a write reads the
    // file at path (links resolved); false, with error 11, when they cannot be put back.
    bool putBackInterrupted(const std::filesystem::path& path);
    void read(const std::shared_ptr<metadata::Source>& source, const std::string& path,
              bool stopAfterTiff);
    // The readers of the walk's kinds of segment, each given the stream at the segment's data;
    // the walk moves past the segment afterwards.
    struct Segment;
    void readPhotoshopFile(metadata::Stream& s, Walk& walk);
    void readComment(metadata::Stream& s, const Segment& segment);
    void readJfif(metadata::Stream& s, const Segment& segment);
    // True when a TIFF header follows the Exif identifier; the stream then stands at it.
    bool readApp1(metadata::Stream& s, const Segment& segment);
    void readAdobe(metadata::Stream& s, const Segment& segment);
    void readApplication(metadata::Stream& s, const Segment& segment, std::uint32_t code,
                         const std::string& pair, Walk& walk);
    void readFrame(metadata::Stream& s, const Segment& segment);
    bool readTiffStructure(metadata::Stream& s, Walk& walk, std::uint64_t segmentEnd,
                           bool stopAfterTiff, bool& endWalk);
    void fillSummaryFromTiff(const std::string& name);
    // Keeps in ExifData the bytes from the end of the maker note read last to the next structure
    // the walk found, or to end.
    void keepMakerNoteTail(metadata::Stream& s, const Walk& walk, std::uint64_t end);
    bool ReadBlock(metadata::Stream& s, std::int32_t blockType, Walk& walk,
                   std::uint64_t headerOffset);
    // The steps of one directory's walk (directorywalker.cpp): its tag object, each entry, the
    // entry's values taken into it or followed, and the directories it leads to.
    struct Entry;
    struct Directory;
    enum class EntryEnd;
    TiffDataCoreClass& newDirectory(std::int32_t blockType, bool littleEndian,
                                    std::uint64_t headerOffset);
    EntryEnd readEntry(metadata::Stream& s, Walk& walk, TiffDataCoreClass& block,
                       Directory& directory, std::uint64_t at);
    // Whether the entry's values lie within the data and within what the walk may still take.
    static bool valuesFit(const metadata::Stream& s, const Walk& walk, const Entry& e);
    // False when the entry ends its directory (a pointer to a directory of its own kind).
    bool takeEntry(metadata::Stream& s, Walk& walk, TiffDataCoreClass& block, Directory& directory,
                   const Entry& e, TagValues values);
    bool readNextDirectory(metadata::Stream& s, Walk& walk, std::uint64_t headerOffset);
    bool readPointedDirectories(metadata::Stream& s, Walk& walk, const Directory& directory);
    std::string ReadDirectIntoMemory(metadata::Stream& s, std::uint64_t n);
    void ReadPhotoshopBlock(metadata::Stream& s, std::uint64_t end, Walk& walk);
    void ProcessXMPData(const std::string& text);
    // One entry whose value bytes the caller places: its value field holds at, and the entry is
    // left out when at is negative. The directory's other values keep clear of the size bytes
    // from at, so the directory may lie around them.
    struct PinnedValue {
        std::string key;
        std::int64_t at = -1;
        std::int64_t size = 0;
    };
    std::string serialiseBlock(TiffDataCoreClass& block, std::int32_t offset, std::int32_t link,
                               const PinnedValue* pinned);
    // The Exif segment's TIFF block. Where one segment cannot hold it all, it leaves out the
    // thumbnail, then the bytes kept behind the maker note, then the note, naming each in
    // leftOut; empty when the directories alone do not fit.
    std::string tiffBlock(const std::string& thumbnail, std::vector<std::string>& leftOut);
    bool reporting() const { return !DisableStringReport; }
    // The XMP segment's packet: the one read when XMP holds what it held, else XMP written out.
    std::string xmpPacket() const;

    double TIFFDataOffset = 0;
    double TIFFHeaderFinished = 0;
    std::string lastPair_;
    std::string fileName_;
    std::string RAWMetaData;
    std::int32_t RAWMetaDataType = 0;
    // The bytes of the XMP packet read last.
    std::string xmpPacket_;
    // The thumbnail of the Exif directories that a Photoshop thumbnail read later replaced.
    std::shared_ptr<ThumbnailHolder> exifThumbnail_;
};

} // namespace skyloom
