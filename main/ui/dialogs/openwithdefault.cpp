#include "main/ui/dialogs/openwithdefault.h"

#include "platform/core/desktopopen.h"
#include "platform/ui/messagebox.h"

namespace skyloom::ui {

namespace {

bool saidWhenNotOpened(bool opened, const QString& target) {
    if (!opened) {
        fw::MsgBox(QStringLiteral("No program is set to open ") + target);
    }
    return opened;
}

} // namespace

// What the press told before it opens something ("a web browser will now open") is seen first.
bool openWithDefaultProgram(const fw::FolderItem& file) {
    fw::tellGatheredNotices();
    return saidWhenNotOpened(file.Launch(), fw::displayPath(file.path()));
}

bool openLocalPath(const fw::Path& path) {
    fw::tellGatheredNotices();
    return saidWhenNotOpened(fw::openLocalFile(path), fw::displayPath(path));
}

bool openWebPage(const QString& url) {
    fw::tellGatheredNotices();
    return saidWhenNotOpened(fw::openWebAddress(url), url);
}

} // namespace skyloom::ui
