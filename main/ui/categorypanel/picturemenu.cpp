/*
 * Carries out the items of the one contextual menu that the picture list and the history list
 * share. cxtWallpaper_Action turns the item's text into a command and a monitor number through
 * menuCommand, then hands the matching list to a helper. The open and delete helpers read each
 * path from column 0 and test it before acting on it. The monitor helpers put a path into
 * Module1::forcedWallpapers, to be used at the next change or at once through performWallpaper.
 * Commands that were carried out end with the focus on the "Change Now" button.
 */
#include "main/ui/categorypanel/picturemenu.h"

#include "main/categories/categorypanel.h"
#include "main/categories/picturefiles.h"
#include "main/state/module1.h"
#include "main/trigger/changetrigger.h"
#include "main/ui/categorypanel/rules/panelrules.h"
#include "main/ui/dialogs/openwithdefault.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/bytetext.h"
#include "platform/core/filenames.h"
#include "platform/core/folderitem.h"
#include "platform/core/textstream.h"
#include "platform/core/thread.h"
#include "platform/system/launch.h"
#include "platform/ui/controls_oneline.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messagebox.h"

#include <vector>

namespace skyloom::categorypanel {

using namespace Qt::StringLiterals;

namespace {

const QString kDeleteQuestion = u"Are you sure you want to delete these files permanently?"_s;
// Where "Open with..." starts before an application was ever chosen.
const QString kProgramsFolder = u"/usr/bin"_s;

// The rows are copied out in ascending order before a command acts on them. deletePictures relies
// on that order to correct the numbers as rows disappear.
std::vector<int> selectedRows(const fw::ListBox* list) {
    std::vector<int> rows;
    for (int row = 0; row < list->ListCount(); ++row) {
        if (list->Selected(row)) {
            rows.push_back(row);
        }
    }
    return rows;
}

// A picture file the open and delete commands may act on.
bool pictureFile(const QString& path) {
    // The leading "/" is tested first, so a web address or the text "Nothing" is refused before
    // the disk is asked. The extension is tested as well, so a regular file of another type is
    // neither opened nor deleted.
    return path.startsWith(u'/') && fw::isRegularFile(fw::Path::fromCarried(path)) &&
           hasPictureExtension(path, Module1::supportedFormats);
}

void openPictures(const fw::ListBox* list) {
    for (const int row : selectedRows(list)) {
        const QString path = list->Cell(row, 0);
        if (pictureFile(path)) {
            ui::openLocalPath(fw::Path::fromCarried(path));
        }
    }
}

void openFolders(const fw::ListBox* list) {
    for (const int row : selectedRows(list)) {
        const fw::FolderItemPtr item =
            fw::FolderItem::fromPath(fw::Path::fromCarried(list->Cell(row, 0)));
        // Here the entry only has to exist and have a parent; the picture test of the open
        // commands is not applied. Two selected pictures from one folder ask for that folder
        // twice.
        if (item && item->Exists() && item->Parent()) {
            ui::openLocalPath(item->Parent()->path());
        }
    }
}

void openPicturesWith(const fw::ListBox* list) {
    const QString start =
        Module1::imageBrowsePath.isEmpty() ? kProgramsFolder : Module1::imageBrowsePath;
    const QString program = fw::GetOpenFile(u"Open with..."_s, {}, start);
    if (program.isEmpty()) {
        return;
    }
    // The cut keeps the final "/": "/usr/bin/viewer" gives "/usr/bin/". Without any "/" the index
    // is -1, the length becomes 0 and the folder is empty, so the next dialog starts at
    // kProgramsFolder.
    const QString folder = program.left(program.lastIndexOf(u'/') + 1);
    // The settings keep the folder as one line; the program still opens the pictures.
    if (fw::fitsOneLine(folder, u"This folder cannot be remembered for \"Open with...\": its "
                                u"path holds a line break."_s)) {
        Module1::imageBrowsePath = folder;
    }
    // The program is launched once for each picture, not once with the whole selection.
    for (const int row : selectedRows(list)) {
        const QString path = list->Cell(row, 0);
        if (pictureFile(path)) {
            fw::launchProgramWith(fw::Path::fromCarried(program), {path});
        }
    }
}

// A row the delete commands may remove: a picture file, or one already gone from a folder that
// is still there.
bool deletablePicture(const QString& path) {
    if (pictureFile(path)) {
        return true;
    }
    // A missing file counts only while its parent is still a directory. If the whole folder is
    // absent, as with a drive that is not mounted, the row stays, since the picture may come back
    // with it.
    const fw::FolderItemPtr item = fw::FolderItem::fromPath(fw::Path::fromCarried(path));
    return item && !item->Exists() && item->Parent() && item->Parent()->Directory() &&
           hasPictureExtension(path, Module1::supportedFormats);
}

// Moves the file to the Trash; says so when it could not. A file already gone counts as moved.
bool trash(const QString& path) {
    const fw::FolderItemPtr file = fw::FolderItem::fromPath(fw::Path::fromCarried(path));
    if (file && !file->Exists()) {
        return true;
    }
    if (file && file->MoveToTrash()) {
        return true;
    }
    // Reached when no file item could be made for the path as well as when the move failed; the
    // caller then keeps the row.
    fw::MsgBox(u"Could not move to the Trash: "_s + path);
    return false;
}

void deletePictures(fw::ListBox* list) {
    if (!fw::askYesNo(kDeleteQuestion, false)) {
        return;
    }
    int removed = 0;
    for (const int selected : selectedRows(list)) {
        // Each row taken out moves the later ones up by one. With rows 2 and 5 selected, removing
        // 2 makes the second one 5 - 1 = 4; had row 2 been refused, removed would still be 0 and
        // row 5 would be used as it stands.
        const int row = selected - removed;
        const QString path = list->Cell(row, 0);
        if (!deletablePicture(path) || !trash(path)) {
            continue;
        }
        list->RemoveRow(row);
        ++removed;
        // The category is saved after each row rather than once at the end, so a picture already
        // in the Trash does not wait for the rest of the selection to leave the stored list.
        Module1::saveCategory();
        fw::yieldThread();
    }
    if (removed > 0) {
        Module1::showPictureCount();
    }
}

void deleteLogPicture(fw::ListBox* log) {
    // Only the current row of the history is deleted, unlike the picture list, where the whole
    // selection goes. No category is saved, because the history rows are not a category's
    // pictures.
    const int row = log->ListIndex();
    const QString path = row >= 0 ? log->Cell(row, 0) : QString();
    if (!fw::askYesNo(kDeleteQuestion + u'\n' + path, false) || row < 0) {
        return;
    }
    if (deletablePicture(path) && trash(path)) {
        log->RemoveRow(row);
    }
}

// Monitor n shows path from the next change on, or at once while the others keep theirs.
void forceOnMonitor(int n, const QString& path, bool now) {
    if (now) {
        // The other monitors are dealt with before the new path is entered and the change is
        // started, so this call has to stay ahead of performWallpaper.
        trigger::keepOtherMonitors(n);
    }
    // The slot index is the monitor number itself, not the number less one: monitor 1 uses index
    // 1. Callers check the number with isMonitorSlot first.
    Module1::forcedWallpapers.at(static_cast<size_t>(n)) = path;
    MainWindow* main = frmSkyloom();
    if (now) {
        main->lblAction()->setText(u"Changing current image set for monitor "_s +
                                   QString::number(n));
        Module1::performWallpaper(u"FORCE"_s);
    } else {
        main->lblAction()->setText(u"Specific image set for monitor "_s + QString::number(n) +
                                   u" on next change"_s);
    }
}

// The monitor commands of the picture list; false when there was no picture to force.
bool forcePicture(int n, bool now) {
    fw::ListBox* list = frmSkyloom()->lstWallFiles();
    // One picture is forced for one monitor, so the current row is used and not the whole
    // selection.
    const int row = list->ListIndex();
    if (row < 0) {
        return false;
    }
    list->setCellItalic(row, 1, true);
    const QString path = list->Cell(row, 0);
    if (path.isEmpty()) {
        return false;
    }
    Module1::forcedfiles.at(static_cast<size_t>(n)) = path;
    forceOnMonitor(n, path, now);
    return true;
}

// The monitor commands of the history list: forcedfiles[n] and the rows' styles stay.
bool forceLogPicture(int n, bool now) {
    fw::ListBox* log = frmPreferences()->lstLog();
    const int row = log->ListIndex();
    const QString path = row >= 0 ? log->Cell(row, 0) : QString();
    if (path.isEmpty()) {
        return false;
    }
    forceOnMonitor(n, path, now);
    return true;
}

void focusChangeNow() {
    MainWindow* main = frmSkyloom();
    main->activateWindow();
    main->btnChangeNow()->SetFocus();
}

} // namespace

void selectRowUnderPointer(fw::ListBox* list, int x, int y) {
    const int under = list->RowFromXY(x, y);
    // A selected row is left alone so that a contextual click inside a multiple selection keeps
    // all of it. A click below the last row, where no row is found, changes nothing either.
    if (under >= 0 && !list->Selected(under)) {
        list->setListIndex(under);
    }
}

// A case that ends in break goes on to focusChangeNow(); one that returns leaves the focus where
// it was. The monitor cases return when the number is no slot or there was no picture to force.
void cxtWallpaper_Action(const QString& item) {
    const ChosenCommand chosen = menuCommand(item);
    MainWindow* main = frmSkyloom();
    fw::ListBox* pictures = main->lstWallFiles();
    switch (chosen.command) {
    case MenuCommand::None:
        return;
    case MenuCommand::OpenImage:
        openPictures(pictures);
        break;
    case MenuCommand::OpenImageWith:
        openPicturesWith(pictures);
        break;
    case MenuCommand::OpenContainingFolder:
        openFolders(pictures);
        break;
    case MenuCommand::CreateDescriptionFile:
        Module1::createDescriptionFile();
        break;
    case MenuCommand::DeleteImage:
        deletePictures(pictures);
        break;
    case MenuCommand::OpenImageFromLog:
        openPictures(frmPreferences()->lstLog());
        break;
    case MenuCommand::OpenContainingFolderFromLog:
        openFolders(frmPreferences()->lstLog());
        break;
    case MenuCommand::DeleteImageFromLog:
        deleteLogPicture(frmPreferences()->lstLog());
        break;
    case MenuCommand::AssignToMonitor:
    case MenuCommand::ChangeOnMonitor:
        // The slot test stands first, so forcePicture, which uses the number as an index, does not
        // run with one outside 1 to 10.
        if (!isMonitorSlot(chosen.monitor) ||
            !forcePicture(chosen.monitor, chosen.command == MenuCommand::ChangeOnMonitor)) {
            return;
        }
        break;
    case MenuCommand::AssignLogImageToMonitor:
    case MenuCommand::AssignLogImageToChangeMonitor:
        if (!isMonitorSlot(chosen.monitor) ||
            !forceLogPicture(chosen.monitor,
                             chosen.command == MenuCommand::AssignLogImageToChangeMonitor)) {
            return;
        }
        break;
    }
    focusChangeNow();
}

void cxtWallpaper_Open() {}

} // namespace skyloom::categorypanel
