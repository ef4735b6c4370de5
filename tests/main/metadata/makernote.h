#pragma once
// A Canon-style maker note made by hand, for the writer's tests, and exiftool's reading of one.

#include "tests/main/metadata/bytebuilder.h"
#include "tests/main/metadata/fixtures.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <map>
#include <string>

namespace fixtures {

// The note's firmware text, its last value.
inline const std::string kFirmware("Firmware 1.00\0", 14);

// A Canon-style maker note: a directory whose texts lie at offsets counted from the TIFF header,
// gap bytes behind the EXIF directory, in the Exif segment of picture. With outside, the note's
// stated size leaves out its last text, as some cameras write it, and IFD0's software text
// follows that text. A value size above 0 adds an undefined tag 7777 of that many bytes in front
// of the texts, for a note of any size.
inline std::string withMakerNote(const std::string& picture, bool little, std::uint32_t gap,
                                 bool outside = false, std::uint32_t value = 0) {
    ByteBuilder t;
    t.little = little;
    const std::string make("Canon\0", 6);
    const std::string software("Maker's tool\0", 13);
    const std::uint32_t ifd0Entries = outside ? 3 : 2;
    const std::uint32_t makeAt = 8 + 2 + ifd0Entries * 12 + 4;
    const std::uint32_t exifAt = makeAt + 6;
    const std::uint32_t noteAt = exifAt + 2 + 2 * 12 + 4 + gap;
    const std::string imageType = std::string("IMG:TEST JPEG") + std::string(19, '\0');
    ByteBuilder note;
    note.little = little;
    const std::uint32_t entries = value > 0 ? 4 : 3;
    const std::uint32_t valueAt = noteAt + 2 + entries * 12 + 4;
    const std::uint32_t textsAt = valueAt + value;
    note.u16(entries).entry(0x0006, 2, 32, textsAt).entry(0x0007, 2, 14, textsAt + 32);
    note.entry(0x0010, 4, 1, 0x80000001);
    if (value > 0) {
        note.entry(0x7777, 7, value, valueAt);
    }
    note.u32(0);
    for (std::uint32_t i = 0; i < value; ++i) {
        note.u8(i * 7 + 3);
    }
    note.text(imageType).text(kFirmware);

    t.text(little ? "II" : "MM").u16(42).u32(8);
    t.u16(ifd0Entries).entry(0x010F, 2, 6, makeAt);
    if (outside) {
        t.entry(0x0131, 2, 13, noteAt + static_cast<std::uint32_t>(note.size()));
    }
    t.entry(0x8769, 4, 1, exifAt).u32(0).text(make);
    t.u16(2)
        .entry(0x9000, 7, 4, 0)
        .entry(0x927C, 7, static_cast<std::uint32_t>(note.size() - (outside ? 14 : 0)), noteAt);
    t.bytes.replace(t.size() - 16, 4, "0230");
    t.u32(0).text(std::string(gap, '\0')).text(note.bytes);
    if (outside) {
        t.text(software);
    }
    ByteBuilder file;
    file.u8(0xFF).u8(0xD8).segment(0xE1, std::string("Exif\0\0", 6) + t.bytes);
    return file.bytes + picture.substr(2);
}

// exiftool's maker-note tags of a file.
inline std::map<QString, QJsonValue> makerNoteTags(const QString& file) {
    std::map<QString, QJsonValue> tags;
    const QJsonObject x = exif(file);
    for (auto it = x.begin(); it != x.end(); ++it) {
        if (it.key().startsWith(QStringLiteral("Canon:"))) {
            tags[it.key()] = it.value();
        }
    }
    return tags;
}

} // namespace fixtures
