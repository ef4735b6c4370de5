// Menus and dialogs: trees, menu bars, pop-ups and dialogs that never wait without a display.
#include "platform/ui/controls_text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/display.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

// Installing the sink is left to each test, while TearDown clears it for all of them, also when an
// ASSERT ends a test early. A sink left installed would go on answering dialogs in later tests
// that expect an immediate cancel.
class SinkTest : public ::testing::Test {
protected:
    std::shared_ptr<fw::RecordingDialogSink> sink = std::make_shared<fw::RecordingDialogSink>();
    void TearDown() override { fw::setDialogSink(nullptr); }
};

// Builds the tree that the menu tests share: Options with three entries, one of them a separator,
// and Tools with one. Append hands back the new item, so children and shortcuts can be chained
// onto it. The tests count on these indexes and names, so a change here changes their expected
// values. The caller must hold on to the returned pointer while it uses raw item pointers from the
// tree.
std::shared_ptr<fw::MenuItem> menuBar() {
    auto root = std::make_shared<fw::MenuItem>();
    fw::MenuItem* options = root->Append(QStringLiteral("Options"), QStringLiteral("OptionsMenu"));
    options->Append(QStringLiteral("Change Now"), QStringLiteral("OptionsChangeNow"))
        ->KeyboardShortcut = QStringLiteral("Ctrl+N");
    // The text of a single hyphen makes this entry a separator. It still counts as an item, so
    // Quit has index 2 and not 1.
    options->Append(QStringLiteral("-"), QStringLiteral("UntitledSeparator"));
    options->Append(QStringLiteral("Quit"), QStringLiteral("OptionsQuit"));
    fw::MenuItem* tools = root->Append(QStringLiteral("Tools"), QStringLiteral("ToolsMenu"));
    tools->Append(QStringLiteral("Pre-process Wallpapers"),
                  QStringLiteral("ToolsPreProcessWallpapers"));
    return root;
}

TEST(MenuItems, TreeFindsItemsByNameAtAnyDepth) {
    auto root = menuBar();
    ASSERT_NE(root->find(QStringLiteral("OptionsQuit")), nullptr);
    EXPECT_EQ(root->find(QStringLiteral("OptionsQuit"))->Text, QStringLiteral("Quit"));
    EXPECT_EQ(root->find(QStringLiteral("OptionsQuit"))->Parent()->Name,
              QStringLiteral("OptionsMenu"));
    EXPECT_TRUE(root->find(QStringLiteral("UntitledSeparator"))->isSeparator());
    EXPECT_EQ(root->find(QStringLiteral("nothing")), nullptr);
    // The root holds two menus, at 0 and 1, so 2 is the first index past the end.
    EXPECT_THROW(root->Item(2), fw::OutOfBoundsException);
    // Takes the separator out of Options, which leaves Change Now and Quit.
    root->Item(0)->Remove(1);
    EXPECT_EQ(root->Item(0)->Count(), 2);
    EXPECT_EQ(root->Item(0)->Insert(0, QStringLiteral("First"))->Text, QStringLiteral("First"));
    EXPECT_THROW(root->Item(0)->Insert(9, QStringLiteral("x")), fw::OutOfBoundsException);
}

TEST(MenuItems, MenuBarRunsTheChosenItemsAction) {
    fw::Window w(300, 200);
    auto* label = w.add<fw::Label>(QStringLiteral("lbl"), {10, 10, 50, 20});
    auto root = menuBar();
    int quits = 0;
    root->find(QStringLiteral("OptionsQuit"))->Action = [&] {
        ++quits;
        return true;
    };
    w.setMenuBar(root);
    ASSERT_NE(w.menuBarWidget(), nullptr);
    // The menu bar takes no room from the content: window coordinates stay.
    EXPECT_EQ(label->widget()->mapTo(w.content(), QPoint(0, 0)), QPoint(10, 10));
    EXPECT_EQ(w.Height(), 200);
    // The bar pushes the content down inside the frame, while Height goes on counting the content
    // alone.
    EXPECT_GE(w.content()->y(), 1);

    const QList<QAction*> menus = w.menuBarWidget()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("Options"));
    QMenu* options = menus[0]->menu();
    ASSERT_NE(options, nullptr);
    const QList<QAction*> items = options->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_TRUE(items[1]->isSeparator());
    // trigger() calls the connected handler before it returns, so the count can be checked at
    // once.
    items[2]->trigger();
    EXPECT_EQ(quits, 1);

    // The tree as it is when the menu opens.
    root->find(QStringLiteral("OptionsChangeNow"))->Enabled = false;
    // The signal is emitted by hand because no menu opens here. The actions are then fetched anew,
    // since the list taken above would be stale if the update replaced them.
    Q_EMIT options->aboutToShow();
    EXPECT_FALSE(options->actions()[0]->isEnabled());
}

TEST(MenuItems, PopupWithoutADisplayReturnsNothingAtOnce) {
    // An ASSERT and not an EXPECT: with a display the pop-up below could wait for a user, and the
    // test would hang.
    ASSERT_FALSE(fw::displayAvailable()); // tests run offscreen
    auto root = menuBar();
    EXPECT_EQ(root->Item(0)->Popup(), nullptr);

    fw::Window w(100, 100);
    auto* cxt = w.add<fw::ContextualMenu>(QStringLiteral("cxtWallpaper"), {0, 0, 0, 0});
    cxt->AddRow(QStringLiteral("Open image"));
    int actions = 0;
    cxt->Action = [&](const QString&) {
        ++actions;
    };
    // An empty choice stands for no choice, and the Action is skipped for it.
    EXPECT_EQ(cxt->Popup(), QString());
    EXPECT_EQ(actions, 0);
}

TEST_F(SinkTest, ContextualMenuRunsActionWithTheChosenRow) {
    fw::setDialogSink(sink);
    fw::Window w(100, 100);
    auto* cxt = w.add<fw::ContextualMenu>(QStringLiteral("cxtWallpaper"), {0, 0, 0, 0});
    cxt->AddRow(QStringLiteral("Open image"));
    cxt->AddSeparator();
    cxt->AddRow(QStringLiteral("Reveal in folder"));
    EXPECT_EQ(cxt->ListCount(), 3);
    QStringList chosen;
    cxt->Action = [&](const QString& text) {
        chosen << text;
    };
    // One answer is used up by each Popup, in order: the first picks a row, the second stands for
    // a menu dismissed without a choice.
    sink->menuChoices = {QStringLiteral("Reveal in folder"), QString()};
    EXPECT_EQ(cxt->Popup(), QStringLiteral("Reveal in folder"));
    EXPECT_EQ(cxt->Popup(), QString()); // the user chose nothing
    EXPECT_EQ(chosen, QStringList{QStringLiteral("Reveal in folder")});
    // The sink logs the rows joined by bars, with a hyphen for the separator, which ListCount
    // counted as a row too.
    EXPECT_EQ(sink->log.first(), QStringLiteral("Popup: Open image|-|Reveal in folder"));
    cxt->DeleteAllRows();
    EXPECT_EQ(cxt->ListCount(), 0);
    EXPECT_THROW(cxt->List(0), fw::OutOfBoundsException);
}

// This is a plain TEST with neither display nor sink. A cancelled colour is an empty optional, and
// a cancelled folder or file an empty string.
TEST(Dialogs, WithoutADisplayTheyAreCancelledAtOnce) {
    EXPECT_FALSE(fw::SelectColor(QStringLiteral("Text colour"), Qt::red).has_value());
    EXPECT_EQ(fw::SelectFolder(), QString());
    EXPECT_EQ(fw::GetOpenFile(QStringLiteral("Choose a picture")), QString());
}

TEST_F(SinkTest, TheSinkAnswersAndRecords) {
    fw::setDialogSink(sink);
    // Each list holds a single answer. A second request of the same kind finds its list used up
    // and comes back as cancelled.
    sink->colours = {QColor(255, 128, 0)};
    sink->folders = {QStringLiteral("/home/me/Pictures")};
    sink->files = {QStringLiteral("/home/me/a.jpg")};
    EXPECT_EQ(fw::SelectColor(QStringLiteral("Text colour"), Qt::black), QColor(255, 128, 0));
    EXPECT_FALSE(fw::SelectColor(QStringLiteral("Shadow colour"), Qt::black).has_value());
    // The folder is returned with a closing slash although the sink's answer has none:
    // /home/me/Pictures becomes /home/me/Pictures/.
    EXPECT_EQ(fw::SelectFolder(QStringLiteral("Watch folder"), QStringLiteral("/home/me/"),
                               QStringLiteral("Select")),
              QStringLiteral("/home/me/Pictures/"));
    EXPECT_EQ(fw::SelectFolder(), QString());
    // Cancelled requests are recorded as well. The extra parentheses keep the macro from splitting
    // the list at its comma.
    EXPECT_EQ(sink->folderStarts, (QStringList{QStringLiteral("/home/me/"), QString()}));
    EXPECT_EQ(sink->folderCaptions, (QStringList{QStringLiteral("Select"), QString()}));
    EXPECT_EQ(fw::GetOpenFile(QStringLiteral("Picture")), QStringLiteral("/home/me/a.jpg"));
    EXPECT_EQ(sink->log,
              (QStringList{QStringLiteral("SelectColor: Text colour"),
                           QStringLiteral("SelectColor: Shadow colour"),
                           QStringLiteral("SelectFolder: Watch folder"),
                           QStringLiteral("SelectFolder: "), QStringLiteral("OpenFile: Picture")}));
}

} // namespace
