/*
 * Saves the selected category from the panel's controls to its two files, and opens the selected
 * pictures or their description files in other programs. The controls are the only source:
 * writeCategory takes the settings and rows as they stand on screen. The two opening functions
 * walk the same list of rows, act on the selected ones and give way to other threads after each
 * row.
 */
#include "main/categories/picturefiles.h"

#include "main/categories/categoryfiles.h"
#include "main/categories/categorylist.h"
#include "main/categories/categorypanel.h"
#include "main/categories/formats/pictureentry.h"
#include "main/ui/dialogs/openwithdefault.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "platform/core/exceptions.h"
#include "platform/core/strings.h"
#include "platform/core/textstream.h"
#include "platform/core/thread.h"
#include "platform/ui/messagebox.h"
#include "shared/formats/descriptionfile.h"

namespace skyloom::Module1 {

namespace {

QString boolText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Turns a missing file object into an exception that names the category, so writeCategory can hand
// the result straight to Create.
fw::FolderItemPtr requireFile(const QString& name, const QString& extension) {
    const fw::FolderItemPtr file = categoryFile(name, extension);
    if (!file) {
        throw fw::NilObjectException(QStringLiteral("no file for the category ") + name);
    }
    return file;
}

} // namespace

namespace {

void writeCategory(const QString& name) {
    MainWindow* w = frmSkyloom();

    fw::TextOutputStreamPtr summary =
        fw::TextOutputStream::Create(requireFile(name, QStringLiteral(".cat")));
    // Any state text other than "Enabled" is stored as False, an empty one included.
    summary->WriteLine(
        boolText(fw::textEquals(w->txtCatState()->Text(), QStringLiteral("Enabled"))));
    summary->WriteLine(boolText(w->chkMonitorSpecific()->Value()));
    summary->WriteLine(w->txtMonitorSpecific()->Text());
    const QString folder = w->txtWatchFolder()->Text();
    // The slash is added in the field itself, so the panel shows what is stored. An empty folder
    // stays empty, as a lone "/" would name the root.
    if (!folder.isEmpty() && !folder.endsWith(u'/')) {
        w->txtWatchFolder()->setText(folder + QStringLiteral("/"));
    }
    // Read from the field again, because the folder variable still holds the text without the
    // added slash.
    summary->WriteLine(w->txtWatchFolder()->Text());
    summary->WriteLine(boolText(w->chkRecursive()->Value()));
    summary->Close();

    fw::TextOutputStreamPtr list =
        fw::TextOutputStream::Create(requireFile(name, QStringLiteral(".lst")));
    fw::ListBox* rows = w->lstWallFiles();
    // The row count is asked for on each pass, as yieldThread below lets other code run between
    // rows.
    for (int row = 0; row < rows->ListCount(); ++row) {
        // The entry's own field 0 keeps a web picture's "{|}" parts; a row added without one
        // stands for its location.
        QString picture = rows->Cell(row, kStoredPictureColumn);
        if (picture.isEmpty()) {
            picture = rows->Cell(row, 0);
        }
        list->WriteLine(categories::savedEntryLine(picture, rows->Cell(row, 2)));
        fw::yieldThread();
    }
    list->Close();
}

} // namespace

void saveCategory() {
    // The name is taken once, so both files belong to the same category even if the selection
    // changes while the rows are written.
    const QString name = getCategory();
    if (name.isEmpty()) {
        return;
    }
    try {
        // Only fw::RuntimeException is reworded with the category's name; exceptions of other
        // types pass through unchanged.
        writeCategory(name);
    } catch (const fw::RuntimeException& e) {
        // Told by the press that saved: it names the category whose change was not kept.
        throw fw::IOException(QStringLiteral("the category ") + name +
                              QStringLiteral(" was not saved: ") + e.Message());
    }
}

void createDescriptionFile() {
    fw::ListBox* rows = frmSkyloom()->lstWallFiles();
    // Every description file is text: once no program opens one, none opens the others, and
    // the user is told once.
    bool opens = true;
    for (int row = 0; row < rows->ListCount(); ++row) {
        if (rows->Selected(row)) {
            // The try lies inside the loop, so a row that fails does not keep the later rows from
            // their turn.
            try {
                const fw::FolderItemPtr file = fw::FolderItem::fromPath(
                    fw::Path::fromCarried(formats::descriptionFilePath(rows->Cell(row, 0))));
                if (file) {
                    // An existing description is left as it is; the placeholder line goes only
                    // into a new file.
                    if (!file->Exists()) {
                        fw::TextOutputStreamPtr out = fw::TextOutputStream::Create(file);
                        out->WriteLine(QStringLiteral("Replace with description"));
                        // Closed before the file is opened below, so that the other program finds
                        // the line already written.
                        out->Close();
                    }
                    // opens must come first: once it is false, && skips the call, and with it a
                    // further message box.
                    opens = opens && ui::openWithDefaultProgram(*file);
                }
            } catch (...) {
                // Failures of a single row stop here, but a kill of the thread has to get out of
                // the loop.
                fw::rethrowIfKilled();
            }
        }
        fw::yieldThread();
    }
}

void sendToEditor() {
    fw::ListBox* rows = frmSkyloom()->lstWallFiles();
    for (int row = 0; row < rows->ListCount(); ++row) {
        if (rows->Selected(row)) {
            const fw::FolderItemPtr file =
                fw::FolderItem::fromPath(fw::Path::fromCarried(rows->Cell(row, 0)));
            if (!file || !file->Exists()) {
                fw::MsgBox(QStringLiteral("Failed to open file"));
            } else {
                // The result is not kept, so every selected picture gets its own attempt: pictures
                // can differ in type, and one that no program opens says nothing about the next.
                ui::openWithDefaultProgram(*file);
            }
        }
        fw::yieldThread();
    }
}

} // namespace skyloom::Module1
