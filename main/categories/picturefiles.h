#pragma once
// The selected category's picture files, from the category panel.

namespace skyloom::Module1 {

// Writes cat_<name>.cat (five lines from the panel: enabled, monitor-specific, monitor list,
// watch folder ending in "/", sub-folders) and cat_<name>.lst (one line per row of lstWallFiles:
// the entry's field 0 as stored, "{}", the summary, "{}") for the selected category, each through
// a temporary file and a rename. Nothing without a selected category; failures reach the caller.
void saveCategory();

// For each selected picture, creates its description file (formats::descriptionFilePath) with
// the line "Replace with description" when it is missing, and opens it; a row that fails is
// passed over without a message. When no program opens the first file, a message box says so
// and the rest are made but not opened.
void createDescriptionFile();

// Opens each selected picture with its default application; "Failed to open file" for each row
// that cannot be opened.
void sendToEditor();

} // namespace skyloom::Module1
