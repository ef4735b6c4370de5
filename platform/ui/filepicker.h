#pragma once
// The framework's own file and folder picker, behind GetOpenFile and SelectFolder (dialogs.h).
// Qt's file dialog lists names as text and leaves out a name that is not UTF-8, so a picture
// named in Latin-1 bytes could not be chosen. This one lists a folder by its bytes
// (FolderItem::Entries), shows each name in its readable form (readableText) and gives back
// the chosen path with its bytes, carried (bytetext.h).

#include <QDialog>
#include <QString>
#include <QStringList>

#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace fw {

class FilePicker : public QDialog {
public:
    enum class Mode { File, Folder };

    // filter as Qt writes it ("Pictures (*.jpg *.png)"; "" lists every file); start: a folder
    // or a file in it (the nearest existing folder above it, else the home folder);
    // actionCaption: the accept button's ("" for "Open" or "Choose").
    FilePicker(Mode mode, const QString& prompt, const QString& filter, const QString& start,
               const QString& actionCaption);

    // The folder on show, carried, ending with "/".
    QString folder() const { return folder_; }
    // Shows a folder (carried); one that cannot be listed shows empty.
    void showFolder(const QString& folder);
    // The rows as shown: ".." first (but at the root), then the folders, each ending in "/",
    // then the files the filter lets through, each by its readable name, in byte order; hidden
    // names are left out.
    QStringList rows() const;
    // Selects row, as a click does.
    void selectRow(int row);
    // What a double click on row does: a folder (or "..") is shown; a file is chosen.
    void activate(int row);
    // The accept button: the selected file, or in the folder mode the selected folder or else
    // the folder on show, is chosen; a selected folder in the file mode is shown.
    void acceptChoice();
    // The chosen path, carried: a folder's ends with "/"; "" while none was chosen.
    QString chosen() const { return chosen_; }

private:
    struct Entry {
        QString name; // carried
        bool folder;
    };
    bool passes(const QString& name) const;
    void choose(const QString& path);

    Mode mode_;
    QStringList patterns_;
    QString folder_;
    QString chosen_;
    std::vector<Entry> entries_;
    QLabel* where_;
    QListWidget* list_;
    QPushButton* accept_;
};

} // namespace fw
