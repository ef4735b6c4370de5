// The main window as built: frame, pages, control set, boxes, initial state, the category
// update strip, the close box and the list that keeps its selection.
#include "main/ui/dialogs/apphooks.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/mainwindow/pictures.h"
#include "tests/main/ui/windowtestkit.h"
#include "tests/support/printers.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QSet>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using skyloom::frmSkyloom;
using skyloom::MainWindow;
using windowtest::PageRef;

namespace {

// Builds the main window through its accessor and compares it with literal values: pages, kinds
// and counts of controls, boxes, fonts, timers and starting state. Later tests drive it by typed
// keys, clicks, setters and close requests, and read the result back from the controls or from the
// Qt widgets behind them. The window is a single shared instance, so SetUp destroys one that may
// be left over and the first frmSkyloom() in a test builds it anew. TearDown clears the quitting
// source before it destroys the window, because a test may have installed a lambda that refers to
// its own local variable.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { fw::SingleInstance<MainWindow>::destroy(); }
    void TearDown() override {
        skyloom::ui::setQuittingSource({});
        fw::SingleInstance<MainWindow>::destroy();
    }
};

TEST_F(MainWindowTest, TheAccessorBuildsOneHiddenWindowOnFirstUse) {
    // This has to be asked before the first frmSkyloom(), since that call is what builds the
    // window.
    EXPECT_FALSE(skyloom::frmSkyloomExists());
    MainWindow* w = frmSkyloom();
    EXPECT_TRUE(skyloom::frmSkyloomExists());
    EXPECT_EQ(frmSkyloom(), w);
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(w->Title(), u"Skyloom 6.5"_s);
    EXPECT_EQ(w->Width(), 656);
    EXPECT_EQ(w->Height(), 535);
    EXPECT_FALSE(w->Resizeable());
    // The properties at creation.
    EXPECT_EQ(w->Minutes, 0);
    EXPECT_EQ(w->majorNumber, 2);
    EXPECT_EQ(w->minorNumber, 0);
    EXPECT_EQ(w->BuildNumber, 101);
    EXPECT_EQ(w->CPUStateInt, 0);
    EXPECT_EQ(w->firstRun, 0);
    EXPECT_EQ(w->skipStart, 0);
}

TEST_F(MainWindowTest, PagesOfBothTabPanelsInOrderWithTheFirstShown) {
    MainWindow* w = frmSkyloom();
    const QStringList main{u"General"_s, u"Categories"_s, u"Effects"_s, u"ZiV"_s, u"Groupings"_s};
    // A wrong page count ends the test here, so the loop does not ask for captions of pages that
    // are not there.
    ASSERT_EQ(w->TabPanel1()->PanelCount(), main.size());
    for (int i = 0; i < main.size(); ++i) {
        EXPECT_EQ(w->TabPanel1()->Caption(i), main[i]);
    }
    EXPECT_EQ(w->TabPanel1()->Value(), MainWindow::kGeneral);
    // Ties the page constant to the order of the captions: Groupings is the fifth, so its index is
    // 4. Inserting or moving a page must change the constants too.
    EXPECT_EQ(MainWindow::kGroupings, 4);

    const QStringList sub{u"Wallpapers"_s, u"Category Settings"_s, u"Flickr"_s, u"500px.com"_s};
    ASSERT_EQ(w->tabCatConfig()->PanelCount(), sub.size());
    for (int i = 0; i < sub.size(); ++i) {
        EXPECT_EQ(w->tabCatConfig()->Caption(i), sub[i]);
    }
    EXPECT_EQ(w->tabCatConfig()->Value(), 0);
    EXPECT_TRUE(windowtest::tabBarShown(w->TabPanel1()));
    EXPECT_TRUE(windowtest::tabBarShown(w->tabCatConfig()));
    // The second tab panel is itself a control on page 1, Categories, of the first one. Placements
    // further down build on this nesting.
    EXPECT_EQ(windowtest::pageOf(w->tabCatConfig()), (PageRef{u"TabPanel1"_s, 1}));
}

TEST_F(MainWindowTest, The172ControlsByKind) {
    MainWindow* w = frmSkyloom();
    // These counts add up to 166: the 165 single widgets and MonitorEffects counted once. Together
    // with the six timers that makes the 172 of the test's name, while ControlCount() below takes
    // in all eleven members and gives 176.
    const std::map<std::string, int> expected{
        {"fw::Label", 47},      {"fw::PushButton", 37},    {"fw::CheckBox", 21},
        {"fw::TextField", 12},  {"fw::GroupBox", 8},       {"fw::Rectangle", 7},
        {"fw::ComboBox", 7},    {"fw::UpDownArrows", 7},   {"fw::ListBox", 6},
        {"fw::Canvas", 5},      {"fw::RadioButton", 3},    {"fw::TabPanel", 2},
        {"fw::DateControl", 2}, {"fw::ContextualMenu", 1}, {"fw::ProgressBar", 1}};
    EXPECT_EQ(windowtest::countKinds(*w), expected);
    // 171 single controls less the six timers, which are no widgets, and the eleven members of
    // MonitorEffects.
    EXPECT_EQ(w->ControlCount(), 171 - 6 + 11);
    for (int member = 1; member <= MainWindow::kEffectSlots; ++member) {
        // Members are numbered from 1, so a loop from 0 would miss the last slot and ask for one
        // that does not exist.
        EXPECT_EQ(w->MonitorEffects(member)->Index(), member);
    }
    // A control's kind is checked when it is asked for by name.
    EXPECT_THROW(w->control<fw::CheckBox>(u"chkCategoryEnabled"_s), fw::TypeMismatchException);
    // The chk at the start of the name does not tell the kind: this control is a push button.
    // Asking for the wrong kind throws instead of returning null, as the line above shows.
    EXPECT_NO_THROW(w->control<fw::PushButton>(u"chkCategoryEnabled1"_s));
}

// One row of the placement table. A row is looked up by name and index, then its parent, its page
// and its box are compared.
struct Placement {
    const char* name;
    int index; // member of MonitorEffects, or -1
    // Measured from the window's own corner at every depth of nesting, not from the parent. A
    // control that moves to another container without moving on screen keeps these numbers.
    fw::Box box;
    const char* parent; // "" for the window itself
    // The tab panel and the page number on it; an empty PageRef stands for a control that lies on
    // no page.
    PageRef page;
};

TEST_F(MainWindowTest, ControlsSitAtTheirWindowBoxesInTheirContainers) {
    MainWindow* w = frmSkyloom();
    const QString tabs = u"TabPanel1"_s;
    const QString sub = u"tabCatConfig"_s;
    const Placement table[] = {
        // on the window itself
        {"TabPanel1", -1, {4, 5, 647, 447}, "", {}},
        {"btnQuit", -1, {604, 495, 47, 29}, "", {}},
        {"lblDebug", -1, {61, 474, 534, 17}, "", {}},
        {"txtMonitorSpecific", -1, {730, 573, 119, 22}, "", {}},
        // in rectangles outside the visible area
        {"chkCategoryEnabled1", -1, {1207, 503, 111, 22}, "rctCatUpdater", {}},
        {"txtZivMonNum", -1, {1100, -39, 109, 19}, "Rectangle1", {}},
        // directly on pages of the main tab panel
        {"lstSystemInfo", -1, {18, 309, 619, 108}, "TabPanel1", {tabs, 0}},
        {"chkGroupPriority", -1, {335, 400, 14, 18}, "TabPanel1", {tabs, 4}},
        {"MonitorEffects", 7, {331, 200, 133, 100}, "TabPanel1", {tabs, 2}},
        // in a group box, and in a rectangle in that group box
        {"lstCategories", -1, {26, 59, 146, 244}, "grpCategories", {tabs, 1}},
        {"btnDeleteCategory1", -1, {26, 412, 144, 22}, "rctCatButtons", {tabs, 1}},
        {"txtCatState", -1, {27, 315, 73, 23}, "rctCatButtons", {tabs, 1}},
        {"lstGroupings", -1, {342, 146, 287, 189}, "GroupBox19", {tabs, 4}},
        {"PushButton1", -1, {492, 378, 106, 23}, "GroupBox1", {tabs, 2}},
        // in a group box in a group box
        {"spnPiPH", -1, {552, 211, 47, 21}, "GroupBox24", {tabs, 3}},
        {"btnNewZiv1", -1, {206, 191, 35, 19}, "GroupBox15", {tabs, 3}},
        // in an effects slot
        {"StaticText75", -1, {188, 395, 33, 19}, "MonitorEffects", {tabs, 2}},
        {"StaticText81", -1, {335, 395, 73, 19}, "MonitorEffects", {tabs, 2}},
        // on the pages of the sub-tab panel, and in group boxes there
        {"lstWallFiles", -1, {200, 99, 354, 333}, "tabCatConfig", {sub, 0}},
        {"btnPreviewWall", -1, {566, 154, 60, 22}, "tabCatConfig", {sub, 0}},
        {"txtWatchFolder", -1, {209, 124, 163, 20}, "grpWatchFolder", {sub, 1}},
        {"chkMon10", -1, {559, 213, 39, 16}, "grpCatBorder", {sub, 1}},
        {"DateControl1", -1, {495, 241, 121, 19}, "grpCatBorder", {sub, 1}},
        {"btnWatchUpdate1", -1, {538, 105, 60, 20}, "tabCatConfig", {sub, 2}},
        {"Label3", -1, {201, 386, 417, 41}, "tabCatConfig", {sub, 3}},
    };
    for (const Placement& row : table) {
        SCOPED_TRACE(row.name);
        // Controls that are no array members are looked up with index -1, which is why the table
        // carries that value.
        const fw::Control* c = w->findControl(QString::fromLatin1(row.name), row.index);
        // The lines below dereference the pointer, so an unknown name has to end the test; the
        // trace then tells which row it was.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(windowtest::parentName(c), QString::fromLatin1(row.parent));
        // The innermost tab panel counts: lstWallFiles is expected on page 0 of tabCatConfig,
        // although that panel lies on page 1 of TabPanel1.
        EXPECT_EQ(windowtest::pageOf(c), row.page);
        const QRect box(row.box.left, row.box.top, row.box.width, row.box.height);
        // The box is tested twice: first as the control reports it, then as its widget really lies
        // in the window. A mistake in turning window coordinates into parent coordinates would
        // show up in the second test alone.
        EXPECT_EQ(QRect(c->Left(), c->Top(), c->Width(), c->Height()), box);
        EXPECT_EQ(windowtest::onScreenBox(c), box);
    }
    // The slot numbers lie in their own slots.
    EXPECT_EQ(w->StaticText75()->Parent(), w->MonitorEffects(10));
    // The table cannot tell the slots apart, because parentName() gives "MonitorEffects" for both
    // numbers. Comparing the parent pointers does.
    EXPECT_EQ(w->StaticText81()->Parent(), w->MonitorEffects(11));
}

TEST_F(MainWindowTest, OnlyTheNamedControlsStartHiddenOrDisabled) {
    MainWindow* w = frmSkyloom();
    // Works in both directions: a control named here must start hidden, and one that is not named
    // must start visible. A new control that starts hidden therefore has to be added.
    const QSet<QString> hidden{u"rctCatUpdater"_s, u"cboLogMax"_s, u"StaticText79"_s,
                               u"DateControl1"_s, u"DateControl2"_s};
    for (const fw::Control* c : w->controls()) {
        SCOPED_TRACE(c->Name().toStdString());
        if (c == w->cxtWallpaper()) {
            continue; // no widget of its own on screen
        }
        // Visible() is the control's own flag and says nothing about its parents: the children of
        // rctCatUpdater count as visible here while the rectangle is hidden. What really shows is
        // asked of the widget at the end of the test, with isVisibleTo(), because the window
        // itself has not been shown either.
        EXPECT_EQ(c->Visible(), !hidden.contains(c->Name()));
        // Slot 11 is left out of the disabled ones: it starts enabled, while slots 1 to 10 start
        // disabled.
        const bool disabled = (c->Name() == u"MonitorEffects" && c->Index() <= 10) ||
                              c->Name() == u"imgPreview" || c->Name() == u"lstGroupings";
        EXPECT_EQ(c->Enabled(), !disabled);
    }
    // The strip's children are hidden with it.
    EXPECT_FALSE(w->ProgressBar1()->widget()->isVisibleTo(w));
}

TEST_F(MainWindowTest, InitialTextsItemsAndPictures) {
    MainWindow* w = frmSkyloom();
    EXPECT_EQ(w->chkCategoryEnabled()->Caption(), u"^Select^"_s);
    EXPECT_EQ(w->txtCatState()->Text(), QString());
    EXPECT_EQ(w->lblAction()->Text(), u"Skyloom 6"_s);
    EXPECT_EQ(w->CPUState()->Text(), u"Unknown"_s);
    EXPECT_EQ(w->txtMonitorSpecific()->Text(), u"0"_s);
    EXPECT_TRUE(w->txtMonitorSpecific()->ReadOnly());
    EXPECT_EQ(w->txtMonitorSpecific()->LimitText(), 50);
    EXPECT_TRUE(w->btnCloseWindow()->Default());
    EXPECT_TRUE(w->btnChangeNow()->Bold());

    // The picture-in-picture profile fields and caption options.
    EXPECT_EQ(w->spnZiVMonNum()->Text(), u"1"_s);
    EXPECT_EQ(w->spnPiPX()->Text(), u"50"_s);
    EXPECT_EQ(w->spnPiPY()->Text(), u"50"_s);
    EXPECT_EQ(w->spnPiPW()->Text(), u"300"_s);
    EXPECT_EQ(w->spnPiPH()->Text(), u"250"_s);
    EXPECT_EQ(w->spnZiVBorderSize()->Text(), u"1"_s);
    EXPECT_EQ(w->spnZivFontSize()->Text(), u"9"_s);
    EXPECT_EQ(w->spnPiPW()->TextAlign(), fw::Align::Right);
    EXPECT_EQ(w->spnPiPW()->LimitText(), 4);
    EXPECT_EQ(w->cboZivFont()->Text(), u"Arial"_s);
    EXPECT_EQ(w->colZiVShadowCol()->FillColor(), QColor(0, 0, 0));
    EXPECT_EQ(w->colZivTextCol()->FillColor(), QColor(255, 255, 255));

    // Combo boxes with items show their first one.
    EXPECT_EQ(w->cbo500Category()->ListCount(), 26);
    EXPECT_EQ(w->cbo500Category()->Text(), u"Abstract"_s);
    EXPECT_EQ(w->cbo500Category()->List(25), u"Wedding"_s);
    EXPECT_EQ(w->cbo500Category1()->Text(), u"Popular"_s);
    EXPECT_EQ(w->cboLogMax()->Text(), u"50"_s);
    EXPECT_EQ(w->cboLogMax()->List(4), u"1000"_s);
    // None of the three radio buttons is chosen at the start, so code that reads them has to cope
    // with no choice at all.
    EXPECT_FALSE(w->rdoUseCategory()->Value());
    EXPECT_FALSE(w->rdoUseUsername()->Value());
    EXPECT_FALSE(w->rdoUseFavourites()->Value());
    EXPECT_EQ(w->DateControl1()->DateValue().year(), 2009);
    EXPECT_EQ(w->txt500Username()->CueText(), u"Username from 500px.com"_s);
    EXPECT_TRUE(w->Label3()->Text().endsWith(u"900 pixels. Image downloads are not allowed."_s));
    EXPECT_FALSE(w->Label3()->Text().contains(u"Flickr"_s));

    // Category list: two columns, the headings' texts as its one row until categories load.
    EXPECT_EQ(w->lstCategories()->ColumnCount(), 2);
    // The list has no heading line, so the word "On" below is an ordinary cell in row 0. Code that
    // fills the list has to remove that row first.
    EXPECT_FALSE(w->lstCategories()->HasHeading());
    ASSERT_EQ(w->lstCategories()->ListCount(), 1);
    EXPECT_EQ(w->lstCategories()->Cell(0, 1), u"On"_s);

    // Slots 1 to 10 show the empty slot, slot 11 the spread picture.
    for (int member = 1; member <= 10; ++member) {
        // This compares the picture objects, not their pixels, so the ten slots have to share the
        // one picture that noMonitor() hands out.
        EXPECT_EQ(w->MonitorEffects(member)->Backdrop(), skyloom::pictures::noMonitor());
    }
    EXPECT_EQ(w->MonitorEffects(11)->Backdrop(), skyloom::pictures::multi());
    // The size is read through this pointer next, so a null picture must stop the test here.
    ASSERT_NE(w->imgPreview()->Backdrop(), nullptr);
    EXPECT_EQ(w->imgPreview()->Backdrop()->Width(), 619);
    EXPECT_EQ(w->imgPreview()->Backdrop()->Height(), 260);
    EXPECT_NE(w->Canvas1()->Backdrop(), nullptr);
    EXPECT_NE(w->Canvas2()->Backdrop(), nullptr);
}

TEST_F(MainWindowTest, FontsTahomaElevenUnlessSaidOtherwise) {
    MainWindow* w = frmSkyloom();
    struct Font {
        fw::Control* control;
        const char* family;
        double size;
        bool bold;
    };
    // "System" with size 0 is expected back just as it was set; it is not turned into the name and
    // size of a real font.
    const Font table[] = {
        {w->btnQuit(), "Tahoma", 11, false},       {w->lstWallFiles(), "Tahoma", 11, false},
        {w->txtCatState(), "Tahoma", 11, true},    {w->grpCatSettings(), "Tahoma", 11, true},
        {w->StaticText67(), "Tahoma", 20, true},   {w->StaticText80(), "Tahoma", 20, true},
        {w->DateControl2(), "Tahoma", 8, false},   {w->StaticText40(), "System", 0, false},
        {w->txtZivSettings(), "System", 0, false},
    };
    for (const Font& row : table) {
        SCOPED_TRACE(row.control->Name().toStdString());
        EXPECT_EQ(row.control->TextFont(), QString::fromLatin1(row.family));
        EXPECT_EQ(row.control->TextSize(), row.size);
        EXPECT_EQ(row.control->Bold(), row.bold);
    }
    EXPECT_EQ(w->StaticText67()->TextColor(), QColor(0xFF, 0x80, 0x40));
    EXPECT_TRUE(w->StaticText80()->Opaque());
    EXPECT_FALSE(w->StaticText67()->Opaque());

    // The number of a disabled slot is drawn in the same orange.
    ASSERT_FALSE(w->MonitorEffects(1)->Enabled());
    // Reading TextColor() would prove nothing about the drawing, since Qt styles usually paint the
    // text of a disabled widget in another colour. So the label is rendered into an image, which
    // grab() can do while the window is still hidden, and its pixels are examined.
    const QImage drawn = w->StaticText67()->widget()->grab().toImage();
    int orange = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            // Counts exact matches, so the blended pixels at smoothed edges of the digits are left
            // out. The low threshold below leaves room for fonts that draw thinner.
            orange += drawn.pixelColor(x, y) == QColor(0xFF, 0x80, 0x40) ? 1 : 0;
        }
    }
    EXPECT_GT(orange, 10);
}

TEST_F(MainWindowTest, TimersWithTheirModesAndPeriods) {
    MainWindow* w = frmSkyloom();
    struct Row {
        fw::Timer* timer;
        fw::TimerMode mode;
        int period;
    };
    // The updater is the one timer here that fires a single time; the other five repeat. All six
    // must already be enabled when the window has been built, without a separate start.
    const Row table[] = {
        {w->minuteTick(), fw::TimerMode::Multiple, 60000},
        {w->Timer1(), fw::TimerMode::Multiple, 10000},
        {w->trayTimer(), fw::TimerMode::Multiple, 2000},
        {w->updater(), fw::TimerMode::Single, 30000},
        {w->hotkeyHandler(), fw::TimerMode::Multiple, 500},
        {w->threadsafetimer(), fw::TimerMode::Multiple, 10},
    };
    // Mode, period and enabled state are read from the timers; the test does not wait for any of
    // them to fire.
    for (const Row& row : table) {
        ASSERT_NE(row.timer, nullptr);
        EXPECT_EQ(row.timer->Mode(), row.mode);
        EXPECT_EQ(row.timer->Period(), row.period);
        EXPECT_TRUE(row.timer->Enabled());
    }
    EXPECT_EQ(w->cxtWallpaper()->ListCount(), 0);
}

TEST_F(MainWindowTest, TheUpdateStripGrowsTheWindowAndMovesOnlyTheButtons) {
    MainWindow* w = frmSkyloom();
    const std::vector<fw::Control*> buttons{w->btnChangeNow(), w->btnUpdates(), w->btnAbout(),
                                            w->btnPrefs(),     w->btnHelp(),    w->btnCloseWindow(),
                                            w->btnQuit()};
    for (fw::Control* b : buttons) {
        EXPECT_EQ(b->Top(), 495);
    }

    w->showCategoryUpdateStrip();
    // The window grows by 47, from 535 to 582, and the buttons move down by the same 47, from 495
    // to 542. They stay 40 above the lower edge in both states.
    EXPECT_EQ(w->Height(), 582);
    for (fw::Control* b : buttons) {
        SCOPED_TRACE(b->Name().toStdString());
        EXPECT_EQ(b->Top(), 542);
        EXPECT_EQ(windowtest::onScreenBox(b).top(), 542);
    }
    // The labels and the tab panel keep their places, so the strip at 494 fills the room that the
    // buttons have left.
    EXPECT_EQ(w->lblAction()->Top(), 455);
    EXPECT_EQ(w->lblDebug()->Top(), 474);
    EXPECT_EQ(w->TabPanel1()->Height(), 447);
    EXPECT_TRUE(w->rctCatUpdater()->Visible());
    EXPECT_EQ(w->rctCatUpdater()->Left(), 4);
    EXPECT_EQ(w->rctCatUpdater()->Top(), 494);
    // The strip's children follow it.
    EXPECT_EQ(w->chkCategoryEnabled1()->Left(), 531);
    // In the placement table chkCategoryEnabled1 starts at 1207, and here it stands at 531, which
    // is 676 further left. That is also the distance between the strip's left edge when shown, 4,
    // and when parked, 680.
    EXPECT_EQ(w->ProgressBar1()->Left(), 256);
    EXPECT_EQ(w->lblUpdateTitle()->Left(), 15);
    EXPECT_TRUE(w->ProgressBar1()->widget()->isVisibleTo(w));

    // Parked: out of view to the right, still visible, the window back at 535.
    w->parkCategoryUpdateStrip();
    EXPECT_EQ(w->Height(), 535);
    // The window is 656 wide, so a strip that begins at 680 lies wholly beyond its right edge.
    EXPECT_EQ(w->rctCatUpdater()->Left(), 680);
    // Before its first use the strip is hidden, but parking leaves it visible. Visible() therefore
    // cannot tell whether the strip is on show; its position can.
    EXPECT_TRUE(w->rctCatUpdater()->Visible());
    for (fw::Control* b : buttons) {
        EXPECT_EQ(b->Top(), 495);
    }
    EXPECT_EQ(w->lblAction()->Top(), 455);

    // A second round lands in the same places.
    w->showCategoryUpdateStrip();
    // The positions must not add up over several rounds: a second shift on top of the first would
    // put the button at 589 instead of 542.
    EXPECT_EQ(w->btnQuit()->Top(), 542);
    EXPECT_EQ(w->lblUpdateTitle()->Left(), 15);
}

TEST_F(MainWindowTest, EditableComboBoxesKeepATypedTextThatIsNoItem) {
    MainWindow* w = frmSkyloom();
    for (fw::ComboBox* box : {w->cboZivFont(), w->cbo500Category(), w->cboGroups()}) {
        SCOPED_TRACE(box->Name().toStdString());
        auto* qbox = static_cast<QComboBox*>(box->widget());
        // Qt gives a line edit to editable combo boxes alone, so this both tests that the box is
        // editable and guards the calls below.
        ASSERT_NE(qbox->lineEdit(), nullptr);
        // The boxes may start with a text, as cboZivFont does with "Arial"; the typed keys would
        // be added to it.
        qbox->lineEdit()->clear();
        windowtest::sendKeys(qbox->lineEdit(), u"Zapf"_s);
        EXPECT_EQ(box->Text(), u"Zapf"_s);
        box->setText(u"Not in the list"_s);
        EXPECT_EQ(box->Text(), u"Not in the list"_s);
    }
    // Neither the typed text nor the one set from code has become an item: the font list still
    // holds the single entry it started with.
    EXPECT_EQ(w->cboZivFont()->ListCount(), 1);
}

TEST_F(MainWindowTest, SettingAValueFromCodeRunsItsHandlerAtOnce) {
    MainWindow* w = frmSkyloom();
    int ticks = 0, choices = 0, edits = 0;
    // The handlers hold the local counters by reference but stay in the window until TearDown
    // destroys it, so these three values must not be set again once the test body has ended.
    w->chkZiV1()->Action = [&] {
        ++ticks;
    };
    w->rdoUseUsername()->Action = [&] {
        ++choices;
    };
    w->spnPiPX()->TextChange = [&] {
        ++edits;
    };

    // The counter is read right after the setter with no event processing in between, so the
    // handler must have run inside setValue(). The value does change here, from false to true;
    // setting an equal value is not covered.
    w->chkZiV1()->setValue(true);
    EXPECT_EQ(ticks, 1);
    w->rdoUseUsername()->setValue(true);
    EXPECT_EQ(choices, 1);
    w->spnPiPX()->setText(u"75"_s);
    EXPECT_EQ(edits, 1);

    // The three radio buttons of the 500px page are one group.
    w->rdoUseCategory()->setValue(true);
    EXPECT_FALSE(w->rdoUseUsername()->Value());
}

TEST_F(MainWindowTest, AHiddenThirdColumnOfThePictureListKeepsItsValue) {
    MainWindow* w = frmSkyloom();
    fw::ListBox* files = w->lstWallFiles();
    EXPECT_EQ(files->ColumnCount(), 2);
    EXPECT_EQ(files->Heading(2), u"XMP"_s);
    // The row is added with two cells, as many as ColumnCount() reports. The third cell, index 2,
    // is written separately and must be stored although no column shows it.
    files->AddRow(QStringList{u"/pictures/a.jpg"_s, u"a.jpg"_s});
    files->setCell(0, 2, u"Keywords: sea"_s);
    EXPECT_EQ(files->Cell(0, 2), u"Keywords: sea"_s);
    EXPECT_EQ(files->Selection(), fw::ListBox::SelectionType::Multiple);
    // Hidden, off-page and outside controls keep what is written to them.
    w->cboLogMax()->setText(u"250"_s);
    w->txtZivSize()->setText(u"640x480"_s);
    EXPECT_EQ(w->cboLogMax()->Text(), u"250"_s);
    EXPECT_EQ(w->txtZivSize()->Text(), u"640x480"_s);
}

TEST_F(MainWindowTest, TheCategoryListKeepsItsSelectionAgainstTheUser) {
    MainWindow* w = frmSkyloom();
    // Clicks and row rectangles need a list that has been laid out, so the window is shown, the
    // page brought to the front and the pending events handled before anything is measured.
    w->Show();
    w->TabPanel1()->setValue(MainWindow::kCategories);
    QCoreApplication::processEvents();
    fw::ListBox* list = w->lstCategories();
    // Removes the row with the heading texts that the list starts with; otherwise "Cities" would
    // not be row 1.
    list->DeleteAllRows();
    list->AddRow(QStringList{u"Nature"_s, u"1"_s});
    list->AddRow(QStringList{u"Cities"_s, u"0"_s});
    QWidget* viewport = list->tree()->viewport();
    const QRect second = list->rowRect(1);
    // An invalid rectangle would send the clicks to some other point, and the tests below would
    // mean nothing.
    ASSERT_TRUE(second.isValid());

    windowtest::click(viewport, second.center());
    EXPECT_EQ(list->ListIndex(), 1);
    // A click below the rows and a Control-click on the selected row leave it selected.
    windowtest::click(viewport, QPoint(5, viewport->height() - 3));
    EXPECT_EQ(list->ListIndex(), 1);
    // An ordinary Qt item view takes a Control-click on the selected row as a request to deselect
    // it, so the list has to prevent this itself.
    windowtest::click(viewport, second.center(), Qt::ControlModifier);
    EXPECT_EQ(list->ListIndex(), 1);
    // Another row can still be chosen, and code can still clear the selection.
    windowtest::click(viewport, list->rowRect(0).center());
    EXPECT_EQ(list->ListIndex(), 0);
    // The guard holds against the user alone; -1 set from code still means no selection.
    list->setListIndex(-1);
    EXPECT_EQ(list->ListIndex(), -1);
}

TEST_F(MainWindowTest, TheCloseBoxHidesUnlessTheProgramQuits) {
    MainWindow* w = frmSkyloom();
    w->Show();
    w->lblAction()->setText(u"Kept"_s);
    // The result tells whether the window really closes. With false the close box has merely
    // hidden it, and the instance lives on with its contents.
    EXPECT_FALSE(w->requestClose(false));
    EXPECT_FALSE(w->Visible());
    EXPECT_TRUE(skyloom::frmSkyloomExists());
    EXPECT_EQ(frmSkyloom()->lblAction()->Text(), u"Kept"_s);

    // Quitting: the framework's flag or the program's own.
    bool quitting = false;
    // The source is asked at the moment of closing: it is installed while the flag is still false,
    // and the change on the next line has to be noticed.
    skyloom::ui::setQuittingSource([&] { return quitting; });
    quitting = true;
    // This close destroys the instance, so w must not be used from here on; the test fetches a new
    // pointer.
    EXPECT_TRUE(w->requestClose(false));
    EXPECT_FALSE(skyloom::frmSkyloomExists());
    // The next request builds a new window from its layout.
    MainWindow* again = frmSkyloom();
    // The starting text instead of "Kept" proves that this is a fresh window and not the old one
    // shown again.
    EXPECT_EQ(again->lblAction()->Text(), u"Skyloom 6"_s);
    quitting = false;
    // The program's own flag is false again, so it is the argument alone that lets the window
    // close here.
    EXPECT_TRUE(again->requestClose(true));
}

} // namespace
