/*
 * Protects wallpaper.log from being rewritten out of an outdated list: loadLog notes the time of
 * the load, and saveLogFileIfCurrent compares it with the file's modification time before it calls
 * the save entry.
 */
#include "main/app/changelog.h"

#include "main/app/neighbours.h"
#include "main/state/datafolder.h"

#include <QFileInfo>

namespace skyloom::changelog {

namespace {

QDateTime& loadedAt() {
    static QDateTime at;
    return at;
}

QDateTime logModified() {
    const fw::FolderItemPtr file = Module1::dataFile(QStringLiteral("wallpaper.log"));
    if (!file) {
        return {};
    }
    const QFileInfo info(file->AbsolutePath());
    return info.exists() ? info.lastModified() : QDateTime();
}

} // namespace

void loadLog() {
    if (const auto& load = outside::neighbours().loadLog) {
        load();
    }
    loadedAt() = QDateTime::currentDateTime();
}

bool saveLogFileIfCurrent() {
    if (!listIsCurrent(logModified(), loadedAt())) {
        return false;
    }
    if (const auto& save = outside::neighbours().saveLogFile) {
        save();
    }
    return true;
}

bool listIsCurrent(const QDateTime& fileModified, const QDateTime& listLoaded) {
    if (!fileModified.isValid()) {
        return true;
    }
    // With a list loaded at 10:00, a file changed at 09:59 or exactly 10:00 passes and one changed
    // at 10:01 does not.
    return listLoaded.isValid() && fileModified <= listLoaded;
}

} // namespace skyloom::changelog
