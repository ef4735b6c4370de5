// The screen-size window: frame, the ten monitor rows, and its buttons and close box, which
// hide it and keep what was typed.
#include "main/ui/dialogs/apphooks.h"
#include "main/ui/dialogs/screenswindow.h"
#include "tests/main/ui/windowtestkit.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using skyloom::frmScreens;
using skyloom::ScreensWindow;

namespace {

// Replaces the settings saver by one that counts its calls and notes whether the window was still
// shown, so that the tests can tell which button saves and when.
class ScreensWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::SingleInstance<ScreensWindow>::destroy();
        skyloom::ui::setSettingsSaver([this] {
            ++saves;
            // Read during the save, because afterwards the window is hidden and the order of the
            // two steps could no longer be seen.
            visibleWhileSaving = frmScreens()->Visible();
            return true;
        });
    }
    void TearDown() override {
        // The saver captures this fixture, so it is taken away before the fixture ends.
        skyloom::ui::setSettingsSaver({});
        skyloom::ui::setQuittingSource({});
        fw::SingleInstance<ScreensWindow>::destroy();
    }
    int saves = 0;
    bool visibleWhileSaving = false;
};

TEST_F(ScreensWindowTest, BuiltHiddenAsAMovableModalWindow) {
    // Asking whether the window exists does not build it. The first frmScreens() does, and later
    // calls return the same window.
    EXPECT_FALSE(skyloom::frmScreensExists());
    ScreensWindow* w = frmScreens();
    EXPECT_EQ(frmScreens(), w);
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(w->Title(), u"Screen Resolution Configuration"_s);
    EXPECT_EQ(w->Width(), 580);
    EXPECT_EQ(w->Height(), 316);
    EXPECT_TRUE(w->Resizeable());
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    // Ten monitors with a label and two fields each make 30. Label1, the group box, the check box
    // and the two buttons make 35.
    EXPECT_EQ(w->ControlCount(), 35);
    EXPECT_FALSE(w->chkForceScreens()->Value());
    EXPECT_EQ(w->chkForceScreens()->Caption(), u"Use these screen resoltuions"_s);
    EXPECT_FALSE(w->PushButton1()->Default());
    EXPECT_FALSE(w->PushButton2()->Cancel());
}

TEST_F(ScreensWindowTest, MonitorRowsInTwoColumnsOfTheGroup) {
    ScreensWindow* w = frmScreens();
    struct Row {
        const char* name;
        fw::Box box;
        const char* text;
    };
    // A sample of the grid. Rows are 33 apart, so monitor 3 is at 87 + 2 * 33 = 153, and monitors
    // 6 to 10 repeat the first column 299 further right.
    const Row table[] = {
        {"Label1", {10, 5, 500, 33}, nullptr},
        {"Label2", {20, 87, 72, 21}, "Monitor 1:"},
        {"monitor1width", {104, 87, 69, 21}, ""},
        {"monitor3Height", {185, 153, 69, 21}, ""},
        {"monitor5Width", {104, 219, 69, 21}, ""},
        {"Label7", {319, 87, 72, 21}, "Monitor 6:"},
        {"monitor6width", {403, 87, 69, 21}, ""},
        {"Label11", {319, 219, 72, 21}, "Monitor 10:"},
        {"monitor10Height", {484, 219, 69, 21}, ""},
        {"chkForceScreens", {10, 278, 192, 23}, nullptr},
        {"PushButton1", {230, 276, 120, 27}, nullptr},
        {"PushButton2", {484, 276, 86, 27}, nullptr},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        const fw::Control* c = w->findControl(QString::fromLatin1(row.name));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(windowtest::onScreenBox(c),
                  QRect(row.box.left, row.box.top, row.box.width, row.box.height));
        // A null text marks the controls outside the group, whose text is not compared. An empty
        // text stands for a field that starts empty.
        if (row.text) {
            EXPECT_EQ(c->Parent(), w->GroupBox1());
            if (auto* label = dynamic_cast<const fw::Label*>(c)) {
                EXPECT_EQ(label->Text(), QString::fromLatin1(row.text));
            } else {
                EXPECT_EQ(static_cast<const fw::TextField*>(c)->Text(), QString());
            }
        }
        EXPECT_EQ(c->TextFont(), u"Tahoma"_s);
    }
    // The fields by monitor number, with their irregular names.
    EXPECT_EQ(w->widthField(1), w->monitor1width());
    EXPECT_EQ(w->widthField(6), w->monitor6width());
    EXPECT_EQ(w->widthField(7), w->monitor7Width());
    EXPECT_EQ(w->heightField(10), w->monitor10Height());
    // Monitor numbers run from 1 to 10, and a number outside gives null instead of a field.
    EXPECT_EQ(w->widthField(0), nullptr);
    EXPECT_EQ(w->heightField(11), nullptr);
    for (int n = 1; n <= formats::kMonitorCount; ++n) {
        EXPECT_EQ(w->widthField(n)->Top(), w->heightField(n)->Top());
        EXPECT_EQ(w->widthField(n)->LimitText(), 0);
    }
}

TEST_F(ScreensWindowTest, CloseHidesAndSavesNothing) {
    ScreensWindow* w = frmScreens();
    w->Show();
    w->monitor2Width()->setText(u"1920"_s);
    w->chkForceScreens()->setValue(true);
    // PushButton2 closes without a save, yet the typed values are still there when the window is
    // shown again, because it was hidden and not destroyed.
    w->PushButton2()->Push();
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(saves, 0);
    w->Show();
    EXPECT_EQ(w->monitor2Width()->Text(), u"1920"_s);
    EXPECT_TRUE(w->chkForceScreens()->Value());
}

TEST_F(ScreensWindowTest, SaveAndCloseSavesThenHides) {
    ScreensWindow* w = frmScreens();
    w->Show();
    w->monitor1Height()->setText(u"not a number"_s); // taken as typed
    w->PushButton1()->Push();
    EXPECT_EQ(saves, 1);
    // The save runs first and the window hides afterwards.
    EXPECT_TRUE(visibleWhileSaving);
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(w->monitor1Height()->Text(), u"not a number"_s);
}

TEST_F(ScreensWindowTest, TheCloseBoxHidesUnlessTheProgramQuits) {
    ScreensWindow* w = frmScreens();
    w->Show();
    w->monitor4Width()->setText(u"1280"_s);
    // The close is refused, but the window hides all the same and keeps its text.
    EXPECT_FALSE(w->requestClose(false));
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(frmScreens()->monitor4Width()->Text(), u"1280"_s);
    EXPECT_EQ(saves, 0);
    // With true, for a program that is quitting, the window is really destroyed and w must not be
    // used any more.
    EXPECT_TRUE(w->requestClose(true));
    EXPECT_FALSE(skyloom::frmScreensExists());
}

} // namespace
