/*
 * Lists the grouping files and shows their entries, and shows a category's pictures with a small
 * thumbnail, all in controls of the main window. Names listed by loadGroupings have their ending
 * cut off, and groupingFile puts it back when readGrouping looks for the file. Nothing is cached
 * here: each call reads the disk again and refills its control. The loops over files and lines
 * give way to other threads on every pass.
 */
#include "main/categories/groupings.h"

#include "main/categories/categoryfiles.h"
#include "main/categories/formats/pictureentry.h"
#include "main/state/datafolder.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "platform/core/exceptions.h"
#include "platform/core/strings.h"
#include "platform/core/textstream.h"
#include "platform/core/thread.h"
#include "platform/pictures/codecs.h"
#include "platform/pictures/graphics.h"
#include "platform/pictures/masks.h"

namespace skyloom::Module1 {

namespace {

// loadGroupings compares this with the last four characters of a name, so an ending of another
// length needs that 4 changed as well.
const QString kGroupingEnd = QStringLiteral(".grp");

// The reader follows the end of the location (no dot needed): PNG with its transparency kept,
// JPEG accepting a damaged file, anything else the generic opener.
fw::PicturePtr openThumbnailSource(const QString& path) {
    if (fw::textEquals(fw::Right(path, 3), QStringLiteral("png"))) {
        const fw::PicturePtr png = fw::OpenAsPNG(fw::Path::fromCarried(path));
        return png ? fw::combinePictureWithMask(*png) : nullptr;
    }
    if (fw::textEquals(fw::Right(path, 3), QStringLiteral("jpg")) ||
        fw::textEquals(fw::Right(path, 4), QStringLiteral("jpeg"))) {
        return fw::OpenAsJPEG(fw::Path::fromCarried(path), true);
    }
    return fw::OpenAsPicture(fw::Path::fromCarried(path));
}

} // namespace

void showGroupingThumbnail(const QString& location) {
    const fw::FolderItemPtr file = fw::FolderItem::fromPath(fw::Path::fromCarried(location));
    if (!file || !file->Exists() || file->Directory()) {
        return; // a web address or a missing file: the thumbnail stays as it was
    }
    const fw::PicturePtr source = openThumbnailSource(file->path().carried());
    // A picture without width or height has no area to scale from, so it counts as unreadable.
    if (!source || source->Width() <= 0 || source->Height() <= 0) {
        return;
    }
    const fw::PicturePtr thumbnail = fw::Picture::create(96, 67);
    // The whole source is squeezed into the whole thumbnail, so proportions are not kept: 1920 x
    // 1080 would need a height of 54 at 96 wide, but is drawn 67 high.
    thumbnail->graphics().DrawPicture(*source, 0, 0, 96, 67, 0, 0, source->Width(),
                                      source->Height());
    fw::Canvas* canvas = frmSkyloom()->imgGroupings();
    canvas->setBackdrop(nullptr);
    canvas->setBackdrop(thumbnail);
}

void loadGroupings() {
    const fw::FolderItemPtr folder = dataFolder();
    if (!folder) {
        throw fw::NilObjectException(QStringLiteral("no data folder"));
    }
    fw::ComboBox* groups = frmSkyloom()->cboGroups();
    groups->DeleteAllRows();
    const int count = folder->Count();
    // Items are numbered from 1. The count is taken once, so an entry that yields no item is given
    // an empty name, which fails the test on the ending and is skipped.
    for (int i = 1; i <= count; ++i) {
        const fw::FolderItemPtr item = folder->Item(i);
        const QString name = item ? item->Name() : QString();
        if (fw::textEquals(fw::Right(name, 4), kGroupingEnd) && !name.startsWith(u'.')) {
            // Only the final four characters go: "Trees.old.grp" has 13 and is listed by its first
            // 9, "Trees.old".
            groups->AddRow(name.left(name.size() - kGroupingEnd.size()));
        }
        fw::yieldThread();
    }
}

fw::FolderItemPtr groupingFile(const QString& name) {
    return dataFile(name + kGroupingEnd);
}

std::optional<QStringList> readGrouping(const QString& name) {
    const fw::FolderItemPtr file = groupingFile(name);
    if (!file || !file->Exists()) {
        return std::nullopt;
    }
    fw::TextInputStreamPtr in;
    try {
        in = fw::TextInputStream::Open(file);
    } catch (...) {
        // A kill of the thread arrives as an exception too, so it must be passed on before other
        // failures are turned into "no grouping".
        fw::rethrowIfKilled();
        return std::nullopt;
    }
    QStringList entries;
    try {
        while (!in->EndOfFile()) {
            const QString line = in->ReadLine();
            if (!line.isEmpty()) {
                entries.append(line);
            }
            fw::yieldThread();
        }
        in->Close();
    } catch (...) {
        // Any failure but a kill ends here, so the entries gathered so far are still returned.
        fw::rethrowIfKilled();
    }
    return entries;
}

void openGrouping(const QString& name) {
    // The file is read before the rows are cleared, which is what lets a failed read keep the old
    // list on screen.
    const std::optional<QStringList> entries = readGrouping(name);
    if (!entries) {
        return;
    }
    fw::ListBox* list = frmSkyloom()->lstGroupings();
    list->DeleteAllRows();
    for (const QString& entry : *entries) {
        // Without a "/" lastIndexOf gives -1, so mid starts at 0 and cell 1 repeats the whole
        // entry.
        list->AddRow({entry, entry.mid(entry.lastIndexOf(u'/') + 1)});
    }
}

void displayCatonGroupings() {
    MainWindow* w = frmSkyloom();
    const QString category = w->cboGroupCats()->Text();
    if (category.isEmpty()) {
        return;
    }
    fw::ListBox* list = w->lstGroupList();
    // Cleared before the list file is opened, so a category whose file cannot be opened does not
    // keep showing another category's pictures.
    list->DeleteAllRows();
    fw::TextInputStreamPtr in;
    try {
        in = fw::TextInputStream::Open(pictureListFile(category));
    } catch (...) {
        fw::rethrowIfKilled();
        return;
    }
    while (!in->EndOfFile()) {
        const QString picture = categories::entryPicture(in->ReadLine());
        list->AddRow(picture);
        // LastIndex must still mean the row just added, so the short name is set before
        // yieldThread lets other code run.
        list->setCell(list->LastIndex(), 1, categories::getShortName(picture));
        fw::yieldThread();
    }
    in->Close();
    if (list->ListCount() > 0) {
        list->setListIndex(0);
    }
    // Nothing is selected when the file gave no rows, and there is then no cell to read a location
    // from.
    if (list->ListIndex() < 0) {
        return;
    }
    const QString location = list->Cell(list->ListIndex(), 0);
    if (!location.isEmpty()) {
        showGroupingThumbnail(location);
    }
}

} // namespace skyloom::Module1
