#pragma once
// The framework's list box: rows of text cells in columns. ColumnCount columns are shown; cells
// beyond them (up to column 255) hold values that are never shown. Rows and columns count from
// 0. A row or column outside the list raises OutOfBoundsException, as the framework did:
// Cell, CellBold, CellItalic, RowTag, Selected, RemoveRow and ListIndex (which also takes -1).
//
// The selection: ListIndex is the first selected row, -1 when none. Change runs once whenever
// the set of selected rows changes: by a click, by ListIndex or Selected set from code, and by
// removing a selected row (DeleteAllRows included).

#include "platform/ui/controls.h"

#include <QList>
#include <QRect>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QTreeView;

namespace fw {

class ListRows;

class ListBox : public Control {
public:
    explicit ListBox(const ControlInit& init);

    static constexpr int kMaxColumns = 256;

    // Columns.
    int ColumnCount() const { return columns_; }
    void setColumnCount(int columns); // 1 .. kMaxColumns
    int ColumnWidth(int column) const;
    void setColumnWidth(int column, int width);
    void setColumnWidths(const QList<int>& widths); // from column 0 on
    bool HasHeading() const;
    void setHasHeading(bool on);
    QString Heading(int column) const;
    void setHeading(int column, const QString& text);
    void setHeadings(const QStringList& texts); // from column 0 on
    void setColumnsResizable(bool on);
    void setHorizontalScrollBar(bool on);
    void setVerticalScrollBar(bool on);

    enum class SelectionType { Single, Multiple };
    SelectionType Selection() const { return selection_; }
    void setSelectionType(SelectionType type);

    // Rows.
    int ListCount() const;
    int LastIndex() const { return lastIndex_; }  // the row added or inserted last; -1 before
    void AddRow(const QString& text);             // column 0
    void AddRow(const QStringList& cells);        // columns 0, 1, ...
    void InsertRow(int row, const QString& text); // row 0 .. ListCount()
    // A row for AddRows: its cells (columns 0, 1, ...) and the cells given a style, as
    // setCellBold and setCellItalic set it.
    struct CellStyle {
        int column = 0;
        bool bold = false;
        bool italic = false;
    };
    struct Row {
        QStringList cells;
        QList<CellStyle> styles;
    };
    // Adds the rows at the end in their order, as AddRow and the style setters row by row
    // would, but in one insertion: a long list costs the view one update, not one a row.
    // The cells are shared with the rows given, not copied.
    // `between`, when given, runs now and then while the rows are made, before any goes into
    // the list; when it returns false nothing is added and AddRows returns false.
    bool AddRows(const QList<Row>& rows, const std::function<bool()>& between = {});
    void RemoveRow(int row);
    // The rows go at once; a long list's cells are freed a slice at a time afterwards.
    void DeleteAllRows();

    QString Cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    QString List(int row) const { return Cell(row, 0); }
    bool CellBold(int row, int column) const;
    void setCellBold(int row, int column, bool on);
    bool CellItalic(int row, int column) const;
    void setCellItalic(int row, int column, bool on);
    QVariant RowTag(int row) const;
    void setRowTag(int row, const QVariant& tag);

    // Selection.
    int ListIndex() const;
    void setListIndex(int row); // -1 clears the selection
    bool Selected(int row) const;
    void setSelected(int row, bool on); // in single selection, selecting a row deselects the rest
    int SelCount() const;

    // Sorting: by the text of SortedColumn, ignoring case, ascending or descending. Rows keep
    // their cells, styles, tags and selection; rows with equal texts keep their order.
    int SortedColumn() const { return sortColumn_; }
    void setSortedColumn(int column);
    bool SortAscending() const { return ascending_; }
    void setSortAscending(bool on) { ascending_ = on; }
    void Sort();

    // The row at a point given relative to the control; -1 where there is none.
    int RowFromXY(int x, int y) const;

    std::function<void()> Change;
    std::function<void()> DoubleClick;
    // Rows dragged out: the handler fills the drag item for the row and returns true to drag.
    std::function<bool(int row, DragItem& item)> DragRow;
    // After a drag that DragRow allowed: the row (where it stands now) and whether a target
    // accepted the drop. Not run when the row is gone by then.
    std::function<void(int row, bool dropped)> DragFinished;
    // Files or text dropped on the list (a text as its lines, DragItem); the action is 1 for a
    // copy, 2 for a move.
    std::function<void(const DragItem& item, int action)> DropObject;
    void setEnableDrag(bool on);
    // Accepts dropped files of the registered file types that the ";"-separated list names
    // (filetypes.h): a drag that carries at least one such file is taken, and DropObject gets
    // those files only. An empty list takes no files.
    void setAcceptFileDrop(const QString& fileTypes);
    void setAcceptTextDrop(bool on);

    // The view over the rows (the rows themselves are a flat model, no item per row), and where
    // a row stands in its viewport.
    QTreeView* tree() const;
    QRect rowRect(int row) const;

private:
    friend class ListWidget;
    void checkRow(int row) const;
    void checkColumn(int column) const;
    void ensureColumns(int count);
    void updateColumns();
    template <typename F> void changingSelection(F&& edit);
    void fireChange();
    void addItem(int index, const QStringList& cells);
    void checkCells(const QStringList& cells) const;
    void selectRow(int row, bool on);

    ListRows* rows_;     // owned by the view
    bool quiet_ = false; // selection edits from code report once, when done

    int columns_ = 1;
    int lastIndex_ = -1;
    int sortColumn_ = -1;
    bool ascending_ = true;
    QString acceptedTypes_;
    bool acceptText_ = false;
    SelectionType selection_ = SelectionType::Single;
};

} // namespace fw
