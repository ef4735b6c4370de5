/*
 * Handles the groupings page: pictures move between lists as dragged text, and the rows of
 * lstGroupings are saved to a file named by the text of cboGroups. Column 0 holds a picture's full
 * location, which dragging, thumbnails and saving rely on; column 1 is just the short name made
 * from it. Rows can be dragged out of lstGroupList only while lstGroupings is enabled, which
 * choosing a grouping brings about.
 */
#include "main/ui/mainpages/groupingspage.h"

#include "main/categories/groupings.h"
#include "main/state/datafolder.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "platform/core/exceptions.h"
#include "platform/core/textstream.h"
#include "platform/core/thread.h"
#include "platform/ui/controls_oneline.h"
#include "platform/ui/messagebox.h"

using namespace Qt::StringLiterals;

namespace skyloom::groupingspage {

namespace {

bool dragOut(fw::ListBox* list, int row, fw::DragItem& item) {
    // Only the location travels; dropOnList works out the short name again.
    item.text = list->Cell(row, 0) + u'\n';
    return true;
}

} // namespace

void acceptTextDrops(fw::ListBox* list) {
    list->setAcceptTextDrop(true);
}

bool lstGroupList_DragRow(int row, fw::DragItem& item) {
    MainWindow* w = frmSkyloom();
    if (!w->lstGroupings()->Enabled()) {
        fw::MsgBox(u"You must create or select a grouping first"_s);
        return false;
    }
    return dragOut(w->lstGroupList(), row, item);
}

bool lstGroupings_DragRow(int row, fw::DragItem& item) {
    return dragOut(frmSkyloom()->lstGroupings(), row, item);
}

void dragFinished(fw::ListBox* list, int row, bool dropped) {
    // The source row goes only after a completed drop, so a picture moves instead of being
    // doubled. The range test guards against a row number the list no longer has.
    if (dropped && row >= 0 && row < list->ListCount()) {
        list->RemoveRow(row);
    }
}

// A row for each line of the dropped text, as the grouping file would be read back.
void dropOnList(fw::ListBox* list, const fw::DragItem& item) {
    for (const QString& entry : item.lines) {
        // For "/a/b.jpg" the last slash is at 2, so the short name starts at 3: "b.jpg". Without a
        // slash lastIndexOf gives -1, and the entry is shown whole from 0.
        list->AddRow({entry, entry.mid(entry.lastIndexOf(u'/') + 1)});
    }
}

void lstGroupList_Change() {
    fw::ListBox* list = frmSkyloom()->lstGroupList();
    if (list->ListIndex() < 0) {
        return;
    }
    const QString location = list->Cell(list->ListIndex(), 0);
    if (location.isEmpty()) {
        return;
    }
    Module1::showGroupingThumbnail(location);
}

void cboGroupCats_Change() {
    Module1::displayCatonGroupings();
}

void cboGroups_Change() {
    MainWindow* w = frmSkyloom();
    const QString name = w->cboGroups()->Text();
    if (name.isEmpty()) {
        return;
    }
    w->lstGroupings()->setEnabled(true);
    Module1::openGrouping(name);
}

void btnDeleteGroup_Action() {
    MainWindow* w = frmSkyloom();
    const QString name = w->cboGroups()->Text();
    if (name.isEmpty()) {
        fw::MsgBox(u"Please select a grouping first"_s);
        return;
    }
    if (!fw::askOkCancel(u"Are you sure you want to delete the current grouping?"_s)) {
        return;
    }
    const fw::FolderItemPtr file = Module1::groupingFile(name);
    // A grouping with no file yet counts as deleted; Delete is tried only on an existing file.
    if (!file || (file->Exists() && !file->Delete())) {
        fw::MsgBox(u"Couldn't delete grouping"_s);
    }
    try {
        Module1::loadGroupings();
    } catch (...) {
        // Other reload failures are dropped, so the display below is still refreshed.
        fw::rethrowIfKilled();
    }
    Module1::displayCatonGroupings();
}

void btnGroupSave_Action() {
    MainWindow* w = frmSkyloom();
    const QString name = w->cboGroups()->Text();
    if (name.isEmpty()) {
        return;
    }
    fw::ListBox* rows = w->lstGroupings();
    const fw::FolderItemPtr file = Module1::groupingFile(name);
    if (!file) {
        fw::MsgBox(u"Could not create grouping."_s); // a name that cannot be a file
        return;
    }
    // Each location becomes one line of the file, so one with a line break would read back as two
    // entries. This has to come before the loop that writes the rows.
    fw::keepStorableRows(*rows, 0,
                         u"These pictures cannot be saved in the grouping: each one's location "
                         u"holds a line break. Every other picture is saved."_s);
    try {
        fw::TextOutputStreamPtr out = fw::TextOutputStream::Create(file);
        for (int r = 0; r < rows->ListCount(); ++r) {
            out->WriteLine(rows->Cell(r, 0));
        }
        // Closing inside the try means that a failure raised here is reported too, and not
        // followed by the "Grouping saved." message.
        out->Close();
    } catch (const std::exception& failure) {
        fw::MsgBox(Module1::saveFailureText(u"Could not create grouping."_s, failure));
        return;
    } catch (...) {
        fw::rethrowIfKilled();
        fw::MsgBox(Module1::saveFailureText(u"Could not create grouping."_s));
        return;
    }
    fw::MsgBox(u"Grouping saved."_s);
}

} // namespace skyloom::groupingspage
