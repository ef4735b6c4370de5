// The preferences window as built: frame, pages, the 109 controls with their pages, boxes,
// texts, fonts and initial state, and its close box.
#include "main/ui/dialogs/apphooks.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "tests/main/ui/windowtestkit.h"
#include "tests/support/printers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using skyloom::frmPreferences;
using skyloom::PreferencesWindow;
using windowtest::PageRef;

namespace {

// Checks the preferences window against literal tables and then works its controls. The layout
// tests go through controls() or look controls up by name, and compare parent, page and window
// box; the later ones type into fields, set values from code and close the window. As the window
// is one shared instance, it is destroyed before and after each test, so values set in one do not
// reach the next. The quitting source is cleared in TearDown, because the last test leaves it
// answering true.
class PreferencesWindowTest : public ::testing::Test {
protected:
    void SetUp() override { fw::SingleInstance<PreferencesWindow>::destroy(); }
    void TearDown() override {
        skyloom::ui::setQuittingSource({});
        fw::SingleInstance<PreferencesWindow>::destroy();
    }
};

// Picks out the controls whose font is worth testing by excluding four kinds: rectangles,
// canvases, arrows and sliders. A new kind without text has to be added here, or the font test
// will examine it too.
bool carriesText(const fw::Control* c) {
    return !dynamic_cast<const fw::Rectangle*>(c) && !dynamic_cast<const fw::Canvas*>(c) &&
           !dynamic_cast<const fw::UpDownArrows*>(c) && !dynamic_cast<const fw::Slider*>(c);
}

TEST_F(PreferencesWindowTest, BuiltHiddenWithItsFrameAndFourPages) {
    // Has to come before frmPreferences(), which builds the window when there is none.
    EXPECT_FALSE(skyloom::frmPreferencesExists());
    PreferencesWindow* w = frmPreferences();
    EXPECT_EQ(frmPreferences(), w);
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(w->Title(), u"Skyloom Preferences"_s);
    EXPECT_EQ(w->Width(), 604);
    EXPECT_EQ(w->Height(), 504);
    EXPECT_FALSE(w->Resizeable());
    const QStringList pages{u"Options"_s, u"Advanced"_s, u"System Settings"_s, u"Log"_s};
    // Ends the test on a wrong count, so the loop does not read captions beyond the last page.
    ASSERT_EQ(w->TabPanel1()->PanelCount(), pages.size());
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(w->TabPanel1()->Caption(i), pages[i]);
    }
    EXPECT_EQ(w->TabPanel1()->Value(), PreferencesWindow::kOptions);
    EXPECT_TRUE(windowtest::tabBarShown(w->TabPanel1()));
}

TEST_F(PreferencesWindowTest, The109ControlsByKindAndByPage) {
    PreferencesWindow* w = frmPreferences();
    // The kinds listed below add up to the 109 of the test's name, so the table and the constant
    // have to change together when a control is added or removed.
    EXPECT_EQ(w->ControlCount(), PreferencesWindow::kControlCount);
    const std::map<std::string, int> kinds{
        {"fw::CheckBox", 37}, {"fw::Label", 17},       {"fw::GroupBox", 13}, {"fw::PushButton", 13},
        {"fw::TextField", 9}, {"fw::UpDownArrows", 8}, {"fw::ComboBox", 5},  {"fw::RadioButton", 2},
        {"fw::TabPanel", 1},  {"fw::Rectangle", 1},    {"fw::Canvas", 1},    {"fw::ListBox", 1},
        {"fw::Slider", 1}};
    EXPECT_EQ(windowtest::countKinds(*w), kinds);

    std::map<int, int> perPage;
    for (const fw::Control* c : w->controls()) {
        const PageRef page = windowtest::pageOf(c);
        // Controls on no page come back with page -1 and have no panel name to compare.
        if (page.page >= 0) {
            EXPECT_EQ(page.panel, u"TabPanel1"_s);
        }
        // A page gets its entry when its first control is counted, starting from 0. A control on
        // an unexpected page would add a key, and the comparison of the whole map would fail.
        perPage[page.page] += 1;
    }
    // The tab panel itself and the nine controls that lie on no page.
    EXPECT_EQ(perPage, (std::map<int, int>{{-1, 10}, {0, 45}, {1, 15}, {2, 33}, {3, 6}}));
}

TEST_F(PreferencesWindowTest, OnlyTheNamedControlsStartHiddenOrDisabled) {
    PreferencesWindow* w = frmPreferences();
    // These nine lie on no page and outside the window. Together with the tab panel they are the
    // ten controls counted under -1 in the test by page.
    const QSet<QString> offPage{
        u"udmultiMonWidth"_s, u"txtMultiMonWidth"_s,  u"StaticText2"_s,
        u"StaticText17"_s,    u"txtScheduleBefore"_s, u"udChangeDayBefore"_s,
        u"StaticText18"_s,    u"txtMetaDelimiter"_s,  u"chkProfileChange"_s};
    const QRect window(0, 0, PreferencesWindow::kWidth, PreferencesWindow::kHeight);
    for (const fw::Control* c : w->controls()) {
        SCOPED_TRACE(c->Name().toStdString());
        const bool off = offPage.contains(c->Name());
        // Holds both ways: the nine and chkFXCheck have to be hidden, and any other control must
        // be visible. A control on a page that is not in front still counts as visible, since this
        // is its own flag.
        EXPECT_EQ(c->Visible(), !off && c->Name() != u"chkFXCheck");
        // cboXMPTag is disabled but visible, chkFXCheck is both disabled and hidden.
        EXPECT_EQ(c->Enabled(), c->Name() != u"chkFXCheck" && c->Name() != u"cboXMPTag");
        if (off) {
            EXPECT_EQ(windowtest::pageOf(c).page, -1);
            // The whole rectangle must miss the window area, not just its corner.
            // chkProfileChange, for one, begins at 716 while the window is 604 wide.
            EXPECT_FALSE(window.intersects(QRect(c->Left(), c->Top(), c->Width(), c->Height())));
        }
    }
}

TEST_F(PreferencesWindowTest, GroupBoxesAndFootButtonsAtTheirBoxes) {
    PreferencesWindow* w = frmPreferences();
    struct Row {
        const char* name;
        fw::Box box;
        int page;
        const char* caption;
    };
    // The boxes are measured from the window's corner. Buttons on different pages may share one
    // box, as btnSaveSettings15 and btnSaveSettings2 do, because their pages are not in front at
    // the same time.
    const Row table[] = {
        {"GroupBox9", {22, 41, 271, 171}, 0, "Change Frequency"},
        {"GroupBox3", {22, 224, 271, 129}, 0, "Multi-Monitor Wallpaper Options"},
        {"GroupBox4", {22, 365, 271, 90}, 0, "Border Options"},
        {"GroupBox1", {305, 41, 279, 187}, 0, "Wallpaper Sequences"},
        {"GroupBox16", {305, 240, 279, 92}, 0, "Category Updates"},
        {"GroupBox13", {305, 340, 279, 115}, 0, "Misc"},
        {"GroupBox11", {22, 41, 562, 143}, 1, "Image Meta Data"},
        {"GroupBox14", {22, 190, 272, 230}, 1, "Scheduling"},
        {"GroupBox15", {303, 190, 281, 228}, 1, "Windows 7 Specific"},
        {"GroupBox6", {22, 42, 319, 182}, 2, "Settings"},
        {"GroupBox10", {353, 42, 231, 117}, 2, "Notifications"},
        {"GroupBox12", {354, 171, 230, 53}, 2, "Mac Specific"},
        {"GroupBox5", {22, 236, 562, 219}, 2, "System"},
        {"PushButton4", {22, 467, 96, 23}, 0, "Reset Cycling"},
        {"btnSaveSettings", {381, 467, 96, 23}, 0, "Save Settings"},
        {"btnSaveSettings1", {488, 467, 96, 23}, 0, "Close"},
        {"btnSaveSettings15", {201, 467, 96, 23}, 1, "Save Settings"},
        {"btnSaveSettings14", {308, 467, 96, 23}, 1, "Close"},
        {"btnSaveSettings2", {201, 467, 96, 23}, 2, "Save Settings"},
        {"btnSaveSettings11", {308, 467, 96, 23}, 2, "Close"},
        {"btnSaveSettings12", {255, 430, 96, 23}, 3, "Close"},
        {"btnRefreshLog", {469, 192, 96, 23}, 3, "Refresh"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        const fw::Control* c = w->findControl(QString::fromLatin1(row.name));
        ASSERT_NE(c, nullptr);
        // The group boxes and foot buttons are direct children of the tab panel; the page is a
        // number on the control and not a container of its own.
        EXPECT_EQ(c->Parent(), w->TabPanel1());
        EXPECT_EQ(c->PanelIndex(), row.page);
        const QRect box(row.box.left, row.box.top, row.box.width, row.box.height);
        // Most of these rows belong to pages that are not in front, so the box has to be right
        // before a page is first shown.
        EXPECT_EQ(windowtest::onScreenBox(c), box);
        if (auto* group = dynamic_cast<const fw::GroupBox*>(c)) {
            EXPECT_EQ(group->Caption(), QString::fromLatin1(row.caption));
            EXPECT_TRUE(group->Bold());
        } else {
            // This cast is not checked at run time. A row that is no group box has to be a push
            // button; another kind in the table would need a branch of its own.
            EXPECT_EQ(static_cast<const fw::PushButton*>(c)->Caption(),
                      QString::fromLatin1(row.caption));
        }
    }
}

TEST_F(PreferencesWindowTest, ControlsInTheirGroupsAtTheGivenBoxes) {
    PreferencesWindow* w = frmPreferences();
    struct Row {
        const char* name;
        fw::Box box;
        const char* parent;
    };
    // An empty parent name stands for the window itself. A control may lie within the frame of a
    // group box and still belong to the page, so the parent cannot be told from the box.
    const Row table[] = {
        {"chkScrRes", {33, 94, 16, 19}, "GroupBox6"},
        {"StaticText7", {51, 96, 268, 15}, "GroupBox6"},
        {"cboXMPTag", {400, 121, 167, 20}, "GroupBox11"},
        {"chkTagCatPlusNorm", {59, 148, 436, 19}, "GroupBox11"},
        {"aeroIntensity", {426, 241, 133, 26}, "GroupBox15"},
        {"lstLog", {20, 73, 415, 345}, "TabPanel1"},
        {"cvsLog", {447, 73, 140, 98}, "TabPanel1"},
        {"Rectangle1", {447, 73, 140, 98}, "TabPanel1"},
        // Framed by "Scheduling" but a child of the page.
        {"chkDisableDates", {32, 213, 255, 19}, "TabPanel1"},
        {"chkProfileChange", {716, 266, 300, 20}, ""},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        const fw::Control* c = w->findControl(QString::fromLatin1(row.name));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(windowtest::parentName(c), QString::fromLatin1(row.parent));
        EXPECT_EQ(windowtest::onScreenBox(c),
                  QRect(row.box.left, row.box.top, row.box.width, row.box.height));
    }
    // Every other control of a page lies inside its group's rectangle, rows top to bottom.
    for (const fw::Control* c : w->controls()) {
        // Children of the window and of the tab panel are passed over, so what remains are the
        // members of groups. Parent and child boxes use the same window coordinates and can be
        // compared without conversion.
        if (const fw::Control* group = c->Parent(); group && group != w->TabPanel1()) {
            SCOPED_TRACE(c->Name().toStdString());
            const QRect inner(group->Left(), group->Top(), group->Width(), group->Height());
            EXPECT_TRUE(inner.contains(QRect(c->Left(), c->Top(), c->Width(), c->Height())));
        }
    }
    // The canvas lies over the rectangle that frames it.
    const auto& all = w->controls();
    // Both have the box 447, 73, 140 x 98, so the order decides which one is seen: Qt puts a later
    // sibling on top of an earlier one. The rectangle has to come first in the list, or it would
    // cover the canvas.
    EXPECT_LT(std::find(all.begin(), all.end(), w->Rectangle1()),
              std::find(all.begin(), all.end(), w->cvsLog()));
}

TEST_F(PreferencesWindowTest, InitialValuesOfTheSettings) {
    PreferencesWindow* w = frmPreferences();
    struct Text {
        QString actual;
        const char* expected;
    };
    // The numeric fields hold text, so the numbers are compared as strings: "1" and "01" would
    // differ.
    const Text texts[] = {
        {w->txtChangeAfter()->Text(), "1"},
        {w->txtChangeEvery()->Text(), "60"},
        {w->btnChangeTimer()->Caption(), "M"},
        {w->txtCPUDelay()->Text(), "60"},
        {w->txtCatupdateHours()->Text(), "1"},
        {w->txtSmallWidth()->Text(), "60"},
        {w->txtSmallHeight()->Text(), "60"},
        {w->txtMultiMonWidth()->Text(), "2560"},
        {w->txtScheduleBefore()->Text(), "7"},
        {w->txtMetaDelimiter()->Text(), ";"},
        {w->cboMultiCheck()->Text(), "Larger than desktop size"},
        {w->trayLeftClick()->Text(), "Show main window"},
        {w->trayMiddleClick()->Text(), "Enable/Disable Skyloom"},
        {w->TrayRightClick()->Text(), "Display tray menu"},
        {w->cboXMPTag()->Text(), "Tags/Keywords"},
        {w->StaticText2()->Text(), "pixels wide"},
    };
    for (const Text& row : texts) {
        EXPECT_EQ(row.actual, QString::fromLatin1(row.expected));
    }
    // The slider starts at 75 within its range of 0 to 100.
    EXPECT_EQ(w->aeroIntensity()->Value(), 75);
    EXPECT_EQ(w->aeroIntensity()->Minimum(), 0);
    EXPECT_EQ(w->aeroIntensity()->Maximum(), 100);
    ASSERT_EQ(w->cboMultiCheck()->ListCount(), 12);
    EXPECT_EQ(w->cboMultiCheck()->List(5), u"Width larger than 50% of desktop size"_s);
    EXPECT_EQ(w->cboMultiCheck()->List(11), u"Height larger than 100% of desktop size"_s);
    // Index 2 is the entry "Display tray menu" that the table above expects as the text, so text
    // and selected item agree.
    EXPECT_EQ(w->TrayRightClick()->ListIndex(), 2);
    EXPECT_EQ(w->trayMiddleClick()->List(1), u"Force wallpaper change"_s);
    // Neither order is chosen until a setting is applied, so both can be off together although
    // they cannot both be on.
    EXPECT_FALSE(w->rdoSequential()->Value());
    EXPECT_FALSE(w->rdoRandom()->Value());
    // The cast gives null for other kinds, so this reaches all check boxes without naming them,
    // including ones added later.
    for (const fw::Control* c : w->controls()) {
        if (auto* box = dynamic_cast<const fw::CheckBox*>(c)) {
            EXPECT_FALSE(box->Value()) << box->Name().toStdString();
        }
    }
    // The change log list: four headed columns, the path column one pixel wide.
    EXPECT_EQ(w->lstLog()->ColumnCount(), 4);
    EXPECT_TRUE(w->lstLog()->HasHeading());
    EXPECT_EQ(w->lstLog()->Heading(3), u"DateTime"_s);
    EXPECT_EQ(w->lstLog()->ColumnWidth(0), 1);
    // Column 3 is the one headed "DateTime", so moving a column means changing this index as well.
    EXPECT_EQ(w->lstLog()->SortedColumn(), 3);
    EXPECT_EQ(w->lstLog()->ListCount(), 0);
}

TEST_F(PreferencesWindowTest, FontsAlignmentsAndHelpTags) {
    PreferencesWindow* w = frmPreferences();
    int helpTags = 0;
    for (const fw::Control* c : w->controls()) {
        SCOPED_TRACE(c->Name().toStdString());
        // Counted before the jump below, so that help tags on arrows, sliders and other controls
        // without text are included in the total.
        helpTags += c->HelpTag().isEmpty() ? 0 : 1;
        if (!carriesText(c)) {
            continue;
        }
        // These two are the exceptions to the window's font. Size 0 is expected back as it was
        // set, with no real size put in its place.
        if (c == w->StaticText17() || c == w->txtMetaDelimiter()) {
            EXPECT_EQ(c->TextFont(), u"System"_s);
            EXPECT_EQ(c->TextSize(), 0);
        } else {
            EXPECT_EQ(c->TextFont(), u"Tahoma"_s);
            EXPECT_EQ(c->TextSize(), 11);
        }
        if (auto* field = dynamic_cast<const fw::TextField*>(c)) {
            // Text fields are aligned to the right, with the delimiter field as the one exception.
            EXPECT_EQ(field->TextAlign(),
                      c == w->txtMetaDelimiter() ? fw::Align::Left : fw::Align::Right);
        }
    }
    EXPECT_EQ(helpTags, 32);
    EXPECT_EQ(w->chkNoRepeatsAll()->HelpTag(),
              u"This option will prevent the same image being used for your wallpaper more than "
              u"once per session across all monitors. "_s);
    EXPECT_TRUE(w->chkIgnoreSmall()->HelpTag().isEmpty());
    EXPECT_TRUE(w->txtSmallWidth()->HelpTag().isEmpty());
    EXPECT_EQ(w->chkCPUDelay()->Caption(), u"Delay change if CPU usage is above % "_s);
    EXPECT_TRUE(w->chkScrRes()->Caption().isEmpty());
}

TEST_F(PreferencesWindowTest, TheDelimiterFieldTakesOneCharacter) {
    PreferencesWindow* w = frmPreferences();
    auto* edit = static_cast<QLineEdit*>(w->txtMetaDelimiter()->widget());
    // The field starts with ";" and has room for one character, so without clearing it the typed
    // comma would find no place.
    edit->clear();
    windowtest::sendKeys(edit, u",;"_s);
    // Two keys are sent and the first one stays: the second is dropped and does not replace it.
    EXPECT_EQ(w->txtMetaDelimiter()->Text(), u","_s);
}

TEST_F(PreferencesWindowTest, ComboBoxesKeepAnyText) {
    PreferencesWindow* w = frmPreferences();
    auto* qbox = static_cast<QComboBox*>(w->trayLeftClick()->widget());
    // A combo box that is not editable has no line edit, and the lines below would then go through
    // a null pointer.
    ASSERT_NE(qbox->lineEdit(), nullptr);
    qbox->lineEdit()->clear();
    // "Show" is the beginning of the item "Show main window", which makes it the right text to
    // catch a completer that fills in the rest.
    windowtest::sendKeys(qbox->lineEdit(), u"Show"_s); // no completion from the items
    EXPECT_EQ(w->trayLeftClick()->Text(), u"Show"_s);
    // Text set from code is kept in the same way, even though none of the items reads like this.
    w->cboMultiCheck()->setText(u"Twice the desktop"_s);
    EXPECT_EQ(w->cboMultiCheck()->Text(), u"Twice the desktop"_s);
}

TEST_F(PreferencesWindowTest, SettingValuesFromCodeRunsTheirHandlers) {
    PreferencesWindow* w = frmPreferences();
    int sequential = 0, random = 0, hours = 0, ticks = 0;
    w->rdoSequential()->Action = [&] {
        ++sequential;
    };
    w->rdoRandom()->Action = [&] {
        ++random;
    };
    w->txtCatupdateHours()->TextChange = [&] {
        ++hours;
    };
    w->chkCatUpdateHours()->Action = [&] {
        ++ticks;
    };

    w->rdoSequential()->setValue(true);
    w->rdoRandom()->setValue(true);
    // Still 1 after the second button was set: switching rdoSequential off as a side effect does
    // not run its handler. A handler that must react to the change of order has to sit on both
    // buttons.
    EXPECT_EQ(sequential, 1);
    EXPECT_EQ(random, 1);
    EXPECT_FALSE(w->rdoSequential()->Value()); // the two orders exclude each other
    // The field starts with "1", so this is a real change of text and the handler runs inside
    // setText(), before the count is read.
    w->txtCatupdateHours()->setText(u"12"_s);
    EXPECT_EQ(hours, 1);
    w->chkCatUpdateHours()->setValue(true);
    EXPECT_EQ(ticks, 1);
}

TEST_F(PreferencesWindowTest, TheCloseBoxHidesAndKeepsThePageAndValues) {
    PreferencesWindow* w = frmPreferences();
    w->Show();
    // Page and check box are moved away from their starting values, so finding them again proves
    // that the window was kept and not rebuilt.
    w->TabPanel1()->setValue(PreferencesWindow::kSystemSettings);
    w->chkStartMin()->setValue(true);
    EXPECT_FALSE(w->requestClose(false));
    EXPECT_FALSE(w->Visible());
    w->Show();
    // The accessor must hand out the same window after closing and showing; a new one would start
    // on the Options page with the box off.
    EXPECT_EQ(frmPreferences(), w);
    EXPECT_EQ(w->TabPanel1()->Value(), PreferencesWindow::kSystemSettings);
    EXPECT_TRUE(w->chkStartMin()->Value());

    // The argument below stays false, so the program's own source alone has to bring about the
    // real close.
    skyloom::ui::setQuittingSource([] { return true; });
    EXPECT_TRUE(w->requestClose(false));
    // The instance is gone after that close, and w points at a destroyed window, so nothing may be
    // read through it any more.
    EXPECT_FALSE(skyloom::frmPreferencesExists());
}

} // namespace
