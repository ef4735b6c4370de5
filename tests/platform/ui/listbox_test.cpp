// List boxes: cells, hidden columns, styles, selection and its Change event, sorting, dragging.
#include "platform/ui/listbox.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Gives each test a window with a two-column list and a count of its Change events. Rows start
// empty and nothing is selected.
class ListBoxTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the window has to come before the
    // list it creates.
    fw::Window w{400, 300};
    fw::ListBox* list = w.add<fw::ListBox>(QStringLiteral("lstWallFiles"), {10, 10, 354, 200});
    // Tests set this back to 0 after their setup, so that only the step under test is counted.
    int changes = 0;
    void SetUp() override {
        list->setColumnCount(2);
        list->setColumnWidths({5, 270});
        list->Change = [this] {
            ++changes;
        };
    }
    // Adds rows with a value for the first column only.
    void fill(const QStringList& names) {
        for (const QString& name : names) {
            list->AddRow(name);
        }
    }
};

TEST_F(ListBoxTest, CellsBeyondTheShownColumnsHoldValues) {
    list->AddRow({QStringLiteral("/pics/a.jpg"), QStringLiteral("a")});
    // Column 2 lies past the two shown ones: it stores its value but stays hidden.
    list->setCell(0, 2, QStringLiteral("xmp summary"));
    EXPECT_EQ(list->Cell(0, 0), QStringLiteral("/pics/a.jpg"));
    EXPECT_EQ(list->Cell(0, 1), QStringLiteral("a"));
    EXPECT_EQ(list->Cell(0, 2), QStringLiteral("xmp summary"));
    EXPECT_EQ(list->Cell(0, 7), QString()); // never set
    EXPECT_TRUE(list->tree()->isColumnHidden(2));
    EXPECT_FALSE(list->tree()->isColumnHidden(1));
    EXPECT_EQ(list->ColumnWidth(0), 5);
    EXPECT_EQ(list->ColumnWidth(1), 270);

    // With one row, index 1 is the first that is out of range. An unset cell reads as empty, but a
    // column at kMaxColumns raises.
    EXPECT_THROW(list->Cell(1, 0), fw::OutOfBoundsException);
    EXPECT_THROW(list->Cell(-1, 0), fw::OutOfBoundsException);
    EXPECT_THROW(list->Cell(0, fw::ListBox::kMaxColumns), fw::OutOfBoundsException);
    EXPECT_THROW(list->setCell(3, 0, QStringLiteral("x")), fw::OutOfBoundsException);
    EXPECT_THROW(list->RemoveRow(1), fw::OutOfBoundsException);
}

TEST_F(ListBoxTest, BoldAndItalicAreSeparatePerCell) {
    fill({QStringLiteral("a"), QStringLiteral("b")});
    list->setCellBold(0, 0, true);
    list->setCellItalic(0, 0, true);
    list->setCellItalic(1, 1, true);
    // Taking bold off again must leave the italic of the same cell alone.
    list->setCellBold(0, 0, false);
    EXPECT_FALSE(list->CellBold(0, 0));
    EXPECT_TRUE(list->CellItalic(0, 0));
    EXPECT_TRUE(list->CellItalic(1, 1));
    EXPECT_FALSE(list->CellBold(1, 1));
    EXPECT_FALSE(list->CellItalic(1, 0));
    EXPECT_THROW(list->setCellBold(2, 0, true), fw::OutOfBoundsException);
}

TEST_F(ListBoxTest, ListIndexFromCodeRunsChangeOnce) {
    fill({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(changes, 0); // adding rows selects nothing
    list->setListIndex(1);
    EXPECT_EQ(list->ListIndex(), 1);
    EXPECT_EQ(changes, 1);
    // Choosing the row that is already selected is no change, so the count stays at 1.
    list->setListIndex(1);
    EXPECT_EQ(changes, 1);
    list->setListIndex(2);
    EXPECT_EQ(changes, 2); // one change, though a row went off and another on
    EXPECT_FALSE(list->Selected(1));
    // -1 clears the selection, which counts as a change because row 2 was selected.
    list->setListIndex(-1);
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(changes, 3);

    // Out of range raises, as the framework did, and changes nothing.
    list->setListIndex(0);
    EXPECT_THROW(list->setListIndex(3), fw::OutOfBoundsException);
    EXPECT_THROW(list->setListIndex(-2), fw::OutOfBoundsException);
    EXPECT_EQ(list->ListIndex(), 0);
    // The valid call to row 0 made this the fourth change; the two that raised added none.
    EXPECT_EQ(changes, 4);
}

TEST_F(ListBoxTest, RemovingRowsChangesTheSelectionOnlyWhenASelectedRowGoes) {
    fill({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    list->setListIndex(2);
    changes = 0;
    list->RemoveRow(0); // the selection moves up with its row
    EXPECT_EQ(list->ListIndex(), 1);
    EXPECT_EQ(list->Cell(1, 0), QStringLiteral("c"));
    EXPECT_EQ(changes, 0);
    // After the first removal the rows are b and c, so this removes c, the selected one, and
    // Change runs.
    list->RemoveRow(1);
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(changes, 1);

    list->DeleteAllRows(); // nothing selected: no change
    EXPECT_EQ(changes, 1);
    fill({QStringLiteral("x"), QStringLiteral("y")});
    // LastIndex is the row added last, here y at 1.
    EXPECT_EQ(list->LastIndex(), 1);
    list->setListIndex(0);
    changes = 0;
    list->DeleteAllRows();
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(list->LastIndex(), -1);
    EXPECT_EQ(changes, 1);
}

TEST_F(ListBoxTest, MultipleSelection) {
    list->setSelectionType(fw::ListBox::SelectionType::Multiple);
    fill({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    list->setSelected(2, true);
    list->setSelected(0, true);
    EXPECT_EQ(list->SelCount(), 2);
    EXPECT_EQ(list->ListIndex(), 0); // the first selected row
    EXPECT_TRUE(list->Selected(2));
    // Each of the two calls altered the selection, so each ran Change once.
    EXPECT_EQ(changes, 2);

    list->setSelectionType(fw::ListBox::SelectionType::Single);
    // Going back to Single cuts two selected rows down to one; selecting row 2 then drops row 0.
    EXPECT_EQ(list->SelCount(), 1);
    list->setSelected(2, true);
    EXPECT_FALSE(list->Selected(0));
    EXPECT_EQ(list->ListIndex(), 2);
}

// Marks "gamma" at row 2 with a style, a second cell and a tag, and selects "beta" at row 0. After
// sorting they are at rows 3 and 2, and everything must have moved with them. "Alpha" and "alpha"
// are equal without case and keep the order they were added in.
TEST_F(ListBoxTest, SortMovesWholeRowsIgnoringCase) {
    fill({QStringLiteral("beta"), QStringLiteral("Alpha"), QStringLiteral("gamma"),
          QStringLiteral("alpha")});
    list->setCellBold(2, 0, true);
    list->setCell(2, 1, QStringLiteral("On"));
    list->setRowTag(2, 42);
    list->setListIndex(0);
    changes = 0;
    // This only picks the column; the order is checked after Sort.
    list->setSortedColumn(0);
    list->Sort();
    QStringList order;
    for (int r = 0; r < list->ListCount(); ++r) {
        order << list->Cell(r, 0);
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("Alpha"), QStringLiteral("alpha"),
                                  QStringLiteral("beta"), QStringLiteral("gamma")}));
    EXPECT_TRUE(list->CellBold(3, 0));
    EXPECT_EQ(list->Cell(3, 1), QStringLiteral("On"));
    EXPECT_EQ(list->RowTag(3).toInt(), 42);
    EXPECT_EQ(list->ListIndex(), 2); // "beta" stays selected
    EXPECT_EQ(changes, 0);
}

TEST_F(ListBoxTest, InsertRowAndHeadings) {
    fill({QStringLiteral("a"), QStringLiteral("c")});
    list->InsertRow(1, QStringLiteral("b"));
    // LastIndex names the row just inserted, not the end of the list, which is now row 2.
    EXPECT_EQ(list->LastIndex(), 1);
    EXPECT_EQ(list->Cell(1, 0), QStringLiteral("b"));
    // An index equal to the row count appends. With four rows after this, 4 would still be allowed
    // and 5 raises.
    list->InsertRow(3, QStringLiteral("d"));
    EXPECT_EQ(list->Cell(3, 0), QStringLiteral("d"));
    EXPECT_THROW(list->InsertRow(5, QStringLiteral("x")), fw::OutOfBoundsException);

    EXPECT_FALSE(list->HasHeading());
    list->setHasHeading(true);
    list->setHeadings({QStringLiteral("Filename"), QStringLiteral("Name"), QStringLiteral("XMP")});
    EXPECT_EQ(list->Heading(2), QStringLiteral("XMP"));
    // A heading for the third column does not make that column visible.
    EXPECT_TRUE(list->tree()->isColumnHidden(2));
}

// Fills one list with AddRows and a second with AddRow and the style setters, then compares them
// cell by cell, so the single-row calls define what the bulk call must do.
TEST_F(ListBoxTest, AddRowsFillsAsAddRowAndTheStyleSettersDo) {
    list->AddRow(QStringLiteral("kept"));
    list->setListIndex(0);
    changes = 0;
    // The rows differ on purpose: more cells than shown columns, a line break inside a cell, two
    // styles in one row, no cells at all, and a style in column 5 where no cell has text.
    const QList<fw::ListBox::Row> rows = {
        {{QStringLiteral("/p/a.jpg"), QStringLiteral("a"), QStringLiteral("sum"),
          QStringLiteral("/p/a.jpg")},
         {{1, true, false}}},
        {{QStringLiteral("/p/b.jpg"), QStringLiteral("b\r\n")},
         {{1, false, true}, {0, true, true}}},
        {{}, {}},
        {{QStringLiteral("c")}, {{1, false, false}, {5, false, true}}},
    };
    list->AddRows(rows);

    fw::ListBox* byRow = w.add<fw::ListBox>(QStringLiteral("byRow"), {10, 220, 354, 60});
    byRow->setColumnCount(2);
    byRow->AddRow(QStringLiteral("kept"));
    byRow->setListIndex(0);
    for (const fw::ListBox::Row& r : rows) {
        byRow->AddRow(r.cells);
        for (const fw::ListBox::CellStyle& style : r.styles) {
            byRow->setCellBold(byRow->LastIndex(), style.column, style.bold);
            byRow->setCellItalic(byRow->LastIndex(), style.column, style.italic);
        }
    }
    // One row kept from before plus the four added.
    ASSERT_EQ(list->ListCount(), 5);
    EXPECT_EQ(list->LastIndex(), 4);
    // The style in column 5 may widen the model, so both lists must end up equally wide. The loop
    // below runs to column 5 for the same reason.
    EXPECT_EQ(list->tree()->model()->columnCount(), byRow->tree()->model()->columnCount());
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 6; ++c) {
            EXPECT_EQ(list->Cell(r, c), byRow->Cell(r, c)) << r << "," << c;
            EXPECT_EQ(list->CellBold(r, c), byRow->CellBold(r, c)) << r << "," << c;
            EXPECT_EQ(list->CellItalic(r, c), byRow->CellItalic(r, c)) << r << "," << c;
            // The same font is stored, so the cell is drawn the same.
            const QModelIndex at = list->tree()->model()->index(r, c);
            const QModelIndex same = byRow->tree()->model()->index(r, c);
            EXPECT_EQ(at.data(Qt::FontRole), same.data(Qt::FontRole)) << r << "," << c;
            EXPECT_EQ(at.data(), same.data()) << r << "," << c;
        }
    }
    // Row 0 is "kept", so entry 1 of the added rows stands at row 2.
    EXPECT_EQ(list->Cell(2, 1), QStringLiteral("b\r\n"));
    EXPECT_TRUE(list->CellBold(1, 1));
    EXPECT_TRUE(list->CellItalic(2, 0));
    // The selection is kept as row by row, without a Change.
    EXPECT_EQ(list->SelCount(), 1);
    EXPECT_TRUE(list->Selected(0));
    EXPECT_EQ(list->ListIndex(), byRow->ListIndex());
    EXPECT_EQ(changes, 0);

    // A bad row anywhere adds none of them.
    QStringList tooMany;
    // The <= makes kMaxColumns + 1 cells, one more than a row may have.
    for (int c = 0; c <= fw::ListBox::kMaxColumns; ++c) {
        tooMany << QStringLiteral("x");
    }
    // The first row is valid and comes before the bad one, so a list that grew to 6 would show
    // that rows were added before all were checked.
    EXPECT_THROW(list->AddRows({{{QStringLiteral("d")}, {}}, {tooMany, {}}}),
                 fw::OutOfBoundsException);
    // Here the cells are fine and the style's column is out of range, which has to raise as well.
    EXPECT_THROW(
        list->AddRows({{{QStringLiteral("d")}, {{fw::ListBox::kMaxColumns, true, false}}}}),
        fw::OutOfBoundsException);
    EXPECT_EQ(list->ListCount(), 5);
    EXPECT_EQ(list->LastIndex(), 4);
}

// Runs the same steps on 3 and on 5000 rows, with and without a selection, on one list that is
// emptied between rounds.
TEST_F(ListBoxTest, EmptyingAShortOrALongListRunsChangeOnlyForASelection) {
    for (const int count : {3, 5000}) {
        QList<fw::ListBox::Row> rows;
        for (int i = 0; i < count; ++i) {
            rows.append({{QString::number(i)}, {}});
        }
        for (const bool selected : {false, true}) {
            list->AddRows(rows);
            if (selected) {
                list->setListIndex(count - 1);
            }
            // Selecting the last row ran Change itself, so the count is cleared just before the
            // list is emptied.
            changes = 0;
            list->DeleteAllRows();
            EXPECT_EQ(list->ListCount(), 0) << count;
            EXPECT_EQ(list->LastIndex(), -1) << count;
            EXPECT_EQ(list->SelCount(), 0) << count;
            EXPECT_EQ(changes, selected ? 1 : 0) << count;
            // An emptied list must be usable at once: the new row takes index 0 and inherits no
            // selection.
            list->AddRow(QStringLiteral("next"));
            EXPECT_EQ(list->Cell(0, 0), QStringLiteral("next"));
            EXPECT_EQ(list->ListIndex(), -1);
            list->DeleteAllRows();
        }
    }
    QCoreApplication::processEvents(); // the rows of the long list are freed meanwhile
    EXPECT_EQ(list->ListCount(), 0);
}

// Presses the mouse on row 0 and moves it further than the drag distance.
void dragFirstRow(fw::ListBox* list) {
    QWidget* viewport = list->tree()->viewport();
    const QPoint start = list->rowRect(0).center();
    // Three times the drag distance plus 10, straight down: with a distance of 10 that is 40
    // pixels.
    const QPoint end = start + QPoint(0, 3 * QApplication::startDragDistance() + 10);
    QMouseEvent press(QEvent::MouseButtonPress, start, viewport->mapToGlobal(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    // The view takes the first move as the start of a drag and the next one starts it.
    for (int i = 0; i < 2; ++i) {
        // A move changes no button, hence NoButton, but the left one is still held, as the next
        // argument says.
        QMouseEvent move(QEvent::MouseMove, end, viewport->mapToGlobal(end), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, end, viewport->mapToGlobal(end), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // Ends the press, so that a second call starts with no button down.
    QApplication::sendEvent(viewport, &release);
}

// A text dropped from another program reaches DropObject only as its lines: split at CR LF, CR
// and LF alike, empty lines left out; a list that takes no text is offered none.
TEST_F(ListBoxTest, ADroppedTextArrivesAsItsLines) {
    QList<QStringList> dropped;
    list->DropObject = [&](const fw::DragItem& item, int) {
        // The text itself must not come along; a handler that needs it has to use the lines.
        EXPECT_TRUE(item.text.isEmpty());
        dropped << item.lines;
    };
    // Sends a drag enter and then a drop at the centre of the rows area. Both events point to the
    // local mime data, which works because sendEvent returns only after delivery.
    const auto drop = [&](const QString& text) {
        QMimeData mime;
        mime.setText(text);
        QWidget* viewport = list->tree()->viewport();
        // The drop goes where the drag entered and was taken, as from the window system.
        QDragEnterEvent enter(viewport->rect().center(), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        QDropEvent event(QPointF(viewport->rect().center()), Qt::CopyAction, &mime, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    };
    // Text drops have not been turned on yet, so DropObject must not run.
    drop(QStringLiteral("ignored"));
    EXPECT_TRUE(dropped.isEmpty());

    list->setAcceptTextDrop(true);
    // The fourth case mixes all three line ends: the empty pieces between them vanish and a, b and
    // c remain. A line of blanks is not empty and is kept as it is.
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {QStringLiteral("/p/a.jpg\n/p/b.jpg"), {"/p/a.jpg", "/p/b.jpg"}},
        {QStringLiteral("/p/a.jpg\r\n"), {"/p/a.jpg"}},
        {QStringLiteral("/p/a.jpg\r"), {"/p/a.jpg"}},
        {QStringLiteral("\r\n\na\r\rb\r\nc\n\n"), {"a", "b", "c"}},
        {QStringLiteral(" \t "), {" \t "}},
    };
    for (const auto& c : cases) {
        dropped.clear();
        drop(c.text);
        // Comparing with a list of one entry also checks that DropObject ran exactly once for the
        // drop.
        EXPECT_EQ(dropped, QList<QStringList>{c.lines}) << c.text.toStdString();
    }
}

// A drag that nothing accepts (the offscreen platform drops nowhere) reports that no drop
// took place, so the row's owner keeps it; a refused drag reports nothing.
TEST_F(ListBoxTest, ADragReportsWhetherItWasDropped) {
    fill({QStringLiteral("a"), QStringLiteral("b")});
    list->setEnableDrag(true);
    w.Show();
    QStringList log;
    bool allow = true;
    // Fills in what is dragged and decides by its result whether the drag starts; the test
    // switches that through allow.
    list->DragRow = [&](int row, fw::DragItem& item) {
        item.text = list->Cell(row, 0);
        log << QStringLiteral("drag ") + item.text;
        return allow;
    };
    list->DragFinished = [&](int row, bool dropped) {
        log << QStringLiteral("finished %1 %2").arg(row).arg(dropped);
    };
    dragFirstRow(list);
    // The two zeros are row 0 and dropped = false, which arg() writes as 0.
    EXPECT_EQ(log, (QStringList{QStringLiteral("drag a"), QStringLiteral("finished 0 0")}));

    log.clear();
    allow = false;
    dragFirstRow(list);
    // DragRow was still asked, but its refusal means that DragFinished does not follow.
    EXPECT_EQ(log, QStringList{QStringLiteral("drag a")});
}

// A press of one button on the list's rows area, at the centre of a row.
void press(fw::ListBox* list, int row, Qt::MouseButton button) {
    QWidget* viewport = list->tree()->viewport();
    const QRect rect = list->rowRect(row);
    const QPointF at(rect.center());
    // During a press the button counts as held, so it is passed twice; the release below names it
    // once and has none held.
    QMouseEvent down(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), button, button,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), button, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &up);
}

TEST_F(ListBoxTest, MouseDownKnowsTheContextualClickAndTheRowUnderThePointer) {
    fill({"a", "b", "c"});
    list->setHasHeading(true); // the heading shifts the rows below the control's top
    w.Show();
    // Lets the shown window handle its pending events before row positions are read for the
    // clicks.
    QCoreApplication::processEvents();
    struct Seen {
        bool contextual;
        int row;
    };
    std::vector<Seen> seen;
    // Both questions are asked inside the handler, since the contextual state holds only while it
    // runs. The position it gets is passed straight to RowFromXY, so both must count from the same
    // origin, heading included.
    list->MouseDown = [&](int x, int y) {
        seen.push_back({fw::IsContextualClick(), list->RowFromXY(x, y)});
        return false;
    };
    press(list, 2, Qt::RightButton);
    press(list, 1, Qt::LeftButton);
    // Stops here if a press was missed, before the entries are read by index.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].contextual);
    EXPECT_EQ(seen[0].row, 2);
    EXPECT_FALSE(seen[1].contextual);
    EXPECT_EQ(seen[1].row, 1);
    // Outside MouseDown no click is contextual; below the last row there is no row.
    EXPECT_FALSE(fw::IsContextualClick());
    // Three pixels above the control's bottom edge is well below the three rows.
    EXPECT_EQ(list->RowFromXY(5, list->Height() - 3), -1);
    // A point left of the control belongs to no row, whatever its height.
    EXPECT_EQ(list->RowFromXY(-5, 30), -1);
}

} // namespace
