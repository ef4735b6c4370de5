#pragma once
// Whole-file reads and writes for the writer and the restore: a write goes through the
// framework's whole-file replacement (a synced temporary renamed over the target), so a failure
// leaves the target as it was. A file of another owner (whom a rename would take it from), or in
// a folder the user may not write into or whose rename the folder refuses (a sticky folder), is
// rewritten in place when the user may write the file.

#include <filesystem>
#include <string>

namespace skyloom::metadata {

// Whether the user may write the file itself (links followed): the system grants writing (access
// lists and the superuser included) and the file is not read-only for everyone (no write bit at
// all), which holds even for the superuser. A folder the user may write does not make a
// read-only file writable.
bool userMayWrite(const std::filesystem::path& path);
bool readWholeFile(const std::filesystem::path& path, std::string& bytes);
// previous: the target's bytes now, put back when a write in place fails midway.
bool replaceFile(const std::filesystem::path& target, const std::string& bytes,
                 const std::string& previous);

} // namespace skyloom::metadata
