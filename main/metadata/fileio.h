#pragma once
// Whole-file reads and writes for the writer and the restore: a write goes through the
// framework's whole-file replacement (a synced temporary renamed over the target), so a failure
// leaves the target as it was. A file that a replacement would change (another owner's, one with
// more links, a group the writer cannot give, extended attributes such as an access list), or in
// a folder the user may not write into or whose rename the folder refuses (a sticky folder), is
// rewritten in place when the user may write the file; a failure there puts its bytes back.

#include <cerrno>
#include <filesystem>
#include <string>

namespace skyloom::metadata {

// Whether the user may write the file itself (links followed): the system grants writing (access
// lists and the superuser included) and the file is not read-only for everyone (no write bit at
// all), which holds even for the superuser. A folder the user may write does not make a
// read-only file writable.
bool userMayWrite(const std::filesystem::path& path);
// The same from the one look-up that also tells whether the file exists.
bool userMayWrite(const std::filesystem::path& path, bool& exists);
// The file a link names, as an absolute path: what a write changes.
std::filesystem::path resolvedPath(const std::filesystem::path& target);
bool readWholeFile(const std::filesystem::path& path, std::string& bytes);
// How a write ended: error 0 when the file holds the new bytes; otherwise opened tells whether
// the file could be opened or made, so that the failure was the write's.
struct Written {
    int error = EACCES;
    bool opened = false;
    // A rewrite in place was refused: no copy of the old bytes could be made.
    bool noCopy = false;
};
// Puts back the old bytes of a rewrite in place that was killed midway, as the first step of a
// write, and removes what killed writers left beside the file; 0, EBUSY while another writer
// rewrites it in place, or the error number when the bytes cannot be put back. path:
// resolvedPath's.
int putBackInterruptedRewrite(const std::filesystem::path& path);
// Writes bytes into the file at path (resolvedPath's), which putBackInterruptedRewrite has
// swept when it exists. previous: the file's bytes now, put back when a write in place fails
// midway.
Written replaceFile(const std::filesystem::path& path, const std::string& bytes,
                    const std::string& previous);

} // namespace skyloom::metadata
