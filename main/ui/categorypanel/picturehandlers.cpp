/*
 * Turns the events of the main window's picture list and its buttons into changes to the current
 * category's pictures. The handlers that add, drop, remove or clear first ask
 * Module1::getCategory() and stop with one shared message when it is empty. They then change the
 * records or the rows and have Module1 show the category or the picture count again; the state
 * lives in Module1 and the list, not here. A contextual click only settles the selection and fills
 * the menu, whose chosen item cxtWallpaper_Action carries out.
 */
#include "main/ui/categorypanel/picturehandlers.h"

#include "main/categories/categoryfiles.h"
#include "main/categories/categorylist.h"
#include "main/categories/categorypanel.h"
#include "main/categories/picturefiles.h"
#include "main/categories/picturelist.h"
#include "main/state/module1.h"
#include "main/ui/categorypanel/picturemenu.h"
#include "main/ui/categorypanel/rules/panelrules.h"
#include "main/ui/dialogs/formats/filetypes1.h"
#include "main/ui/dialogs/previewwindow.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "main/ui/status/previewselected.h"
#include "platform/core/filetypes.h"
#include "platform/core/storedlines.h"
#include "platform/core/thread.h"
#include "platform/ui/controls_oneline.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"

namespace skyloom::categorypanel {

using namespace Qt::StringLiterals;

namespace {

const QString kSelectFirst = u"Please select a category first"_s;

void previewSelected() {
    Module1::previewSelected();
}

// The instance is tested before frmPreview() is called, so asking does not reach for a preview
// window that does not exist yet.
bool previewVisible() {
    return fw::SingleInstance<PreviewWindow>::exists() && frmPreview()->Visible();
}

void focusChangeNow() {
    MainWindow* main = frmSkyloom();
    main->activateWindow();
    main->btnChangeNow()->SetFocus();
}

} // namespace

// The search stops at the first selected row, even when its text is empty, so later selected rows
// have no say in which menu is built.
QString menuSelection() {
    const fw::ListBox* list = frmSkyloom()->lstWallFiles();
    for (int row = 0; row < list->ListCount(); ++row) {
        if (list->Selected(row)) {
            const QString text = list->Cell(row, 0);
            return text.isEmpty() ? u"Nothing"_s : text;
        }
    }
    return u"Nothing"_s;
}

void lstWallFiles_Open(fw::ListBox* list) {
    list->setAcceptFileDrop(FileTypes1::All());
}

void lstWallFiles_Change() {
    if (frmPreferences()->chkAutoPreview()->Value() || previewVisible()) {
        previewSelected();
    }
}

bool lstWallFiles_MouseDown(int x, int y) {
    if (!fw::IsContextualClick()) {
        return false;
    }
    MainWindow* main = frmSkyloom();
    fw::ListBox* list = main->lstWallFiles();
    // This must come before menuSelection() below, which reads the selection that this call may
    // change.
    selectRowUnderPointer(list, x, y);

    fw::ContextualMenu* menu = main->cxtWallpaper();
    // The same menu also serves the history list, so rows left from an earlier click are cleared
    // first.
    menu->DeleteAllRows();
    for (const QString& item : pictureMenuItems(menuSelection(), Module1::MonitorCount)) {
        if (item == kMenuSeparator) {
            menu->AddSeparator();
        } else {
            menu->AddRow(item);
        }
    }
    menu->Popup();
    focusChangeNow();
    return false;
}

void lstWallFiles_DropObject(const fw::DragItem& item, int) {
    const QString category = Module1::getCategory();
    if (category.isEmpty()) {
        fw::MsgBox(kSelectFirst);
        return;
    }
    // The category and the extension list are fixed before the loop, so one drop goes to one
    // category even if the selection changes while the loop yields.
    const QStringList types = fw::extensionsOfTypes(FileTypes1::All());
    for (const QString& file : item.files) {
        if (!file.isEmpty() && hasPictureExtension(file, types)) {
            Module1::addRecord(file, category, QString());
        }
        fw::yieldThread();
    }
    Module1::displayCategory(QString());
}

void lstWallFiles_MouseExit() {}

void btnAddFiles_Action() {
    const QString category = Module1::getCategory();
    if (category.isEmpty()) {
        fw::MsgBox(kSelectFirst);
        return;
    }
    const QString path = fw::GetOpenFile(u"Skyloom Mac"_s, {}, Module1::previousFolderPath);
    // The category's picture list keeps each picture's path in one line.
    if (!path.isEmpty() &&
        fw::fitsOneLine(path, u"This picture cannot be added: its path holds a line break."_s)) {
        Module1::addRecord(path, category, QString());
        // The path of the picture itself is kept, not only its folder, and is where the next file
        // dialog starts.
        Module1::previousFolderPath = path;
    }
    Module1::displayCategory(category);
}

void btnRemoveFiles_Action() {
    // Rows taken out with no category to save them to would come back at the next display.
    if (Module1::getCategory().isEmpty()) {
        fw::MsgBox(kSelectFirst);
        return;
    }
    fw::ListBox* list = frmSkyloom()->lstWallFiles();
    QString last;
    // Going from the last row up keeps the numbers still to be visited valid: with rows 2 and 5
    // selected, taking out 5 first leaves 2 where it was.
    for (int row = list->ListCount() - 1; row >= 0; --row) {
        if (list->Selected(row)) {
            last = list->Cell(row, 0);
            list->RemoveRow(row);
        }
        fw::yieldThread();
    }
    // The text in last doubles as the sign that a row was taken out, so a click with nothing
    // selected saves nothing.
    if (!last.isEmpty()) {
        Module1::saveCategory();
        Module1::showPictureCount();
    }
}

void btnClearFiles_Action() {
    const QString category = Module1::getCategory();
    if (category.isEmpty()) {
        fw::MsgBox(kSelectFirst);
        return;
    }
    frmSkyloom()->lstWallFiles()->DeleteAllRows();
    // The list file is emptied rather than deleted, and the step is skipped when the category
    // yields no file item.
    if (const fw::FolderItemPtr file = Module1::pictureListFile(category)) {
        fw::writeStoredLines(file->path(), {});
    }
    Module1::showPictureCount();
}

void btnCreateDescription_Action() {
    Module1::createDescriptionFile();
}

void btnCreateDescription1_Action() {
    Module1::sendToEditor();
}

void btnPreviewWall_Action() {
    previewSelected();
}

} // namespace skyloom::categorypanel
