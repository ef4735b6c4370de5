#pragma once
// Bounds-checked reading of picture files and byte blocks. Nothing read from a file is trusted:
// every position is a 64-bit number, every read is checked against the data, and a read at or
// past the end gives 0 or a run cut short, never bytes from outside the data.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace skyloom::metadata {

// Raw bytes travel in std::string (no text encoding); lengths count bytes.
using Bytes = std::string;

// The bytes of a picture: a whole block in memory, or a file read on demand in the runs that
// reads touch, so a walk holds the segments and directories it follows and not the bytes
// between them (a large TIFF with its directory at the end is not loaded whole).
class Source {
public:
    static std::shared_ptr<Source> fromBytes(Bytes bytes);
    // nullptr when the file cannot be opened for reading.
    static std::shared_ptr<Source> fromFile(const std::string& path);
    // nullptr as well when the path names a link or anything but a regular file.
    static std::shared_ptr<Source> fromRegularFile(const std::string& path);

    std::uint64_t size() const { return size_; }
    // The bytes from start, at most n of them (fewer at the end of the data). Valid until the
    // next call.
    std::string_view view(std::uint64_t start, std::uint64_t n);

private:
    // Bytes from start, read without filling them first; the storage grows geometrically so a
    // walk that reads on forward copies little.
    struct Run {
        std::uint64_t start = 0;
        std::unique_ptr<char[]> data;
        std::size_t size = 0;
        std::size_t capacity = 0;

        std::uint64_t end() const { return start + size; }
        void reserve(std::size_t n);
    };

    void load(std::uint64_t start, std::uint64_t end);
    // Appends the file's bytes from to to; false when the file ended before them.
    bool readInto(Run& run, std::uint64_t from, std::uint64_t to);

    // A block in memory.
    Bytes bytes_;
    // Runs of the file by their start; they neither overlap nor touch.
    std::vector<Run> runs_;
    // The run the last view came from.
    std::size_t last_ = 0;
    std::uint64_t size_ = 0;
    // The open file, or -1 for a block in memory.
    int file_ = -1;

public:
    Source() = default;
    ~Source();
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
};

// A binary stream with a selectable byte order over a Source.
class Stream {
public:
    explicit Stream(std::shared_ptr<Source> source) : source_(std::move(source)) {}

    bool littleEndian = false;

    std::uint64_t position() const { return pos_; }
    std::uint64_t length() const { return source_->size(); }
    std::uint64_t remaining() const { return pos_ < length() ? length() - pos_ : 0; }
    bool atEnd() const { return pos_ >= length(); }
    void seek(std::uint64_t position) { pos_ = position; }
    void skip(std::uint64_t n) { pos_ = n > UINT64_MAX - pos_ ? UINT64_MAX : pos_ + n; }

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    std::int16_t s16() { return static_cast<std::int16_t>(u16()); }
    std::int32_t s32() { return static_cast<std::int32_t>(u32()); }
    // At most n bytes: cut short at the end of the data.
    Bytes bytes(std::uint64_t n);
    // count bytes as 2 x count upper-case hexadecimal digits, most significant first in the
    // stream's byte order.
    std::string readAsHex(int count);

    Source& source() { return *source_; }

private:
    std::shared_ptr<Source> source_;
    std::uint64_t pos_ = 0;
};

// Whether n bytes from start lie inside a block of the given length (no overflow).
inline bool fits(std::uint64_t start, std::uint64_t n, std::uint64_t length) {
    return start <= length && n <= length - start;
}

// Big-endian and little-endian numbers inside a byte block; 0 for bytes outside it.
std::uint32_t readNumber(std::string_view data, std::uint64_t at, int width, bool little);

// Appending big-endian numbers to a byte block.
void putU8(Bytes& out, std::uint32_t value);
void putU16(Bytes& out, std::uint32_t value);
void putU32(Bytes& out, std::uint32_t value);

// Two upper-case hexadecimal digits per byte, no separators.
std::string hexOf(std::string_view data);
// The 16-byte MD5 digest of data (RFC 1321), as Photoshop's IPTC digest resource holds it.
std::string md5(std::string_view data);
// Case-insensitive equality of ASCII texts (inline: tags are told apart by it in every value's
// text).
inline bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i];
        const char y = b[i];
        if (x != y && ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z')) {
            return false;
        }
    }
    return true;
}
std::string upper(std::string_view text);

} // namespace skyloom::metadata

namespace skyloom::metadata {
// UTF-16 bytes in the given byte order as UTF-8; an odd last byte is dropped, a lone surrogate
// becomes U+FFFD.
std::string utf16ToUtf8(std::string_view data, bool little);
// Latin-1 or Mac Roman style single bytes kept as they are when ASCII, else as UTF-8 of the
// byte's Latin-1 code point (the family's "converted to UTF-8" for texts without an encoding).
void appendUtf8(std::string& out, std::uint32_t codePoint);
// The code points of a UTF-8 text; a byte that starts no valid sequence counts as U+FFFD.
std::u32string utf8CodePoints(std::string_view text);
bool isValidUtf8(std::string_view text);
// UTF-8 as UTF-16 code units in the given byte order, no byte-order mark, no terminator.
std::string utf8ToUtf16(std::string_view text, bool little);
// Single-byte Latin-1 as UTF-8.
std::string latin1ToUtf8(std::string_view text);
// Single-byte Mac Roman as UTF-8.
std::string macRomanToUtf8(std::string_view text);
// A JPEG comment as text: valid UTF-8 as it is, anything else read as Mac Roman.
std::string commentText(std::string_view bytes);
// The first n characters of a UTF-8 text (a byte that starts no valid sequence counts as one).
std::string firstCharacters(std::string_view text, std::size_t n);
// A stored text as readers take it: up to its first NUL, whatever padding follows.
inline std::string_view untilNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}
} // namespace skyloom::metadata
