/*
 * Builds ICC profiles in memory as input for tests. The element helpers each return one tag's data
 * with its type signature in front, a Profile pairs such data with tag signatures, and bytes()
 * works out the offsets and joins the parts. The members stay public, so a caller can change
 * sampleProfile's header or tags before it calls bytes().
 */
#pragma once
// An ICC profile built byte by byte: header, a tag table and the elements it points at.

#include "tests/main/metadata/bytebuilder.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace icc {

struct Profile {
    ByteBuilder header;
    std::vector<std::pair<std::string, std::string>> tags;
    // Tags with equal elements point at one copy of it, as sRGB's three curves do.
    bool shareEqual = false;

    // Offsets count from a header of exactly 128 bytes, which is taken for granted here. With the
    // five tags of sampleProfile the first element lies at 128 + 4 + 5 * 12 = 192, and the next,
    // behind 108 bytes of "desc", at 300.
    std::string bytes() const {
        std::uint32_t offset = 128 + 4 + static_cast<std::uint32_t>(tags.size()) * 12;
        ByteBuilder table;
        ByteBuilder data;
        table.u32(static_cast<std::uint32_t>(tags.size()));
        std::vector<std::pair<std::string, std::uint32_t>> placed;
        for (const auto& tag : tags) {
            const std::string& signature = tag.first;
            const std::string& element = tag.second;
            const auto same = std::find_if(placed.begin(), placed.end(),
                                           [&](const auto& p) { return p.first == element; });
            const std::uint32_t size = static_cast<std::uint32_t>(element.size());
            if (shareEqual && same != placed.end()) {
                table.text(signature).u32(same->second).u32(size);
                continue;
            }
            table.text(signature).u32(offset).u32(size);
            placed.emplace_back(element, offset);
            data.text(element);
            offset += size;
        }
        std::string all = header.bytes + table.bytes + data.bytes;
        // The header's first field is the whole size, big-endian, known only once all parts are
        // joined.
        for (int i = 0; i < 4; ++i) {
            all[static_cast<std::size_t>(i)] =
                static_cast<char>((all.size() >> (24 - 8 * i)) & 0xFF);
        }
        return all;
    }
};

inline std::string textElement(const std::string& type, const std::string& body) {
    return type + std::string(4, '\0') + body;
}

inline std::string descElement(const std::string& ascii) {
    ByteBuilder b;
    // The count includes the NUL, which the next line writes before the empty Unicode and
    // ScriptCode parts.
    b.text("desc").u32(0).u32(static_cast<std::uint32_t>(ascii.size() + 1)).text(ascii);
    b.u8(0).u32(0).u32(0).u16(0).u8(0).text(std::string(67, '\0'));
    return b.bytes;
}

inline std::string mlucElement(const std::string& utf16be) {
    ByteBuilder b;
    b.text("mluc").u32(0).u32(1).u32(12).text("enUS");
    // The text starts at 28: 16 bytes of fixed fields and one record of 12.
    b.u32(static_cast<std::uint32_t>(utf16be.size())).u32(28).text(utf16be);
    return b.bytes;
}

inline Profile sampleProfile() {
    Profile p;
    ByteBuilder& h = p.header;
    h.u32(0).text("lcms").u8(4).u8(0x30).u16(0).text("mntr").text("RGB ").text("XYZ ");
    h.u16(1998).u16(2).u16(9).u16(6).u16(49).u16(0);
    h.text("acsp").text("MSFT").u32(0).text("MANU").text("MODL");
    h.text(std::string(128 - h.size(), '\0'));
    p.tags = {
        {"desc", descElement("sRGB IEC61966-2.1")},
        {"cprt", textElement("text", std::string("Sample\0", 7))},
        {"tech", textElement("sig ", "CRT ")},
        {"dmnd", mlucElement(std::string("\0M\0a\0k\0e\0r", 10))},
        {"wtpt", textElement("XYZ ", std::string(12, '\x01'))},
    };
    return p;
}

} // namespace icc
