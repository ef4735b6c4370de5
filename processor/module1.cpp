/*
 * Keeps the debug log in memory and finds items of the data folder whatever their letter case.
 */
#include "processor/module1.h"

#include "platform/core/exceptions.h"
#include "platform/core/filenames.h"
#include "platform/core/specialfolder.h"

namespace slproc::Module1 {

void addDebug(const QString& message) {
    debugLog += message;
    debugLog += QLatin1Char('\n');
    debugLog += QLatin1Char('\r');
}

void debugLine(const QString& text) {
    if (debug == 1) {
        addDebug(text);
    }
}

fw::FolderItemPtr dataFolderItem() {
    // Called only for its check: an unset location fails here with this message.
    fw::deref(preferenceLocation, "no Documents folder");
    return fw::SpecialFolder::DataFolder(preferenceLocation);
}

fw::FolderItemPtr dataFile(const QString& name) {
    return fw::childIgnoringCase(dataFolderItem(), name);
}

fw::FolderItemPtr dataFile(const QString& folder, const QString& name) {
    // The folder is matched first, then the name inside it.
    return fw::childIgnoringCase(fw::childIgnoringCase(dataFolderItem(), folder), name);
}

} // namespace slproc::Module1
