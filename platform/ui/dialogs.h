#pragma once
// The framework's standard dialogs: colour picker, folder chooser, open-file dialog.
// With a display they are modal dialogs: Qt's colour dialog, and for files and folders the
// framework's own picker (filepicker.h), which shows every name whatever its bytes. With no display
// (the offscreen or minimal platform) they return "cancelled" at once. An installed dialog sink
// answers instead of both, so tests never wait; the sink also answers contextual menus (menu.h) and
// modal windows (window.h).

#include <QColor>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace fw {

class MenuItem;
class Window;

class DialogSink {
public:
    virtual ~DialogSink() = default;
    virtual std::optional<QColor> selectColor(const QString& prompt, const QColor& start) {
        (void)prompt;
        (void)start;
        return std::nullopt;
    }
    virtual QString selectFolder(const QString& prompt, const QString& start) {
        (void)prompt;
        (void)start;
        return {};
    }
    // A folder chooser whose action button reads actionCaption ("" for the platform's own);
    // by default answered as selectFolder.
    virtual QString selectFolderAs(const QString& prompt, const QString& start,
                                   const QString& actionCaption) {
        (void)actionCaption;
        return selectFolder(prompt, start);
    }
    virtual QString openFile(const QString& prompt, const QString& filter) {
        (void)prompt;
        (void)filter;
        return {};
    }
    // An open-file dialog that starts in a folder; by default answered as openFile.
    virtual QString openFileIn(const QString& prompt, const QString& filter, const QString& start) {
        (void)start;
        return openFile(prompt, filter);
    }
    // An open-file dialog whose action button reads actionCaption; by default answered as
    // openFile, or openFileIn when it starts in a folder.
    virtual QString openFileAs(const QString& prompt, const QString& filter, const QString& start,
                               const QString& actionCaption) {
        (void)actionCaption;
        return start.isEmpty() ? openFile(prompt, filter) : openFileIn(prompt, filter, start);
    }
    // The item chosen among menu's children (or deeper), nullptr for none.
    virtual MenuItem* popup(MenuItem& menu) {
        (void)menu;
        return nullptr;
    }
    // A window shown modally; returning stands for the window being closed.
    virtual void showModal(Window& window) { (void)window; }
};

// A sink for tests: records every request as one line ("SelectColor: <prompt>",
// "SelectFolder: <prompt>", "OpenFile: <prompt>", "Popup: <texts of the rows>", "ShowModal:
// <title>") and answers from its queues, first in first out; an empty queue answers "cancelled".
class RecordingDialogSink : public DialogSink {
public:
    QStringList log;
    std::vector<std::optional<QColor>> colours;
    QStringList folders;
    QStringList files;
    QStringList menuChoices;    // the text of the item to choose, at any depth; "" chooses none
    QStringList starts;         // the start folder of each open-file dialog that gave one
    QStringList folderStarts;   // the start folder of each folder chooser ("" for none)
    QStringList folderCaptions; // the action button caption of each folder chooser
    QStringList fileCaptions;   // the action button caption of each open-file dialog given one

    std::optional<QColor> selectColor(const QString& prompt, const QColor& start) override;
    QString selectFolder(const QString& prompt, const QString& start) override;
    QString selectFolderAs(const QString& prompt, const QString& start,
                           const QString& actionCaption) override;
    QString openFile(const QString& prompt, const QString& filter) override;
    QString openFileIn(const QString& prompt, const QString& filter, const QString& start) override;
    QString openFileAs(const QString& prompt, const QString& filter, const QString& start,
                       const QString& actionCaption) override;
    MenuItem* popup(MenuItem& menu) override;
    void showModal(Window& window) override;
};

// Installs the sink (nullptr removes it).
void setDialogSink(std::shared_ptr<DialogSink> sink);
DialogSink* dialogSink();

// The colour chosen, or nothing when cancelled.
std::optional<QColor> SelectColor(const QString& prompt, const QColor& start);
// An absolute folder path ending in "/", or "" when cancelled. start: the folder the dialog
// opens in ("" for the platform's choice); actionCaption: its action button ("" for the
// platform's own).
QString SelectFolder(const QString& prompt = {}, const QString& start = {},
                     const QString& actionCaption = {});
// An absolute file path, or "" when cancelled. filter as Qt writes it: "Pictures (*.jpg *.png)".
// start: the folder (or a file in it) the dialog opens in; "" for Qt's choice. actionCaption:
// its action button ("" for the platform's own).
QString GetOpenFile(const QString& prompt = {}, const QString& filter = {},
                    const QString& start = {}, const QString& actionCaption = {});

} // namespace fw
