#pragma once
// The small state files of the data folder: the excluded programs (appExclusions.cfg, one name
// per line) and the preview window's size (previewWindow.cfg, width and height on two lines).
// Each is written through a temporary file, so a failed write leaves the previous file.

namespace skyloom::Module1 {

// frmAppExclusions.lstAppExclusions from appExclusions.cfg, one row per line, whatever the
// preferences say about the change log (so a later save never erases stored names). A missing
// file leaves the list as it is; one that cannot be read too, with a debug row.
void loadAppExclusions();
// appExclusions.cfg from the list, in row order. A failure shows "Exclusions couldn't be
// saved" and keeps the previous file; returns whether the file was written.
bool saveAppExclusions();
// previewWindow.cfg from previewWidth and previewHeight, only while frmPreview is visible. A
// failure keeps the previous file and adds a debug row; the sizes stay in memory.
void savePreviewWindow();

} // namespace skyloom::Module1
