#pragma once
// The state one read keeps across its walkers: what was visited and how deep it is, so no
// directory or resource block is read twice and no chain of pointers nests without end.

#include "main/metadata/imagemetadata.h"

#include <cstdint>
#include <set>
#include <vector>

namespace skyloom {

struct ImageMetaData::Walk {
    // Deeper nesting of directories and resource blocks than this is not followed.
    static constexpr int kDeepest = 8;
    // At most this many directories and resource runs are walked in one read.
    static constexpr int kMostBlocks = 64;
    // At most this many numeric values are kept in one read (each costs a few dozen bytes).
    static constexpr std::uint64_t kMostValues = 1u << 20;

    std::set<std::uint64_t> directories;
    std::set<std::uint64_t> resourceRuns;
    int depth = 0;
    int blocks = 0;
    std::uint64_t values = 0;
    // Bytes that tag values and resources may still copy out of the data: entries that all
    // point at the same large run must not multiply it.
    std::uint64_t bytesLeft = 0;
    // Where the directories, the values outside their entries and the strips and thumbnail of
    // the TIFF structure begin, and where the maker note read last ends (0: none): the bytes
    // between the two belong to the note.
    std::vector<std::uint64_t> structureStarts;
    std::uint64_t makerNoteEnd = 0;
};

// A segment's data: where it begins and how many bytes it has, its length field left out.
struct ImageMetaData::Segment {
    std::uint64_t at = 0;
    std::uint64_t length = 0;
};

// Holds one level of nesting for as long as it lives.
class NestingLevel {
public:
    explicit NestingLevel(int& depth) : depth_(depth) { ++depth_; }
    ~NestingLevel() { --depth_; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

private:
    int& depth_;
};

} // namespace skyloom
