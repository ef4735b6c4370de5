#include "platform/ui/listbox.h"

#include "platform/core/bytetext.h"
#include "platform/core/exceptions.h"
#include "platform/core/filetypes.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPointer>
#include <QSet>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>
#include <array>

namespace fw {

namespace {

constexpr int kTagRole = Qt::UserRole + 1;
// A cell's text as given, kept where the shown text differs from it.
constexpr int kCellTextRole = Qt::UserRole + 2;

// A cell shows its text on one line, without the line ends it may end with (a dropped row's
// text keeps the drag item's line end), and bytes that are not UTF-8 readably; Cell gives the
// text back as it was set. A new item has no kept text to clear.
void putCellText(QTreeWidgetItem* item, int column, const QString& text, bool fresh = false) {
    qsizetype end = text.size();
    while (end > 0 && (text.at(end - 1) == u'\n' || text.at(end - 1) == u'\r')) {
        --end;
    }
    const QString shown = readableText(QStringView(text).left(end));
    item->setText(column, shown);
    const bool same = shown == text;
    if (!fresh || !same) {
        item->setData(column, kCellTextRole, same ? QVariant() : QVariant(text));
    }
}

// The font of a styled cell: only weight and style are set, the rest comes from the list's font.
QFont styleFont(bool bold, bool italic) {
    QFont f;
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QString cellText(const QTreeWidgetItem* item, int column) {
    const QVariant kept = item->data(column, kCellTextRole);
    return kept.isValid() ? kept.toString() : item->text(column);
}

} // namespace

// The tree widget with the framework's dragging and dropping.
class ListWidget : public QTreeWidget {
public:
    ListWidget() = default;
    void setOwner(ListBox* owner) { owner_ = owner; }

protected:
    void startDrag(Qt::DropActions) override {
        if (!owner_ || owner_->detached() || !owner_->DragRow) {
            return;
        }
        const int row = owner_->ListIndex();
        if (row < 0) {
            return;
        }
        DragItem item;
        if (!owner_->fire(owner_->DragRow, row, item)) {
            return;
        }
        auto* mime = new QMimeData;
        if (!item.text.isEmpty()) {
            mime->setText(item.text);
        }
        QList<QUrl> urls;
        for (const QString& file : item.files) {
            urls << QUrl::fromLocalFile(file);
        }
        if (!urls.isEmpty()) {
            mime->setUrls(urls);
        }
        QTreeWidgetItem* dragged = topLevelItem(row);
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        const QPointer<ListWidget> alive(this);
        const Qt::DropAction result = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        if (!alive) {
            return;
        }
        // The drop may have added or taken rows: find the dragged one again.
        const int now = indexOfTopLevelItem(dragged);
        if (now >= 0 && owner_) {
            owner_->fire(owner_->DragFinished, now, result != Qt::IgnoreAction);
        }
    }
    // The dropped local files of the accepted types.
    QStringList acceptedFiles(const QMimeData* mime) const {
        QStringList files;
        if (!owner_ || owner_->acceptedTypes_.isEmpty() || !mime->hasUrls()) {
            return files;
        }
        const QStringList extensions = extensionsOfTypes(owner_->acceptedTypes_);
        for (const QUrl& url : mime->urls()) {
            if (url.isLocalFile() && hasExtension(localFilePath(url), extensions)) {
                files << localFilePath(url);
            }
        }
        return files;
    }
    bool accepts(const QMimeData* mime) const {
        return owner_ &&
               (!acceptedFiles(mime).isEmpty() || (owner_->acceptText_ && mime->hasText()));
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (accepts(e->mimeData())) {
            e->acceptProposedAction();
        } else {
            e->ignore();
        }
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        if (accepts(e->mimeData())) {
            e->acceptProposedAction();
        } else {
            e->ignore();
        }
    }
    void dropEvent(QDropEvent* e) override {
        if (!accepts(e->mimeData()) || owner_->detached()) {
            e->ignore();
            return;
        }
        DragItem item;
        item.files = acceptedFiles(e->mimeData());
        if (owner_->acceptText_ && e->mimeData()->hasText()) {
            item.text = e->mimeData()->text();
        }
        e->acceptProposedAction();
        owner_->fire(owner_->DropObject, item, e->dropAction() == Qt::MoveAction ? 2 : 1);
    }

private:
    ListBox* owner_ = nullptr;
};

ListBox::ListBox(const ControlInit& init) : Control(init, new ListWidget) {
    static_cast<ListWidget*>(tree())->setOwner(this);
    QTreeWidget* t = tree();
    t->setRootIsDecorated(false);
    t->setItemsExpandable(false);
    t->setUniformRowHeights(true);
    t->setAllColumnsShowFocus(true);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->header()->setStretchLastSection(false);
    t->header()->setMinimumSectionSize(0);
    t->header()->setSectionsMovable(false);
    t->header()->setSectionResizeMode(QHeaderView::Fixed);
    t->setHeaderHidden(true);
    t->setColumnCount(1);
    t->setColumnWidth(0, qMax(1, Width()));
    watch(t->viewport());
    QObject::connect(t, &QTreeWidget::itemSelectionChanged, t, [this] { fireChange(); });
    QObject::connect(t, &QTreeWidget::itemDoubleClicked, t, [this] { fire(DoubleClick); });
}

QTreeWidget* ListBox::tree() const {
    return static_cast<QTreeWidget*>(widget());
}

void ListBox::fireChange() {
    fire(Change);
}

template <typename F> void ListBox::changingSelection(F&& edit) {
    const QList<QTreeWidgetItem*> before = tree()->selectedItems();
    {
        const QSignalBlocker block(tree());
        edit();
    }
    const QList<QTreeWidgetItem*> after = tree()->selectedItems();
    const QSet<QTreeWidgetItem*> a(before.begin(), before.end());
    const QSet<QTreeWidgetItem*> b(after.begin(), after.end());
    if (a != b) {
        fireChange();
    }
}

QTreeWidgetItem* ListBox::row(int index) const {
    QTreeWidgetItem* item = index >= 0 ? tree()->topLevelItem(index) : nullptr;
    if (!item) {
        throw OutOfBoundsException(Name() + QStringLiteral(": no row ") + QString::number(index));
    }
    return item;
}

void ListBox::checkColumn(int column) const {
    if (column < 0 || column >= kMaxColumns) {
        throw OutOfBoundsException(Name() + QStringLiteral(": no column ") +
                                   QString::number(column));
    }
}

void ListBox::ensureColumns(int count) {
    if (tree()->columnCount() < count) {
        tree()->setColumnCount(count);
        updateColumns();
    }
}

void ListBox::updateColumns() {
    for (int c = 0; c < tree()->columnCount(); ++c) {
        tree()->setColumnHidden(c, c >= columns_);
    }
}

void ListBox::setColumnCount(int columns) {
    columns_ = qBound(1, columns, kMaxColumns);
    ensureColumns(columns_);
    updateColumns();
}

int ListBox::ColumnWidth(int column) const {
    checkColumn(column);
    return column < tree()->columnCount() ? tree()->columnWidth(column) : 0;
}

void ListBox::setColumnWidth(int column, int width) {
    checkColumn(column);
    ensureColumns(column + 1);
    tree()->setColumnWidth(column, qMax(0, width));
}

void ListBox::setColumnWidths(const QList<int>& widths) {
    for (int c = 0; c < int(widths.size()); ++c) {
        setColumnWidth(c, widths[c]);
    }
}

bool ListBox::HasHeading() const {
    return !tree()->isHeaderHidden();
}

void ListBox::setHasHeading(bool on) {
    tree()->setHeaderHidden(!on);
}

QString ListBox::Heading(int column) const {
    checkColumn(column);
    return tree()->headerItem()->text(column);
}

void ListBox::setHeading(int column, const QString& text) {
    checkColumn(column);
    ensureColumns(column + 1);
    tree()->headerItem()->setText(column, text);
}

void ListBox::setHeadings(const QStringList& texts) {
    for (int c = 0; c < int(texts.size()); ++c) {
        setHeading(c, texts[c]);
    }
}

void ListBox::setColumnsResizable(bool on) {
    tree()->header()->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void ListBox::setHorizontalScrollBar(bool on) {
    tree()->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void ListBox::setVerticalScrollBar(bool on) {
    tree()->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void ListBox::setSelectionType(SelectionType type) {
    selection_ = type;
    changingSelection([&] {
        if (type == SelectionType::Single) {
            const int first = ListIndex();
            tree()->setSelectionMode(QAbstractItemView::SingleSelection);
            tree()->clearSelection();
            if (first >= 0) {
                row(first)->setSelected(true);
            }
        } else {
            tree()->setSelectionMode(QAbstractItemView::ExtendedSelection);
        }
    });
}

int ListBox::ListCount() const {
    return tree()->topLevelItemCount();
}

void ListBox::checkCells(const QStringList& cells) const {
    if (int(cells.size()) > kMaxColumns) {
        throw OutOfBoundsException(Name() + QStringLiteral(": too many cells"));
    }
}

void ListBox::addItem(int index, const QStringList& cells) {
    checkCells(cells);
    ensureColumns(int(cells.size()));
    auto* item = new QTreeWidgetItem;
    for (int c = 0; c < int(cells.size()); ++c) {
        putCellText(item, c, cells[c], true);
    }
    tree()->insertTopLevelItem(index, item);
    lastIndex_ = index;
}

void ListBox::AddRow(const QString& text) {
    addItem(ListCount(), {text});
}

void ListBox::AddRow(const QStringList& cells) {
    addItem(ListCount(), cells.isEmpty() ? QStringList{QString()} : cells);
}

bool ListBox::AddRows(const QList<Row>& rows, const std::function<bool()>& between) {
    if (rows.isEmpty()) {
        return true;
    }
    // Everything is checked before any item is made, so a bad row adds nothing.
    int columns = 1;
    for (const Row& r : rows) {
        checkCells(r.cells);
        columns = std::max(columns, int(r.cells.size()));
        for (const CellStyle& style : r.styles) {
            checkColumn(style.column);
            columns = std::max(columns, style.column + 1);
        }
    }
    ensureColumns(columns);
    // The four fonts are made once and shared by every styled cell.
    const std::array<QFont, 4> fonts = {styleFont(false, false), styleFont(false, true),
                                        styleFont(true, false), styleFont(true, true)};
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const Row& r : rows) {
        constexpr qsizetype kSlice = 1024;
        if (between && items.size() % kSlice == kSlice - 1 && !between()) {
            qDeleteAll(items);
            return false;
        }
        auto* item = new QTreeWidgetItem;
        if (r.cells.isEmpty()) {
            putCellText(item, 0, QString(), true);
        }
        for (int c = 0; c < int(r.cells.size()); ++c) {
            putCellText(item, c, r.cells[c], true);
        }
        for (const CellStyle& style : r.styles) {
            item->setFont(style.column, fonts.at((style.bold ? 2 : 0) + (style.italic ? 1 : 0)));
        }
        items << item;
    }
    tree()->insertTopLevelItems(ListCount(), items);
    lastIndex_ = ListCount() - 1;
    return true;
}

void ListBox::InsertRow(int index, const QString& text) {
    if (index < 0 || index > ListCount()) {
        throw OutOfBoundsException(Name() + QStringLiteral(": no row ") + QString::number(index));
    }
    addItem(index, {text});
}

void ListBox::RemoveRow(int index) {
    QTreeWidgetItem* item = row(index);
    changingSelection([&] {
        QList<QTreeWidgetItem*> keep = tree()->selectedItems();
        keep.removeAll(item);
        delete item;
        // Qt selects the next row when the current one goes; the framework selected nothing.
        tree()->clearSelection();
        for (QTreeWidgetItem* other : keep) {
            other->setSelected(true);
        }
    });
    if (lastIndex_ >= ListCount()) {
        lastIndex_ = ListCount() - 1;
    }
}

namespace {

// Rows of a long list that was emptied are freed a slice at a time, after it: freeing them
// all at once holds up the interface.
void freeInSlices(QList<QTreeWidgetItem*> items) {
    constexpr qsizetype kSlice = 4096;
    const qsizetype now = std::min(kSlice, items.size());
    for (qsizetype i = 0; i < now; ++i) {
        delete items.at(i);
    }
    items.remove(0, now);
    if (!items.isEmpty()) {
        QTimer::singleShot(0,
                           [rest = std::move(items)]() mutable { freeInSlices(std::move(rest)); });
    }
}

} // namespace

void ListBox::DeleteAllRows() {
    constexpr int kLongList = 4096;
    if (ListCount() <= kLongList) {
        changingSelection([&] { tree()->clear(); });
    } else {
        QList<QTreeWidgetItem*> gone;
        changingSelection([&] { gone = tree()->invisibleRootItem()->takeChildren(); });
        freeInSlices(std::move(gone));
    }
    lastIndex_ = -1;
}

QString ListBox::Cell(int r, int column) const {
    QTreeWidgetItem* item = row(r);
    checkColumn(column);
    return cellText(item, column);
}

void ListBox::setCell(int r, int column, const QString& text) {
    QTreeWidgetItem* item = row(r);
    checkColumn(column);
    ensureColumns(column + 1);
    putCellText(item, column, text);
}

bool ListBox::CellBold(int r, int column) const {
    QTreeWidgetItem* item = row(r);
    checkColumn(column);
    return item->font(column).bold();
}

void ListBox::setCellBold(int r, int column, bool on) {
    QTreeWidgetItem* item = row(r);
    checkColumn(column);
    ensureColumns(column + 1);
    item->setFont(column, styleFont(on, item->font(column).italic()));
}

bool ListBox::CellItalic(int r, int column) const {
    QTreeWidgetItem* item = row(r);
    checkColumn(column);
    return item->font(column).italic();
}

void ListBox::setCellItalic(int r, int column, bool on) {
    QTreeWidgetItem* item = row(r);
    checkColumn(column);
    ensureColumns(column + 1);
    item->setFont(column, styleFont(item->font(column).bold(), on));
}

QVariant ListBox::RowTag(int r) const {
    return row(r)->data(0, kTagRole);
}

void ListBox::setRowTag(int r, const QVariant& tag) {
    row(r)->setData(0, kTagRole, tag);
}

int ListBox::ListIndex() const {
    int first = -1;
    for (const QModelIndex& index : tree()->selectionModel()->selectedRows()) {
        if (first < 0 || index.row() < first) {
            first = index.row();
        }
    }
    return first;
}

void ListBox::setListIndex(int r) {
    QTreeWidgetItem* item = r == -1 ? nullptr : row(r);
    changingSelection([&] {
        tree()->clearSelection();
        if (item) {
            item->setSelected(true);
            tree()->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            tree()->scrollToItem(item);
        }
    });
}

bool ListBox::Selected(int r) const {
    return row(r)->isSelected();
}

void ListBox::setSelected(int r, bool on) {
    QTreeWidgetItem* item = row(r);
    changingSelection([&] {
        if (on && selection_ == SelectionType::Single) {
            tree()->clearSelection();
        }
        item->setSelected(on);
    });
}

int ListBox::SelCount() const {
    return int(tree()->selectedItems().size());
}

void ListBox::setSortedColumn(int column) {
    if (column != -1) {
        checkColumn(column);
    }
    sortColumn_ = column;
}

void ListBox::Sort() {
    if (sortColumn_ < 0) {
        return;
    }
    changingSelection([&] {
        std::vector<QTreeWidgetItem*> items;
        QSet<QTreeWidgetItem*> selected;
        for (QTreeWidgetItem* item : tree()->selectedItems()) {
            selected.insert(item);
        }
        while (tree()->topLevelItemCount() > 0) {
            items.insert(items.begin(), tree()->takeTopLevelItem(tree()->topLevelItemCount() - 1));
        }
        const int column = sortColumn_;
        const bool up = ascending_;
        std::stable_sort(
            items.begin(), items.end(), [column, up](QTreeWidgetItem* a, QTreeWidgetItem* b) {
                const int c =
                    QString::compare(a->text(column), b->text(column), Qt::CaseInsensitive);
                return up ? c < 0 : c > 0;
            });
        for (QTreeWidgetItem* item : items) {
            tree()->addTopLevelItem(item);
            if (selected.contains(item)) {
                item->setSelected(true);
            }
        }
    });
}

int ListBox::RowFromXY(int x, int y) const {
    const QPoint at = tree()->viewport()->mapFrom(tree(), QPoint(x, y));
    if (!tree()->viewport()->rect().contains(at)) {
        return -1;
    }
    QTreeWidgetItem* item = tree()->itemAt(at);
    return item ? tree()->indexOfTopLevelItem(item) : -1;
}

void ListBox::setEnableDrag(bool on) {
    tree()->setDragEnabled(on);
}

void ListBox::setAcceptFileDrop(const QString& fileTypes) {
    acceptedTypes_ = fileTypes;
    const bool any = !acceptedTypes_.isEmpty() || acceptText_;
    tree()->setAcceptDrops(any);
    tree()->viewport()->setAcceptDrops(any);
}

void ListBox::setAcceptTextDrop(bool on) {
    acceptText_ = on;
    const bool any = !acceptedTypes_.isEmpty() || acceptText_;
    tree()->setAcceptDrops(any);
    tree()->viewport()->setAcceptDrops(any);
}

} // namespace fw
