#include "main/ui/dialogs/openwithdefault.h"

#include "platform/ui/messagebox.h"

namespace skyloom::ui {

bool openWithDefaultProgram(const fw::FolderItem& file) {
    if (file.Launch()) {
        return true;
    }
    fw::MsgBox(QStringLiteral("No program is set to open ") + file.path());
    return false;
}

} // namespace skyloom::ui
