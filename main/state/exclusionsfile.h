#pragma once
// mm-exclusions.cfg in the data folder, read into and written from Module1.exclusions.

namespace skyloom::Module1 {

// Sets Module1.exclusions from mm-exclusions.cfg; a missing file is created from the empty list
// (a file that cannot be made then is a debug row, not a box: nobody asked to save it). A read
// failure keeps what was read up to it.
void LoadExclusions();
// Writes mm-exclusions.cfg from Module1.exclusions (whole-file write). A failure shows a message
// and leaves the previous file; returns whether the file was written.
bool saveExclusions();

} // namespace skyloom::Module1
