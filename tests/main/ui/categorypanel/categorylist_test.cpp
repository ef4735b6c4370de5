// The category list and its buttons: the toggle and its scheduling lock, Disable All, Delete,
// "Force update" and the "Update" buttons.
#include "tests/main/ui/categorypanel/panelfixture.h"

#include "main/categories/formats/schedule.h"
#include "platform/core/filewriter.h"
#include "tests/main/ui/windowtestkit.h"
#include "tests/support/waits.h"

using namespace paneltest;

namespace {

// Presses the buttons of the category panel and checks what they leave in categories.lst, in the
// labels, in the messages and in the updater thread. A record is one line with {} after each
// field: field 0 is the name and field 1 is 1 for enabled or 0 for disabled. Most tests load such
// records, select a category, push a button and read the file again. The fixture's message answer
// stands for the user's yes or no, and its thread for the background updater.
const QByteArray kThree = "Alps{}1{}0{}{}{}0{}\n"
                          "Beach{}1{}0{}{}{}0{}\n"
                          "Sky{}1{}0{}{}{}0{}\n";

// Built with the program's own date text, so the records here follow the stored format.
QByteArray dateText(const QDate& d) {
    return skyloom::categories::recordDateText(fw::Date(d.year(), d.month(), d.day())).toUtf8();
}

TEST_F(PanelTest, TheToggleStoresFieldOneByItsLabel) {
    load(kThree);
    select("Beach");
    skyloom::MainWindow* w = frmSkyloom();
    EXPECT_EQ(w->txtCatState()->Text(), "Enabled");
    w->chkCategoryEnabled()->Push();
    EXPECT_EQ(field("Beach", 1), "0");
    // The button names what the next push will do, while the label beside it names the present
    // state, so the two always read as opposites.
    EXPECT_EQ(w->chkCategoryEnabled()->Caption(), "Enable");
    EXPECT_EQ(w->txtCatState()->Text(), "Disabled");
    w->chkCategoryEnabled()->Push();
    EXPECT_EQ(field("Beach", 1), "1");
    EXPECT_EQ(w->chkCategoryEnabled()->Caption(), "Disable");
    EXPECT_TRUE(messages.messages().empty());

    // A save that fails leaves the label, the button and the record as stored; the click's
    // failure is told where the click was delivered.
    const QByteArray stored = read("categories/categories.lst");
    {
        const fw::testseams::ScopedWriteFault readOnly(0);
        QWidget* button = w->chkCategoryEnabled()->widget();
        windowtest::click(button, button->rect().center());
    }
    EXPECT_EQ(read("categories/categories.lst"), stored);
    // The click asked for 0; a 1 here shows that the failed change was not kept in the record
    // either.
    EXPECT_EQ(field("Beach", 1), "1");
    EXPECT_EQ(w->txtCatState()->Text(), "Enabled");
    EXPECT_EQ(w->chkCategoryEnabled()->Caption(), "Disable");
    EXPECT_EQ(messages.messages().size(), 1U);
}

TEST_F(PanelTest, TheToggleIsLockedOutsideTheScheduleAndFreeWithoutIt) {
    const QDate today = QDate::currentDate();
    // Fields 7 and 8 are the first and last day, and field 9 turns scheduling on. The span ended
    // ten days ago, so today lies outside it whenever the test runs.
    load("Beach{}0{}0{}{}{}0{}{}" + dateText(today.addDays(-20)) + "{}" +
         dateText(today.addDays(-10)) + "{}True{}\n");
    select("Beach");
    skyloom::MainWindow* w = frmSkyloom();
    ASSERT_TRUE(w->chkCatScheduling()->Value());
    const QByteArray before = read("categories/categories.lst");
    w->chkCategoryEnabled()->Push();
    EXPECT_EQ(messageTexts(),
              QStringList{"This category is locked for scheduling, if you want to enable the "
                          "category now please disable scheduling first."});
    EXPECT_EQ(read("categories/categories.lst"), before);
    EXPECT_EQ(w->txtCatState()->Text(), "Disabled");

    w->chkCatScheduling()->setValue(false); // stores "False" in field 9
    EXPECT_EQ(field("Beach", 9), "False");
    // The dates are still in the record; with field 9 at False they no longer lock the button.
    w->chkCategoryEnabled()->Push();
    EXPECT_EQ(field("Beach", 1), "1");
}

TEST_F(PanelTest, WithoutASelectedCategoryTheButtonsChangeNothing) {
    load(kThree);
    skyloom::MainWindow* w = frmSkyloom();
    ASSERT_EQ(w->lstCategories()->ListIndex(), -1);
    const QByteArray before = read("categories/categories.lst");
    // Yes is set as the answer, so if a button did ask its question, nothing would hold the change
    // back.
    messages.setAnswer(true);
    w->chkCategoryEnabled()->Push();
    EXPECT_FALSE(previewHidden());
    w->btnDeleteCategory()->Push();
    EXPECT_TRUE(previewHidden()); // Delete still hides the preview
    w->btnClearFiles()->Push();
    fw::DragItem drop;
    drop.files << file("a.jpg");
    w->lstWallFiles()->DropObject(drop, 1);
    // Delete had hidden the preview; by the time the clearing and the drop are refused it is
    // showing again.
    EXPECT_FALSE(previewHidden());
    // Four actions were tried, the toggle, delete, clear and drop, and each one is refused with
    // the same message.
    EXPECT_EQ(messageTexts(), QStringList(4, "Please select a category first"));
    EXPECT_EQ(read("categories/categories.lst"), before);
    // List files are named cat_ plus the category, so an empty name would leave this file behind.
    EXPECT_FALSE(QFile::exists(data("categories/cat_.lst")));
    EXPECT_EQ(w->txtCatState()->Text(), ""); // the label is not touched either
}

TEST_F(PanelTest, DisableAllSavesOncePerCategoryAndReloadsOnce) {
    load(kThree);
    select("Sky");
    // Loading and selecting may cause reloads of their own, so the count starts only now, as does
    // the save counter.
    reloads = 0;
    SaveCounter counter(data("categories"));
    frmSkyloom()->btnProfilesOff()->Push();
    // One save for each of the three records, but a single reload after them.
    EXPECT_EQ(counter.saves(), 3);
    EXPECT_EQ(reloads, 1);
    for (const char* name : {"Alps", "Beach", "Sky"}) {
        EXPECT_EQ(field(name, 1), "0") << name;
    }
    fw::ListBox* list = frmSkyloom()->lstCategories();
    for (int row = 0; row < list->ListCount(); ++row) {
        EXPECT_FALSE(list->CellBold(row, 0)) << row;
    }
    // The reload must not lose the selection, and the button has to show the new state of that
    // category.
    EXPECT_EQ(M::getCategory(), "Sky");
    EXPECT_EQ(frmSkyloom()->chkCategoryEnabled()->Caption(), "Enable");
}

TEST_F(PanelTest, DeleteRemovesTheListFileAndEveryRecordOfTheName) {
    const QString picture = file("pics/sea.jpg");
    // The added record differs from Beach only in case and so counts as the same name; Delete has
    // to remove both.
    load(kThree + "BEACH{}0{}0{}{}{}0{}\n");
    write("categories/cat_Beach.lst", (picture + "{}{}\n").toUtf8());
    select("Beach");
    ASSERT_EQ(frmSkyloom()->lstWallFiles()->ListCount(), 1);

    messages.setAnswer(false); // Cancel: only the preview is hidden
    frmSkyloom()->btnDeleteCategory()->Push();
    EXPECT_EQ(messageTexts(), QStringList{"Are you sure you want to delete the 'Beach' category?"});
    EXPECT_TRUE(previewHidden());
    EXPECT_TRUE(QFile::exists(data("categories/cat_Beach.lst")));

    messages.setAnswer(true);
    frmSkyloom()->btnDeleteCategory()->Push();
    EXPECT_TRUE(previewHidden());
    EXPECT_FALSE(QFile::exists(data("categories/cat_Beach.lst")));
    // Only the list of pictures is deleted, never the picture itself.
    EXPECT_TRUE(QFile::exists(picture));
    EXPECT_EQ(read("categories/categories.lst"), "Alps{}1{}0{}{}{}0{}\nSky{}1{}0{}{}{}0{}\n");
    EXPECT_EQ(frmSkyloom()->lstCategories()->ListCount(), 2);
    // No row is selected afterwards, so a further push cannot hit the category that moved up.
    EXPECT_EQ(frmSkyloom()->lstCategories()->ListIndex(), -1);
    EXPECT_EQ(frmSkyloom()->lstWallFiles()->ListCount(), 0);
}

TEST_F(PanelTest, ForceUpdateStartsAnIdleThreadOnly) {
    load(kThree);
    skyloom::MainWindow* w = frmSkyloom();
    messages.setAnswer(false);
    w->btnDeleteCategory1()->Push();
    EXPECT_TRUE(previewHidden());
    // Answering no hides the preview but must not start the thread.
    EXPECT_EQ(thread.runs, 0);

    messages.setAnswer(true);
    // Set before the push, because the second push below has to meet a thread that is still
    // running.
    thread.busy = true;
    // Switched on beforehand, so that starting the update can be seen to switch it off.
    w->updater()->setEnabled(true);
    w->btnDeleteCategory1()->Push();
    EXPECT_TRUE(previewHidden());
    EXPECT_EQ(thread.State(), fw::Thread::Running);
    EXPECT_FALSE(w->updater()->Enabled());
    // The state is Running straight after the push, but the run itself may begin later, so the
    // test waits for it.
    ASSERT_TRUE(testsupport::runUntil([&] { return thread.runs > 0; }));
    ASSERT_EQ(thread.runs, 1);
    w->btnDeleteCategory1()->Push();
    EXPECT_EQ(messageTexts().last(), "Background updater is already running");
    EXPECT_TRUE(previewHidden());
    EXPECT_TRUE(M::catUpdate.isEmpty()); // this button stores nothing there
}

TEST_F(PanelTest, UpdateAsksForACategoryAndANoKeepsTheRequestAsItWas) {
    load(kThree);
    skyloom::MainWindow* w = frmSkyloom();
    w->btnWatchUpdate()->Push();
    EXPECT_EQ(messageTexts(),
              QStringList{"You must select a category before performing a manual update"});
    EXPECT_FALSE(previewHidden());

    select("Beach");
    // A request is already stored, so the test can tell leaving it alone from clearing it.
    M::catUpdate = "force";
    messages.setAnswer(false);
    w->btnWatchUpdate1()->Push();
    EXPECT_EQ(M::catUpdate, "force");
    EXPECT_TRUE(previewHidden());
    // The no comes before anything is started or stored; only the preview changes.
    EXPECT_EQ(thread.State(), fw::Thread::NotRunning);

    messages.setAnswer(true);
    thread.busy = true;
    w->btnWatchUpdate11()->Push();
    // Yes replaces the earlier request with the name of the selected category.
    EXPECT_EQ(M::catUpdate, "Beach");
    EXPECT_EQ(thread.State(), fw::Thread::Running);
    // Three buttons lead to the same update, so this one is refused while the run begun by another
    // goes on, and the stored request stays.
    w->btnWatchUpdate()->Push();
    EXPECT_EQ(messageTexts().last(), "Background updater is already running");
    EXPECT_EQ(M::catUpdate, "Beach");
}

} // namespace
