#include "main/ui/dialogs/storedialogs/folderselect.h"

#include "main/state/module1.h"
#include "platform/core/folderitem.h"
#include "platform/ui/controls_oneline.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/dialogs.h"

using namespace Qt::StringLiterals;

namespace skyloom::dialogs {

QString askCategoryFolder() {
    // A folder moved or deleted since is no place to open the chooser at.
    const fw::FolderItemPtr start =
        fw::FolderItem::fromPath(fw::Path::fromCarried(Module1::previousFolderPath));
    return fw::SelectFolder(u"Select a folder for this category"_s,
                            start && start->Directory() ? start->AbsolutePath() : QString(),
                            u"Select"_s);
}

void selectCategoryFolder(fw::TextField& field) {
    const QString folder = askCategoryFolder();
    // A category keeps its folder in one line of the category list.
    if (folder.isEmpty() ||
        !fw::fitsOneLine(folder, u"This folder cannot be used: its path holds a line break."_s)) {
        return;
    }
    field.setText(folder);
    Module1::previousFolderPath = folder;
}

} // namespace skyloom::dialogs
