/*
 * Keeps lstPips in step with the profile files of the data folder and carries one profile between
 * its file and the page's fields. Selecting a row runs lstPips_Change, which reads the file into
 * the fields; saving goes the other way, through pageProfile and dialogs::zivLines. The text of
 * the selected row is what names the file, so the selection decides which profile is loaded, saved
 * or deleted. Refilling the list selects a row again and thereby loads it, which matters for the
 * order of steps in the save.
 */
#include "main/ui/mainpages/pipprofiles.h"

#include "main/effects/rules/profileformat.h"
#include "main/state/datafolder.h"
#include "main/ui/dialogs/formats/dialogformats.h"
#include "main/ui/effectseditor/calendarguidebox.h"
#include "main/ui/mainpages/rules/zivrules.h"
#include "main/ui/mainpages/zivfields.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "platform/core/exceptions.h"
#include "platform/core/strings.h"
#include "platform/core/textstream.h"
#include "platform/core/thread.h"
#include "platform/ui/messagebox.h"
#include "shared/formats/pipprofilefile.h"

using namespace Qt::StringLiterals;

namespace skyloom::Module1 {

// An empty name matches no row, so the choice falls to the row selected before.
void loadPips() {
    loadPips(QString());
}

void loadPips(const QString& chosen) {
    fw::ListBox* list = frmSkyloom()->lstPips();
    // Kept as text and read before the rows go: after a refill the same row number may belong to
    // another profile.
    const QString before = list->ListIndex() >= 0 ? list->Cell(list->ListIndex(), 0) : QString();
    list->DeleteAllRows();
    if (const fw::FolderItemPtr folder = dataFolder()) {
        const int count = folder->Count();
        for (int i = 1; i <= count; ++i) {
            // A null item is treated as an empty name instead of being dereferenced.
            const fw::FolderItemPtr item = folder->Item(i);
            const QString name = item ? item->Name() : QString();
            if (formats::isPipProfileFile(name)) {
                list->AddRow(formats::pipProfileName(name));
            }
            fw::yieldThread();
        }
    }
    // Finds the first row with this name, or -1. An empty name stands for no wish and gives -1 at
    // once in effect, whatever the rows hold.
    const auto rowOf = [list](const QString& name) {
        for (int row = 0; row < list->ListCount(); ++row) {
            if (!name.isEmpty() && fw::textEquals(list->Cell(row, 0), name)) {
                return row;
            }
        }
        return -1;
    };
    // The chosen name wins when it is listed, else the earlier one. With rows A, B, C and A
    // selected before, choosing B gives row 1, while choosing D, which is not listed, gives row 0.
    const int row = rowOf(chosen) >= 0 ? rowOf(chosen) : rowOf(before);
    if (row >= 0) {
        list->setListIndex(row);
    }
}

} // namespace skyloom::Module1

namespace skyloom::zivpage {

namespace {

// The first selected row's text; "" when none is selected.
QString selectedName() {
    fw::ListBox* list = frmSkyloom()->lstPips();
    return list->ListIndex() >= 0 ? list->Cell(list->ListIndex(), 0) : QString();
}

// <name>.ziv in the data folder; nullptr without one.
fw::FolderItemPtr profileFile(const QString& name) {
    return Module1::dataFile(name + formats::kProfileEnding);
}

} // namespace

void lstPips_Change() {
    const QString name = selectedName();
    if (name.isEmpty()) {
        return;
    }
    // Shown before the file is looked for, so a listed profile whose file has gone still brings up
    // the box, with the fields unchanged.
    frmZiv()->Show();
    const fw::FolderItemPtr file = profileFile(name);
    if (!file || !file->Exists()) {
        return;
    }
    MainWindow* w = frmSkyloom();
    try {
        fw::TextInputStreamPtr in = fw::TextInputStream::Open(file);
        QStringList numbers;
        // The file holds monitor, X, Y, width and height in this order, so they land in numbers[0]
        // to numbers[4]. All five are read before a field is written: a read that throws here
        // leaves the page untouched.
        for (int n = 1; n <= 5; ++n) {
            numbers << ziv::wholeNumberText(in->ReadLine());
        }
        // The monitor last: it settles the guide box's place from the position.
        w->spnPiPX()->setText(numbers[1]);
        w->spnPiPY()->setText(numbers[2]);
        w->spnPiPW()->setText(numbers[3]);
        w->spnPiPH()->setText(numbers[4]);
        w->spnZiVMonNum()->setText(numbers[0]);
        // A fresh box, or fields that held these values already, saw no change to follow.
        placeGuideBox();
        w->cboZiVCategory1()->setText(in->ReadLine());
        w->chkZiVBorder1()->setValue(ziv::borderLine(in->ReadLine()));
        w->spnZiVBorderSize()->setText(in->ReadLine());
        // Red and green are read into variables first because C++ does not fix the order in which
        // arguments are evaluated. Three ReadLine calls inside one call could swap the colour
        // parts.
        const QString borderRed = in->ReadLine();
        const QString borderGreen = in->ReadLine();
        w->colZiVColour()->setFillColor(
            effects::colourFromLines(borderRed, borderGreen, in->ReadLine()));
        const QString backRed = in->ReadLine();
        const QString backGreen = in->ReadLine();
        w->colZivBackCol()->setFillColor(
            effects::colourFromLines(backRed, backGreen, in->ReadLine()));
        in->Close();
    } catch (...) {
        // The catch-all would also swallow the exception that ends a killed thread, so that one is
        // passed on first.
        fw::rethrowIfKilled();
        // An unreadable file ends the loading where it stands, without a message.
    }
}

// Takes the number fields as typed, without checking them; turning them into whole numbers happens
// when a profile is loaded.
dialogs::ZivProfile pageProfile() {
    const MainWindow* w = frmSkyloom();
    dialogs::ZivProfile fields;
    fields.monitor = w->spnZiVMonNum()->Text();
    fields.x = w->spnPiPX()->Text();
    fields.y = w->spnPiPY()->Text();
    fields.width = w->spnPiPW()->Text();
    fields.height = w->spnPiPH()->Text();
    fields.category = w->cboZiVCategory1()->Text();
    fields.border = w->chkZiVBorder1()->Value();
    fields.borderSize = w->spnZiVBorderSize()->Text();
    fields.borderColour = w->colZiVColour()->FillColor();
    fields.backgroundColour = w->colZivBackCol()->FillColor();
    return fields;
}

void btnZivSave_Action() {
    const fw::FolderItemPtr file = profileFile(selectedName());
    if (!file || !file->Exists()) {
        fw::MsgBox(u"cannot locate ZiV file"_s);
        return;
    }
    // Doubles as the outcome: still empty after the try means the profile was saved, so both
    // handlers have to put a text in it.
    QString failure;
    try {
        fw::TextOutputStreamPtr out = fw::TextOutputStream::Create(file);
        for (const QString& line : dialogs::zivLines(pageProfile())) {
            out->WriteLine(line);
        }
        // Closed inside the try, so that an error while finishing the file is reported like one
        // while writing it.
        out->Close();
    } catch (const std::exception& e) {
        failure = Module1::saveFailureText(u"ZiV profile could not be saved."_s, e);
    } catch (...) {
        fw::rethrowIfKilled();
        failure = Module1::saveFailureText(u"ZiV profile could not be saved."_s);
    }
    if (failure.isEmpty()) {
        Module1::loadPips();
        fw::MsgBox(u"ZiV profile saved."_s);
    } else {
        // The previous file stays whole; the user must know the edit is not stored, and why.
        fw::MsgBox(failure);
    }
    // Has to come after loadPips, because selecting the row again there shows the guide box once
    // more.
    closeZivGuideBox();
}

void btnDelZiv_Action() {
    const bool ok = fw::askOkCancel(u"Are you sure you want to delete this ZiV?"_s);
    // Read after the question is answered, so the row selected at that moment is the one deleted.
    const QString name = selectedName();
    if (name.isEmpty()) {
        fw::MsgBox(u"You must selected a ZiV profile first"_s);
        return;
    }
    if (ok) {
        const fw::FolderItemPtr file = profileFile(name);
        // A file that is already gone counts as deleted, without a message; the refill then drops
        // its row. A file that could not be deleted is listed again.
        if (file && file->Exists() && !file->Delete()) {
            fw::MsgBox(u"Failed to delete ZiV"_s);
        }
        // Lets pending events run before the list is refilled; the text passed is ignored.
        frmSkyloom()->update(QString());
    }
    // Reached after Cancel too, where the row is found again by name. After a deletion the name is
    // no longer listed and no row is selected.
    Module1::loadPips();
}

} // namespace skyloom::zivpage
