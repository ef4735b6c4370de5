// The options dialog's frame and behaviour.
#include "main/preprocess/preprocesswindow.h"

#include "main/preprocess/progresswindow.h"
#include "main/ui/dialogs/apphooks.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowframe.h"

namespace skyloom {

// The controls must be built before the button actions are attached, because the accessors used
// below return the controls that buildControls makes.
PreProcessWindow::PreProcessWindow()
    : fw::Window(kWidth, kHeight, QStringLiteral("Skyloom - Pre-Process Wallpapers")) {
    fw::setFixedFrame(*this, true);
    buildControls();

    btnPreProcess1()->Action = [this] {
        btnPreProcess1_Action();
    };
    btnPreProcess11()->Action = [this] {
        btnPreProcess11_Action();
    };
    btnPreProcess()->Action = [this] {
        btnPreProcess_Action();
    };
    btnPreProcess12()->Action = [this] {
        btnPreProcess12_Action();
    };
}

void PreProcessWindow::btnPreProcess11_Action() {
    const QString folder = fw::SelectFolder(QStringLiteral("Select a folder for this category"), {},
                                            QStringLiteral("Select"));
    // An empty result means the dialog was cancelled, and the present folder is kept.
    if (!folder.isEmpty()) {
        txtExportTo()->setText(folder);
    }
}

void PreProcessWindow::btnPreProcess1_Action() {
    // An empty folder makes the run save over the source files.
    txtExportTo()->setText(QString());
}

void PreProcessWindow::btnPreProcess_Action() {
    // The run lets interface events through, so Process can be pressed again inside it.
    if (preprocess::runInProgress()) {
        return;
    }
    if (!fw::askOkCancel(QStringLiteral("Are you sure you wish to pre-process this category?"))) {
        return;
    }
    // The progress window is shown first, since processFiles does not return until the run is over
    // and updates that window as it goes. The run closes it on the way out.
    PreProcessProgress* progress = PreProcess();
    progress->Show();
    progress->processFiles(cboPreProcessCategory()->Text(), txtExportTo()->Text());
}

void PreProcessWindow::btnPreProcess12_Action() {
    Hide();
}

// The single instance has to survive its close box, so the window is merely hidden unless the
// application is quitting.
bool PreProcessWindow::Event_CancelClose(bool appQuitting) {
    return ui::hideUnlessQuitting(*this, appQuitting);
}

} // namespace skyloom
