/*
 * Keeps two small pieces of state in plain text files of the data folder, one value per line. The
 * exclusions have no store besides the list box: loading fills it and saving reads it back. The
 * preview size is written from the shared previewWidth and previewHeight. Exceptions are caught
 * here; a failed save of the exclusions is shown to the user, the other failures only leave a
 * debug row.
 */
#include "main/ui/status/smallstatefiles.h"

#include "main/categories/storewindows.h"
#include "main/state/datafolder.h"
#include "main/state/module1.h"
#include "main/ui/dialogs/appexclusionswindow.h"
#include "main/ui/dialogs/previewwindow.h"
#include "platform/core/textstream.h"
#include "platform/core/thread.h"
#include "platform/ui/controls_oneline.h"
#include "platform/ui/messagebox.h"

#include <exception>

namespace skyloom::Module1 {

using namespace Qt::StringLiterals;

namespace {

QString reason(const std::exception& failure) {
    return QString::fromUtf8(failure.what());
}

} // namespace

void loadAppExclusions() {
    const fw::FolderItemPtr file = dataFile(u"appExclusions.cfg"_s);
    if (!file || !file->Exists()) {
        return;
    }
    try {
        // Opened before the list is emptied, so a file that cannot be opened costs no rows.
        const fw::TextInputStreamPtr in = fw::TextInputStream::Open(file);
        fw::ListBox* list = frmAppExclusions()->lstAppExclusions();
        list->DeleteAllRows();
        while (!in->EndOfFile()) {
            list->AddRow(in->ReadLine());
            fw::yieldThread();
        }
        in->Close();
    } catch (const std::exception& failure) {
        categories::debugLine(u"Couldn't read appExclusions.cfg: "_s + reason(failure));
    }
}

bool saveAppExclusions() {
    fw::ListBox* list = frmAppExclusions()->lstAppExclusions();
    // A row is stored as one bare line, so a name with a line break would come back as two rows.
    // Such rows are dealt with before the file is created.
    fw::keepStorableRows(*list, 0,
                         u"These exclusions cannot be saved: each holds a line break. Every other "
                         u"exclusion is saved."_s);
    try {
        const fw::TextOutputStreamPtr out =
            fw::TextOutputStream::Create(dataFile(u"appExclusions.cfg"_s));
        for (int row = 0; row < list->ListCount(); ++row) {
            out->WriteLine(list->Cell(row, 0));
            fw::yieldThread();
        }
        out->Close();
        // Reached only after Close has returned; every caught failure falls through to false.
        return true;
    } catch (const std::exception& failure) {
        fw::failureBox(saveFailureText(u"Exclusions couldn't be saved"_s, failure));
    }
    return false;
}

void savePreviewWindow() {
    // exists() comes first so that frmPreview() is not called when there is no preview window.
    if (!fw::SingleInstance<PreviewWindow>::exists() || !frmPreview()->Visible()) {
        return;
    }
    try {
        const fw::TextOutputStreamPtr out =
            fw::TextOutputStream::Create(dataFile(u"previewWindow.cfg"_s));
        // The numbers carry no labels: only their order tells width from height.
        out->WriteLine(QString::number(previewWidth));
        out->WriteLine(QString::number(previewHeight));
        out->Close();
    } catch (const std::exception& failure) {
        categories::debugLine(u"Couldn't save previewWindow.cfg: "_s + reason(failure));
    }
}

} // namespace skyloom::Module1
