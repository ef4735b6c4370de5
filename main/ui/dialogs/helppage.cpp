/*
 * Walks from the program's folder to the help page, passing a null on from step to step, so that
 * the page is dereferenced only when it was found and exists.
 */
#include "main/ui/dialogs/helppage.h"

#include "main/ui/dialogs/openwithdefault.h"
#include "platform/core/folderitem.h"
#include "platform/core/specialfolder.h"

namespace skyloom {

void openHelpPage() {
    const fw::FolderItemPtr program = fw::SpecialFolder::ApplicationFolder();
    const fw::FolderItemPtr help = program ? program->Child(QStringLiteral("help")) : nullptr;
    const fw::FolderItemPtr page = help ? help->Child(QStringLiteral("skyloom.htm")) : nullptr;
    if (page && page->Exists()) {
        ui::openWithDefaultProgram(*page);
    }
}

} // namespace skyloom
