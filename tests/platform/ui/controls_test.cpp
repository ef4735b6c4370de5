// Controls: values set from code run their handlers once, fonts, text, drawing and mouse/keys.
#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/controls_values.h"
#include "platform/ui/window.h"
#include "tests/support/printers.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QTabBar>
#include <gtest/gtest.h>

#include <functional>

namespace {

// gtest builds a new ControlsTest for each TEST_F, so the window, its controls and their handlers
// never carry over from one test to the next. The handlers capture locals of the test body by
// reference, and those locals die before w does, so no handler may run once the body has ended.
// The window stays unshown unless a test calls Show.
class ControlsTest : public ::testing::Test {
protected:
    fw::Window w{400, 300};
    // Adds a control of type C to w and hands back a plain pointer that the tests use but never
    // delete. The box reads left, top, width, height. The default place puts the control directly
    // in the window; passing a group box as the place makes that box the parent.
    template <typename C>
    C* make(const char* name, fw::Box box = {10, 10, 120, 22}, fw::Place place = {}) {
        return w.add<C>(QString::fromLatin1(name), box, place);
    }
};

TEST_F(ControlsTest, CheckBoxValueFromCodeRunsActionOncePerChange) {
    auto* chk = make<fw::CheckBox>("chkChangeEvery");
    int runs = 0;
    bool seen = false;
    chk->Action = [&] {
        ++runs;
        seen = chk->Value(); // the handler sees the new value
    };
    // The count is read straight after the call with no event loop in between, so Action has to
    // run inside setValue, after the new value is stored.
    chk->setValue(true);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(seen);
    // Setting the value it already holds is no change: the count stays at 1 and reaches 2 only
    // when the box goes off.
    chk->setValue(true);
    EXPECT_EQ(runs, 1);
    chk->setValue(false);
    EXPECT_EQ(runs, 2);
    chk->setCaption(QStringLiteral("Change every"));
    EXPECT_EQ(chk->Caption(), QStringLiteral("Change every"));
}

TEST_F(ControlsTest, RadioButtonsGroupByParent) {
    auto* group = make<fw::GroupBox>("GroupBox1", {0, 0, 200, 100});
    auto* sequential = make<fw::RadioButton>("rdoSequential", {10, 20, 100, 20}, group);
    auto* random = make<fw::RadioButton>("rdoRandom", {10, 50, 100, 20}, group);
    auto* elsewhere = make<fw::RadioButton>("rdoElsewhere", {210, 20, 100, 20});
    int seqRuns = 0;
    int randRuns = 0;
    sequential->Action = [&] {
        ++seqRuns;
    };
    random->Action = [&] {
        ++randRuns;
    };

    // Both are turned on in turn. If the buttons were grouped by window instead of by parent,
    // elsewhere would switch sequential off and the next check would fail.
    sequential->setValue(true);
    elsewhere->setValue(true); // another parent: another group
    EXPECT_TRUE(sequential->Value());
    random->setValue(true);
    EXPECT_FALSE(sequential->Value());
    EXPECT_TRUE(random->Value());
    EXPECT_TRUE(elsewhere->Value());
    // sequential changed twice, on by its own call and off through random, yet only going on
    // counted.
    EXPECT_EQ(seqRuns, 1); // going off runs nothing
    EXPECT_EQ(randRuns, 1);
    random->setValue(true);
    EXPECT_EQ(randRuns, 1);
    // Qt ignores unchecking the checked button of an auto-exclusive group, so this needs handling
    // beyond a plain setChecked(false). Afterwards the group has no chosen button, and sequential
    // does not come back on.
    random->setValue(false); // allowed, as the framework allowed it
    EXPECT_FALSE(random->Value());
    EXPECT_FALSE(sequential->Value());
}

TEST_F(ControlsTest, TextFieldTextFromCodeRunsTextChangeOnce) {
    auto* txt = make<fw::TextField>("txtCatupdateHours");
    QStringList seen;
    // Collecting the text instead of counting shows two things at once: how often the handler ran
    // and that the field already held the new text. Three calls leave two entries, since the
    // second "12" changes nothing.
    txt->TextChange = [&] {
        seen << txt->Text();
    };
    txt->setText(QStringLiteral("12"));
    txt->setText(QStringLiteral("12"));
    txt->setText(QStringLiteral("24"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("12"), QStringLiteral("24")}));

    txt->setReadOnly(true);
    EXPECT_TRUE(txt->ReadOnly());
    txt->setCueText(QStringLiteral("keywords,seperated,by,commas"));
    EXPECT_EQ(txt->CueText(), QStringLiteral("keywords,seperated,by,commas"));
}

// A read-only field takes no typing and does not look like one that does: it lies on the
// window's colour, and turns white again once it takes typing.
TEST_F(ControlsTest, AReadOnlyTextFieldTakesNoTypingAndLiesOnTheWindowColour) {
    auto* txt = make<fw::TextField>("txtExportTo", {10, 10, 160, 22});
    w.Show();
    // Grabs the widget anew at each call and reads the pixel at the middle of the 160 by 22 box.
    // That point is clear of the frame and of the short text at the left, so it gives the
    // background colour.
    const auto inside = [&] {
        return txt->widget()->grab().toImage().pixelColor(80, 11);
    };
    const QColor writable = inside();
    const QColor window = w.palette().color(QPalette::Window);
    // If the style painted both alike, the comparisons below would prove nothing, so the test
    // stops here in that case.
    ASSERT_NE(writable, window) << "the style draws text fields on the window colour";

    txt->setText(QStringLiteral("/out/"));
    txt->setReadOnly(true);
    txt->widget()->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(txt->widget(), &press);
    EXPECT_EQ(txt->Text(), QStringLiteral("/out/"));
    EXPECT_EQ(inside(), window);

    // The colour is compared with the one taken at the start, so going read-only and back must
    // restore the first look exactly.
    txt->setReadOnly(false);
    EXPECT_EQ(inside(), writable);
}

// The limit holds typing only: text from code is kept whole, and typing may shorten it.
TEST_F(ControlsTest, TextFieldLimitsTypingButNotTextFromCode) {
    auto* txt = make<fw::TextField>("txtWidth");
    // Sends the key press straight to the widget, so neither focus nor a shown window is needed,
    // and the result can be read as soon as the call returns.
    auto type = [&](Qt::Key key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(txt->widget(), &press);
    };
    const auto backspace = [&] {
        type(Qt::Key_Backspace, QString());
    };
    txt->setText(QStringLiteral("12"));
    // Two characters under a limit of 3: the "3" fits as the third, the "4" would be the fourth
    // and is refused.
    txt->setLimitText(3);
    EXPECT_EQ(txt->LimitText(), 3);
    type(Qt::Key_3, QStringLiteral("3"));
    type(Qt::Key_4, QStringLiteral("4"));
    EXPECT_EQ(txt->Text(), QStringLiteral("123"));

    // QLineEdit's own maxLength would cut this to three characters, so the limit cannot simply be
    // handed to it. All five stay, and from here typing may only shorten the text until it is
    // below the limit.
    txt->setText(QStringLiteral("10000"));
    EXPECT_EQ(txt->Text(), QStringLiteral("10000"));
    type(Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(txt->Text(), QStringLiteral("10000"));
    backspace();
    EXPECT_EQ(txt->Text(), QStringLiteral("1000"));
    type(Qt::Key_5, QStringLiteral("5")); // no longer than before: still too long to grow
    EXPECT_EQ(txt->Text(), QStringLiteral("1000"));
    // 1000 shrinks to 100 and then to 10, which is below the limit, so one 7 is taken to make 107
    // and the next is refused.
    backspace();
    backspace();
    type(Qt::Key_7, QStringLiteral("7"));
    EXPECT_EQ(txt->Text(), QStringLiteral("107"));
    type(Qt::Key_7, QStringLiteral("7"));
    EXPECT_EQ(txt->Text(), QStringLiteral("107"));

    // A limit of 0 means no limit, so 107 may grow to 1078.
    txt->setLimitText(0);
    type(Qt::Key_8, QStringLiteral("8"));
    EXPECT_EQ(txt->Text(), QStringLiteral("1078"));
}

// A single line never holds a line break that typing brought: a pasted paragraph ends at its
// first one, wherever it goes in; text from code is kept whole.
TEST_F(ControlsTest, TextFieldTakesAPastedParagraphUpToItsFirstLineBreak) {
    auto* txt = make<fw::TextField>("txtBrowse");
    auto* edit = qobject_cast<QLineEdit*>(txt->widget());
    ASSERT_NE(edit, nullptr);
    // One paste: the text before it, where the cursor stands, what the clipboard holds and the
    // text expected after it.
    struct Row {
        const char* before;
        int cursor;
        const char16_t* pasted;
        const char* after;
    };
    // In the third row the pasted text starts with its line break, so its first line is empty and
    // "ab" stays as it was. The last row has no break and goes in whole.
    const Row rows[] = {
        {"ab", 2, u"x\ny", "abx"},          {"ab", 1, u"x\r\ny", "axb"}, {"ab", 0, u"\rz", "ab"},
        {"", 0, u"one\ntwo\nthree", "one"}, {"ab", 2, u"cd", "abcd"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.after);
        txt->setText(QString::fromUtf8(row.before));
        // Must follow setText, which moves the cursor to the end of the line.
        edit->setCursorPosition(row.cursor);
        QApplication::clipboard()->setText(QString::fromUtf16(row.pasted));
        edit->paste();
        EXPECT_EQ(txt->Text(), QString::fromUtf8(row.after));
    }

    // The cut applies to the pasted part alone, so the break that code put in the field survives.
    // It also comes before the limit: "p\nq" has 3 characters, the paste shrinks from 3 to 1, and
    // the resulting 4 just fit. Counted uncut, the paste would make 6.
    txt->setText(QStringLiteral("p\nq"));
    EXPECT_EQ(txt->Text(), QStringLiteral("p\nq"));
    txt->setLimitText(4);
    QApplication::clipboard()->setText(QStringLiteral("r\ns"));
    edit->setCursorPosition(3);
    edit->paste();
    EXPECT_EQ(txt->Text(), QStringLiteral("p\nqr"));
}

// Whatever kind holds a line edit, a paragraph pasted (Ctrl+V on the control) or dropped into it
// ends at its first line break: a text field, an editable combo box, and a combo box made
// editable again, whose line edit is a new one. Text from code is kept whole.
TEST_F(ControlsTest, EveryLineEditOfAControlTakesAPasteUpToItsFirstLineBreak) {
    w.Show();
    auto* txt = make<fw::TextField>("txtChangeEvery");
    auto* cbo = make<fw::ComboBox>("cboMultiCheck", {10, 40, 120, 22});
    auto* again = make<fw::ComboBox>("cboLogMax", {10, 70, 120, 22});
    // Going off and on again makes QComboBox drop its line edit and create another, so anything
    // attached only when the control was built would be lost.
    again->setEditable(false);
    again->setEditable(true);
    // Gives the combo box's inner line edit, or the widget itself for a text field. It is null for
    // anything else, which the assertion in the loop catches.
    const auto lineEdit = [](fw::Control* c) {
        auto* box = qobject_cast<QComboBox*>(c->widget());
        return box ? box->lineEdit() : qobject_cast<QLineEdit*>(c->widget());
    };
    // The key goes to the control's own widget, so for a combo box it has to travel through
    // QComboBox to the line edit. The unused edit parameter gives both ways the same signature.
    const auto paste = [](fw::Control* c, QLineEdit*, const QString& text) {
        QApplication::clipboard()->setText(text);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(c->widget(), &press);
    };
    // Sends enter, move and drop in the order a real drag brings them. The events only point to
    // the mime data, so it has to outlive all three; sendEvent returns after delivery, which makes
    // a local enough.
    const auto drop = [](fw::Control*, QLineEdit* edit, const QString& text) {
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDragMoveEvent move(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &move);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &event);
    };
    const std::function<void(fw::Control*, QLineEdit*, const QString&)> ways[] = {paste, drop};
    // Whatever is not a text field is cast to a combo box unchecked, so a further kind of control
    // in the loop below needs its own branch here.
    const auto text = [](fw::Control* c) {
        auto* field = dynamic_cast<fw::TextField*>(c);
        return field ? field->Text() : static_cast<fw::ComboBox*>(c)->Text();
    };
    for (fw::Control* control : std::initializer_list<fw::Control*>{txt, cbo, again}) {
        QLineEdit* edit = lineEdit(control);
        ASSERT_NE(edit, nullptr) << control->Name().toStdString();
        for (const char16_t* pasted : {u"a\nb", u"a\rb", u"a\r\nb"}) {
            for (const auto& way : ways) {
                // The way is named by its position, so paste must stay first in the array. The
                // pasted text is shown in hex because line breaks would not be readable: "a\r\nb"
                // appears as 610d0a62.
                SCOPED_TRACE(control->Name().toStdString() + (&way == ways ? " paste " : " drop ") +
                             QString::fromUtf16(pasted).toUtf8().toHex().toStdString());
                // Each case starts from an empty field; otherwise the pieces would pile up as "aa"
                // from the second case on.
                edit->clear();
                way(control, edit, QString::fromUtf16(pasted));
                EXPECT_EQ(text(control), QStringLiteral("a"));
            }
        }
    }
    cbo->setText(QStringLiteral("p\nq"));
    EXPECT_EQ(cbo->Text(), QStringLiteral("p\nq"));
}

TEST_F(ControlsTest, TextAreaTakesAnyLineEndsAndReadsBackLineFeeds) {
    auto* area = make<fw::TextArea>("lstExclusions", {10, 10, 200, 100});
    int runs = 0;
    area->TextChange = [&] {
        ++runs;
    };
    // A lone carriage return and a CR LF pair each read back as one line feed, and the whole text
    // counts as one change.
    area->setText(QStringLiteral("Finder\rSafari\r\nMail"));
    EXPECT_EQ(area->Text(), QStringLiteral("Finder\nSafari\nMail"));
    EXPECT_EQ(runs, 1);
    // This is how the area already reads back, so it is no change, although the string differs
    // from the one set before.
    area->setText(QStringLiteral("Finder\nSafari\nMail"));
    EXPECT_EQ(runs, 1);
    area->AppendText(QStringLiteral("\rPreview"));
    EXPECT_EQ(area->Text(), QStringLiteral("Finder\nSafari\nMail\nPreview"));
}

TEST_F(ControlsTest, ComboBoxValueIsItsText) {
    auto* cbo = make<fw::ComboBox>("cboLogMax");
    int changes = 0;
    cbo->Change = [&] {
        ++changes;
    };
    cbo->AddRows({QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("250")});
    // Adding rows chooses none and changes nothing.
    EXPECT_EQ(cbo->ListIndex(), -1);
    EXPECT_EQ(cbo->Text(), QString());
    EXPECT_EQ(changes, 0);

    cbo->setText(QStringLiteral("75")); // no item needed
    EXPECT_EQ(cbo->Text(), QStringLiteral("75"));
    EXPECT_EQ(changes, 1);
    cbo->setText(QStringLiteral("75"));
    EXPECT_EQ(changes, 1);

    // Choosing a row puts its text in the value and runs Change, just as setting the text does.
    cbo->setListIndex(1);
    EXPECT_EQ(cbo->Text(), QStringLiteral("100"));
    EXPECT_EQ(changes, 2);
    // With three rows the valid indexes are 0 to 2, so 3 is the first one past the end.
    EXPECT_THROW(cbo->setListIndex(3), fw::OutOfBoundsException);
    EXPECT_THROW(cbo->List(-1), fw::OutOfBoundsException);
    EXPECT_EQ(cbo->List(2), QStringLiteral("250"));

    // Refilling the list keeps the value.
    cbo->DeleteAllRows();
    EXPECT_EQ(cbo->ListCount(), 0);
    EXPECT_EQ(cbo->Text(), QStringLiteral("100"));
    // A plain QComboBox makes the first row added to an empty list the current one, which would
    // turn the value into "500" here. The count still being 2 shows that neither emptying nor
    // refilling ran Change.
    cbo->AddRow(QStringLiteral("500"));
    EXPECT_EQ(cbo->Text(), QStringLiteral("100"));
    EXPECT_EQ(changes, 2);

    // Typing is a change too.
    auto* edit = static_cast<QComboBox*>(cbo->widget())->lineEdit();
    ASSERT_NE(edit, nullptr);
    edit->insert(QStringLiteral("0"));
    EXPECT_EQ(cbo->Text(), QStringLiteral("1000"));
    EXPECT_EQ(changes, 3);
}

TEST_F(ControlsTest, ComboBoxKeepsTheChosenRowWhenRowsMove) {
    auto* cbo = make<fw::ComboBox>("cboGroups");
    cbo->AddRows({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    cbo->setListIndex(1);
    // A row put in above pushes the chosen "b" from index 1 to 2, and removing that row brings it
    // back to 1: the choice follows the row, not the number.
    cbo->InsertRow(0, QStringLiteral("first"));
    EXPECT_EQ(cbo->ListIndex(), 2);
    EXPECT_EQ(cbo->Text(), QStringLiteral("b"));
    cbo->RemoveRow(0);
    EXPECT_EQ(cbo->ListIndex(), 1);
    cbo->RemoveRow(1); // the chosen row
    EXPECT_EQ(cbo->ListIndex(), -1);
    EXPECT_EQ(cbo->Text(), QStringLiteral("b")); // the value stays
}

TEST_F(ControlsTest, PopUpComboChoosesRowsByText) {
    auto* cbo = make<fw::ComboBox>("trayLeftClick");
    cbo->setEditable(false);
    cbo->AddRows({QStringLiteral("Show main window"), QStringLiteral("Force wallpaper change")});
    int changes = 0;
    // Set after the rows are added, so the count below covers the two setText calls only.
    cbo->Change = [&] {
        ++changes;
    };
    // Rows are matched without regard to case, and the value then reads as the row spells it, not
    // as the caller did.
    cbo->setText(QStringLiteral("force WALLPAPER change"));
    EXPECT_EQ(cbo->ListIndex(), 1);
    EXPECT_EQ(cbo->Text(), QStringLiteral("Force wallpaper change"));
    // Without a line edit there is nowhere to keep a text that has no row, so the choice stays and
    // Change does not run.
    cbo->setText(QStringLiteral("true")); // no such row
    EXPECT_EQ(cbo->ListIndex(), 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(ControlsTest, SliderProgressAndDate) {
    auto* slider = make<fw::Slider>("aeroIntensity", {10, 10, 150, 20});
    int moves = 0;
    slider->ValueChanged = [&] {
        ++moves;
    };
    slider->setValue(75);
    slider->setValue(75);
    EXPECT_EQ(slider->Value(), 75);
    EXPECT_EQ(moves, 1);
    // Values beyond the range are pulled to its nearest end: 500 becomes 100 here, and the
    // progress bar below turns 150 into 100 and -3 into 0.
    slider->setValue(500);
    EXPECT_EQ(slider->Value(), 100);
    EXPECT_EQ(slider->Minimum(), 0);

    auto* progress = make<fw::ProgressBar>("ProgressBar1");
    EXPECT_EQ(progress->Maximum(), 100);
    progress->setValue(150);
    EXPECT_EQ(progress->Value(), 100);
    progress->setValue(-3);
    EXPECT_EQ(progress->Value(), 0);

    auto* date = make<fw::DateControl>("DateControl1");
    int dates = 0;
    date->ValueChanged = [&] {
        ++dates;
    };
    // Month 0 of 2009 is December 2008, and day 0 of that month is the day before its first, hence
    // 30 November 2008.
    date->setDate(2009, 0, 0); // month 0 and day 0 count back
    EXPECT_EQ(date->DateValue(), QDate(2008, 11, 30));
    date->setDate(2024, 3, 15);
    EXPECT_EQ(date->DateValue(), QDate(2024, 3, 15));
    // Neither an invalid date nor all zeros replaces the date or runs the handler, so the count
    // stays at the two real changes.
    date->setDateValue(QDate());
    date->setDate(0, 0, 0);
    EXPECT_EQ(date->DateValue(), QDate(2024, 3, 15));
    EXPECT_EQ(dates, 2);
}

TEST_F(ControlsTest, FontsArePixelSizedAndNotInheritedFromContainers) {
    auto* group = make<fw::GroupBox>("GroupBox4", {0, 0, 300, 200});
    // Qt hands a parent's font down to its children, so without the control setting its own, the
    // label inside this group would turn bold too.
    group->setBold(true);
    auto* label = make<fw::Label>("StaticText1", {10, 20, 100, 20}, group);
    label->setTextFont(QStringLiteral("Tahoma"));
    label->setTextSize(11);
    EXPECT_EQ(label->widget()->font().pixelSize(), 11);
    EXPECT_FALSE(label->widget()->font().bold());
    EXPECT_TRUE(group->widget()->font().bold());

    // Tahoma is missing here; it is shown in Liberation Sans, which is close to its width.
    EXPECT_EQ(label->TextFont(), QStringLiteral("Tahoma"));
    // TextFont returns the name that was asked for, while QFontInfo tells which font is really
    // used. That depends on the machine, so the check runs only where Liberation Sans is installed
    // and Tahoma is not.
    if (QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")) &&
        !QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) {
        EXPECT_EQ(QFontInfo(label->widget()->font()).family(), QStringLiteral("Liberation Sans"));
    }

    auto* system = make<fw::Label>("StaticText17");
    EXPECT_EQ(system->widget()->font().family(), QApplication::font().family());
    label->setItalic(true);
    EXPECT_TRUE(label->widget()->font().italic());
}

// The tab bar is laid out when tabs come and when the font changes, not only on a resize.
TEST_F(ControlsTest, TabBarFollowsItsTabsAndFont) {
    auto* tabs = make<fw::TabPanel>("TabPanel1", {8, 8, 300, 200});
    auto* bar = tabs->widget()->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    tabs->setPages({QStringLiteral("Options"), QStringLiteral("Advanced")});
    // Read straight after setPages, with no resize and no event loop, so the layout has to happen
    // inside that call. The width is the full 300 of the panel's box.
    EXPECT_GT(bar->height(), 0);
    EXPECT_EQ(bar->height(), bar->sizeHint().height());
    EXPECT_EQ(bar->width(), 300);

    const int before = bar->height();
    tabs->setTextSize(30);
    EXPECT_GT(bar->height(), before);
    // Growing is not enough: the bar must have exactly the height its new font asks for, or the
    // tabs would be cut off or leave a gap.
    EXPECT_EQ(bar->height(), bar->sizeHint().height());
}

TEST_F(ControlsTest, LabelsShowPlainText) {
    auto* label = make<fw::Label>("lblAction");
    label->setText(QStringLiteral("<b>Skyloom</b> & co"));
    EXPECT_EQ(label->Text(), QStringLiteral("<b>Skyloom</b> & co"));
    // QLabel's default format guesses from the content and would show the <b> as bold type instead
    // of as characters.
    EXPECT_EQ(static_cast<QLabel*>(label->widget())->textFormat(), Qt::PlainText);
    label->setTextAlign(fw::Align::Center);
    // Tests the one bit, as the alignment may carry a vertical flag as well.
    EXPECT_TRUE(static_cast<QLabel*>(label->widget())->alignment() & Qt::AlignHCenter);
    label->setOpaque(true);
    EXPECT_TRUE(label->widget()->autoFillBackground());
    label->setTextColor(QColor(128, 128, 128));
    EXPECT_EQ(label->widget()->palette().color(QPalette::WindowText), QColor(128, 128, 128));
}

TEST_F(ControlsTest, RectangleDrawsFillAndInnerBorder) {
    auto* swatch = make<fw::Rectangle>("colZivTextCol", {10, 10, 20, 10});
    swatch->setFillColor(QColor(255, 128, 0));
    swatch->setBorderWidth(2);
    const QImage image = swatch->widget()->grab().toImage();
    ASSERT_EQ(image.size(), QSize(20, 10));
    // The border lies inside the 20 by 10 box, so a width of 2 covers columns 0, 1, 18 and 19 and
    // rows 0, 1, 8 and 9. That makes (1, 1) and (19, 9) border, black by default, and (2, 2) the
    // first pixel of the fill.
    EXPECT_EQ(image.pixelColor(10, 5), QColor(255, 128, 0));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(19, 9), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(2, 2), QColor(255, 128, 0));
    EXPECT_EQ(swatch->FillColor().red(), 255);
}

TEST_F(ControlsTest, CanvasDrawsBackdropThenPaint) {
    auto* canvas = make<fw::Canvas>("imgPreview", {0, 0, 40, 20});
    auto backdrop = std::make_shared<fw::Picture>(10, 10);
    backdrop->image().fill(QColor(0, 0, 255));
    canvas->setBackdrop(backdrop);
    int paints = 0;
    // Only counts and draws nothing, so the pixels checked below come from the backdrop alone.
    canvas->Paint = [&](fw::Graphics&) {
        ++paints;
    };
    const QImage image = canvas->render();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(image.size(), QSize(40, 20));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(0, 0, 255));
    // The 10 by 10 backdrop is drawn at the top left in its own size; stretched over the 40 by 20
    // canvas it would have coloured this point.
    EXPECT_EQ(image.pixelColor(20, 15).alpha(), 0); // beyond the backdrop
}

TEST_F(ControlsTest, MouseDownReturningTrueTakesTheClick) {
    auto* button = make<fw::PushButton>("btnChangeNow");
    int actions = 0;
    QList<QPoint> downs;
    bool take = true;
    button->Action = [&] {
        ++actions;
    };
    button->MouseDown = [&](int x, int y) {
        downs << QPoint(x, y);
        return take;
    };
    int ups = 0;
    button->MouseUp = [&](int, int) {
        ++ups;
    };
    auto click = [&] {
        // Qt's buttons argument tells the state after the event: the left button is held after the
        // press, and none is after the release.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 6), QPointF(5, 6), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button->widget(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 6), QPointF(5, 6),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button->widget(), &release);
    };
    click();
    // The handler took the press, so the button never acted on it, and the release went to MouseUp
    // instead.
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(ups, 1);
    take = false;
    click();
    // Now the press is left to the button: Action runs and MouseUp does not, so ups stays at 1.
    // MouseDown was asked both times.
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(downs, (QList<QPoint>{QPoint(5, 6), QPoint(5, 6)}));

    button->setEnabled(false);
    // Push on a disabled button runs nothing, so the count stays at 1.
    button->Push();
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(button->Enabled());
}

TEST_F(ControlsTest, KeyDownReturningTrueConsumesTheKey) {
    auto* txt = make<fw::TextField>("txtMonitorSpecific");
    QStringList keys;
    txt->KeyDown = [&](const QString& key) {
        keys << key;
        return key == u"x";
    };
    auto type = [&](Qt::Key key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(txt->widget(), &press);
    };
    type(Qt::Key_X, QStringLiteral("x"));
    type(Qt::Key_1, QStringLiteral("1"));
    // The event carries no text, yet the handler is told character 13, so it can recognise Return
    // by its key string.
    type(Qt::Key_Return, QString());
    // The handler saw the "x" but returned true, so it never reached the field; the "1" did.
    EXPECT_EQ(txt->Text(), QStringLiteral("1"));
    EXPECT_EQ(keys, (QStringList{QStringLiteral("x"), QStringLiteral("1"), QString(QChar(13))}));
}

TEST_F(ControlsTest, UpDownArrowsReportEachClick) {
    auto* arrows = make<fw::UpDownArrows>("udChangeEvery", {10, 10, 13, 22});
    int ups = 0;
    int downs = 0;
    arrows->Up = [&] {
        ++ups;
    };
    arrows->Down = [&] {
        ++downs;
    };
    arrows->clickUp();
    arrows->clickUp();
    arrows->clickDown();
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(downs, 1);
}

TEST_F(ControlsTest, HelpTagVisibleAndEnabledAreTheControlsOwn) {
    auto* group = make<fw::GroupBox>("grpWatchFolder", {0, 0, 300, 200});
    auto* button = make<fw::PushButton>("btnBrowseWatch", {10, 20, 80, 22}, group);
    button->setHelpTag(QStringLiteral("Choose a folder"));
    EXPECT_EQ(button->HelpTag(), QStringLiteral("Choose a folder"));
    group->setEnabled(false);
    // Enabled tells the button's own setting, whereas Qt's isEnabled also takes in the disabled
    // group around it, so the two differ here.
    EXPECT_TRUE(button->Enabled());
    EXPECT_FALSE(button->widget()->isEnabled());
    button->setVisible(false);
    EXPECT_FALSE(button->Visible());
}

} // namespace
