#pragma once
// What the category store calls of parts of the program that are built elsewhere: windows whose
// own parts fill these in when the program starts (the floating categories panel, the
// pre-processing window, the new-category window, the preview window, the debug list), the
// metadata reader and the category-update thread. Until a part installs its entry, the store
// behaves as the comment of each entry says; none pretends to do that part's work.

#include <QString>
#include <functional>

namespace fw {
class Thread;
}

namespace skyloom::categories {

// A category picker of another window: emptied and refilled, one item per record in file order,
// at every reload of the category list. Until installed there is no such picker to fill.
struct CategoryPicker {
    std::function<void()> clear;
    std::function<void(const QString& name)> add;
};
// AdvMenu_Cats1.lstCategories (the floating Categories panel).
void setFloatingPanelPicker(CategoryPicker picker);
// frmPreProcess.cboPreProcessCategory (the pre-processing window).
void setPreProcessPicker(CategoryPicker picker);
const CategoryPicker& floatingPanelPicker();
const CategoryPicker& preProcessPicker();

// frmNewCategory's progress while pictures are added: whether the window is visible, and setting
// (and drawing at once) the text of frmNewCategory.txtNotice. Until installed the window is never
// visible.
struct ProgressLabel {
    std::function<bool()> visible;
    std::function<void(const QString& text)> show;
};
void setNewCategoryProgress(ProgressLabel label);
const ProgressLabel& newCategoryProgress();

// The picture's metadata summary (Module1.getXMPData): "" for a picture without metadata.
// Until the metadata reader installs it, no picture has a summary.
void setPictureSummary(std::function<QString(const QString& path)> summary);
QString pictureSummary(const QString& path);

// A line for the debug list (Module1.addDebug). Until installed, the line goes to standard error.
void setDebugLine(std::function<void(const QString& text)> sink);
void debugLine(const QString& text);

// Hides the preview window (frmPreview). Until installed there is no preview window to hide.
void setPreviewHider(std::function<void()> hide);
void hidePreview();

// The category-update thread, Module1.catThread as a thread. Until installed there is none.
void setCategoryUpdateThread(std::function<fw::Thread*()> thread);
fw::Thread* categoryUpdateThread();

} // namespace skyloom::categories
