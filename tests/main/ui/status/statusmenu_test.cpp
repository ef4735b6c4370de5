// The status menu, the pause switch and the floating panels as the menu opens them.
#include "main/ui/status/statusmenu.h"

#include "main/ui/status/thumbnails.h"
#include "platform/ui/screens.h"
#include "statusfixture.h"

namespace {

using namespace statustest;
using skyloom::frmPreferences;
using skyloom::frmSkyloom;

// Adds to the shared fixture the two hooks that the menu's About and Quit entries call, replaced
// here by counters. A test can then choose Quit and still go on to check what happened.
class StatusMenu : public StatusTest {
protected:
    void SetUp() override {
        StatusTest::SetUp();
        // The hooks capture this fixture by its address, so they must not outlive it. TearDown
        // therefore puts empty ones in their place.
        skyloom::statusmenu::setApplicationHooks({[this] { ++abouts; },
                                                  [this] {
                                                      ++quits;
                                                  }});
    }
    void TearDown() override {
        // Cleared first, while the fixture and its counters still exist. GoogleTest builds a new
        // fixture for the next test, and a hook left behind would count into a destroyed one.
        skyloom::statusmenu::setApplicationHooks({});
        StatusTest::TearDown();
    }
    // Pops the menu up and chooses the entry of that text ("" dismisses it).
    void choose(const QString& text) {
        // Assigning replaces the whole queue, so an answer left over from an earlier pop-up cannot
        // reach this one.
        sink->menuChoices = QStringList{text};
        M::showTrayMenu();
    }
    // Entry 6, counted from 0 with the separators included, is History. At least one menu must
    // have been popped up before. The reference points into the sink's vector, so fetch it again
    // after the next pop-up, which may move the elements.
    const SeenItem& history() const { return sink->menus.back().children.at(6); }

    int abouts = 0;
    int quits = 0;
};

// The two switching entries name what choosing them would do, not the present state: with the
// countdown running the text is "Disable Wallpaper Cycling", and with chkMultiIgnore ticked it is
// "Enable Multi-Monitor papers".
TEST_F(StatusMenu, EntriesInOrderWithTheirIconsAndStateTexts) {
    frmSkyloom()->minuteTick()->setEnabled(true);
    frmPreferences()->chkMultiIgnore()->setValue(true);
    choose(QString());
    ASSERT_EQ(sink->menus.size(), 1u);
    const SeenItem& root = sink->menus.back();
    EXPECT_EQ(root.text, QStringLiteral("SLPopup"));
    EXPECT_EQ(texts(root.children),
              (QStringList{"Open Skyloom", "-", "Preferences", "Enable Multi-Monitor papers", "-",
                           "Enable/Disable Categories", "History", "Current Wallpapers", "-",
                           "Disable Wallpaper Cycling", "-", "Change Now", "-", "About Skyloom",
                           "Quit"}));
    for (const SeenItem& item : root.children) {
        // The application's own two pictures are handed over at start-up, not here.
        const bool appPicture = item.text == "Open Skyloom" || item.text == "Change Now";
        EXPECT_EQ(item.hasIcon, item.text != "-" && !appPicture) << item.text.toStdString();
    }
    EXPECT_TRUE(history().children.empty()); // an empty log: no submenu

    frmPreferences()->chkMultiIgnore()->setValue(false);
    frmSkyloom()->minuteTick()->setEnabled(false);
    // This second pop-up may move the recorded menus, so root is not used from here on and the
    // checks read back() anew.
    choose(QString());
    EXPECT_EQ(sink->menus.back().children.at(3).text,
              QStringLiteral("Disable Multi-Monitor papers"));
    EXPECT_EQ(sink->menus.back().children.at(9).text, QStringLiteral("Enable Wallpaper Cycling"));
}

TEST_F(StatusMenu, HistoryOffersTheTop21RowsEachWithAssignAndApplyPerMonitor) {
    M::MonitorCount = 2;
    // Nine more rows than the menu offers: p0 to p20 must appear, and p21 to p29 must be left out.
    logRows(30);
    choose(QString());
    ASSERT_EQ(history().children.size(), 21u);
    for (size_t i = 0; i < 21; ++i) {
        const SeenItem& row = history().children[i];
        const QString name = QStringLiteral("p%1.jpg").arg(i);
        EXPECT_EQ(row.text, name);
        EXPECT_EQ(texts(row.children),
                  (QStringList{"Assign History to Monitor 1", "Assign History to Monitor 2",
                               "Apply History to Monitor 1", "Apply History to Monitor 2"}));
        // The row shows only the file name, so each choice has to carry the full path in its tag.
        for (const SeenItem& choice : row.children) {
            EXPECT_EQ(choice.tag, QStringLiteral("/pics/") + name);
        }
    }
}

TEST_F(StatusMenu, AssignForcesOnePictureForTheNextChangeOnly) {
    M::MonitorCount = 2;
    logRows(2);
    // Both history rows hold an entry with this text. The first match is taken, which is why
    // p0.jpg and not p1.jpg is expected below.
    sink->menuChoices = QStringList{"Assign History to Monitor 2"};
    M::showTrayMenu();
    EXPECT_EQ(M::forcedWallpapers[2], QStringLiteral("/pics/p0.jpg"));
    // Assigning leaves forcedfiles empty, whereas applying fills it as well.
    EXPECT_EQ(M::forcedfiles[2], QString());
    EXPECT_EQ(status(), QStringLiteral("History image assigned to monitor 2"));
    EXPECT_EQ(M::forcedMode, QString()); // no change started
}

TEST_F(StatusMenu, ApplyKeepsTheOtherMonitorsPicturesAndChangesAtOnce) {
    M::MonitorCount = 3;
    // Monitors count from 1, so slot 0 is only a filler. Three different paths show that each
    // monitor gets back its own last picture.
    M::lastPaperFile = {"", "/last/1.jpg", "/last/2.jpg", "/last/3.jpg"};
    logRows(1);
    choose(QStringLiteral("Apply History to Monitor 2"));
    // Monitors 1 and 3 are forced to the files they last showed, so the immediate change alters
    // only monitor 2.
    EXPECT_EQ(M::forcedWallpapers[1], QStringLiteral("/last/1.jpg"));
    EXPECT_EQ(M::forcedWallpapers[2], QStringLiteral("/pics/p0.jpg"));
    EXPECT_EQ(M::forcedWallpapers[3], QStringLiteral("/last/3.jpg"));
    EXPECT_EQ(M::forcedfiles[2], QStringLiteral("/pics/p0.jpg"));
    EXPECT_EQ(M::forcedfiles[3], QStringLiteral("/last/3.jpg"));
    EXPECT_EQ(status(), QStringLiteral("Applying history image to monitor 2"));
    EXPECT_EQ(M::forcedMode, QStringLiteral("FORCE"));
}

TEST_F(StatusMenu, CyclingSwitchesOnlyTheCountdownAndNotifiesWhenAsked) {
    frmSkyloom()->Minutes = 7;
    frmSkyloom()->minuteTick()->setEnabled(true);
    choose(QStringLiteral("Disable Wallpaper Cycling"));
    EXPECT_FALSE(frmSkyloom()->minuteTick()->Enabled());
    EXPECT_EQ(status(), QStringLiteral("Skyloom cycling is disabled"));

    // The entry has this text only while the countdown is stopped, so choosing it also relies on
    // the previous step having worked.
    choose(QStringLiteral("Enable Wallpaper Cycling"));
    EXPECT_TRUE(frmSkyloom()->minuteTick()->Enabled());
    EXPECT_EQ(status(), QStringLiteral("Skyloom cycles have been re-enabled"));
    EXPECT_TRUE(messages.messages().empty());

    frmPreferences()->chkNotifyCycles()->setValue(true);
    choose(QStringLiteral("Disable Wallpaper Cycling"));
    choose(QStringLiteral("Enable Wallpaper Cycling"));
    // Two switches but one message: with chkNotifyCycles ticked, only resuming notifies, and
    // disabling stays silent.
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral("Skyloom cycles have been re-enabled"));
    // Four switches later the count is still 7, so pausing neither resets nor advances it.
    EXPECT_EQ(frmSkyloom()->Minutes, 7);
}

TEST_F(StatusMenu, SimpleEntries) {
    frmPreferences()->chkMultiIgnore()->setValue(true);
    choose(QStringLiteral("Enable Multi-Monitor papers"));
    EXPECT_FALSE(frmPreferences()->chkMultiIgnore()->Value());
    EXPECT_EQ(status(), QStringLiteral("Multi-monitor Papers are now active"));
    choose(QStringLiteral("Disable Multi-Monitor papers"));
    EXPECT_TRUE(frmPreferences()->chkMultiIgnore()->Value());
    EXPECT_EQ(status(),
              QStringLiteral("Multi-monitor Papers are now used as single monitor papers"));

    choose(QStringLiteral("Change Now"));
    EXPECT_EQ(M::forcedMode, QStringLiteral("FORCE"));
    choose(QStringLiteral("About Skyloom"));
    EXPECT_EQ(abouts, 1);
    choose(QStringLiteral("Open Skyloom"));
    EXPECT_TRUE(frmSkyloom()->Visible());
    choose(QStringLiteral("Preferences"));
    EXPECT_TRUE(frmPreferences()->Visible());

    // Dismissing it, or the History entry without a submenu, changes nothing.
    const QString before = status();
    choose(QString());
    choose(QStringLiteral("History"));
    EXPECT_EQ(status(), before);
    // Checked before Quit is chosen, so that the single call counted below can only come from that
    // entry.
    EXPECT_EQ(quits, 0);

    choose(QStringLiteral("Quit"));
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(data.exists(QStringLiteral("settings.cfg")));
}

TEST_F(StatusMenu, ToggleAlwaysAsksOnResumeAndEndsEnabled) {
    frmSkyloom()->Minutes = 4;
    frmSkyloom()->minuteTick()->setEnabled(true);
    M::ToggleSkyloom();
    EXPECT_FALSE(frmSkyloom()->minuteTick()->Enabled());
    EXPECT_EQ(status(), QStringLiteral("Skyloom cycling is disabled"));
    EXPECT_TRUE(messages.messages().empty());
    M::ToggleSkyloom();
    EXPECT_TRUE(frmSkyloom()->minuteTick()->Enabled());
    ASSERT_EQ(messages.messages().size(), 1u); // chkNotifyCycles unticked: asked all the same
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral("Skyloom cycles have been re-enabled"));
    // The switch called directly leaves a different status text from the menu entry's "cycles have
    // been re-enabled", though the message box has the same wording in both cases.
    EXPECT_EQ(status(), QStringLiteral("Skyloom cycling is enabled"));
    EXPECT_EQ(frmSkyloom()->Minutes, 4);
}

TEST_F(StatusMenu, CurrentWallpapersIsSizedFilledAndPlacedTopRight) {
    M::MonitorCount = 3;
    const QString picture = data.picture(QStringLiteral("beach.png"));
    // Monitor 2 has a category but no picture, which tells "No wallpaper", for a monitor in use,
    // from "None", for a slot past MonitorCount.
    M::Papers = {"", picture, "", picture};
    M::lastCategories = {"", "Sea", "Other", "Sea"};
    choose(QStringLiteral("Current Wallpapers"));
    skyloom::CurrentWallpapersPanel* panel = skyloom::AdvMenu_CurrentWallpaper();
    EXPECT_TRUE(panel->Visible());
    EXPECT_EQ(panel->Height(), 147);
    EXPECT_EQ(panel->Top(), 40);
    // The right edge is checked rather than Left alone, so the expectation holds for whatever
    // width the panel has: it ends 10 short of the available width.
    EXPECT_EQ(panel->Left() + panel->Width(), fw::Screen(0)->AvailableWidth() - 10);
    EXPECT_EQ(panel->btnMon(1)->Text(), QStringLiteral("beach.png"));
    EXPECT_EQ(panel->btnMon(2)->Text(), QStringLiteral("No wallpaper"));
    EXPECT_EQ(panel->txtFull(1)->Text(), picture);
    EXPECT_EQ(panel->txtFull(2)->Text(), QString());
    EXPECT_EQ(panel->btnMon(4)->Text(), QStringLiteral("None")); // beyond the monitors
    EXPECT_EQ(panel->category(2), QStringLiteral("Other"));
    // An assertion that stops the test, because the next two lines dereference the backdrop.
    ASSERT_TRUE(panel->Canvas1(1)->Backdrop());
    EXPECT_EQ(panel->Canvas1(1)->Backdrop()->Width(), 60);
    EXPECT_EQ(panel->Canvas1(1)->Backdrop()->Height(), 44);
}

TEST_F(StatusMenu, CategoriesPanelIsPlacedTopRightAndShown) {
    choose(QStringLiteral("Enable/Disable Categories"));
    skyloom::CategoriesPanel* panel = skyloom::AdvMenu_Cats1();
    EXPECT_TRUE(panel->Visible());
    EXPECT_EQ(panel->Top(), 40);
    // The same corner as the current wallpapers panel, measured from the right edge again so that
    // the panel's own width does not matter.
    EXPECT_EQ(panel->Left() + panel->Width(), fw::Screen(0)->AvailableWidth() - 10);
}

} // namespace
