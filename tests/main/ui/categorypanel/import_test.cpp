// The folder-import window: records appended for the sub-folders, names already in use,
// and paths that cannot be found.
#include "tests/main/ui/categorypanel/panelfixture.h"
#include "tests/support/waits.h"

using namespace paneltest;
using skyloom::frmImportCategories;

namespace {

// Each test fills the import window's fields, presses its Create or Browse button and checks what
// follows: the saved categories.lst, the recorded messages, the update thread's run count or the
// window's own state. The folders to import lie in the fixture's temporary directory, beside the
// data folder that holds categories.lst. A press of Create first shows the restart notice below,
// so that text leads the expected messages.
const QString kRestart = "This process will automatically restart the background updating of "
                         "categories. If the updater is already running it will be rescheduled "
                         "for the next application start.";

TEST_F(PanelTest, ImportAppendsOneRecordPerSubFolder) {
    load("Sea{}1{}0{}{}{}0{}\n");
    const QString parent = dir.filePath("import");
    QDir().mkpath(parent + "/Cats");
    QDir().mkpath(parent + "/My Dogs");
    QDir().mkpath(parent + "/Sea"); // already a category
    // A plain file among the sub-folders gives neither a record nor a message.
    file("import/notes.txt");

    skyloom::ImportCategoriesWindow* w = frmImportCategories();
    w->txtWatchFolder()->setText(parent);
    w->chkEnabled()->setValue(true);
    w->chkSubfolders()->setValue(true);
    w->btnCreate()->Push();

    // "My Dogs" loses its space in the name but keeps it in the path, which ends in a slash. The
    // two ticked boxes give the 1 after the name and the 1 after the path.
    EXPECT_EQ(read("categories/categories.lst"), "Sea{}1{}0{}{}{}0{}\n"
                                                 "Cats{}1{}0{}{}" +
                                                     parent.toUtf8() +
                                                     "/Cats/{}1{}{}{}{}{}\n"
                                                     "MyDogs{}1{}0{}{}" +
                                                     parent.toUtf8() + "/My Dogs/{}1{}{}{}{}{}\n");
    // One clash doesn't stop the import: Sea is reported and skipped, and the others still count
    // as a success.
    EXPECT_EQ(messageTexts(),
              (QStringList{kRestart, "A category with the name 'Sea' already exists",
                           "New categories have been imported successfully."}));
    EXPECT_EQ(frmSkyloom()->lstCategories()->ListCount(), 3);
    // The run happens on another thread, so the count has to be waited for before it is compared.
    EXPECT_TRUE(testsupport::runUntil([&] { return thread.runs > 0; }));
    EXPECT_EQ(thread.runs, 1); // the idle update thread was started
    EXPECT_TRUE(M::categoryList.join("\n").contains("MyDogs{}1{}0{}"));
}

TEST_F(PanelTest, ImportSkipsNamesInUseAndFormedTwice) {
    load("Cats{}1{}0{}{}{}0{}\n");
    const QString parent = dir.filePath("import");
    // Names clash whatever their letter case: "cats" is refused because "Cats" exists.
    QDir().mkpath(parent + "/cats");
    QDir().mkpath(parent + "/My Dogs");
    // Both folders form the name MyDogs; "My Dogs" gets the record and this one is dropped without
    // a message.
    QDir().mkpath(parent + "/MyDogs");
    // A name of spaces alone becomes empty, so it is passed over silently.
    QDir().mkpath(parent + "/   ");

    skyloom::ImportCategoriesWindow* w = frmImportCategories();
    // The slash typed here must not be doubled in the stored path.
    w->txtWatchFolder()->setText(parent + "/");
    w->btnCreate()->Push();
    EXPECT_EQ(messageTexts(),
              (QStringList{kRestart, "A category with the name 'cats' already exists",
                           "New categories have been imported successfully."}));
    EXPECT_EQ(read("categories/categories.lst"), "Cats{}1{}0{}{}{}0{}\nMyDogs{}0{}0{}{}" +
                                                     parent.toUtf8() + "/My Dogs/{}0{}{}{}{}{}\n");
}

TEST_F(PanelTest, ImportWithoutAFolderWritesNothingAndStaysOpen) {
    load("Sea{}1{}0{}{}{}0{}\n");
    const QByteArray before = read("categories/categories.lst");
    skyloom::ImportCategoriesWindow* w = frmImportCategories();
    w->Show();
    // No text, an absent folder, a plain file and a relative path all count as not found.
    for (const QString& path :
         {QString(), dir.filePath("missing"), file("plain.txt"), QString("relative/path")}) {
        w->txtWatchFolder()->setText(path);
        w->btnCreate()->Push();
        EXPECT_EQ(messageTexts().last(), "Cannot locate folder") << path.toStdString();
        EXPECT_EQ(w->btnCreate()->Caption(), "Create");
    }
    // Four presses with two messages each, the notice and the refusal, make 8.
    EXPECT_EQ(messageTexts().size(), 8u);
    EXPECT_EQ(messageTexts().first(), kRestart);
    EXPECT_EQ(read("categories/categories.lst"), before);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(thread.runs, 0);
}

TEST_F(PanelTest, AnEmptyImportSaysSo) {
    load("Sea{}1{}0{}{}{}0{}\n");
    QDir().mkpath(dir.filePath("empty"));
    frmImportCategories()->txtWatchFolder()->setText(dir.filePath("empty"));
    frmImportCategories()->btnCreate()->Push();
    EXPECT_EQ(messageTexts().last(), "No new categories were imported.");
}

TEST_F(PanelTest, BrowseFillsThePathAndRemembersIt) {
    // The queued answer has no final slash; the window adds it to both the field and the
    // remembered path.
    dialogs->folders << dir.filePath("chosen");
    frmImportCategories()->btnFolderSelect()->Push();
    EXPECT_EQ(frmImportCategories()->txtWatchFolder()->Text(), dir.filePath("chosen") + "/");
    EXPECT_EQ(M::previousFolderPath, dir.filePath("chosen") + "/");
    frmImportCategories()->btnCancel()->Push();
}

} // namespace
