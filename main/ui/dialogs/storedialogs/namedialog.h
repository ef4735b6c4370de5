#pragma once
// What the three name dialogs ("New Grouping", "New Picture-In-Picture", "Copy
// Picture-In-Picture") share: their frame and the file they make in the data folder.

#include <QString>
#include <QStringList>

namespace fw {
class Window;
}

namespace skyloom::dialogs {

inline constexpr int kNameDialogWidth = 350;
inline constexpr int kNameDialogHeight = 122;

// A movable modal dialog, not resizable, without a close box or minimise and zoom buttons, placed
// over the other windows.
void setUpNameDialogFrame(fw::Window& window);

// Makes <name><extension> in the data folder with the lines, written whole through the line
// encoder, unless a message refuses it: fileNameRefusal (emptyMessage for an empty name),
// existsMessage when an item of that name (letter case ignored) is there already, which stays as
// it was, and a failure to write (a value with a line break among them), which names the file
// and its reason and leaves nothing behind. True when the file was made.
bool makeDataFile(const QString& name, const QString& extension, const QStringList& lines,
                  const QString& emptyMessage, const QString& existsMessage);

} // namespace skyloom::dialogs
