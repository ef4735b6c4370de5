#include "main/app/neighbours.h"

#include "platform/folderitem.h"

#include <QDesktopServices>
#include <QTextStream>
#include <QUrl>

namespace skyloom::outside {

Neighbours& neighbours() {
    static Neighbours n;
    return n;
}

void callOrReport(const std::function<void()>& entry, const char* what) {
    if (entry) {
        entry();
        return;
    }
    QTextStream(stderr) << "Skyloom: " << what << " is not part of this build\n";
}

void openWebAddress(const QString& url) {
    if (const auto& open = neighbours().openWebAddress) {
        open(url);
        return;
    }
    QDesktopServices::openUrl(QUrl(url));
}

void openFile(const QString& path) {
    if (const auto& open = neighbours().openFile) {
        open(path);
        return;
    }
    if (const fw::FolderItemPtr file = fw::FolderItem::fromPath(path)) {
        file->Launch();
    }
}

} // namespace skyloom::outside
