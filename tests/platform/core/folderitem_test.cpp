/*
 * Runs the file-system layer against real files in temporary folders: paths become folder items,
 * and these are listed, made, measured, copied, moved, trashed and opened. Most tests share a
 * fixture that supplies a fresh folder and writes files into it, then check the outcome by reading
 * the disk again through a new item or path. Failures are expected as a null item, false or an
 * error code on the item that was asked, not as exceptions. The special-folder tests first point
 * the environment into a temporary home, because the folders are worked out from it.
 */
#include "platform/core/bytetext.h"
#include "platform/core/desktopopen.h"
#include "platform/core/filenames.h"
#include "platform/core/filewriter.h"
#include "platform/core/folderitem.h"
#include "platform/core/specialfolder.h"
#include "platform/core/thread.h"

#include "tests/support/files.h"
#include "tests/support/xserver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder and
// sees nothing another one made.
class Folder : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here makes GoogleTest skip the test body, so the tests may use root_
        // without checking it for null.
        ASSERT_TRUE(dir_.isValid());
        root_ = fw::FolderItem::fromPath(fw::Path::fromCarried(dir_.path()));
        ASSERT_TRUE(root_);
    }
    // The name may hold a slash, as in "sub/inside", which Child() would refuse. The folder in
    // front of the slash has to be made first.
    fw::FolderItemPtr file(const QString& name, const QByteArray& bytes = "x") const {
        fw::writeWholeFile(fw::Path::fromCarried(dir_.filePath(name)), bytes);
        return fw::FolderItem::fromPath(fw::Path::fromCarried(dir_.filePath(name)));
    }
    static QStringList names(const fw::FolderItemPtr& folder) {
        QStringList result;
        // Items are numbered from 1 and the last one is Count(), hence the <=.
        for (int i = 1; i <= folder->Count(); ++i) {
            result << folder->Item(i)->Name();
        }
        return result;
    }

    // Declared before root_ and so destroyed after it. Its destructor removes the folder with
    // whatever a test left there.
    QTemporaryDir dir_;
    fw::FolderItemPtr root_;
};

TEST(FolderItemPath, NilAndNormalForms) {
    // Only an absolute path gives an item. An empty or relative one gives null, which callers have
    // to expect.
    EXPECT_FALSE(fw::FolderItem::fromPath(fw::Path::fromBytes("")));
    EXPECT_FALSE(fw::FolderItem::fromPath(fw::Path::fromBytes("relative/file.jpg")));
    // The double slash collapses, "." drops out and "c/.." cancels, which leaves /a/b/d.jpg. The
    // test makes none of these folders, so the normal form cannot depend on their being there.
    const auto item = fw::FolderItem::fromPath(fw::Path::fromBytes("/a//b/./c/../d.jpg"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->path().carried(), "/a/b/d.jpg");
    EXPECT_EQ(item->Name(), "d.jpg");
    EXPECT_EQ(fw::FolderItem::fromPath(fw::Path::fromBytes("/a/b/"))->path().carried(), "/a/b");
    // The first ".." leads from /a to the root and the other two stay there.
    EXPECT_EQ(fw::FolderItem::fromPath(fw::Path::fromBytes("/a/../../.."))->path().carried(), "/");
    // "..x" merely begins with dots and is an ordinary name, so only the ".." before it is
    // resolved.
    EXPECT_EQ(fw::FolderItem::fromPath(fw::Path::fromBytes("/../..x/y"))->path().carried(),
              "/..x/y");
    // The steps up are /a/b, /a and /.
    EXPECT_EQ(item->Parent()->Parent()->Parent()->path().carried(), "/");
    // The root has no parent, so a walk upwards ends at null.
    EXPECT_FALSE(fw::FolderItem::fromPath(fw::Path::fromBytes("/"))->Parent());
    // Joining to the root must not double its slash into "//etc".
    EXPECT_EQ(fw::FolderItem::fromPath(fw::Path::fromBytes("/"))->Child("etc")->path().carried(),
              "/etc");
    // Child() takes exactly one name. These would mean the folder itself, the one above it or
    // something deeper.
    for (const char* bad : {"", ".", "..", "a/b"}) {
        EXPECT_FALSE(item->Parent()->Child(bad)) << bad;
    }
    // A string of one NUL is not empty, but a C path ends at that character, so the system would
    // see a shorter name than the one asked for.
    EXPECT_FALSE(item->Child(QString(QChar(0))));
}

TEST_F(Folder, ChildParentRoundTripAndFolderPaths) {
    const auto sub = root_->Child("sub");
    EXPECT_FALSE(sub->Exists());
    // AbsolutePath() ends in a slash only for a folder that exists. The same item gives the text
    // without one here and with one after CreateAsFolder().
    EXPECT_EQ(sub->AbsolutePath(), dir_.filePath("sub"));
    ASSERT_TRUE(sub->CreateAsFolder());
    // A folder that is already there counts as success, so callers need not look first.
    EXPECT_TRUE(sub->CreateAsFolder());
    EXPECT_TRUE(sub->Directory());
    EXPECT_EQ(sub->AbsolutePath(), dir_.filePath("sub") + "/");
    // The slash at the end is dropped when the text is read back in, so going down to a child and
    // up again gives the path of sub itself.
    EXPECT_EQ(fw::FolderItem::fromPath(fw::Path::fromCarried(sub->AbsolutePath()))
                  ->Child("f")
                  ->Parent()
                  ->path()
                  .carried(),
              sub->path().carried());
    // Only the last folder of a path is made. With "no" missing, the call fails and leaves ENOENT
    // on the item.
    const auto deeper = root_->Child("no")->Child("deeper");
    EXPECT_FALSE(deeper->CreateAsFolder());
    EXPECT_EQ(deeper->LastErrorCode(), ENOENT);
}

TEST_F(Folder, ListingIsInByteOrderWithHiddenEntries) {
    for (const char* name : {"b", "Ä", "a", "B", ".hidden"}) {
        file(QString::fromUtf8(name));
    }
    ASSERT_TRUE(root_->Child("c folder")->CreateAsFolder());
    // In UTF-8 the first bytes are 2E for the dot, 42 for B, 61 to 63 for a, b and c, and C3 for
    // Ä. Capitals therefore come before small letters and Ä comes last, whatever the locale.
    EXPECT_EQ(names(root_), QStringList({".hidden", "B", "a", "b", "c folder", "Ä"}));
    EXPECT_EQ(root_->Count(), 6);
    // With six entries, 0 and 7 are the numbers just outside the range. Both give null.
    EXPECT_FALSE(root_->Item(0));
    EXPECT_FALSE(root_->Item(7));
    // The first entry is ".hidden": a leading dot makes an item invisible but does not keep it out
    // of the listing.
    EXPECT_FALSE(root_->Item(1)->Visible());
    EXPECT_TRUE(root_->Item(2)->Visible());

    // Read at once, the same names in the same order, also from a thread, whose listing is
    // made aside while it gives way.
    EXPECT_EQ(root_->Entries(), names(root_));
    struct Lister : fw::Thread {
        fw::FolderItemPtr folder;
        QStringList entries;
        // The body uses this struct's members, which are gone by the time the base destructor
        // runs. The thread has to be stopped here in case the wait below gave up on it.
        ~Lister() override { Kill(); }
        void Event_Run() override { entries = folder->Entries(); }
    } lister;
    lister.folder = root_;
    lister.Run();
    // The thread gets its turns from the event loop, so the test has to keep that going. After ten
    // seconds it gives up, and the comparison below fails instead of the test hanging.
    for (QDeadlineTimer deadline(10000);
         lister.State() != fw::Thread::NotRunning && !deadline.hasExpired();) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_EQ(lister.entries, names(root_));
    // A plain file and a missing path both list as empty.
    EXPECT_TRUE(root_->Child("b")->Entries().isEmpty());
    EXPECT_TRUE(root_->Child("none")->Entries().isEmpty());

    // A new Count sees what changed since.
    ASSERT_TRUE(root_->Child("a")->Delete());
    EXPECT_EQ(root_->Count(), 5);
    // Only ".hidden" and "B" are left in front of "b", which moves from fourth place to third.
    EXPECT_EQ(root_->Item(3)->Name(), "b");
    EXPECT_EQ(root_->Child("a")->Count(), 0);
}

TEST_F(Folder, FileFacts) {
    const auto f = file("pic.jpg", "12345");
    EXPECT_TRUE(f->Exists());
    EXPECT_FALSE(f->Directory());
    EXPECT_EQ(f->Length(), 5);
    EXPECT_TRUE(f->ModificationDate().isValid());
    EXPECT_TRUE(f->CreationDate().isValid());
    EXPECT_LE(f->ModificationDate(), QDateTime::currentDateTime().addSecs(1));
    // A folder has length 0, not the size the file system keeps for its directory entry.
    EXPECT_EQ(root_->Length(), 0);
    const auto missing = root_->Child("missing");
    EXPECT_FALSE(missing->Exists());
    EXPECT_EQ(missing->Length(), 0);
    EXPECT_FALSE(missing->ModificationDate().isValid());

    // Lengths beyond 32 bits (a sparse file costs no space).
    QFile big(dir_.filePath("big.log"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // This is 5368709127 bytes; cut to 32 bits it would read 1073741831. The LL matters too, since
    // the product does not fit an int.
    ASSERT_TRUE(big.resize(5LL * 1024 * 1024 * 1024 + 7));
    big.close();
    EXPECT_EQ(root_->Child("big.log")->Length(), 5LL * 1024 * 1024 * 1024 + 7);
}

TEST_F(Folder, DeleteReportsFailureWithoutThrowing) {
    const auto missing = root_->Child("missing.cfg");
    EXPECT_FALSE(missing->Delete());
    EXPECT_EQ(missing->LastErrorCode(), ENOENT);

    const auto sub = root_->Child("sub");
    ASSERT_TRUE(sub->CreateAsFolder());
    file("sub/inside");
    // A folder with something in it is not emptied on the caller's behalf: the file inside is
    // still there to be deleted two lines on.
    EXPECT_FALSE(sub->Delete());
    // POSIX lets rmdir report a full folder as ENOTEMPTY or EEXIST, so only a code other than 0 is
    // asked for.
    EXPECT_NE(sub->LastErrorCode(), 0);
    EXPECT_TRUE(sub->Child("inside")->Delete());
    EXPECT_TRUE(sub->Delete());
    // The same item held an error from the refused attempt. A success has to clear it.
    EXPECT_EQ(sub->LastErrorCode(), 0);
    EXPECT_FALSE(sub->Exists());
}

TEST_F(Folder, CopyAndMove) {
    const auto source = file("wallpaper.log", "entries\n");
    const auto sub = root_->Child("sub");
    ASSERT_TRUE(sub->CreateAsFolder());

    // A folder as the target means into it, under the source's own name.
    EXPECT_TRUE(source->CopyFileTo(sub));
    EXPECT_EQ(fw::readWholeFile(sub->Child("wallpaper.log")->path()), "entries\n");
    const auto backup = file("wallpaper.bak", "older backup, longer than the log\n");
    // A file as the target is replaced. It held 34 bytes against the 8 copied, so a copy that did
    // not shorten it would leave 26 old bytes at the end.
    EXPECT_TRUE(source->CopyFileTo(backup));
    EXPECT_EQ(fw::readWholeFile(backup->path()), "entries\n");
    const auto missing = root_->Child("missing");
    EXPECT_FALSE(missing->CopyFileTo(sub));
    EXPECT_EQ(missing->LastErrorCode(), ENOENT);
    // Folders are not copied, and a null target is a plain false.
    EXPECT_FALSE(sub->CopyFileTo(root_->Child("copy of sub")));
    EXPECT_FALSE(source->CopyFileTo(nullptr));

    EXPECT_TRUE(backup->MoveFileTo(sub));
    // The item keeps its old path after the move and does not follow the file.
    EXPECT_FALSE(backup->Exists());
    // A target that does not exist yet names the new file, so this moves and renames in one step.
    EXPECT_TRUE(sub->Child("wallpaper.bak")->MoveFileTo(root_->Child("renamed.bak")));
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(dir_.filePath("renamed.bak"))), "entries\n");
    EXPECT_EQ(names(sub), QStringList({"wallpaper.log"}));
}

TEST_F(Folder, MoveToTrashFollowsTheFreedesktopLayout) {
    const QString dataHome = dir_.filePath("data home");
    // Puts the trash inside the fixture's folder, so the test does not touch the user's own.
    testsupport::ScopedEnv xdg("XDG_DATA_HOME", QFile::encodeName(dataHome));
    ASSERT_TRUE(root_->Child("pictures")->CreateAsFolder());
    const auto first = file("pictures/my pic.jpg", "first");
    ASSERT_TRUE(first->MoveToTrash());
    EXPECT_FALSE(first->Exists());
    // A second file from the same path must not replace the first in the trash. Its number goes
    // before the extension, giving "my pic.2.jpg".
    ASSERT_TRUE(file("pictures/my pic.jpg", "second")->MoveToTrash());

    const QString trash = dataHome + "/Trash";
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(trash + "/files/my pic.jpg")), "first");
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(trash + "/files/my pic.2.jpg")), "second");
    const QString info = QString::fromUtf8(
        fw::readWholeFile(fw::Path::fromCarried(trash + "/info/my pic.2.jpg.trashinfo")));
    // The dot does not match a line break here, so the captured path is confined to its one line.
    const QRegularExpression form(
        "^\\[Trash Info\\]\nPath=(.*)\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n$");
    const auto match = form.match(info);
    ASSERT_TRUE(match.hasMatch()) << info.toStdString();
    // The entry records where the file came from, not its numbered name in the trash. The path is
    // percent-encoded with the slashes left as they are, so a space becomes %20.
    EXPECT_EQ(match.captured(1),
              QString::fromLatin1(QUrl::toPercentEncoding(first->path().carried(), "/")));
    EXPECT_TRUE(match.captured(1).endsWith("/pictures/my%20pic.jpg"));
    EXPECT_TRUE(QFile::exists(trash + "/info/my pic.jpg.trashinfo"));

    const auto missing = root_->Child("missing");
    EXPECT_FALSE(missing->MoveToTrash());
    EXPECT_EQ(missing->LastErrorCode(), ENOENT);
}

TEST_F(Folder, LaunchRefusesWhatItCannotOpen) {
    // The core test main has no GUI application, and a missing file is never handed over.
    EXPECT_FALSE(root_->Child("missing.html")->Launch());
    EXPECT_FALSE(file("help.html")->Launch());
}

TEST_F(Folder, AnOpenSinkTakesWhatWouldBeOpenedAndGivesWayAfter) {
    const auto page = file("help.html");
    {
        // While the recorder lives, requests go to it and count as opened, even without a GUI
        // application. The inner block ends its life before the last check.
        fw::OpenRecorder recorder;
        EXPECT_TRUE(page->Launch());
        EXPECT_FALSE(root_->Child("missing.html")->Launch()); // never handed over
        EXPECT_TRUE(fw::openWebAddress(QStringLiteral("https://example.org/a b")));
        EXPECT_TRUE(fw::openLocalFile(fw::Path::fromCarried(root_->path().carried() + u'/')));
        // Three of the four requests arrived. This is an assertion because the lines below index
        // into the list.
        ASSERT_EQ(recorder.requests().size(), 3U);
        EXPECT_EQ(recorder.requests().at(0).kind, fw::OpenRequest::Kind::LocalFile);
        EXPECT_EQ(recorder.requests().at(1).kind, fw::OpenRequest::Kind::WebAddress);
        // Targets are kept in the order asked and as given: the space in the address and the slash
        // after the folder are still there.
        EXPECT_EQ(recorder.targets(),
                  (QStringList{page->path().carried(), "https://example.org/a b",
                               root_->path().carried() + u'/'}));
    }
    // The recorder put the desktop back: without a GUI application nothing opens.
    EXPECT_FALSE(page->Launch());
}

TEST_F(Folder, DataFileFoundIgnoringCase) {
    file("Monitor Multi.cfg", "stored");
    const auto found = fw::childIgnoringCase(root_, "monitor multi.CFG");
    ASSERT_TRUE(found);
    // The item carries the spelling on disk, not the one asked for.
    EXPECT_EQ(found->Name(), "Monitor Multi.cfg");
    // On a file system that tells case apart there are now two candidates, and the exact spelling
    // wins.
    file("monitor multi.CFG", "exact");
    EXPECT_EQ(fw::childIgnoringCase(root_, "monitor multi.CFG")->Name(), "monitor multi.CFG");
    // Nothing matches: the caller's spelling names the new file.
    EXPECT_EQ(fw::childIgnoringCase(root_, "Effects")->Name(), "Effects");
    EXPECT_FALSE(fw::childIgnoringCase(nullptr, "x"));
    // The name is held to a single entry of the folder, also when nothing matches and it would
    // name a new file.
    EXPECT_FALSE(fw::childIgnoringCase(root_, "../x"));
}

TEST(SafeFileName, OutsideNamesStayInsideTheirFolder) {
    // Separators and control characters go. A run of dots vanishes at the start and shrinks to one
    // inside a name, while a single leading dot before a name stays. So "/../../etc/passwd"
    // becomes "etcpasswd" and "a...b" becomes "a.b". A name of nothing but dots comes out empty,
    // which the caller has to handle.
    const struct {
        QString outside;
        QString safe;
    } cases[] = {
        {"../x", "x"},
        {"a/b", "ab"},
        {"..", ""},
        {".", ""},
        {"...", ""},
        {"a...b", "a.b"},
        {"/../../etc/passwd", "etcpasswd"},
        {"..\\..\\boot.ini", "boot.ini"},
        {".hidden", ".hidden"},
        {QString("a") + QChar(0) + "b", "ab"},
        {"line\nbreak\r\ttab", "linebreaktab"},
        {"Zürich 東京 (2)", "Zürich 東京 (2)"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::safeFileName(c.outside), c.safe) << c.outside.toStdString();
    }
    // Longer than a file name may be: cut at a character boundary.
    const QString cut = fw::safeFileName(QString("a") + QString(200, QChar(0x6771)));
    EXPECT_LE(cut.toUtf8().size(), 255);
    // The input is 1 + 200 * 3 = 601 bytes. 84 of the three-byte characters make 253, and one more
    // would make 256, past the 255 allowed.
    EXPECT_EQ(cut.toUtf8().size(), 1 + 84 * 3);
    EXPECT_FALSE(cut.contains(QChar::ReplacementCharacter));
}

TEST(SpecialFolders, FollowTheUsersEnvironment) {
    QTemporaryDir home;
    testsupport::ScopedEnv homeVar("HOME", QFile::encodeName(home.path()));
    // The configuration folder is moved as well, so a user-dirs file of the real user cannot
    // change the names expected below.
    testsupport::ScopedEnv config("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
    const auto documents = fw::SpecialFolder::Documents();
    ASSERT_TRUE(documents);
    EXPECT_EQ(documents->path().carried(), home.filePath("Documents"));
    // The temporary home started empty, so asking for Documents also made it.
    EXPECT_TRUE(documents->Directory());
    EXPECT_EQ(fw::SpecialFolder::Home()->path().carried(), QDir::cleanPath(home.path()));
    EXPECT_EQ(fw::SpecialFolder::Desktop()->path().carried(), home.filePath("Desktop"));
    EXPECT_TRUE(fw::SpecialFolder::Temporary()->Directory());
    const auto program = fw::SpecialFolder::ApplicationFolder();
    ASSERT_TRUE(program);
    // The program here is the test itself, so this depends on the name its executable is built
    // under.
    EXPECT_TRUE(program->Child("folderitem_test")->Exists());
}

// A home named in Latin-1 bytes, and a user-dirs file naming folders in bytes: every folder is
// found by those bytes, none decoded into U+FFFD.
TEST(SpecialFolders, AreFoundByTheBytesOfHomeAndTheUserDirsFile) {
    QTemporaryDir base;
    // E9 alone is not valid UTF-8. The name is put together as bytes and made with mkdir, since a
    // detour through decoded text could lose it.
    const QByteArray home = QFile::encodeName(base.path()) + "/M\xE9l";
    ASSERT_EQ(::mkdir(home.constData(), 0700), 0);
    ASSERT_EQ(::mkdir(QByteArray(home + "/.config").constData(), 0700), 0);
    testsupport::ScopedEnv homeVar("HOME", home);
    // With both variables unset, the folders have to be derived from HOME, which leads to the
    // .config made above.
    testsupport::ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    testsupport::ScopedEnv data("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(fw::homePath().bytes(), home);
    EXPECT_EQ(fw::SpecialFolder::Home()->path().carried(), fw::textFromBytes(home));
    // Asked before any user-dirs file exists, so this is the default Documents folder.
    EXPECT_EQ(fw::dataFolderPath().bytes(), home + "/Documents/Skyloom");

    testsupport::writeFileAt(home + "/.config/user-dirs.dirs",
                             "# written by xdg-user-dirs-update\n"
                             "XDG_DESKTOP_DIR=\"$HOME/Bureau \\\"\xE9\\\"\"\n"
                             "XDG_DOCUMENTS_DIR=\"/srv/Dok\xE9\"\n"
                             "XDG_PICTURES_DIR=\"Pictures\"\n");
    // $HOME is replaced by the home's bytes, and each backslash-quote inside the value becomes a
    // plain quote.
    EXPECT_EQ(fw::userFolderPath("DESKTOP", "Desktop").bytes(), home + "/Bureau \"\xE9\"");
    // An absolute folder stands as written, without the home in front.
    EXPECT_EQ(fw::userFolderPath("DOCUMENTS", "Documents").bytes(), QByteArray("/srv/Dok\xE9"));
    // A relative folder is not one: the default stands.
    EXPECT_EQ(fw::userFolderPath("PICTURES", "Pictures").bytes(), home + "/Pictures");
    EXPECT_EQ(fw::userFolderPath("MUSIC", "Music").bytes(), home + "/Music");

    // The Documents folder is made where HOME's bytes say, and no sibling beside the home.
    testsupport::writeFileAt(home + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/D\"\n");
    // This call makes the folder, so the file was first rewritten to name one inside the temporary
    // home instead of /srv. The new content counts at once.
    const auto documents = fw::SpecialFolder::Documents();
    ASSERT_TRUE(documents);
    EXPECT_EQ(documents->path().carried(), fw::textFromBytes(QByteArray(home + "/D")));
    EXPECT_EQ(fw::SpecialFolder::DataFolder(documents)->path().carried(),
              fw::textFromBytes(QByteArray(home + "/D/Skyloom")));
    struct stat st {};
    EXPECT_EQ(::stat(QByteArray(home + "/D").constData(), &st), 0);
    QList<QByteArray> names;
    // Read with the C calls to get the names as raw bytes. A home decoded on the way would show up
    // as a second entry beside the real one.
    DIR* dir = ::opendir(QFile::encodeName(base.path()).constData());
    ASSERT_NE(dir, nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.') {
            names << entry->d_name;
        }
    }
    ::closedir(dir);
    EXPECT_EQ(names, QList<QByteArray>{"M\xE9l"});
    testsupport::removeTree(base.path());
}

} // namespace
