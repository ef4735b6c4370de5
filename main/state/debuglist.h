#pragma once
// The debug list: the running list of short diagnostic rows that the change cycle, the picture
// choice, the mosaic tiles and the category update write (frmDebug.debugList). The rows are kept
// only there, for the user to read or export; nothing writes them to a file or to a console. The
// window that holds the list is built above the module state and hands it over at start-up.

#include <QString>
#include <functional>

namespace fw {
class ListBox;
}

namespace skyloom::Module1 {

// The most rows the list holds after an append.
inline constexpr int kDebugListLimit = 200;

// Appends text, as readableText shows it (bytetext.h), as the list's last row; when the list then
// holds more than kDebugListLimit rows, every row is removed, the new one too. The only code that
// adds or removes rows of the list. Before a list is installed the row is dropped.
void addDebug(const QString& text);

// Where addDebug finds the list (asked at every row, so that the window may be built on first
// use); an empty function, or one that gives nullptr, drops the rows.
void setDebugList(std::function<fw::ListBox*()> list);

} // namespace skyloom::Module1
