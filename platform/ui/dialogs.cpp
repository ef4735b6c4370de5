/*
 * Asks the user for a colour, a folder or a file, either through real dialogs or through an
 * installed DialogSink that answers in their place. Each of the three functions first calls
 * tellGatheredNotices, then prefers the sink, and opens a dialog only if there is a display. A
 * cancelled dialog and an absent display give the same empty answer. RecordingDialogSink is a sink
 * that logs each question and takes its answers from lists filled beforehand, front first.
 */
#include "platform/ui/dialogs.h"

#include "platform/ui/dialogowner.h"
#include "platform/ui/display.h"
#include "platform/ui/filepicker.h"
#include "platform/ui/messagebox.h"

#include "platform/ui/menu.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QColorDialog>
#include <QGuiApplication>

namespace fw {

namespace {

// A static inside the function is made on first use, so the slot works even when called while
// other globals are being set up.
std::shared_ptr<DialogSink>& sinkSlot() {
    static std::shared_ptr<DialogSink> sink;
    return sink;
}

// Searches depth first, each item before its own submenu, and the first match wins. With the same
// text in two submenus, the one in the upper submenu is found.
MenuItem* findByText(MenuItem& menu, const QString& text) {
    for (int i = 0; i < menu.Count(); ++i) {
        MenuItem* item = menu.Item(i);
        if (item->Text == text && !item->isSeparator()) {
            return item;
        }
        if (MenuItem* deeper = findByText(*item, text)) {
            return deeper;
        }
    }
    return nullptr;
}

} // namespace

namespace detail {} // namespace detail

// Replaces the sink and drops the slot's share in the old one, so a pointer obtained from
// dialogSink earlier may no longer be valid. A null sink brings the real dialogs back.
void setDialogSink(std::shared_ptr<DialogSink> sink) {
    sinkSlot() = std::move(sink);
}

DialogSink* dialogSink() {
    return sinkSlot().get();
}

std::optional<QColor> SelectColor(const QString& prompt, const QColor& start) {
    tellGatheredNotices();
    if (DialogSink* sink = dialogSink()) {
        return sink->selectColor(prompt, start);
    }
    if (!displayAvailable()) {
        return std::nullopt;
    }
    // getColor's dialog, made here so that it belongs to the window that opened it
    QColorDialog dialog(start);
    if (!prompt.isEmpty()) {
        dialog.setWindowTitle(prompt);
    }
    // Must come before exec, since the owner takes effect from the next showing.
    attachToOwner(dialog);
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid()) {
        return std::nullopt;
    }
    return dialog.selectedColor();
}

QString SelectFolder(const QString& prompt, const QString& start, const QString& actionCaption) {
    tellGatheredNotices();
    QString folder;
    if (DialogSink* sink = dialogSink()) {
        folder = sink->selectFolderAs(prompt, start, actionCaption);
    } else if (displayAvailable()) {
        FilePicker picker(FilePicker::Mode::Folder, prompt, {}, start, actionCaption);
        attachToOwner(picker);
        if (picker.exec() == QDialog::Accepted) {
            folder = picker.chosen();
        }
    }
    // Applies to answers from the sink and the picker alike: "/home/a" becomes "/home/a/" and "/"
    // stays. An empty answer is left empty, because a slash added to it would name the root
    // folder.
    if (!folder.isEmpty() && !folder.endsWith(u'/')) {
        folder += u'/';
    }
    return folder;
}

QString GetOpenFile(const QString& prompt, const QString& filter, const QString& start,
                    const QString& actionCaption) {
    tellGatheredNotices();
    if (DialogSink* sink = dialogSink()) {
        // A caption takes precedence over the start folder: openFileAs receives both, and the
        // start may be empty there.
        if (!actionCaption.isEmpty()) {
            return sink->openFileAs(prompt, filter, start, actionCaption);
        }
        return start.isEmpty() ? sink->openFile(prompt, filter)
                               : sink->openFileIn(prompt, filter, start);
    }
    if (!displayAvailable()) {
        return {};
    }
    FilePicker picker(FilePicker::Mode::File, prompt, filter, start, actionCaption);
    attachToOwner(picker);
    return picker.exec() == QDialog::Accepted ? picker.chosen() : QString();
}

std::optional<QColor> RecordingDialogSink::selectColor(const QString& prompt, const QColor&) {
    log << QStringLiteral("SelectColor: ") + prompt;
    if (colours.empty()) {
        return std::nullopt;
    }
    // Copied before the erase, which destroys the element at the front.
    const std::optional<QColor> answer = colours.front();
    colours.erase(colours.begin());
    return answer;
}

QString RecordingDialogSink::selectFolder(const QString& prompt, const QString&) {
    log << QStringLiteral("SelectFolder: ") + prompt;
    return folders.isEmpty() ? QString() : folders.takeFirst();
}

// Notes the start and the caption, then leaves the log line and the answer to selectFolder, so
// both ways in share one list of answers.
QString RecordingDialogSink::selectFolderAs(const QString& prompt, const QString& start,
                                            const QString& actionCaption) {
    folderStarts << start;
    folderCaptions << actionCaption;
    return selectFolder(prompt, start);
}

QString RecordingDialogSink::openFile(const QString& prompt, const QString&) {
    log << QStringLiteral("OpenFile: ") + prompt;
    return files.isEmpty() ? QString() : files.takeFirst();
}

QString RecordingDialogSink::openFileIn(const QString& prompt, const QString& filter,
                                        const QString& start) {
    starts << start;
    return openFile(prompt, filter);
}

// The caption is noted on each call, but starts grows only when a start is given, so entries of
// the two lists need not line up.
QString RecordingDialogSink::openFileAs(const QString& prompt, const QString& filter,
                                        const QString& start, const QString& actionCaption) {
    fileCaptions << actionCaption;
    return start.isEmpty() ? openFile(prompt, filter) : openFileIn(prompt, filter, start);
}

// Logs the top-level texts joined by bars, as in "Popup: Open|Save". An empty choice stands for a
// menu closed without choosing and still uses up its entry; a text not found in the menu also
// gives nullptr.
MenuItem* RecordingDialogSink::popup(MenuItem& menu) {
    QStringList texts;
    for (int i = 0; i < menu.Count(); ++i) {
        texts << menu.Item(i)->Text;
    }
    log << QStringLiteral("Popup: ") + texts.join(u'|');
    if (menuChoices.isEmpty()) {
        return nullptr;
    }
    const QString choice = menuChoices.takeFirst();
    return choice.isEmpty() ? nullptr : findByText(menu, choice);
}

// Only logs the title and returns at once, without showing the window or waiting for it.
void RecordingDialogSink::showModal(Window& window) {
    log << QStringLiteral("ShowModal: ") + window.Title();
}

} // namespace fw
