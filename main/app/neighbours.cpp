#include "main/app/neighbours.h"

#include "platform/folderitem.h"

#include <QTextStream>

namespace skyloom::outside {

Neighbours& neighbours() {
    static Neighbours n;
    return n;
}

void openWithDefault(const QString& path) {
    if (const auto& open = neighbours().openFile) {
        open(path);
        return;
    }
    if (const fw::FolderItemPtr item = fw::FolderItem::fromPath(path)) {
        item->Launch();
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
