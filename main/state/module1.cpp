/*
 * Picks the folder where a chooser first opens and holds two small helpers of the module state.
 * startFolderPath also gives previousFolderPath its start value, so it runs while globals are
 * still being initialised.
 */
#include "main/state/module1.h"

#include "platform/core/filenames.h"
#include "platform/core/specialfolder.h"
#include "platform/core/strings.h"

namespace skyloom::Module1 {

QString chooserStartFolder(const QString& desktop, const QString& pictures, const QString& home,
                           const std::function<bool(const QString&)>& isFolder) {
    for (const QString& folder : {desktop, pictures}) {
        // The empty test comes first, so isFolder is not asked about a folder that has no path.
        if (!folder.isEmpty() && isFolder(folder)) {
            return folder;
        }
    }
    // Home is returned untested, as the last resort.
    return home;
}

QString startFolderPath() {
    const auto pathOf = [](const fw::FolderItemPtr& item) {
        // A nil folder item becomes "", which chooserStartFolder skips.
        return item ? item->AbsolutePath() : QString();
    };
    return chooserStartFolder(
        pathOf(fw::SpecialFolder::Desktop()), pathOf(fw::SpecialFolder::Pictures()),
        pathOf(fw::SpecialFolder::Home()),
        [](const QString& path) { return fw::isFolder(fw::Path::fromCarried(path)); });
}

bool Bool(const QString& text) {
    // The framework's text equality ignores case, so "true" and "TRUE" match as well.
    return fw::textEquals(text, QStringLiteral("True")) ||
           fw::textEquals(text, QStringLiteral("true"));
}

double CPUUsage2() {
    return 0.0;
}

} // namespace skyloom::Module1
