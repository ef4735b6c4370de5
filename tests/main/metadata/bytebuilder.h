#pragma once
// Builds picture bytes by hand for the cases no tool writes: numbers in either byte order, text,
// and JPEG segments.

#include <cstdint>
#include <string>

struct ByteBuilder {
    std::string bytes;
    bool little = false;

    ByteBuilder& u8(std::uint32_t v) {
        bytes.push_back(static_cast<char>(v & 0xFF));
        return *this;
    }
    ByteBuilder& u16(std::uint32_t v) { return little ? u8(v).u8(v >> 8) : u8(v >> 8).u8(v); }
    ByteBuilder& u32(std::uint32_t v) {
        return little ? u16(v & 0xFFFF).u16(v >> 16) : u16(v >> 16).u16(v & 0xFFFF);
    }
    ByteBuilder& text(const std::string& t) {
        bytes += t;
        return *this;
    }
    // One 12-byte directory entry.
    ByteBuilder& entry(std::uint32_t tag, std::uint32_t type, std::uint32_t count,
                       std::uint32_t value) {
        return u16(tag).u16(type).u32(count).u32(value);
    }
    // A JPEG segment: marker, big-endian length, data.
    ByteBuilder& segment(std::uint32_t code, const std::string& data) {
        const bool was = little;
        little = false;
        u8(0xFF).u8(code).u16(static_cast<std::uint32_t>(data.size() + 2));
        little = was;
        return text(data);
    }
    std::size_t size() const { return bytes.size(); }
};

// A baseline frame of width x height with three components.
inline std::string frameHeader(int width, int height) {
    ByteBuilder b;
    b.u8(8).u16(static_cast<std::uint32_t>(height)).u16(static_cast<std::uint32_t>(width)).u8(3);
    b.text(std::string("\x01\x11\x00\x02\x11\x00\x03\x11\x00", 9));
    return b.bytes;
}
