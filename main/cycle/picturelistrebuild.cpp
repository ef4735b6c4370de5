/*
 * Swaps a category's list for a new one in a way that scope can undo. The constructor renames the
 * old list with an added ending, and after that either commit drops this copy or the destructor
 * moves it back. hadList_ and committed_ tell the destructor how much to undo.
 * restoreInterruptedRebuilds needs no such object and works from the ending alone.
 */
#include "main/cycle/picturelistrebuild.h"

#include "main/categories/categoryfiles.h"
#include "platform/core/exceptions.h"
#include "platform/core/textstream.h"

namespace skyloom::cycle {

namespace {

const QString kKeptEnding = QStringLiteral(".kept");

} // namespace

PictureListRebuild::PictureListRebuild(const QString& category, bool createEmpty)
    : list_(Module1::pictureListFile(category)) {
    if (!list_) {
        throw fw::NilObjectException(QStringLiteral("no picture list for ") + category);
    }
    kept_ = fw::FolderItem::fromPath(fw::Path::fromCarried(list_->path().carried() + kKeptEnding));
    if (list_->Exists()) {
        if (kept_->Exists()) {
            kept_->Delete(); // an older kept list than the one in place
        }
        if (!list_->MoveFileTo(kept_)) {
            throw fw::IOException(QStringLiteral("cannot keep ") + fw::displayPath(list_->path()));
        }
        // Set only once the move has succeeded, so nothing is put back that was never moved.
        hadList_ = true;
    }
    if (createEmpty) {
        // The destructor does not run for a constructor that throws, so the old list is put back
        // here.
        try {
            fw::TextOutputStream::Create(list_)->Close();
        } catch (...) {
            if (hadList_) {
                kept_->MoveFileTo(list_);
            }
            throw;
        }
    }
}

PictureListRebuild::~PictureListRebuild() {
    if (committed_) {
        return;
    }
    if (list_->Exists()) {
        list_->Delete();
    }
    if (hadList_) {
        kept_->MoveFileTo(list_);
    }
}

void PictureListRebuild::commit() {
    // Set before the delete, so the destructor leaves the new list alone even if the delete
    // raises.
    committed_ = true;
    if (hadList_) {
        kept_->Delete();
    }
}

void restoreInterruptedRebuilds() {
    const fw::FolderItemPtr folder = Module1::categoriesFolder();
    if (!folder || !folder->Directory()) {
        return;
    }
    // Collected first, since renaming during the walk could shift the item numbers.
    QList<fw::FolderItemPtr> kept;
    for (int i = 1; i <= folder->Count(); ++i) {
        const fw::FolderItemPtr item = folder->Item(i);
        if (item && item->Name().endsWith(QStringLiteral(".lst") + kKeptEnding) &&
            !item->Directory()) {
            kept.append(item);
        }
    }
    for (const fw::FolderItemPtr& item : kept) {
        item->MoveFileTo(fw::FolderItem::fromPath(
            fw::Path::fromCarried(item->path().carried().chopped(kKeptEnding.size()))));
    }
}

} // namespace skyloom::cycle
