#include "main/ui/dialogs/storedialogs/namedialog.h"

#include "main/state/datafolder.h"
#include "main/ui/dialogs/formats/dialogformats.h"
#include "platform/core/exceptions.h"
#include "platform/core/filewriter.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/window.h"

namespace skyloom::dialogs {

void setUpNameDialogFrame(fw::Window& window) {
    window.setResizeable(false);
    window.setCloseButton(false);
    window.setMinimizeButton(false);
    window.setMaximizeButton(false);
    window.setMinSize(64, 64);
    window.setMaxSize(32000, 32000);
    window.setWindowModality(Qt::ApplicationModal);
    window.setCentredOverActive(true); // over its parent, the window in front when it opens
}

bool makeDataFile(const QString& name, const QString& extension, const QByteArray& bytes,
                  const QString& emptyMessage, const QString& existsMessage) {
    if (const QString refusal = fileNameRefusal(name, emptyMessage); !refusal.isEmpty()) {
        fw::MsgBox(refusal);
        return false;
    }
    const QString fileName = name + extension;
    const fw::FolderItemPtr file = Module1::dataFile(fileName);
    if (!file) {
        fw::MsgBox(writeFailure(fileName));
        return false;
    }
    if (file->Exists()) {
        fw::MsgBox(existsMessage);
        return false;
    }
    try {
        fw::writeWholeFile(file->path(), bytes);
    } catch (const fw::RuntimeException&) {
        fw::MsgBox(writeFailure(fileName));
        return false;
    }
    return true;
}

} // namespace skyloom::dialogs
