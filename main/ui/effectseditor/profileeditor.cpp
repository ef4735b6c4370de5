/*
 * Moves an effects profile between the editor's controls, a list of text lines and a file. Both
 * directions walk the same table, so a control is read from and written to the same line number.
 * Saving gathers the lines from the controls and hands them to the profile writer. Loading first
 * points the editor at a profile, then fills the controls from the file's lines. The editor window
 * is the shared state: the monitorNum that a load sets is what the save buttons pass on later.
 */
#include "main/ui/effectseditor/profileeditor.h"
#include "main/ui/mainwindow/mainwindow.h"

#include "main/effects/profilefiles.h"
#include "main/effects/rules/profileformat.h"
#include "main/state/module1.h"
#include "main/ui/effectseditor/calendarguidebox.h"
#include "main/ui/effectseditor/effectsconfig.h"
#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/controls_values.h"
#include "platform/ui/window.h"
#include "shared/formats/profilelines.h"

#include <exception>

namespace skyloom::effects {

using formats::LineKind;
using formats::ProfileLine;
using formats::profileLineTable;

QStringList editorProfile(const fw::Window& editor) {
    QStringList lines;
    // All the lines exist before the table is walked, so entries can be stored by index in
    // whatever order they come, and a line that no entry names stays empty.
    for (int i = 0; i < kProfileLines; ++i) {
        lines.append(QString());
    }
    for (const ProfileLine& entry : profileLineTable()) {
        const QString name = QString::fromLatin1(entry.control);
        QString& line = lines[entry.line - 1];
        switch (entry.kind) {
        case LineKind::Radio:
            line = boolLine(editor.control<fw::RadioButton>(name)->Value());
            break;
        case LineKind::Check:
            line = boolLine(editor.control<fw::CheckBox>(name)->Value());
            break;
        case LineKind::Field:
            line = editor.control<fw::TextField>(name)->Text();
            break;
        case LineKind::Combo:
            line = editor.control<fw::ComboBox>(name)->Text();
            break;
        case LineKind::Label:
            line = editor.control<fw::Label>(name)->Text();
            break;
        case LineKind::Colour: {
            const QStringList rgb = colourLines(editor.control<fw::Rectangle>(name)->FillColor());
            for (int c = 0; c < 3; ++c) {
                lines[entry.line - 1 + c] = rgb.at(c);
            }
            break;
        }
        }
    }
    return lines;
}

namespace {
void fillIfEmpty(fw::TextField* field, const QString& fallback) {
    if (field->Text().isEmpty()) {
        field->setText(fallback);
    }
}
} // namespace

void applyProfile(fw::Window& editor, const QStringList& lines) {
    auto line = [&lines](int n) {
        return n <= lines.size() ? lines.at(n - 1) : QString();
    };
    for (const ProfileLine& entry : profileLineTable()) {
        const QString name = QString::fromLatin1(entry.control);
        const QString value = line(entry.line);
        switch (entry.kind) {
        case LineKind::Radio:
            editor.control<fw::RadioButton>(name)->setValue(Module1::Bool(value));
            break;
        case LineKind::Check:
            editor.control<fw::CheckBox>(name)->setValue(Module1::Bool(value));
            break;
        case LineKind::Field:
            editor.control<fw::TextField>(name)->setText(value);
            break;
        case LineKind::Combo:
            editor.control<fw::ComboBox>(name)->setText(value);
            break;
        case LineKind::Label:
            editor.control<fw::Label>(name)->setText(value);
            break;
        case LineKind::Colour:
            editor.control<fw::Rectangle>(name)->setFillColor(
                colourFromLines(value, line(entry.line + 1), line(entry.line + 2)));
            break;
        }
        // The defaults look at what the control holds once its value is set, not at the raw line,
        // so a text put there by a change handler counts as filled.
        if (entry.line == 78) {
            fillIfEmpty(editor.control<fw::TextField>(name),
                        QString::number(Module1::TaskBarHeight));
        } else if (entry.line == 101) {
            fillIfEmpty(editor.control<fw::TextField>(QStringLiteral("spnTileWide")),
                        QStringLiteral("5"));
            fillIfEmpty(editor.control<fw::TextField>(QStringLiteral("spnTileHigh")),
                        QStringLiteral("4"));
            auto* method = editor.control<fw::ComboBox>(name);
            if (method->Text().isEmpty()) {
                method->setText(QStringLiteral("Fill w/ Aspect"));
            }
        }
    }
}

} // namespace skyloom::effects

namespace skyloom::Module1 {

// The lines come from the controls as they stand at the call. Exceptions pass through to the
// caller; the editor's buttons catch them in saveOrReport.
void saveEffects(int monitor) {
    closeCalendarGuideBox();
    const fw::FolderItemPtr file = effects::profileFile(effects::profileName(monitor));
    effects::writeProfile(file, effects::editorProfile(*frmEffectsConfig()));
}

bool loadEffects(const QString& name) {
    // A local object sets the flag so that its destructor clears it on every way out, early
    // returns and caught exceptions included.
    struct Loading {
        Loading() { frmSkyloom()->skipStart = 1; }
        ~Loading() { frmSkyloom()->skipStart = 0; }
    } loading;
    if (name.isEmpty()) {
        return false;
    }
    try {
        const fw::FolderItemPtr file = effects::profileFile(name);
        EffectsConfigWindow* editor = frmEffectsConfig();
        // Done before the file is looked for, so the new titles stay even when the load then
        // returns false.
        editor->btnSaveEffects()->setCaption(QStringLiteral("Save Effects for ") + name);
        editor->setTitle(QStringLiteral("Effects Profile For ") + name);
        // Save writes the profile that is shown, whoever loaded it.
        if (const int monitor = effects::monitorOfProfileName(name); monitor != 0) {
            editor->monitorNum = monitor;
        }
        if (!file) {
            return false; // a name that cannot be a file name inside the effects folder
        }
        if (file->Exists()) {
            // The file is read completely before the first control is touched, so a failure while
            // reading leaves the controls' values alone.
            effects::applyProfile(*editor, effects::readProfile(file));
            return true;
        }
        fw::FolderItemPtr folder = effects::effectsFolder();
        // Only a missing folder gets the defaults; one that exists is not topped up. The copies
        // serve a later load, as this call still returns false.
        if (!folder->Exists()) {
            folder->CreateAsFolder();
            effects::copyDefaultProfiles(effects::defaultProfilesFolder(), folder);
        }
    } catch (const std::exception&) {
        // A failed load keeps what it has set so far, as the profile reader always did.
    }
    return false;
}

} // namespace skyloom::Module1
