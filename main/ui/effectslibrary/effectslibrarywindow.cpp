// The effects library window's frame and its installed side: the list of library profiles,
// their preview, and applying one to a monitor.
#include "main/ui/effectslibrary/effectslibrarywindow.h"

#include "main/effects/profilefiles.h"
#include "main/effects/rules/libraryrules.h"
#include "main/preprocess/picturefitting.h"
#include "main/state/module1.h"
#include "main/ui/effectseditor/profileeditor.h"
#include "main/ui/effectslibrary/libraryfiles.h"
#include "platform/core/exceptions.h"
#include "platform/ui/messagebox.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace skyloom {

EffectsLibraryWindow::EffectsLibraryWindow() : fw::Window(kWidth, kHeight, u"Effects Library"_s) {
    // A window of fixed size with a close box and a minimise button, no zoom box, over the main
    // window that opens it and with it in the task bar.
    setResizeable(false);
    setMinimizeButton(true);
    setMaximizeButton(false);
    setCloseButton(true);
    setBelongsToOpener(true);
    buildControls();

    btnFxApply()->Action = [this] {
        btnFxApply_Action();
    };
    lstEffectsLibrary()->Change = [this] {
        lstEffectsLibrary_Change();
    };
    btnFxApply1()->Action = [this] {
        btnFxApply1_Action();
    };
    lstEffectsOnline()->Change = [this] {
        lstEffectsOnline_Change();
    };
    btnDownload()->Action = [this] {
        btnDownload_Action();
    };
    PushButton1()->Action = [this] {
        PushButton1_Action();
    };
}

void EffectsLibraryWindow::Event_Open() {
    updateListing();
}

void EffectsLibraryWindow::updateListing() {
    lstEffectsLibrary()->DeleteAllRows();
    fw::FolderItemPtr folder;
    try {
        folder = fxlibrary::libraryFolder();
    } catch (const fw::RuntimeException&) {
        folder = nullptr; // no data folder: the library is empty
    }
    for (const QString& name : fxlibrary::libraryProfiles(fxlibrary::itemNames(folder))) {
        lstEffectsLibrary()->AddRow(name);
    }

    fw::ComboBox* target = cboMonitorNum();
    target->DeleteAllRows();
    target->AddRows(fxlibrary::monitorTargets(Module1::MonitorCount));
    target->setText(u"Monitor 1"_s);
}

void EffectsLibraryWindow::showPreview(fw::PicturePtr picture) {
    Module1::ImageStretch1Passed(kPreviewWidth, kPreviewHeight, picture);
    cvsFxPreview()->setBackdrop(std::move(picture));
    cvsFxPreview()->Refresh();
}

void EffectsLibraryWindow::lstEffectsLibrary_Change() {
    const int row = lstEffectsLibrary()->ListIndex();
    if (row < 0) {
        return;
    }
    const QString name = lstEffectsLibrary()->List(row);
    try {
        const fw::FolderItemPtr folder = fxlibrary::libraryFolder();
        fw::PicturePtr picture =
            fxlibrary::openSample(fxlibrary::entryFile(folder, name, u".jpg"_s));
        if (!picture) {
            return; // the preview, the details and Apply stay as they were
        }
        showPreview(std::move(picture));
        txtFxDetails()->setText(
            fxlibrary::readDescription(fxlibrary::entryFile(folder, name, u".txt"_s)));
        btnFxApply()->setEnabled(true);
    } catch (const fw::RuntimeException&) {
        // No data folder: nothing to preview.
    }
}

void EffectsLibraryWindow::btnFxApply_Action() {
    const int row = lstEffectsLibrary()->ListIndex();
    if (row < 0) {
        fw::MsgBox(u"You must select an effect profile first"_s);
        return;
    }
    const QString name = lstEffectsLibrary()->List(row);
    // The box and the pump let events run: a window closed meanwhile (quit closes them all)
    // applies nothing.
    const fw::WindowWait asking(this, fw::WindowWait::Input::Open);
    if (!fw::askYesNo(u"Applying this effect profile will replace your existing settings for the "
                      u"selected monitor. Are you sure you wish to continue?"_s) ||
        asking.ended()) {
        return;
    }
    const QString target = cboMonitorNum()->Text();
    // The message box goes before any file is touched.
    QCoreApplication::processEvents();
    if (asking.ended()) {
        return;
    }

    bool copied = false;
    // A typed target must stay one file inside the effects folder.
    if (fxlibrary::isOneFileName(target)) {
        try {
            const fw::FolderItemPtr source =
                fxlibrary::entryFile(fxlibrary::libraryFolder(), name, u".fx"_s);
            const fw::FolderItemPtr profile = effects::profileFile(target);
            // The copy replaces the old profile only once it is complete.
            copied = fxlibrary::copyOnto(source, profile);
        } catch (const fw::RuntimeException&) {
            copied = false;
        }
    }
    if (!copied || !Module1::loadEffects(target)) {
        fw::MsgBox(u"An error has occurred, effects file could not be saved"_s);
        return;
    }
    fw::MsgBox(u"The effects profile has been applied and will take affect on the next change"_s);
}

void EffectsLibraryWindow::btnFxApply1_Action() {
    Close();
}

} // namespace skyloom
