#pragma once
// What the category store calls of the windows built above it (the floating categories panel,
// the pre-processing window, the new-category window, the debug list), of the metadata reader
// and of the category-update thread. The program installs its store windows once at start-up;
// the null form, in place before that and in tests, has no windows, no metadata and no thread,
// and writes debug lines to standard error.

#include <QString>
#include <memory>

#include "platform/core/scopedinstall.h"

namespace fw {
class Thread;
}

namespace skyloom::categories {

class StoreWindows {
public:
    virtual ~StoreWindows() = default;
    // AdvMenu_Cats1.lstCategories (the floating Categories panel) and
    // frmPreProcess.cboPreProcessCategory: emptied and refilled, one item per record in file
    // order, at every reload of the category list.
    virtual void clearFloatingPanel() {}
    virtual void addToFloatingPanel(const QString& name) { (void)name; }
    virtual void clearPreProcessPicker() {}
    virtual void addToPreProcessPicker(const QString& name) { (void)name; }
    // frmNewCategory's progress while pictures are added: whether the window is visible, and
    // setting (and drawing at once) the text of frmNewCategory.txtNotice.
    virtual bool newCategoryProgressVisible() const { return false; }
    virtual void showNewCategoryProgress(const QString& text) { (void)text; }
    // The picture's metadata summary (Module1.getXMPData): "" for a picture without metadata.
    virtual QString pictureSummary(const QString& path) const;
    // A line for the debug list (Module1.addDebug).
    virtual void debugLine(const QString& text);
    // The category-update thread, Module1.catThread as a thread; nullptr while there is none.
    virtual fw::Thread* categoryUpdateThread() const { return nullptr; }
};

// The installed store windows, or the null form.
StoreWindows& storeWindows();
// Installs windows (nullptr puts the null form back); returns the ones it replaces.
std::shared_ptr<StoreWindows> setStoreWindows(std::shared_ptr<StoreWindows> windows);

// Installs store windows for their lifetime (tests).
using ScopedStoreWindows = fw::ScopedInstall<std::shared_ptr<StoreWindows>, &setStoreWindows>;

// Shorthands for the installed windows' entries that the store and the dialogs call most.
inline void debugLine(const QString& text) {
    storeWindows().debugLine(text);
}
inline fw::Thread* categoryUpdateThread() {
    return storeWindows().categoryUpdateThread();
}

} // namespace skyloom::categories
