#pragma once
// Rebuilding a category's picture list without losing the old one: the old list is kept aside
// (categories/cat_<name>.lst.kept) while the new one is built in its place, and comes back
// unless the rebuild is committed. A cancel (the thread killed), a failure or an unusable
// answer so keep the old list; a crash leaves the kept file, which restoreInterruptedRebuilds
// puts back.

#include "platform/core/folderitem.h"

#include <QString>

namespace skyloom::cycle {

class PictureListRebuild {
public:
    // Moves the category's list aside (when it has one) and leaves an empty new list when
    // createEmpty, none otherwise. Raises fw::IOException when the old list cannot be moved.
    PictureListRebuild(const QString& category, bool createEmpty);
    // Not committed: the new list is removed and the kept one put back. Never gives way.
    ~PictureListRebuild();
    PictureListRebuild(const PictureListRebuild&) = delete;
    PictureListRebuild& operator=(const PictureListRebuild&) = delete;

    // The new list stands; the kept one is deleted.
    void commit();

private:
    fw::FolderItemPtr list_;
    fw::FolderItemPtr kept_;
    bool hadList_ = false;
    bool committed_ = false;
};

// Every kept list left in the categories folder replaces the list built in its place.
void restoreInterruptedRebuilds();

} // namespace skyloom::cycle
