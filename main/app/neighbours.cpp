/*
 * Holds the installable functions in one static set and wraps those calls that have a fallback, so
 * that callers need not test the entry themselves. The help page is looked up folder by folder,
 * with a null at one step carried on to the last test.
 */
#include "main/app/neighbours.h"

#include "platform/folderitem.h"
#include "platform/specialfolder.h"

#include <QTextStream>

namespace skyloom::outside {

Neighbours& neighbours() {
    static Neighbours n;
    return n;
}

void openWithDefault(const QString& path) {
    if (const auto& open = neighbours().openFile) {
        open(path);
        // Without this return the file would be opened a second time by Launch.
        return;
    }
    if (const fw::FolderItemPtr item = fw::FolderItem::fromPath(path)) {
        item->Launch();
    }
}

void openHelpPage() {
    const fw::FolderItemPtr program = fw::SpecialFolder::ApplicationFolder();
    const fw::FolderItemPtr help = program ? program->Child(QStringLiteral("help")) : nullptr;
    const fw::FolderItemPtr page = help ? help->Child(QStringLiteral("skyloom.htm")) : nullptr;
    if (page && page->Exists()) {
        openWithDefault(page->AbsolutePath());
    }
}

void callOrReport(const std::function<void()>& entry, const char* what) {
    if (entry) {
        entry();
        return;
    }
    QTextStream(stderr) << "Skyloom: " << what << " is not part of this build\n";
}

} // namespace skyloom::outside
