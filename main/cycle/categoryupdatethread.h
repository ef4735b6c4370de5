#pragma once
// The category-update thread: rebuilds the picture lists of the categories that
// Module1::catUpdate names ("" all, "force" all with every watch folder rescanned, any other
// text that one category) from their watch folders and from the photo service's lists. It
// reports through the worker-action queue (Module1::threadProcess) and yields after every item.
//
// A list is rebuilt aside of the old one (picturelistrebuild.h): a cancel, a failure or an
// unusable answer keeps the old list. A request made while a walk runs is served by another
// walk right after it.

#include "platform/core/folderitem.h"
#include "platform/core/thread.h"

#include <QString>

namespace skyloom {

class categoryBackgroundUpdate : public fw::Thread {
public:
    ~categoryBackgroundUpdate() override { Kill(); }

    // The walk over the categories that the request names.
    void updateCategories();
    // One watch folder: rescanned when its modification text differs from referenceText (its
    // own items, or the whole tree when treeFlag is "1"); an unresolvable folder disables the
    // category.
    void updateCategory(const QString& name, const QString& referenceText, const QString& folder,
                        const QString& treeFlag);
    // One folder of a tree scan and, depth first, its sub-folders.
    void LoadFolderMBS(const fw::FolderItemPtr& folder, const QString& name);
    // A photo-service category's list, asked from the web service.
    void updateFlickrCategory(const QString& name);
    void update500pxCategory(const QString& name);

protected:
    void Event_Run() override;

private:
    void updateServiceCategory(const QString& name, const QString& request,
                               const QString& failureMessage);
};

} // namespace skyloom
