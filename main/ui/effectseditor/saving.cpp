// The three buttons below the tab panel: save the profile, export it to the effects library,
// close the editor.
#include "main/effects/profilefiles.h"
#include "main/effects/rules/profileformat.h"
#include "main/state/datafolder.h"
#include "main/ui/effectseditor/effectsconfig.h"
#include "main/ui/effectseditor/profileeditor.h"
#include "platform/core/exceptions.h"
#include "platform/core/filenames.h"
#include "platform/core/textstream.h"
#include "platform/ui/messagebox.h"

#include <exception>

namespace skyloom {

namespace {
// Saves the editor's profile; on failure tells the user which profile was not saved (the
// previous file is still whole) and answers false.
bool saveOrReport(int monitor) {
    try {
        Module1::saveEffects(monitor);
        return true;
    } catch (const std::exception& e) {
        fw::MsgBox(QStringLiteral("The effects profile \"") + effects::profileName(monitor) +
                   QStringLiteral("\" could not be saved; the profile saved before is kept.\n") +
                   QString::fromStdString(e.what()));
        return false;
    }
}

void reportLibraryFailure(const QString& file) {
    fw::MsgBox(QStringLiteral("Error: Couldn't copy ") + file +
               QStringLiteral(" into your FX Library"));
}
} // namespace

void EffectsConfigWindow::btnSaveEffects_Action() {
    if (!saveOrReport(monitorNum)) {
        return;
    }
    // The number is joined to the second text only, because + binds tighter than the conditional:
    // monitor 2 gives "Effects profile saved for monitor 2", while 11 gets the multi-monitor
    // sentence without a number.
    fw::MsgBox(monitorNum == 11
                   ? QStringLiteral("Effects profile saved for multi-monitor wallpapers")
                   : QStringLiteral("Effects profile saved for monitor ") +
                         QString::number(monitorNum));
}

void EffectsConfigWindow::btnSaveEffects1_Action() {
    // Hides the window without saving, so edits made since the last save are not written to the
    // file.
    Hide();
}

// Saves first because the exported .fx is a copy of the profile file, not of the controls.
// Picture, text and profile follow in that order; a failure ends the export with a message, and
// files already written stay. A label of "2" gives Monitor2Effects.jpg, Monitor2Effects.txt and
// Monitor2Effects.fx.
void EffectsConfigWindow::btnSaveEffects11_Action() {
    // Held in a local so that the save, the picture and the copied profile belong to the same
    // monitor even if monitorNum changes meanwhile.
    const int monitor = monitorNum;
    if (!saveOrReport(monitor)) {
        return;
    }
    try {
        const QString label = effects::profileLabel(monitor);
        const QString picture = QStringLiteral("monitor ") + label + QStringLiteral(".jpg");
        // The processing program writes its composed pictures into the data folder.
        const fw::FolderItemPtr source = fw::childIgnoringCase(effects::dataFolder(), picture);
        // Without a composed picture there is no preview to export, so nothing goes to the
        // library, though the profile itself has been saved by now.
        if (!source || !source->Exists()) {
            fw::MsgBox(QStringLiteral(
                "Please ensure the effect has been used once before attempting to submit it"));
            return;
        }
        const fw::FolderItemPtr library =
            fw::childIgnoringCase(effects::dataFolder(), QStringLiteral("FXLibrary"));
        const QString base = QStringLiteral("Monitor") + label + QStringLiteral("Effects");

        // An export replaces the library files of an earlier export of the same profile.
        const QString preview = base + QStringLiteral(".jpg");
        if (!source->CopyFileTo(fw::deref(library).Child(preview))) {
            reportLibraryFailure(preview);
            return;
        }
        try {
            // The text file has its own handler so that its message can carry the details of the
            // failure; the outer handler shows a fixed text.
            auto text = fw::TextOutputStream::Create(library->Child(base + QStringLiteral(".txt")));
            text->WriteLine(QStringLiteral("Effects Profile saved from monitor ") + label);
            text->WriteLine(QStringLiteral("Backup of Effects Settings"));
            // Closed inside the try, so a failure raised on closing is reported like one raised on
            // writing.
            text->Close();
        } catch (const fw::RuntimeException& failure) {
            fw::MsgBox(Module1::saveFailureText(QStringLiteral("Error: Couldn't create FX file"),
                                                failure));
            return;
        }
        const QString fx = base + QStringLiteral(".fx");
        // The same name rule as in saveEffects, so this is the file that was written at the start
        // of the export.
        const fw::FolderItemPtr profile = effects::profileFile(effects::profileName(monitor));
        if (!profile->CopyFileTo(library->Child(fx))) {
            reportLibraryFailure(fx);
            return;
        }
        fw::MsgBox(QStringLiteral("Effects profile has been saved to your FX Library"));
    } catch (const fw::RuntimeException&) {
        // Takes the runtime exceptions of the steps outside the text file, such as finding the
        // data folder or copying.
        fw::MsgBox(QStringLiteral("Error: Couldn't create FX file"));
    }
}

} // namespace skyloom
