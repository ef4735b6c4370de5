#include "main/ui/mainpages/effectslots.h"
#include "main/ui/mainwindow/mainwindow.h"

#include "main/effects/profilefiles.h"
#include "main/effects/rules/profileformat.h"
#include "main/ui/effectseditor/effectsconfig.h"
#include "main/ui/effectseditor/profileeditor.h"
#include "platform/core/filenames.h"

#include <exception>

namespace skyloom::effectslots {

namespace {

bool profileStored(const QString& name) {
    try {
        const fw::FolderItemPtr file = effects::profileFile(name);
        return file && file->Exists();
    } catch (const std::exception&) {
        return false;
    }
}

// The profile beside the program for this slot, loaded as the stored one would be; nothing
// when there is none.
void loadDefaultProfile(const QString& name) {
    const fw::FolderItemPtr file =
        fw::childIgnoringCase(effects::defaultProfilesFolder(), name + QStringLiteral(".cfg"));
    if (!file || !file->Exists()) {
        return;
    }
    struct Loading {
        Loading() { frmSkyloom()->skipStart = 1; }
        ~Loading() { frmSkyloom()->skipStart = 0; }
    } loading;
    try {
        effects::applyProfile(*frmEffectsConfig(), effects::readProfile(file));
    } catch (const std::exception&) {
        // As a stored profile's load: what was set so far stays.
    }
}

} // namespace

bool MonitorEffects_MouseDown(int slot) {
    const QString key = effects::profileLabel(slot);
    const QString name = effects::profileName(slot);
    EffectsConfigWindow* editor = frmEffectsConfig();
    const bool multi = slot == 11;
    if (!multi) {
        editor->chkMultiOverscale()->setValue(false);
    }
    editor->chkMultiOverscale()->setEnabled(multi);
    editor->GroupBox10()->setEnabled(!multi);
    editor->GroupBox4()->setEnabled(!multi);

    const bool stored = profileStored(name);
    Module1::loadEffects(name);
    if (!stored) {
        // Not the previous slot's values under this slot's name.
        loadDefaultProfile(name);
    }

    if (key == QLatin1String("1")) {
        editor->chkUsePrimaryImage()->setValue(false);
        editor->chkUsePrimaryImage()->setEnabled(false);
    } else {
        editor->chkUsePrimaryImage()->setEnabled(true);
    }
    editor->Show(); // brought to the front with the focus
    editor->setTitle(QStringLiteral("Effects for ") + key);
    editor->monitorNum = slot;
    return false;
}

} // namespace skyloom::effectslots
