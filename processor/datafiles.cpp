/*
 * Resolves names one level at a time from the data folder, which is asked for again on each call,
 * not kept here.
 */
#include "processor/datafiles.h"

#include "platform/core/filenames.h"
#include "platform/core/specialfolder.h"
#include "processor/module1.h"

namespace slproc::Module1 {

namespace {

fw::FolderItemPtr skyloomFolder() {
    return fw::SpecialFolder::DataFolder(preferenceLocation);
}

} // namespace

fw::FolderItemPtr dataFolderFile(const QString& name) {
    return fw::childIgnoringCase(skyloomFolder(), name);
}

fw::FolderItemPtr processFile(const QString& name) {
    // Letter case is ignored at this level too: a folder spelled "Process" also matches.
    const auto process = fw::childIgnoringCase(skyloomFolder(), QStringLiteral("process"));
    return fw::childIgnoringCase(process, name);
}

} // namespace slproc::Module1
