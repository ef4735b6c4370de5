/*
 * Lets the user walk through folders in a modal dialog and keeps the one path chosen. The
 * constructor builds the widgets and calls showFolder, which reads a folder into entries_ and
 * refills the list from it, so a row number means the same in both. An activated row goes to
 * activate and the button to acceptChoice; both can show another folder or end in choose, which
 * stores the path and closes the dialog. Names and paths stay carried throughout; the readable
 * form serves only for display and for matching the filter.
 */
#include "platform/ui/filepicker.h"

#include "platform/core/bytetext.h"
#include "platform/core/folderitem.h"
#include "platform/core/path.h"
#include "platform/core/specialfolder.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>

namespace fw {

namespace {

const QString kUp = QStringLiteral("..");

// The patterns of a Qt filter: the words inside its parentheses, or its words when it has none.
QStringList filterPatterns(const QString& filter) {
    static const QRegularExpression inParentheses(QStringLiteral("\\(([^)]*)\\)"));
    QString words = filter;
    if (const QRegularExpressionMatch m = inParentheses.match(filter); m.hasMatch()) {
        words = m.captured(1);
    }
    QStringList patterns = words.split(u' ', Qt::SkipEmptyParts);
    // "*" lets everything through, so it is dropped: "All (*)" leaves an empty list, which
    // passes() takes as no filter, while "Pictures (*.jpg *.png)" leaves two patterns.
    patterns.removeAll(QStringLiteral("*"));
    return patterns;
}

bool isFolderAt(const QString& carried) {
    const FolderItemPtr item = FolderItem::fromPath(Path::fromCarried(carried));
    return item && item->Directory();
}

QString withSlash(QString folder) {
    if (!folder.endsWith(u'/')) {
        folder += u'/';
    }
    return folder;
}

// The folder a picker opens in: start, or the nearest existing folder above it, else home.
QString startFolder(const QString& start) {
    FolderItemPtr item =
        start.startsWith(u'/') ? FolderItem::fromPath(Path::fromCarried(start)) : nullptr;
    // A file, or a folder that has gone, gives way to its parent: "/a/b.jpg" opens "/a/". An empty
    // or relative start leaves item null and so goes on to the home folder.
    while (item && !item->Directory()) {
        item = item->Parent();
    }
    if (!item) {
        item = SpecialFolder::Home();
    }
    return withSlash(item ? item->path().carried() : QStringLiteral("/"));
}

} // namespace

FilePicker::FilePicker(Mode mode, const QString& prompt, const QString& filter,
                       const QString& start, const QString& actionCaption)
    : mode_(mode), patterns_(filterPatterns(filter)), where_(new QLabel), list_(new QListWidget) {
    setWindowTitle(prompt);
    setModal(true);
    resize(520, 420);
    auto* layout = new QVBoxLayout(this);
    where_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(where_);
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    const QString caption = !actionCaption.isEmpty() ? actionCaption
                            : mode == Mode::File     ? QStringLiteral("Open")
                                                     : QStringLiteral("Choose");
    accept_ = buttons->addButton(caption, QDialogButtonBox::AcceptRole);
    accept_->setDefault(true);
    layout->addWidget(buttons);
    // The dialog's own wiring: it runs no handler of the program's.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(accept_, &QPushButton::clicked, this, [this] { acceptChoice(); });
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { activate(list_->row(item)); });
    showFolder(startFolder(start));
}

bool FilePicker::passes(const QString& name) const {
    if (patterns_.isEmpty()) {
        return true;
    }
    // Matched as read: a regular expression takes no lone surrogate, which carries a byte.
    const QString readable = readableText(name);
    return std::any_of(patterns_.begin(), patterns_.end(), [&](const QString& pattern) {
        // The converted pattern is anchored at both ends, so "*.jpg" takes "a.JPG" but not
        // "a.jpg.txt".
        const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern),
                                       QRegularExpression::CaseInsensitiveOption);
        return match.match(readable).hasMatch();
    });
}

void FilePicker::showFolder(const QString& folder) {
    folder_ = withSlash(folder);
    entries_.clear();
    if (folder_ != QStringLiteral("/")) {
        entries_.push_back({kUp, true});
    }
    std::vector<Entry> folders;
    std::vector<Entry> files;
    const FolderItemPtr item = FolderItem::fromPath(Path::fromCarried(folder_));
    for (const QString& name : item ? item->Entries() : QStringList()) {
        // This also keeps a listed name from ever equalling kUp, by which activate, rows and
        // acceptChoice tell the parent row.
        if (name.startsWith(u'.')) {
            continue;
        }
        if (isFolderAt(folder_ + name)) {
            folders.push_back({name, true});
        } else if (mode_ == Mode::File && passes(name)) {
            files.push_back({name, false});
        }
    }
    // rows() follows the order of entries_, so the list must be refilled after every change to it;
    // otherwise a click would act on another entry.
    entries_.insert(entries_.end(), folders.begin(), folders.end());
    entries_.insert(entries_.end(), files.begin(), files.end());
    list_->clear();
    list_->addItems(rows());
    where_->setText(readableText(folder_));
}

QStringList FilePicker::rows() const {
    QStringList shown;
    for (const Entry& e : entries_) {
        shown << (e.name == kUp ? kUp : readableText(e.name) + (e.folder ? u"/" : u""));
    }
    return shown;
}

void FilePicker::selectRow(int row) {
    list_->setCurrentRow(row);
}

void FilePicker::activate(int row) {
    if (row < 0 || row >= int(entries_.size())) {
        return;
    }
    const Entry& e = entries_[size_t(row)];
    if (e.name == kUp) {
        const FolderItemPtr here = FolderItem::fromPath(Path::fromCarried(folder_));
        const FolderItemPtr up = here ? here->Parent() : nullptr;
        // With no parent to be had, the root is shown.
        showFolder(up ? up->path().carried() : QStringLiteral("/"));
    } else if (e.folder) {
        // The sum is a new string, made before showFolder clears entries_ and with it the entry e
        // refers to.
        showFolder(folder_ + e.name);
    } else {
        choose(folder_ + e.name);
    }
}

void FilePicker::acceptChoice() {
    const int row = list_->currentRow();
    // The current row can be one that is not selected, so both are checked; otherwise the button
    // could take a row the user sees no highlight on.
    const bool selected = row >= 0 && row < int(entries_.size()) && list_->currentItem() &&
                          list_->currentItem()->isSelected();
    if (mode_ == Mode::Folder) {
        // With ".." selected, the folder on show is chosen, not its parent.
        if (selected && entries_[size_t(row)].folder && entries_[size_t(row)].name != kUp) {
            choose(withSlash(folder_ + entries_[size_t(row)].name));
        } else {
            choose(folder_);
        }
        return;
    }
    // Without a selection nothing happens and the dialog stays open.
    if (selected) {
        activate(row);
    }
}

void FilePicker::choose(const QString& path) {
    // Stored before accept(), which ends the dialog, so the path is there for whoever acts on its
    // closing.
    chosen_ = path;
    accept();
}

} // namespace fw
