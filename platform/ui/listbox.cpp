/*
 * Shows rows of text cells in a QTreeView and keeps them in a flat model with one plain value per
 * row. Calls on the list check row and column first, then widen the model if needed, then change
 * the rows, because the model itself checks little. Selection edits made from code run with the
 * view's own signal muted and are compared before and after, so that the change handler runs at
 * most once for each edit; a user's click reports straight from the signal. Columns in the model
 * only grow, and those past the shown count are hidden rather than removed. Drags and drops bypass
 * the model and go through the view subclass to the owner's handlers.
 */
#include "platform/ui/listbox.h"

#include "platform/core/bytetext.h"
#include "platform/core/exceptions.h"
#include "platform/core/filetypes.h"
#include "platform/core/path.h"
#include "platform/core/storedlines.h"

#include <QAbstractItemModel>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <algorithm>
#include <array>
#include <numeric>
#include <utility>
#include <vector>

namespace fw {

namespace {

constexpr int kTagRole = Qt::UserRole + 1;

// A cell shows its text on one line, without the line ends that a text set by code may end
// with, and bytes that are not UTF-8 readably; Cell gives the text back as it was set.
QString shownText(const QString& text) {
    // Only trailing line ends go: "a\nb\r\n" is shown as "a\nb", and a text of nothing but line
    // ends becomes empty.
    qsizetype end = text.size();
    while (end > 0 && (text.at(end - 1) == u'\n' || text.at(end - 1) == u'\r')) {
        --end;
    }
    return readableText(QStringView(text).left(end));
}

// The font of a styled cell: only weight and style are set, the rest comes from the list's font.
QFont styleFont(bool bold, bool italic) {
    QFont f;
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// The two bits also index the font table of the model: 0 plain, 1 italic, 2 bold, 3 both. Changing
// a value means reordering that table.
constexpr char kItalic = 1;
constexpr char kBold = 2;

} // namespace

// Both cells and styles may be shorter than the number of columns; a missing cell reads as empty
// text and a missing style as plain.
struct ListRow {
    QStringList cells;
    QByteArray styles; // per column, kBold | kItalic; empty while no cell is styled
    QVariant tag;

    char style(int column) const { return column < styles.size() ? styles.at(column) : char(0); }
    // Replaces both bits at once, so a caller that changes only one has to pass the present value
    // of the other. Clearing a style beyond the end of the array stores nothing, which keeps
    // unstyled rows free of an allocation.
    void setStyle(int column, bool bold, bool italic) {
        const char bits = char((bold ? kBold : 0) | (italic ? kItalic : 0));
        if (bits == 0 && column >= styles.size()) {
            return;
        }
        if (column >= styles.size()) {
            styles.resize(column + 1, char(0));
        }
        styles[column] = bits;
    }
};

// The rows as a flat model: one plain value a row, no object, so that a list of a hundred
// thousand rows is swapped in or let go in one step and freed in slices.
class ListRows : public QAbstractItemModel {
public:
    // The order follows the style bits: plain, italic, bold, bold italic.
    explicit ListRows(QObject* parent) : QAbstractItemModel(parent) {
        fonts_ = {styleFont(false, false), styleFont(false, true), styleFont(true, false),
                  styleFont(true, true)};
    }

    // Open to ListBox, which edits cells and styles in place and must then call changed() so that
    // the view repaints.
    std::vector<ListRow> rows;

    int columns() const { return columns_; }
    // A smaller count is ignored, so cells in columns once used stay addressable.
    void setColumns(int count) {
        if (count > columns_) {
            beginInsertColumns(QModelIndex(), columns_, count - 1);
            columns_ = count;
            endInsertColumns();
        }
    }
    QString heading(int column) const { return headings_.value(column); }
    // The signal names a section, so the column should exist in the model by then;
    // ListBox::setHeading widens the model first.
    void setHeading(int column, const QString& text) {
        while (headings_.size() <= column) {
            headings_.append(QString());
        }
        headings_[column] = text;
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
    }

    // Qt takes the last row inclusively: three rows put in at 5 are announced as 5 to 7. An empty
    // batch has to return early, since its last row would come before its first.
    void insert(int at, std::vector<ListRow>&& more) {
        if (more.empty()) {
            return;
        }
        beginInsertRows(QModelIndex(), at, at + int(more.size()) - 1);
        rows.insert(rows.begin() + at, std::make_move_iterator(more.begin()),
                    std::make_move_iterator(more.end()));
        endInsertRows();
    }
    // Persistent indexes to this row turn invalid and those below it move up by one;
    // changingSelection relies on both to tell a removed row from a shifted one.
    void remove(int row) {
        beginRemoveRows(QModelIndex(), row, row);
        rows.erase(rows.begin() + row);
        endRemoveRows();
    }
    // The swap costs the same for any number of rows, and the caller decides when the old ones are
    // freed. The reset drops the selection and makes persistent indexes invalid.
    std::vector<ListRow> takeAll() {
        std::vector<ListRow> gone;
        beginResetModel();
        gone.swap(rows);
        endResetModel();
        return gone;
    }
    void changed(int row, int column) {
        const QModelIndex at = index(row, column);
        Q_EMIT dataChanged(at, at);
    }
    // Stable, by the shown text of the column, letter case ignored; rows keep their selection.
    void sortRows(int column, bool ascending) {
        // The keys are made once per row, so the comparisons don't have to strip and convert the
        // texts again.
        std::vector<QString> keys;
        keys.reserve(rows.size());
        for (const ListRow& r : rows) {
            keys.push_back(shownText(r.cells.value(column)));
        }
        std::vector<int> order(rows.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = QString::compare(keys[size_t(a)], keys[size_t(b)], Qt::CaseInsensitive);
            // Descending order flips the comparison instead of reversing the result; reversing
            // would also turn round rows with equal texts.
            return ascending ? c < 0 : c > 0;
        });
        // Must come before the rows move: on this signal the selection model saves its ranges as
        // persistent indexes, which are remapped below.
        Q_EMIT layoutAboutToBeChanged();
        std::vector<int> placeOf(rows.size());
        std::vector<ListRow> sorted;
        sorted.reserve(rows.size());
        for (std::size_t place = 0; place < order.size(); ++place) {
            // order maps a new place to an old row, and placeOf is its inverse. For the texts "c",
            // "a", "b" sorted ascending, order is 1, 2, 0 and placeOf is 2, 0, 1: old row 0 now
            // stands at 2.
            placeOf[size_t(order[place])] = int(place);
            sorted.push_back(std::move(rows[size_t(order[place])]));
        }
        rows.swap(sorted);
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& at : before) {
            after << index(placeOf[size_t(at.row())], at.column());
        }
        // This is what carries selection and current row along with the rows; without it they
        // would stay at their old positions and point at other rows.
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged();
    }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override {
        if (parent.isValid() || row < 0 || row >= int(rows.size()) || column < 0 ||
            column >= columns_) {
            return {};
        }
        return createIndex(row, column);
    }
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : columns_;
    }
    bool hasChildren(const QModelIndex& parent = {}) const override {
        return !parent.isValid() && !rows.empty();
    }
    QVariant data(const QModelIndex& at, int role) const override {
        if (!at.isValid()) {
            return {};
        }
        const ListRow& r = rows[size_t(at.row())];
        switch (role) {
        case Qt::DisplayRole:
            return shownText(r.cells.value(at.column()));
        case Qt::FontRole:
            // A plain cell returns no font at all, so the view draws it with its own.
            if (const char bits = r.style(at.column()); bits != 0) {
                return fonts_.at(size_t(bits));
            }
            return {};
        case kTagRole:
            return at.column() == 0 ? r.tag : QVariant();
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            return headings_.value(section);
        }
        return {};
    }
    // No drop flag is given: drops are decided in ListWidget, not by the model. Rows are marked
    // draggable here, but a drag starts only if the view has dragging enabled.
    Qt::ItemFlags flags(const QModelIndex& at) const override {
        return at.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled
                            : Qt::ItemFlags();
    }

private:
    int columns_ = 1;
    QStringList headings_;
    std::array<QFont, 4> fonts_; // by kBold | kItalic
};

// The view with the framework's dragging and dropping.
class ListWidget : public QTreeView {
public:
    ListWidget() = default;
    void setOwner(ListBox* owner) { owner_ = owner; }

protected:
    // Replaces Qt's drag, which would take its data from the model. The dragged row is the first
    // selected one, even when several are selected, and nothing starts unless DragRow returns
    // true.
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
            urls << fileUrl(Path::fromCarried(file));
        }
        if (!urls.isEmpty()) {
            mime->setUrls(urls);
        }
        // exec() below runs an event loop, in which handlers may insert, remove or sort rows; a
        // plain row number could then mean another row.
        const QPersistentModelIndex dragged(model()->index(row, 0));
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        // The list itself may be destroyed during the drag, so no member may be touched until this
        // has been checked.
        const QPointer<ListWidget> alive(this);
        const Qt::DropAction result = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        if (!alive) {
            return;
        }
        // The drop may have added or taken rows: find the dragged one again.
        if (dragged.isValid() && owner_) {
            owner_->fire(owner_->DragFinished, dragged.row(), result != Qt::IgnoreAction);
        }
    }
    // The dropped local files of the accepted types.
    QStringList acceptedFiles(const QMimeData* mime) const {
        QStringList files;
        // Without accepted types no file is taken, whatever the drag carries.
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
    // Used for entering, moving and dropping alike, so the three agree on what is taken.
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
    // Must be overridden too: the base view asks the model, which allows no drops, and would
    // refuse the drag as soon as it moves.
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
        // A drag may carry files and text together; the item then gets both, with files of other
        // types left out.
        item.files = acceptedFiles(e->mimeData());
        if (owner_->acceptText_ && e->mimeData()->hasText()) {
            item.lines = linesOfText(e->mimeData()->text());
        }
        // Accepting sets the drop action to the proposed one, which the next line reads to choose
        // 2 for a move and 1 for anything else.
        e->acceptProposedAction();
        owner_->fire(owner_->DropObject, item, e->dropAction() == Qt::MoveAction ? 2 : 1);
    }

private:
    ListBox* owner_ = nullptr;
};

ListBox::ListBox(const ControlInit& init) : Control(init, new ListWidget) {
    QTreeView* t = tree();
    static_cast<ListWidget*>(t)->setOwner(this);
    // The view is the parent of the model and deletes it, so rows_ is valid only as long as the
    // view.
    rows_ = new ListRows(t);
    t->setModel(rows_);
    t->setRootIsDecorated(false);
    t->setItemsExpandable(false);
    // Lets the view measure one row and reuse its height, which matters for very long lists.
    t->setUniformRowHeights(true);
    t->setAllColumnsShowFocus(true);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->header()->setStretchLastSection(false);
    // Qt's default minimum would keep narrow columns from being set; 0 allows any width that
    // setColumnWidth passes on.
    t->header()->setMinimumSectionSize(0);
    t->header()->setSectionsMovable(false);
    t->header()->setSectionResizeMode(QHeaderView::Fixed);
    t->setHeaderHidden(true);
    t->setColumnWidth(0, qMax(1, Width()));
    watch(t->viewport());
    QObject::connect(t->selectionModel(), &QItemSelectionModel::selectionChanged, t, [this] {
        // Edits from code set quiet_ and are reported by changingSelection or DeleteAllRows
        // instead; without the test they could report several times.
        if (!quiet_) {
            fireChange();
        }
    });
    QObject::connect(t, &QAbstractItemView::doubleClicked, t, [this] { fire(DoubleClick); });
}

QTreeView* ListBox::tree() const {
    // The cast holds because the constructor hands Control a ListWidget.
    return static_cast<QTreeView*>(widget());
}

// Joins the cells of the shown columns, in viewport coordinates: columns 60 and 40 wide give one
// rectangle 100 wide. The empty starting rectangle adds nothing to the union.
QRect ListBox::rowRect(int r) const {
    checkRow(r);
    QRect rect;
    for (int c = 0; c < rows_->columns(); ++c) {
        if (!tree()->isColumnHidden(c)) {
            rect |= tree()->visualRect(rows_->index(r, c));
        }
    }
    return rect;
}

void ListBox::fireChange() {
    fire(Change);
}

namespace {

// The selected rows: a selection is a few ranges, however many rows they hold.
QSet<int> selectedRowsOf(const QItemSelectionModel* model) {
    QSet<int> rows;
    for (const QItemSelectionRange& range : model->selection()) {
        for (int r = range.top(); r <= range.bottom(); ++r) {
            rows.insert(r);
        }
    }
    return rows;
}

} // namespace

// Runs an edit with the view's signal muted, then fires Change once if the set of selected rows
// differs. Persistent indexes follow the rows: with 2 and 5 selected, removing row 0 leaves 1 and
// 4 on both sides, so nothing fires, while removing row 2 makes one index invalid and fires. The
// handler runs last, with quiet_ restored, so it sees the finished list.
template <typename F> void ListBox::changingSelection(F&& edit) {
    QItemSelectionModel* selection = tree()->selectionModel();
    QList<QPersistentModelIndex> before;
    for (const int r : selectedRowsOf(selection)) {
        before << QPersistentModelIndex(rows_->index(r, 0));
    }
    {
        // The former value is put back rather than false, so an edit inside another one doesn't
        // end the outer silence early. It is restored on an exception too, or later clicks would
        // go unreported.
        const bool outer = std::exchange(quiet_, true);
        try {
            edit();
        } catch (...) {
            quiet_ = outer;
            throw;
        }
        quiet_ = outer;
    }
    // Rows are told apart by what they are, not where they stand: a row taken out above the
    // selected one changes nothing.
    bool gone = false;
    QSet<int> was;
    for (const QPersistentModelIndex& at : before) {
        if (at.isValid()) {
            was.insert(at.row());
        } else {
            gone = true;
        }
    }
    if (gone || was != selectedRowsOf(selection)) {
        fireChange();
    }
}

void ListBox::checkRow(int r) const {
    if (r < 0 || r >= ListCount()) {
        throw OutOfBoundsException(Name() + QStringLiteral(": no row ") + QString::number(r));
    }
}

void ListBox::checkColumn(int column) const {
    // The limit is kMaxColumns, not the present column count: reading column 200 of a one-column
    // list is allowed and gives an empty value.
    if (column < 0 || column >= kMaxColumns) {
        throw OutOfBoundsException(Name() + QStringLiteral(": no column ") +
                                   QString::number(column));
    }
}

// New model columns start out visible, so they have to be hidden again when they lie past the
// shown count. With one column shown, setting a cell in column 3 grows the model to four and hides
// 1 to 3.
void ListBox::ensureColumns(int count) {
    if (rows_->columns() < count) {
        rows_->setColumns(count);
        updateColumns();
    }
}

void ListBox::updateColumns() {
    for (int c = 0; c < rows_->columns(); ++c) {
        tree()->setColumnHidden(c, c >= columns_);
    }
}

void ListBox::setColumnCount(int columns) {
    // Out-of-range counts are clamped, not refused: 0 becomes 1 and 300 becomes 256. A lower count
    // only hides columns; their cells remain.
    columns_ = qBound(1, columns, kMaxColumns);
    ensureColumns(columns_);
    // Needed even after ensureColumns, which refreshes the hidden columns only when the model has
    // grown.
    updateColumns();
}

int ListBox::ColumnWidth(int column) const {
    checkColumn(column);
    // A column the model doesn't have yet has no width in the view and reports 0.
    return column < rows_->columns() ? tree()->columnWidth(column) : 0;
}

void ListBox::setColumnWidth(int column, int width) {
    checkColumn(column);
    ensureColumns(column + 1);
    tree()->setColumnWidth(column, qMax(0, width));
}

// Applied one by one: a list longer than kMaxColumns raises at the first excess column, with the
// earlier widths already set.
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
    return rows_->heading(column);
}

void ListBox::setHeading(int column, const QString& text) {
    checkColumn(column);
    ensureColumns(column + 1);
    rows_->setHeading(column, text);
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

// Goes straight to the selection model, which doesn't enforce the view's single-selection mode.
// Callers have to clear other rows themselves, and wrap the call in changingSelection so that
// Change comes once.
void ListBox::selectRow(int r, bool on) {
    tree()->selectionModel()->select(
        rows_->index(r, 0), (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                QItemSelectionModel::Rows);
}

void ListBox::setSelectionType(SelectionType type) {
    selection_ = type;
    changingSelection([&] {
        if (type == SelectionType::Single) {
            // Read before the selection is cleared. With 2, 5 and 7 selected, only row 2 survives
            // and Change runs once; with a single row selected nothing changes and it doesn't run.
            const int first = ListIndex();
            tree()->setSelectionMode(QAbstractItemView::SingleSelection);
            tree()->selectionModel()->clearSelection();
            if (first >= 0) {
                selectRow(first, true);
            }
        } else {
            tree()->setSelectionMode(QAbstractItemView::ExtendedSelection);
        }
    });
}

int ListBox::ListCount() const {
    return rows_->rowCount();
}

void ListBox::checkCells(const QStringList& cells) const {
    if (int(cells.size()) > kMaxColumns) {
        throw OutOfBoundsException(Name() + QStringLiteral(": too many cells"));
    }
}

// The index must already lie within 0 to ListCount(); only InsertRow takes it from outside and
// checks it. Columns are widened before the row goes in, so its cells have indexes when the view
// hears of it.
void ListBox::addItem(int index, const QStringList& cells) {
    checkCells(cells);
    ensureColumns(int(cells.size()));
    std::vector<ListRow> one(1);
    one.front().cells = cells;
    rows_->insert(index, std::move(one));
    lastIndex_ = index;
}

void ListBox::AddRow(const QString& text) {
    addItem(ListCount(), {text});
}

void ListBox::AddRow(const QStringList& cells) {
    // An empty list still makes a row, with one empty cell.
    addItem(ListCount(), cells.isEmpty() ? QStringList{QString()} : cells);
}

bool ListBox::AddRows(const QList<Row>& rows, const std::function<bool()>& between) {
    // Nothing to add counts as success; between isn't called and LastIndex stays as it was.
    if (rows.isEmpty()) {
        return true;
    }
    // Everything is checked before any row is made, so a bad row adds nothing.
    int columns = 1;
    for (const Row& r : rows) {
        checkCells(r.cells);
        columns = std::max(columns, int(r.cells.size()));
        for (const CellStyle& style : r.styles) {
            checkColumn(style.column);
            // A style may lie beyond the row's cells: two cells and a style on column 4 need five
            // columns.
            columns = std::max(columns, style.column + 1);
        }
    }
    std::vector<ListRow> made;
    made.reserve(size_t(rows.size()));
    for (const Row& r : rows) {
        constexpr std::size_t kSlice = 1024;
        // Asked before the 1024th row, the 2048th and so on, so short lists skip it here. With
        // 3000 rows, between runs twice in this loop and once more after it.
        if (between && made.size() % kSlice == kSlice - 1 && !between()) {
            return false;
        }
        ListRow row;
        row.cells = r.cells;
        for (const CellStyle& style : r.styles) {
            row.setStyle(style.column, style.bold, style.italic);
        }
        made.push_back(std::move(row));
    }
    // Once more before the rows go in: the view's own work on them then starts a turn afresh.
    if (between && !between()) {
        return false;
    }
    ensureColumns(columns);
    // The count is read only now, after the last call of between, so the new rows still go to the
    // end if that call changed the list.
    rows_->insert(ListCount(), std::move(made));
    lastIndex_ = ListCount() - 1;
    return true;
}

void ListBox::InsertRow(int index, const QString& text) {
    // checkRow would be too strict here: an index equal to ListCount() is allowed and appends.
    if (index < 0 || index > ListCount()) {
        throw OutOfBoundsException(Name() + QStringLiteral(": no row ") + QString::number(index));
    }
    addItem(index, {text});
}

void ListBox::RemoveRow(int index) {
    checkRow(index);
    changingSelection([&] {
        // Held as persistent indexes because rows below the removed one move up: with 1 and 4
        // selected, removing 1 leaves the other to be selected again at 3.
        QList<QPersistentModelIndex> keep;
        for (const int r : selectedRowsOf(tree()->selectionModel())) {
            if (r != index) {
                keep << QPersistentModelIndex(rows_->index(r, 0));
            }
        }
        rows_->remove(index);
        // Qt selects the next row when the current one goes; the framework selected nothing.
        tree()->selectionModel()->clearSelection();
        for (const QPersistentModelIndex& other : keep) {
            selectRow(other.row(), true);
        }
    });
    // Keeps the index inside the list; removing the only row brings it to -1.
    if (lastIndex_ >= ListCount()) {
        lastIndex_ = ListCount() - 1;
    }
}

namespace {

// The cells of a long list that was emptied are freed a slice at a time, after it: freeing
// them all at once holds up the interface.
void freeInSlices(std::shared_ptr<std::vector<ListRow>> rows, std::size_t from) {
    // For 20000 rows the first call empties 0 to 8191 at once, and two later turns of the event
    // loop take the rest. The shared pointer is handed from one timer to the next and the last
    // holder frees the vector; nothing refers to the ListBox, so it may be gone by then.
    constexpr std::size_t kSlice = 8192;
    const std::size_t to = std::min(rows->size(), from + kSlice);
    for (std::size_t i = from; i < to; ++i) {
        (*rows)[i] = ListRow();
    }
    if (to < rows->size()) {
        QTimer::singleShot(
            0, [rows = std::move(rows), to]() mutable { freeInSlices(std::move(rows), to); });
    }
}

} // namespace

void ListBox::DeleteAllRows() {
    // Every row goes, so the selection changes exactly when there was one; a large selection
    // is not looked at row by row.
    const bool selected = tree()->selectionModel()->hasSelection();
    std::vector<ListRow> gone;
    {
        const bool outer = std::exchange(quiet_, true);
        gone = rows_->takeAll();
        quiet_ = outer;
    }
    // Reset before Change fires, so the handler sees an empty list with no last row.
    lastIndex_ = -1;
    if (selected) {
        fireChange();
    }
    constexpr std::size_t kLongList = 4096;
    // Shorter lists are simply freed on return. In both cases this happens after the Change
    // handler has run.
    if (gone.size() > kLongList) {
        freeInSlices(std::make_shared<std::vector<ListRow>>(std::move(gone)), 0);
    }
}

QString ListBox::Cell(int r, int column) const {
    checkRow(r);
    checkColumn(column);
    // Gives the stored text, trailing line ends included, and an empty string where the row has no
    // such cell.
    return rows_->rows[size_t(r)].cells.value(column);
}

void ListBox::setCell(int r, int column, const QString& text) {
    checkRow(r);
    checkColumn(column);
    ensureColumns(column + 1);
    QStringList& cells = rows_->rows[size_t(r)].cells;
    // Cells between the row's end and the column are filled with empty texts. The cell list may
    // still be shared with a row given to AddRows; writing to it makes a private copy first, so
    // the caller's row isn't altered.
    while (cells.size() <= column) {
        cells.append(QString());
    }
    cells[column] = text;
    rows_->changed(r, column);
}

bool ListBox::CellBold(int r, int column) const {
    checkRow(r);
    checkColumn(column);
    return (rows_->rows[size_t(r)].style(column) & kBold) != 0;
}

void ListBox::setCellBold(int r, int column, bool on) {
    checkRow(r);
    checkColumn(column);
    ensureColumns(column + 1);
    ListRow& row = rows_->rows[size_t(r)];
    // The italic bit is passed back as it stands, since setStyle overwrites both: an italic cell
    // with value 1 becomes 3 when bold is turned on.
    row.setStyle(column, on, (row.style(column) & kItalic) != 0);
    rows_->changed(r, column);
}

bool ListBox::CellItalic(int r, int column) const {
    checkRow(r);
    checkColumn(column);
    return (rows_->rows[size_t(r)].style(column) & kItalic) != 0;
}

void ListBox::setCellItalic(int r, int column, bool on) {
    checkRow(r);
    checkColumn(column);
    ensureColumns(column + 1);
    ListRow& row = rows_->rows[size_t(r)];
    row.setStyle(column, (row.style(column) & kBold) != 0, on);
    rows_->changed(r, column);
}

QVariant ListBox::RowTag(int r) const {
    checkRow(r);
    return rows_->rows[size_t(r)].tag;
}

void ListBox::setRowTag(int r, const QVariant& tag) {
    checkRow(r);
    // No changed() is needed, as nothing drawn depends on the tag.
    rows_->rows[size_t(r)].tag = tag;
}

int ListBox::ListIndex() const {
    int first = -1;
    for (const QItemSelectionRange& range : tree()->selectionModel()->selection()) {
        // The ranges aren't kept in row order, so the smallest top is sought. The cost depends on
        // the number of ranges, not of rows.
        if (first < 0 || range.top() < first) {
            first = range.top();
        }
    }
    return first;
}

void ListBox::setListIndex(int r) {
    // -1 is let through and only clears the selection.
    if (r != -1) {
        checkRow(r);
    }
    changingSelection([&] {
        tree()->selectionModel()->clearSelection();
        if (r >= 0) {
            const QModelIndex at = rows_->index(r, 0);
            selectRow(r, true);
            // Moves the current row, from which the arrow keys go on, without touching the
            // selection just made. Choosing the row that is already the only one selected doesn't
            // run Change.
            tree()->selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
            tree()->scrollTo(at);
        }
    });
}

bool ListBox::Selected(int r) const {
    checkRow(r);
    return tree()->selectionModel()->isSelected(rows_->index(r, 0));
}

void ListBox::setSelected(int r, bool on) {
    checkRow(r);
    changingSelection([&] {
        // selectRow alone would leave the former row selected as well, despite single selection.
        // Deselecting a row leaves the others as they are.
        if (on && selection_ == SelectionType::Single) {
            tree()->selectionModel()->clearSelection();
        }
        selectRow(r, on);
    });
}

int ListBox::SelCount() const {
    return int(selectedRowsOf(tree()->selectionModel()).size());
}

void ListBox::setSortedColumn(int column) {
    if (column != -1) {
        checkColumn(column);
    }
    // Only remembers the column; the rows stay in place until Sort() is called. -1 turns Sort()
    // into a no-op.
    sortColumn_ = column;
}

void ListBox::Sort() {
    if (sortColumn_ < 0) {
        return;
    }
    // The selected rows move with their persistent indexes, so the comparison finds the same rows
    // and a sort doesn't count as a change.
    changingSelection([&] { rows_->sortRows(sortColumn_, ascending_); });
}

int ListBox::RowFromXY(int x, int y) const {
    // The viewport starts below the header and inside the frame. With a header 20 high and no
    // frame, y = 25 becomes 5; a point on the header turns negative and gives -1, as does the
    // space below the last row.
    const QPoint at = tree()->viewport()->mapFrom(tree(), QPoint(x, y));
    if (!tree()->viewport()->rect().contains(at)) {
        return -1;
    }
    const QModelIndex index = tree()->indexAt(at);
    return index.isValid() ? index.row() : -1;
}

void ListBox::setEnableDrag(bool on) {
    tree()->setDragEnabled(on);
}

void ListBox::setAcceptFileDrop(const QString& fileTypes) {
    acceptedTypes_ = fileTypes;
    // Both kinds of drop share one switch in the view, so turning files off must not shut out
    // text. The viewport is set too, because the drag events of a scroll area arrive through it.
    const bool any = !acceptedTypes_.isEmpty() || acceptText_;
    tree()->setAcceptDrops(any);
    tree()->viewport()->setAcceptDrops(any);
}

void ListBox::setAcceptTextDrop(bool on) {
    acceptText_ = on;
    // Worked out from both settings as in setAcceptFileDrop, so the two can be called in either
    // order.
    const bool any = !acceptedTypes_.isEmpty() || acceptText_;
    tree()->setAcceptDrops(any);
    tree()->viewport()->setAcceptDrops(any);
}

} // namespace fw
