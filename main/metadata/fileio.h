#pragma once
// Whole-file reads and writes for the writer and the restore: a write goes to a temporary file
// in the target's folder, every write is checked, and a rename puts it in place, so a failure
// leaves the target as it was.

#include <filesystem>
#include <string>

namespace skyloom::metadata {

// Whether the user may write the file itself (links followed): its write permission for the
// user's class (owner, group, others) is set and the system grants writing. A folder the user
// may write does not make a read-only file writable.
bool userMayWrite(const std::filesystem::path& path);
bool readWholeFile(const std::filesystem::path& path, std::string& bytes);
bool replaceFile(const std::filesystem::path& target, const std::string& bytes);

} // namespace skyloom::metadata
