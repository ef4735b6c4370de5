/*
 * Shows text rows in a resizable window and writes them to a file on request. An export runs from
 * PushButton1_Action through rows, which copies the list's entries, and debugLogText, which joins
 * them into one block of bytes, to a single write of the whole file. The rows live in the list
 * control itself, so hiding the window instead of destroying it is what preserves them.
 */
#include "main/ui/preferences/debugwindow.h"

#include "main/ui/dialogs/apphooks.h"
#include "main/ui/dialogs/controlstyle.h"
#include "platform/core/bytetext.h"
#include "platform/core/exceptions.h"
#include "platform/core/filenames.h"
#include "platform/core/filewriter.h"
#include "platform/core/specialfolder.h"
#include "platform/ui/messagebox.h"

using namespace Qt::StringLiterals;

namespace skyloom {

DebugWindow::DebugWindow() : fw::Window(kWidth, kHeight, u"Debug Log"_s) {
    setResizeable(true);
    setCloseButton(true);
    setMinimizeButton(false);
    setMaximizeButton(false);
    setBelongsToOpener(true); // over the about window, which opens it

    auto* list = ui::systemFont(make_debugList({0, 0, 398, 256}));
    list->setColumnCount(1);
    list->setHasHeading(false);
    list->setSelectionType(fw::ListBox::SelectionType::Single);
    list->setVerticalScrollBar(true);
    list->setHorizontalScrollBar(false);
    list->LockRight = true;
    list->LockBottom = true;

    auto* exportButton = ui::systemFont(make_PushButton1({20, 264, 120, 22}));
    exportButton->setCaption(u"Export"_s);
    // Releasing the top while holding the bottom lets the button follow the lower edge without
    // stretching. It starts 8 pixels above that edge: 294 - 264 - 22.
    exportButton->LockLeft = false;
    exportButton->LockTop = false;
    exportButton->LockBottom = true;

    exportButton->Action = [this] {
        PushButton1_Action();
    };
}

bool DebugWindow::Event_CancelClose(bool appQuitting) {
    return ui::hideUnlessQuitting(*this, appQuitting);
}

QStringList DebugWindow::rows() const {
    QStringList result;
    const fw::ListBox* list = debugList();
    // Rows are taken from the top down, and an empty list gives an empty result.
    for (int i = 0; i < list->ListCount(); ++i) {
        result << list->List(i);
    }
    return result;
}

void DebugWindow::PushButton1_Action() {
    const QStringList lines = rows();
    if (lines.isEmpty()) {
        fw::MsgBox(u"Debug log is empty"_s); // and the export still writes the empty file
    }
    const QString name = QString::fromLatin1(kDebugLogFileName);
    const fw::FolderItemPtr desktop = fw::SpecialFolder::Desktop();
    const fw::FolderItemPtr file = desktop ? desktop->Child(name) : nullptr;
    // Without a Desktop item the path is just the file name, which serves only the error message:
    // the throw below comes before anything is written.
    const QString path = file ? file->path().carried() : name;
    try {
        if (!file) {
            // Throwing here sends a missing Desktop to the same message as a failed folder
            // creation or write.
            throw fw::IOException(u"no Desktop folder"_s);
        }
        // Many Linux desktops start without the folder.
        fw::createFolders(desktop->path());
        fw::writeWholeFile(fw::Path::fromCarried(path), debugLogText(lines));
    } catch (const fw::IOException&) {
        fw::MsgBox(u"The debug log could not be exported to "_s + path);
    }
}

QByteArray debugLogText(const QStringList& rows) {
    QByteArray bytes;
    // Rows "a" and "b" give the four bytes a, LF, b, LF, so the last row is terminated too. No
    // rows give zero bytes.
    for (const QString& row : rows) {
        bytes += fw::bytesFromText(row);
        bytes += '\n';
    }
    return bytes;
}

} // namespace skyloom
