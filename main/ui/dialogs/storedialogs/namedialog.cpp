/*
 * Gives the name dialogs one frame and turns a typed name into a new file. The name check comes
 * first, then the file lookup, the existence test and the write. The first step that fails shows
 * its message and returns false, so a caller can keep its dialog open.
 */
#include "main/ui/dialogs/storedialogs/namedialog.h"

#include "main/state/datafolder.h"
#include "main/ui/dialogs/formats/dialogformats.h"
#include "platform/core/exceptions.h"
#include "platform/core/storedlines.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/window.h"
#include "platform/ui/windowframe.h"

namespace skyloom::dialogs {

void setUpNameDialogFrame(fw::Window& window) {
    fw::setFixedFrame(window, false);
    window.setMinSize(64, 64);
    window.setMaxSize(32000, 32000);
    window.setWindowModality(Qt::ApplicationModal);
    window.setCentredOverActive(true); // over its parent, the window in front when it opens
}

bool makeDataFile(const QString& name, const QString& extension, const QStringList& lines,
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
    // Tested before the write, so that the lines of an existing file are not replaced.
    if (file->Exists()) {
        fw::MsgBox(existsMessage);
        return false;
    }
    try {
        fw::writeStoredLines(file->path(), lines);
    } catch (const fw::RuntimeException& failure) {
        fw::MsgBox(writeFailure(fileName, failure.Message()));
        return false;
    }
    return true;
}

} // namespace skyloom::dialogs
