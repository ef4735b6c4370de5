#pragma once
// Names of desktop files held by the passes that made them. A pass takes each name with a
// marker beside it (".<name>.taken") that it keeps locked while it lives: a name whose file
// exists, or whose marker a live pass holds, is never given to another pass, and a file whose
// maker still lives is left to that maker. The kernel lets go of the lock when a pass dies, so
// a killed pass's marker is known as stale. Names are taken under the data folder's lock.

#include <QString>

namespace slproc {

// Reserves the desktop file at path for this process; false when its file exists or another
// live pass holds its name (or the marker cannot be made).
bool takeDesktopName(const QString& path);
// Whether a live pass other than this one holds the name of the file at path.
bool heldByAnotherPass(const QString& path);
// Lets go of this process's names and removes their markers.
void releaseDesktopNames();
// Removes, in the folder, the markers of names no live pass holds.
void removeStaleNameMarkers(const QString& dataFolderPath);

} // namespace slproc
