/*
 * Readies the main and preferences windows and the data folder for a start. The three steps are
 * separate calls that share the main window: one adjusts controls, one sets firstRun and can stop
 * the start with an exception, and one fills in the version numbers and the title.
 */
#include "main/state/settingsstore/startup.h"

#include "main/state/datafolder.h"
#include "main/state/formats/statefiles.h"
#include "main/state/module1.h"
#include "main/ui/dialogs/apphooks.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/exceptions.h"
#include "platform/core/specialfolder.h"
#include "platform/core/textstream.h"

namespace skyloom::Module1 {

void setupUIMac() {
    // Comes before the accessors below, which build their window on first use; a quitting program
    // must not create one.
    if (ui::programQuitting()) {
        return;
    }
    MainWindow* main = frmSkyloom();
    PreferencesWindow* preferences = frmPreferences();
    main->chkMonitorSpecific()->setVisible(true);
    main->txtMonitorSpecific()->setVisible(true);
    main->rctCatButtons()->setFillColor(QColor(218, 218, 218));
    main->StaticText16()->setVisible(false);
    main->CPUState()->setVisible(false);
    preferences->chkUserAccount()->setVisible(false);
    preferences->chkCPUDelay()->setValue(false);
    preferences->chkCPUDelay()->setEnabled(false);
    preferences->txtCPUDelay()->setEnabled(false);
    preferences->chkAppPriority()->setEnabled(false);
    preferences->chkAppPriority()->setValue(false);
    preferences->TrayRightClick()->setEnabled(false);
    preferences->chkDuplicates()->setEnabled(true);
    preferences->chkNoRepeatsAll()->setEnabled(true);
    preferences->chkVersionCheck()->setEnabled(true);
    preferences->StaticText2()->setEnabled(false);
    preferences->chkMacIcon()->setEnabled(true);
}

void migrateSettings() {
    if (datafolder::prepareDataFolder(preferenceLocation, fw::SpecialFolder::ApplicationFolder())) {
        frmSkyloom()->firstRun = 1;
    }
    // A sub-folder that could not be made leaves the program nowhere to keep its files: the
    // start fails here, before it reads or offers anything.
    if (const fw::FolderItemPtr data = dataFolder()) {
        // An empty reason means the folder can be used. A null dataFolder() skips this check.
        if (const QString reason = datafolder::unusableReason(data, true); !reason.isEmpty()) {
            throw fw::IOException(datafolder::unusableText(data->path().carried(), reason));
        }
    }
}

void updateBuildNumber() {
    const fw::FolderItemPtr program = fw::SpecialFolder::ApplicationFolder();
    applyVersionFile(program ? program->Child(QStringLiteral("version.cfg")) : nullptr);
}

// A null file is not treated as a missing one: nothing is read, and the default-constructed
// Version is applied, title included.
void applyVersionFile(const fw::FolderItemPtr& file) {
    statefiles::Version version;
    if (file) {
        try {
            const fw::TextInputStreamPtr in = fw::TextInputStream::Open(file);
            version = statefiles::parseVersion(in->ReadLine());
            in->Close();
        } catch (...) {
            // Leaves before anything is assigned, so the three numbers and the title change
            // together or not at all.
            return;
        }
    }
    MainWindow* main = frmSkyloom();
    main->majorNumber = version.major;
    main->minorNumber = version.minor;
    main->BuildNumber = version.build;
    main->setTitle(statefiles::versionTitle(version));
}

} // namespace skyloom::Module1
