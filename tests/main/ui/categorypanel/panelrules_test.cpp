// The category panel's rules without windows: the picture menu's items and commands, the
// monitor list, brace removal, storable folders, the schedule lock and imported names.
#include "main/ui/categorypanel/rules/panelrules.h"
#include "main/ui/dialogs/formats/filetypes1.h"
#include "platform/core/filetypes.h"

#include "tests/support/printers.h"

#include <gtest/gtest.h>

using namespace skyloom::categorypanel;

namespace {

// Checks the panel's rules as plain functions from values to values, with no window built. Menu
// items are produced as text, and a chosen text is turned back into a command with a monitor
// number, which isMonitorSlot then accepts or rejects. The later tests cover the texts that
// settings and category records are made of, the schedule's limits, and which dropped files count
// as pictures.
TEST(PictureMenu, ItemsForLocalRemoteAndNoSelection) {
    const QStringList monitors = {"-", "Assign to monitor 1", "Assign to monitor 2",
                                  "Change on monitor 1", "Change on monitor 2"};
    const QStringList local =
        QStringList{
            "Open image", "Open image with...", "Open containing folder", "Create description file",
            "-",          "Delete image"} +
        monitors;
    EXPECT_EQ(pictureMenuItems("/pics/a.jpg", 2), local);
    // A text that is no web address gets the full local menu, even if it isn't a path.
    EXPECT_EQ(pictureMenuItems("Nothing", 2), local);
    // The scheme is matched in either letter case; a web picture has no file to open or delete, so
    // only the monitor items remain.
    EXPECT_EQ(pictureMenuItems("HTTP://example.org/a.jpg", 2), monitors);
    EXPECT_EQ(pictureMenuItems("http://example.org/a.jpg", 1),
              (QStringList{"-", "Assign to monitor 1", "Change on monitor 1"}));
}

TEST(PictureMenu, CommandsIgnoreLetterCaseAndReadTheWholeNumber) {
    struct Case {
        const char* item;
        MenuCommand command;
        int monitor;
    };
    // The whole text must match, so "Open image now" is no command although it begins like one.
    // Commands without a number report monitor 0, and "Assign to monitor 10" must give 10, not 1.
    const Case cases[] = {
        {"Open image", MenuCommand::OpenImage, 0},
        {"OPEN IMAGE WITH...", MenuCommand::OpenImageWith, 0},
        {"Open containing folder", MenuCommand::OpenContainingFolder, 0},
        {"create description file", MenuCommand::CreateDescriptionFile, 0},
        {"Delete image", MenuCommand::DeleteImage, 0},
        {"Open image from log", MenuCommand::OpenImageFromLog, 0},
        {"Open containing folder from log", MenuCommand::OpenContainingFolderFromLog, 0},
        {"Delete image from log", MenuCommand::DeleteImageFromLog, 0},
        {"Assign to monitor 10", MenuCommand::AssignToMonitor, 10},
        {"change on monitor 2", MenuCommand::ChangeOnMonitor, 2},
        {"Assign log image to monitor 3", MenuCommand::AssignLogImageToMonitor, 3},
        {"Assign log image to change monitor 4", MenuCommand::AssignLogImageToChangeMonitor, 4},
        {"Open image now", MenuCommand::None, 0},
        {"", MenuCommand::None, 0},
    };
    for (const Case& c : cases) {
        const ChosenCommand chosen = menuCommand(QString::fromUtf8(c.item));
        EXPECT_EQ(chosen.command, c.command) << c.item;
        EXPECT_EQ(chosen.monitor, c.monitor) << c.item;
    }
    // A number outside the monitor slots names no monitor.
    EXPECT_FALSE(isMonitorSlot(menuCommand("Assign to monitor 11").monitor));
    // Text that isn't a number must also end up outside the slots, so that it can't pick a monitor
    // by accident.
    EXPECT_FALSE(isMonitorSlot(menuCommand("Assign to monitor x").monitor));
    EXPECT_TRUE(isMonitorSlot(menuCommand("Assign to monitor 1").monitor));
}

TEST(SettingsTexts, MonitorListBracesFoldersAndSchedule) {
    // Index 0 stands for monitor 1, so ticking indexes 1 and 9 gives "2,10,". Each number is
    // followed by a comma, the last one too.
    std::array<bool, 10> ticked{};
    EXPECT_EQ(monitorListText(ticked), "");
    ticked[1] = true;
    ticked[9] = true;
    EXPECT_EQ(monitorListText(ticked), "2,10,");
    ticked.fill(true);
    EXPECT_EQ(monitorListText(ticked), "1,2,3,4,5,6,7,8,9,10,");

    EXPECT_EQ(withoutBraces("sun{set}"), "sunset");
    // Braces go one by one, paired or not.
    EXPECT_EQ(withoutBraces("a{}b}{c"), "abc");

    EXPECT_TRUE(storableFolder("/home/me/My Pictures/"));
    // In a category record "{}" parts the fields and a line break ends the record, so a folder
    // holding either would break it up. A single brace does no harm and is accepted.
    EXPECT_FALSE(storableFolder("/home/me/odd{}name/"));
    EXPECT_FALSE(storableFolder("/home/me/two\nlines/"));
    EXPECT_TRUE(storableFolder("/home/me/just{one/"));

    const QDate start(2026, 3, 1), end(2026, 3, 31);
    EXPECT_TRUE(outsideSchedule(QDate(2026, 2, 28), start, end));
    // The first and last day both belong to the schedule; only days before or after them are
    // outside.
    EXPECT_FALSE(outsideSchedule(start, start, end));
    EXPECT_FALSE(outsideSchedule(end, start, end));
    EXPECT_TRUE(outsideSchedule(QDate(2026, 4, 1), start, end));
}

TEST(ImportRules, NamesAndRecords) {
    // The name comes from the last folder of the path, with or without a final slash. Spaces,
    // braces, the bar and the leading dot are dropped, which can leave nothing, as for a folder
    // named with spaces.
    EXPECT_EQ(importedCategoryName("/p/My Dogs/"), "MyDogs");
    EXPECT_EQ(importedCategoryName("/p/Cats"), "Cats");
    EXPECT_EQ(importedCategoryName("/p/   /"), "");
    EXPECT_EQ(importedCategoryName("/p/{odd}|name/"), "oddname");
    EXPECT_EQ(importedCategoryName("/p/.hidden/"), "hidden");
    // The record carries no line end; the saved list has one after each record.
    EXPECT_EQ(importedRecord("Cats", true, "/p/Cats/", true),
              "Cats{}1{}0{}{}/p/Cats/{}1{}{}{}{}{}");
    EXPECT_EQ(importedRecord("MyDogs", false, "/p/My Dogs/", false),
              "MyDogs{}0{}0{}{}/p/My Dogs/{}0{}{}{}{}{}");
}

TEST(DropTypes, OnlyTheSixPictureTypes) {
    // The types must be set up before All() is asked for them.
    skyloom::FileTypes1::_Initialize();
    const QStringList types = fw::extensionsOfTypes(skyloom::FileTypes1::All());
    for (const char* path :
         {"/a/x.bmp", "/a/x.PNG", "/a/x.jpg", "/a/x.jpeg", "/a/x.tif", "/a/x.tiff"}) {
        EXPECT_TRUE(hasPictureExtension(path, types)) << path;
    }
    // GIF is refused here though it is a picture format. The extension must follow a dot in the
    // file's own name, so "/a/jpg" and "/a.jpg/x" fail, as does a name ending in a bare dot.
    for (const char* path : {"/a/x.gif", "/a/x.txt", "/a/jpg", "/a.jpg/x", "/a/x."}) {
        EXPECT_FALSE(hasPictureExtension(path, types)) << path;
    }
}

} // namespace
