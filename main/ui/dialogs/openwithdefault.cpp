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

bool openWithDefaultProgram(const fw::FolderItem& file) {
    return saidWhenNotOpened(file.Launch(), fw::displayPath(file.path()));
}

bool openLocalPath(const fw::Path& path) {
    return saidWhenNotOpened(fw::openLocalFile(path), fw::displayPath(path));
}

bool openWebPage(const QString& url) {
    return saidWhenNotOpened(fw::openWebAddress(url), url);
}

} // namespace skyloom::ui
