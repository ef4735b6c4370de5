/*
 * Serves byte ranges of a picture and turns bytes into numbers, hexadecimal, UTF-8 and MD5
 * digests. A Stream keeps a position and gets its bytes from Source::view, which answers from the
 * block in memory or from loaded runs; when bytes are lacking, view calls load, and load fills the
 * gaps through readInto. These share size_, which drops when a file turns out shorter than at
 * opening, so later views stop there. A view points into storage that the next load may move, so
 * what is kept has to be copied. The text converters share utf8Sequence for reading and appendUtf8
 * for writing.
 */
#include "main/metadata/bytes.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skyloom::metadata {

namespace {
// Files are loaded in steps of at least this many bytes.
constexpr std::uint64_t kLoadStep = 4 * 1024;
// The first read of a file takes this much, which holds the markers and metadata segments of
// most pictures, profiles included, in one system call.
constexpr std::uint64_t kFirstLoad = 16 * 1024;
} // namespace

std::shared_ptr<Source> Source::fromBytes(Bytes bytes) {
    auto source = std::make_shared<Source>();
    // The size is taken before the move, as a moved-from string has no dependable length. file_
    // keeps its -1, which is what makes view serve bytes_.
    source->size_ = bytes.size();
    source->bytes_ = std::move(bytes);
    return source;
}

std::shared_ptr<Source> Source::fromFile(const std::string& path) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return nullptr;
    }
    auto source = std::make_shared<Source>();
    // The descriptor is handed over before fstat, so that the early return below closes it through
    // the destructor.
    source->file_ = file;
    struct stat info {};
    if (::fstat(file, &info) != 0 || info.st_size < 0) {
        return nullptr;
    }
    source->size_ = static_cast<std::uint64_t>(info.st_size);
    return source;
}

// O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link; links among
// the directories before it are still followed.
std::shared_ptr<Source> Source::fromRegularFile(const std::string& path) {
    // Not blocking keeps a FIFO from holding the open up; it changes nothing for a file.
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (file < 0) {
        return nullptr;
    }
    auto source = std::make_shared<Source>();
    source->file_ = file;
    struct stat info {};
    // The type is asked of the open descriptor and not of the path, so the file that is checked is
    // the one that gets read, even if the path is renamed meanwhile.
    if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        return nullptr;
    }
    source->size_ = static_cast<std::uint64_t>(info.st_size);
    return source;
}

Source::~Source() {
    if (file_ >= 0) {
        ::close(file_);
    }
}

// At capacity 16384 a request for 20480 allocates 32768, so the next steps fit without a copy.
// Only the size bytes in use are carried over, and pointers taken from data before the call may be
// stale after it.
void Source::Run::reserve(std::size_t n) {
    if (n <= capacity) {
        return;
    }
    const std::size_t grown = std::max(n, 2 * capacity);
    std::unique_ptr<char[]> more(new char[grown]);
    if (size > 0) {
        std::memcpy(more.get(), data.get(), size);
    }
    data = std::move(more);
    capacity = grown;
}

// Expects from to equal run.end(), since the bytes are placed right behind those the run holds. An
// empty range counts as success, which lets load ask for a last stretch that is already covered.
bool Source::readInto(Run& run, std::uint64_t from, std::uint64_t to) {
    if (to <= from) {
        return true;
    }
    // Room for the whole range is made before the loop, so the target stays put through partial
    // reads; size grows once, after them, by what really arrived.
    run.reserve(run.size + static_cast<std::size_t>(to - from));
    std::uint64_t got = 0;
    while (got < to - from) {
        const ssize_t n =
            ::pread(file_, run.data.get() + run.size + got,
                    static_cast<std::size_t>(to - from - got), static_cast<off_t>(from + got));
        // pread may return less than asked, so the loop goes on from got. An interrupted call is
        // repeated; the end of the file and other errors both end the loop with got short.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<std::uint64_t>(n);
    }
    run.size += static_cast<std::size_t>(got);
    if (got < to - from) {
        // The file became shorter while it was read: what is there is all there is.
        size_ = from + got;
        return false;
    }
    return true;
}

// Makes one run cover start to end and some bytes ahead. On a 100000-byte file a first request for
// 0 to 2 loads 0 to 16384. One for 18000 to 18004 starts within a step of that end, so the same
// run grows to 18004 + 4096 = 22100. One for 50000 to 50004 is too far off and begins a second run
// of 4096 bytes.
void Source::load(std::uint64_t start, std::uint64_t end) {
    auto next = std::upper_bound(runs_.begin(), runs_.end(), start,
                                 [](std::uint64_t at, const Run& r) { return at < r.start; });
    Run run;
    run.start = start;
    std::uint64_t want =
        std::min(size_, std::max(end, start + (runs_.empty() ? kFirstLoad : kLoadStep)));
    if (next != runs_.begin()) {
        auto before = std::prev(next);
        const std::uint64_t beforeEnd = before->end();
        if (start <= beforeEnd + kLoadStep) {
            // A walk that goes on reading forward grows its run by what it asks for and a step
            // ahead.
            run = std::move(*before);
            // The moved-from entry still carries a size but no storage, so it is erased at once
            // and the run goes back in at the end. next stays the place to insert it.
            next = runs_.erase(before);
            want = std::min(size_, std::max(end, beforeEnd) + kLoadStep);
        }
    }
    std::uint64_t from = run.end();
    bool whole = true;
    // Runs that the new one reaches become part of it.
    while (whole && next != runs_.end() && next->start <= want) {
        // Reserving up to the end of next covers both the gap and the copy, so the memcpy below
        // has its room.
        run.reserve(static_cast<std::size_t>(std::max(want, next->end()) - run.start));
        whole = readInto(run, from, next->start);
        if (whole) {
            std::memcpy(run.data.get() + run.size, next->data.get(), next->size);
            run.size += next->size;
            from = next->end();
            want = std::max(want, from);
        }
        // next is dropped even when the gap could not be filled: size_ then lies before its start,
        // so view no longer reaches its bytes.
        next = runs_.erase(next);
    }
    if (whole) {
        readInto(run, from, want);
    }
    // A run that got no bytes is left out, so each stored run holds at least one.
    if (run.size > 0) {
        runs_.insert(next, std::move(run));
    }
}

std::string_view Source::view(std::uint64_t start, std::uint64_t n) {
    if (start >= size_) {
        return {};
    }
    // Cutting n to what is left also keeps start + n from overflowing further down.
    n = std::min(n, size_ - start);
    if (file_ < 0) {
        return std::string_view(bytes_).substr(static_cast<std::size_t>(start),
                                               static_cast<std::size_t>(n));
    }
    // Reads come in small steps through one run: it is looked at first.
    if (last_ < runs_.size()) {
        // load may have erased or inserted runs since last_ was set. The range test covers that: a
        // stale index only misses, and the search below finds the right run.
        const Run& run = runs_[last_];
        if (start >= run.start && start - run.start < run.size &&
            n <= run.size - (start - run.start)) {
            return std::string_view(run.data.get() + (start - run.start),
                                    static_cast<std::size_t>(n));
        }
    }
    // The first pass answers when all n bytes are there, else load runs. The second takes whatever
    // load could get, so a file that ends early gives a short view and not another round of
    // loading.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto next = std::upper_bound(runs_.begin(), runs_.end(), start,
                                     [](std::uint64_t at, const Run& r) { return at < r.start; });
        if (next != runs_.begin()) {
            const Run& run = *std::prev(next);
            const std::uint64_t offset = start - run.start;
            if (offset < run.size) {
                const std::uint64_t have = std::min<std::uint64_t>(n, run.size - offset);
                if (have == n || attempt == 1) {
                    last_ = static_cast<std::size_t>(std::prev(next) - runs_.begin());
                    return std::string_view(run.data.get() + offset,
                                            static_cast<std::size_t>(have));
                }
            }
        }
        load(start, start + n);
        // load may have lowered size_ to start or below, where the plain subtraction would wrap.
        n = start < size_ ? std::min(n, size_ - start) : 0;
    }
    return {};
}

std::uint8_t Stream::u8() {
    const std::string_view v = source_->view(pos_, 1);
    skip(1);
    return v.empty() ? 0 : static_cast<std::uint8_t>(v[0]);
}

// With one byte left the result is 0, not the byte that was there, and the position ends one past
// the length. Asking remaining() first tells this from a stored 0; u32 works the same way with
// four bytes.
std::uint16_t Stream::u16() {
    const std::string_view v = source_->view(pos_, 2);
    skip(2);
    return static_cast<std::uint16_t>(readNumber(v, 0, 2, littleEndian));
}

std::uint32_t Stream::u32() {
    const std::string_view v = source_->view(pos_, 4);
    skip(4);
    return readNumber(v, 0, 4, littleEndian);
}

// The bytes are copied because a later read may move the storage behind the view. The position
// advances by the full n even when the copy is cut short.
Bytes Stream::bytes(std::uint64_t n) {
    const std::string_view v = source_->view(pos_, n);
    skip(n);
    return Bytes(v);
}

// For the bytes 12 34 and a count of 2 the text is "1234" in big-endian order and "3412" in
// little-endian; if only 12 is left, it is "1200" and "0012". A count below 1 leaves the position
// alone.
std::string Stream::readAsHex(int count) {
    if (count < 1) {
        return {};
    }
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const std::string_view v = source_->view(pos_, static_cast<std::uint64_t>(count));
    skip(static_cast<std::uint64_t>(count));
    // Bytes past the end read as zeros; the digits are written in place, last byte first when
    // the order is little-endian.
    std::string hex(2 * static_cast<std::size_t>(count), '0');
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(v[i]);
        const std::size_t at = littleEndian ? static_cast<std::size_t>(count) - 1 - i : i;
        hex[2 * at] = kDigits[b >> 4];
        hex[2 * at + 1] = kDigits[b & 15];
    }
    return hex;
}

// Takes the most significant byte first in either order, walking backwards for little-endian: 01
// 02 gives 258 big-endian and 513 little-endian. A number lying partly outside data is 0
// altogether. With a width above 4 the leading bytes would be shifted out.
std::uint32_t readNumber(std::string_view data, std::uint64_t at, int width, bool little) {
    if (!fits(at, static_cast<std::uint64_t>(width), data.size())) {
        return 0;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
        const int index = little ? width - 1 - i : i;
        value = (value << 8) |
                static_cast<std::uint8_t>(
                    data[static_cast<std::size_t>(at) + static_cast<std::size_t>(index)]);
    }
    return value;
}

void putU8(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
}

void putU16(Bytes& out, std::uint32_t value) {
    putU8(out, value >> 8);
    putU8(out, value);
}

// The value is passed down unmasked, as putU8 keeps just the low eight bits: 0x01020304 is
// appended as 01 02 03 04.
void putU32(Bytes& out, std::uint32_t value) {
    putU16(out, value >> 16);
    putU16(out, value);
}

std::string hexOf(std::string_view data) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(data.size() * 2);
    for (const char c : data) {
        const auto b = static_cast<std::uint8_t>(c);
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

namespace {
// Changes ASCII letters alone and does not consult the locale, so the bytes of longer UTF-8
// sequences pass through as they are.
char upperChar(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
} // namespace

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = upperChar(c);
    }
    return out;
}

} // namespace skyloom::metadata

namespace skyloom::metadata {

// The range of cp picks the length, and each trailing byte holds six bits: U+20AC becomes E2 82
// AC. Surrogates and values above 0x10FFFF are not tested for, so callers have to replace them
// first, as utf16ToUtf8 does.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string utf16ToUtf8(std::string_view data, bool little) {
    std::string out;
    const std::size_t units = data.size() / 2;
    out.reserve(units);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    // Each unit is put together from single bytes, so data need not be aligned and the machine's
    // own byte order plays no part.
    auto unitAt = [&](std::size_t i) -> std::uint32_t {
        const std::uint32_t first = bytes[2 * i];
        const std::uint32_t second = bytes[2 * i + 1];
        return little ? first | (second << 8) : (first << 8) | second;
    };
    // A run of ASCII, the common case, is written in one go.
    std::size_t ascii = 0;
    while (ascii < units && unitAt(ascii) < 0x80) {
        ++ascii;
    }
    out.resize(ascii);
    for (std::size_t i = 0; i < ascii; ++i) {
        out[i] = static_cast<char>(unitAt(i));
    }
    for (std::size_t i = ascii; i < units; ++i) {
        const std::uint32_t unit = unitAt(i);
        if (unit < 0x80) {
            out.push_back(static_cast<char>(unit));
            continue;
        }
        // A high surrogate needs a low one right after it: D83D DE00 gives 0x10000 + (0x3D << 10)
        // + 0x200 = 0x1F600, and the extra step of i consumes the low half. Without a partner only
        // this unit is replaced, and the next is judged on its own.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
            const std::uint32_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        appendUtf8(out, (unit >= 0xD800 && unit <= 0xDFFF) ? 0xFFFD : unit);
    }
    return out;
}

namespace {
// Length of the valid UTF-8 sequence at i and its code point; 0 when none starts there.
std::size_t utf8Sequence(std::string_view text, std::size_t i, std::uint32_t& cp) {
    // i must lie inside text. cp may have been written even when the result is 0, so callers go by
    // the length.
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t least = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        cp = b0 & 0x1F;
        least = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        cp = b0 & 0x0F;
        least = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        cp = b0 & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - i < length) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // least turns away overlong forms: C0 80 has the shape of a two-byte sequence but yields 0,
    // below the 0x80 where two bytes become necessary. Encoded surrogates such as ED A0 80 fail
    // here too.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return length;
}
} // namespace

std::u32string utf8CodePoints(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp = 0;
        const std::size_t n = utf8Sequence(text, i, cp);
        out.push_back(n ? cp : 0xFFFD);
        // A bad byte moves the walk on by one, so a valid sequence right behind it is not lost: E2
        // 82 41 gives U+FFFD, U+FFFD and 'A'.
        i += n ? n : 1;
    }
    return out;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp = 0;
        const std::size_t n = utf8Sequence(text, i, cp);
        if (n == 0) {
            return false;
        }
        i += n;
    }
    return true;
}

std::string utf8ToUtf16(std::string_view text, bool little) {
    std::string out;
    auto unit = [&](std::uint32_t u) {
        const char hi = static_cast<char>(u >> 8);
        const char lo = static_cast<char>(u & 0xFF);
        out.push_back(little ? lo : hi);
        out.push_back(little ? hi : lo);
    };
    for (const char32_t cp : utf8CodePoints(text)) {
        if (cp >= 0x10000) {
            // Splits the 20 bits left after the subtraction into halves: for U+1F600 v is 0xF600,
            // which gives 0xD800 + 0x3D and 0xDC00 + 0x200.
            const std::uint32_t v = static_cast<std::uint32_t>(cp) - 0x10000;
            unit(0xD800 + (v >> 10));
            unit(0xDC00 + (v & 0x3FF));
        } else {
            unit(static_cast<std::uint32_t>(cp));
        }
    }
    return out;
}

std::string latin1ToUtf8(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // Latin-1 bytes equal their code points. The unsigned cast matters: a sign-extended E9
        // would end up in the four-byte branch.
        appendUtf8(out, static_cast<unsigned char>(c));
    }
    return out;
}

namespace {
// Mac Roman's bytes 0x80 to 0xFF as code points.
constexpr char16_t kMacRoman[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};
} // namespace

std::string macRomanToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        // The table begins at 0x80, hence the offset: byte 0x80 takes the first entry, 0x00C4, and
        // is written as C3 84.
        appendUtf8(out, b < 0x80 ? b : kMacRoman[b - 0x80]);
    }
    return out;
}

std::string commentText(std::string_view bytes) {
    // UTF-8 is tried first because only that test can fail; any byte has a Mac Roman reading.
    return isValidUtf8(bytes) ? std::string(bytes) : macRomanToUtf8(bytes);
}

std::string firstCharacters(std::string_view text, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t count = 0; count < n && i < text.size(); ++count) {
        std::uint32_t cp = 0;
        const std::size_t length = utf8Sequence(text, i, cp);
        // The cut falls between sequences, so no character is split, and invalid bytes are kept as
        // they are. An n beyond the end gives the whole text.
        i += length ? length : 1;
    }
    return std::string(text.substr(0, i));
}

std::string md5(std::string_view data) {
    static constexpr std::uint32_t kShift[64] = {
        7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
        14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
        4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};
    // Built on the first call and kept: entry i is the whole part of |sin(i + 1)| times 2^32, as
    // MD5 defines its constants.
    static const auto kSine = [] {
        std::array<std::uint32_t, 64> k{};
        for (std::size_t i = 0; i < 64; ++i) {
            k[i] = static_cast<std::uint32_t>(
                std::floor(std::fabs(std::sin(static_cast<double>(i + 1))) * 4294967296.0));
        }
        return k;
    }();
    std::string message(data);
    const std::uint64_t bits = static_cast<std::uint64_t>(data.size()) * 8;
    message.push_back('\x80');
    // Fills up to 8 bytes short of a block, which the bit length then completes. Three bytes of
    // data become 3 + 1 + 52 + 8 = 64; 56 bytes leave no room after the 0x80 and grow to 128.
    while (message.size() % 64 != 56) {
        message.push_back('\0');
    }
    for (int i = 0; i < 8; ++i) {
        message.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
    std::uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    for (std::size_t block = 0; block < message.size(); block += 64) {
        std::uint32_t w[16];
        for (std::size_t i = 0; i < 16; ++i) {
            w[i] = 0;
            for (std::size_t b = 0; b < 4; ++b) {
                w[i] |= static_cast<std::uint32_t>(
                            static_cast<unsigned char>(message[block + 4 * i + b]))
                        << (8 * b);
            }
        }
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
        for (std::size_t i = 0; i < 64; ++i) {
            std::uint32_t f = 0;
            std::size_t g = 0;
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            // The sum wraps modulo 2^32, as MD5 requires. Each assignment below takes its
            // neighbour's old value, so b must change last, after c has received it. The shifts
            // run from 4 to 23, which keeps 32 minus the shift a valid count.
            const std::uint32_t sum = a + f + kSine[i] + w[g];
            a = d;
            d = c;
            c = b;
            b += (sum << kShift[i]) | (sum >> (32 - kShift[i]));
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
    }
    std::string digest;
    for (const std::uint32_t word : h) {
        // Words go out low byte first, as they were read in. The result is 16 raw bytes; hexOf
        // makes digits of them.
        for (int i = 0; i < 4; ++i) {
            digest.push_back(static_cast<char>((word >> (8 * i)) & 0xFF));
        }
    }
    return digest;
}

} // namespace skyloom::metadata
