/*
 * Builds a fixed floating panel of ten rows and carries out what the buttons of a row ask for.
 * Each action starts from the path text in the row's txtFull label and does nothing when that
 * stands for no picture. The category lives apart from it in an array set through setCategory, so
 * whoever fills a row has to keep the two in step, or a deletion goes to the wrong category.
 * Repeat and delete disable their button once they succeed, and that button's Open handler enables
 * it again.
 */
#include "main/ui/status/currentwallpapers.h"

#include "main/categories/picturelist.h"
#include "main/state/module1.h"
#include "main/ui/dialogs/controlstyle.h"
#include "main/ui/dialogs/openwithdefault.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/status/statusicons.h"
#include "platform/core/filenames.h"
#include "platform/core/folderitem.h"
#include "platform/core/strings.h"
#include "platform/pictures/codecs.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowframe.h"

#include <stdexcept>

namespace skyloom {

using namespace Qt::StringLiterals;

namespace {

// Distance between the tops of two rows: the thumbnails start at 3, 49, 95 and so on to 417.
constexpr int kRowStep = 46;

// Row 1 gives 6 and row 2 gives 52. Row 10 is set by hand, one pixel below the 420 of the formula.
int labelTop(int row) {
    return row == 10 ? 421 : 6 + kRowStep * (row - 1);
}

// Row 1 gives 27. Row 9 is set by hand, one pixel above the 395 of the formula.
int buttonTop(int row) {
    return row == 9 ? 394 : 27 + kRowStep * (row - 1);
}

} // namespace

CurrentWallpapersPanel::CurrentWallpapersPanel()
    : fw::Window(kWidth, kHeight, u"Current Wallpapers"_s) {
    setFloating(true);
    fw::setFixedFrame(*this, true);
    setCentred(false);
    // Qt fills a child widget's background from its palette only with this switched on; the white
    // set below relies on it.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // Rows count from 1, so that a control's index is also its monitor number.
    for (int row = 1; row <= kRows; ++row) {
        make_Canvas1(row, {4, 3 + kRowStep * (row - 1), 60, 44});
        auto* name = make_btnMon(row, {76, labelTop(row), 157, 18});
        name->setTextFont(u"System"_s);
        name->setTextSize(ui::kTextSize);
        name->setText(u"None"_s);

        struct Button {
            fw::BevelButton* button;
            fw::PicturePtr icon;
            const char* help;
        };
        const int top = buttonTop(row);
        // Buttons are 23 wide and start 24 apart, at 80, 104, 128 and 152, which leaves one pixel
        // between neighbours.
        const Button buttons[] = {
            {make_btnRepeat(row, {80, top, 23, 20}), statusicons::Undo(),
             "Repeat this wallpaper on next cycle"},
            {make_btnOpenLocation(row, {104, top, 23, 20}), statusicons::OpenFolder(),
             "Open file location"},
            {make_btnOpenFile(row, {128, top, 23, 20}), statusicons::OpenFile(), "Open file"},
            {make_btnDeleteFile(row, {152, top, 23, 20}), statusicons::DeleteRecord(),
             "Delete this wallpaper"},
        };
        for (const Button& b : buttons) {
            b.button->setIcon(b.icon);
            b.button->setHelpTag(QString::fromLatin1(b.help));
            // A click on a row button leaves the keyboard focus where it was.
            b.button->widget()->setFocusPolicy(Qt::NoFocus);
        }
        // Wholly left of the client area: the row's path, never seen.
        make_txtFull(row, {-200, labelTop(row), 194, 23})->setText(u"None"_s);
    }

    for (int row = 1; row <= kRows; ++row) {
        // The row is captured by value, since the loop variable is gone when the handler runs.
        btnRepeat(row)->Open = [this, row] {
            btnRepeat(row)->setEnabled(true);
        };
        btnDeleteFile(row)->Open = [this, row] {
            btnDeleteFile(row)->setEnabled(true);
        };
        btnRepeat(row)->Action = [this, row] {
            btnRepeat_Action(row);
        };
        btnOpenLocation(row)->Action = [this, row] {
            btnOpenLocation_Action(row);
        };
        btnOpenFile(row)->Action = [this, row] {
            btnOpenFile_Action(row);
        };
        btnDeleteFile(row)->Action = [this, row] {
            btnDeleteFile_Action(row);
        };
    }
}

// Slot 0 of the array is unused. A row outside 1 to 10 gives an empty text here and is ignored by
// setCategory, so neither reaches past the array.
QString CurrentWallpapersPanel::category(int k) const {
    return k >= 1 && k <= kRows ? categories_[size_t(k)] : QString();
}

void CurrentWallpapersPanel::setCategory(int k, const QString& category) {
    if (k >= 1 && k <= kRows) {
        categories_[size_t(k)] = category;
    }
}

QString CurrentWallpapersPanel::rowPath(int k) const {
    const QString path = txtFull(k)->Text();
    return noRowPicture(path) ? QString() : path;
}

void CurrentWallpapersPanel::btnRepeat_Action(int k) {
    const QString path = rowPath(k);
    if (path.isEmpty()) {
        return;
    }
    // Indexed by monitor number, like the rows; a second press for the same monitor replaces the
    // path stored before.
    Module1::forcedWallpapers[size_t(k)] = path;
    frmSkyloom()->lblAction()->setText(u"Current image assigned to repeat on monitor "_s +
                                       QString::number(k));
    btnRepeat(k)->setEnabled(false);
}

void CurrentWallpapersPanel::btnOpenLocation_Action(int k) {
    const QString path = rowPath(k);
    if (path.isEmpty()) {
        return;
    }
    const fw::FolderItemPtr item = fw::FolderItem::fromPath(fw::Path::fromCarried(path));
    const fw::FolderItemPtr folder = item ? item->Parent() : nullptr;
    // Only the folder has to exist: it opens even when the picture itself has gone.
    if (folder && folder->Directory()) {
        ui::openLocalPath(folder->path());
    }
}

void CurrentWallpapersPanel::btnOpenFile_Action(int k) {
    const QString path = rowPath(k);
    if (path.isEmpty()) {
        return;
    }
    const fw::FolderItemPtr item = fw::FolderItem::fromPath(fw::Path::fromCarried(path));
    // A picture that has gone since the row was filled is passed over without a message.
    if (item && item->Exists()) {
        ui::openLocalPath(item->path());
    }
}

// The file is dealt with first and the category second. Any failure on the way throws to the
// single handler below, so a picture that could not be moved keeps its place in the category.
void CurrentWallpapersPanel::btnDeleteFile_Action(int k) {
    const QString path = rowPath(k);
    if (path.isEmpty()) {
        return;
    }
    if (!fw::askYesNo(u"Are you sure you want to delete this file"_s, true)) {
        return;
    }
    try {
        const fw::FolderItemPtr item = fw::FolderItem::fromPath(fw::Path::fromCarried(path));
        // The folder must be there even if the file is not. Otherwise a picture in a folder that
        // cannot be reached would count as already deleted and lose its category entry.
        if (!item || !item->Parent() || !item->Parent()->Directory()) {
            throw std::runtime_error("no file item for the row's path");
        }
        // A file already gone from an existing folder skips the move, and its category entry is
        // still removed.
        if (item->Exists()) {
            // Only a picture file goes to the Trash, and only a completed move counts.
            if (!fw::isRegularFile(item->path()) || !fw::pictureSize(item->path()).isValid() ||
                !item->MoveToTrash()) {
                throw std::runtime_error("the picture was not moved to the Trash");
            }
        }
        Module1::removeImageFromCategory(category(k), path);
        btnDeleteFile(k)->setEnabled(false);
    } catch (const std::exception&) {
        fw::MsgBox(u"Couldn't delete image"_s);
    }
}

CurrentWallpapersPanel* AdvMenu_CurrentWallpaper() {
    return fw::SingleInstance<CurrentWallpapersPanel>::get();
}

bool currentWallpapersExists() {
    return fw::SingleInstance<CurrentWallpapersPanel>::exists();
}

// Both forms are tested because the constructor writes "None" into a new row, while a label can
// also hold no text.
bool noRowPicture(const QString& path) {
    return path.isEmpty() || fw::textEquals(path, u"None"_s);
}

} // namespace skyloom
