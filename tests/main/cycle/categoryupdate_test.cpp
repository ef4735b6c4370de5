// The category-update thread against watch folders and a photo service on loopback, and the
// download socket.
#include "cyclefixture.h"
#include "main/categories/categorylist.h"
#include "main/categories/categorypanel.h"
#include "main/categories/categorysettings.h"
#include "main/categories/picturelist.h"
#include "main/categories/storewindows.h"
#include "main/cycle/categoryupdatethread.h"
#include "main/cycle/fxsocket/fxsocket.h"
#include "main/cycle/picturelistrebuild.h"
#include "main/selection/selectionreports.h"
#include "main/state/module1.h"
#include "main/trigger/changetrigger.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/thread.h"
#include "platform/core/webservice.h"
#include "tests/support/printers.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

namespace M = skyloom::Module1;
using cycletest::DataFolder;
using cycletest::TinyServer;

// Drives the category-update thread from a request to its end and checks what it leaves behind:
// the list files, the queue of text entries, the category settings and the requests a loopback
// server received. The thread and the tests meet in module-level state, so the fixture resets that
// state before a test and drops the threads after it. A usual test makes a watch folder or a
// server answer, writes and loads the category records, then runs a request. Tests that must act
// in the middle of a scan start the thread themselves and step it to a chosen progress entry. The
// download socket is tested apart, without the fixture.
struct Record {
    QString name;
    QString folder;
    QString tree = QStringLiteral("0");
    QString flickr = QStringLiteral("0");
    QString tags;
    QString px = QStringLiteral("0");
    QString global;
    QString mode;
    QString option;

    // Positions count from 0 and every field, the last included, is followed by "{}". A folder
    // record Sea on /w becomes Sea{}1{}0{}{}/w{}0{}{}{}{}False{}0{}{}0{}{}{}{}, so an empty field
    // still holds its place and a field left out would shift all those after it.
    QString line() const {
        const QStringList fields{name, "1",     "0",    "",   folder, tree,   "",   "",
                                 "",   "False", flickr, tags, px,     global, mode, option};
        return fields.join(QStringLiteral("{}")) + QStringLiteral("{}");
    }
};

Record folderRecord(const QString& name, const QString& folder, const char* tree = "0") {
    Record r;
    r.name = name;
    r.folder = folder;
    r.tree = QString::fromUtf8(tree);
    return r;
}

Record flickrRecord(const QString& name, const QString& tags) {
    Record r;
    r.name = name;
    r.flickr = QStringLiteral("1");
    r.tags = tags;
    return r;
}

Record pxRecord(const QString& name, const QString& global, const QString& mode,
                const QString& option) {
    Record r;
    r.name = name;
    r.px = QStringLiteral("1");
    r.global = global;
    r.mode = mode;
    r.option = option;
    return r;
}

// Every picture added gives way at once, as in a scan whose pictures each take a whole slice:
// a test catches the scan between two pictures however fast they are.
class PicturesGiveWay : public skyloom::categories::StoreWindows {
public:
    // The query is only a hook here. A zero sleep offers a switch to another thread without adding
    // a fixed wait for each picture.
    bool newCategoryProgressVisible() const override {
        fw::sleepThread(0);
        return false;
    }
};

class CategoryUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        // The module state outlives a single test, so whatever an earlier one left in the queue,
        // the request or the running-update marker has to go before the threads are made.
        M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(data.documents()));
        M::supportedFormats = {"tif", "tiff", "jpg", "jpeg", "gif", "png", "bmp"};
        M::threadProcess.clear();
        M::catUpdate.clear();
        M::categoryUpdate.clear();
        skyloom::PreferencesWindow* p = skyloom::frmPreferences();
        // The preferences window is shared between tests too. With these boxes off, a test ticks
        // just the ones it is about.
        p->chkUseXMP()->setValue(false);
        p->chkXMPRefile()->setValue(false);
        p->chkIgnoreSmall()->setValue(false);
        p->chkIgnorePeriod()->setValue(false);
        // Requests to the photo service go to the loopback server from here on. A test that wants
        // no service sets another base after this.
        fw::setWebServiceBase(server.base());
        oldDebug = skyloom::selection::setDebugSink([](const QString&) {});
        M::createWorkerThreads();
    }
    void TearDown() override {
        // The threads are dropped before the sink, the service base and the data folder's location
        // are taken back, so that no scan is left running against state that is already gone.
        M::changeThread.reset();
        M::catThread.reset();
        M::catListing.reset();
        skyloom::selection::setDebugSink(oldDebug);
        fw::setWebServiceBase(QString());
        M::preferenceLocation = nullptr;
    }

    // Must come before a run: the file is written first and then loaded, because the thread works
    // on the loaded categories.
    void records(const std::vector<Record>& list) {
        QStringList lines;
        for (const Record& r : list) {
            lines.append(r.line());
        }
        data.write(QStringLiteral("categories/categories.lst"), lines);
        M::LoadCategories();
    }
    // Runs one update with that request to its end.
    void run(const QString& request) {
        // An empty request visits the categories that need it, "force" in either letter case
        // visits them even when unchanged, and a name visits that category. The assertion leaves
        // only this helper when the wait runs out, so the calling test still goes on to its own
        // checks.
        M::catUpdate = request;
        M::catThread->Run();
        ASSERT_TRUE(
            cycletest::pumpUntil([] { return M::catThread->State() == fw::Thread::NotRunning; }));
    }
    // The pictures (field 0) of a category's list, in order.
    QStringList listed(const QString& name) const {
        const QByteArray bytes =
            data.bytes(QStringLiteral("categories/cat_") + name + QStringLiteral(".lst"));
        // The folder helper answers with this marker when there is no such file. Passing it on
        // keeps a missing list apart from an empty one in a failure message.
        if (bytes == "<missing>") {
            return {QStringLiteral("<missing>")};
        }
        QStringList pictures;
        // Each line ends in a newline, so the split leaves an empty last part to skip. The line
        // /old.png{}{} yields /old.png.
        for (const QString& line : QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts)) {
            pictures.append(line.section(QStringLiteral("{}"), 0, 0));
        }
        return pictures;
    }
    // The folder lies beside the one that picture paths start from, which is why the tests add
    // pictures as "../watch/a.png" to reach folder("watch"). It is made at once, so it exists even
    // when no picture is put in.
    QString folder(const QString& relative) const {
        const QString path = data.outside(relative);
        QDir().mkpath(path);
        return path;
    }

    // The test framework builds a new fixture for each test, so lists, pictures and recorded
    // requests start empty every time.
    DataFolder data;
    TinyServer server;
    skyloom::selection::ReportSink oldDebug;
};

TEST_F(CategoryUpdate, FolderScanListsItsPicturesWakesTheQueueAndSkipsAnUnchangedFolder) {
    const QString watch = folder(QStringLiteral("watch"));
    const QString a = data.picture(QStringLiteral("../watch/a.png"));
    const QString b = data.picture(QStringLiteral("../watch/b.png"));
    data.picture(QStringLiteral("../watch/sub/c.png"));
    records({folderRecord(QStringLiteral("Sea"), watch)});
    fw::Timer* queueTimer = skyloom::frmSkyloom()->threadsafetimer();
    queueTimer->setEnabled(false); // resting on an empty queue

    run(QString());
    EXPECT_TRUE(queueTimer->Enabled()) << "the thread's entries must wake the queue timer";
    EXPECT_EQ(listed(QStringLiteral("Sea")), (QStringList{a, b}));
    // The total of 3 counts the folder's own items, a.png, b.png and sub, although the sub-folder
    // adds no picture to the list.
    EXPECT_EQ(
        M::threadProcess,
        (QStringList{"StartCatUpdate|", "updateTitle|Sea", "progressbar|1:3", "progressbar|2:3",
                     "progressbar|3:3", "CategoryComplete|", "refreshCategory|"}));
    // Position 6 is empty in the record as written, so a value there can only come from the run.
    EXPECT_FALSE(M::getCategorySetting(QStringLiteral("Sea"), 6).isEmpty());
    EXPECT_TRUE(M::catUpdate.isEmpty());
    // A leftover name here would matter outside this thread as well: a forced wallpaper change is
    // refused while a category is marked as being updated.
    EXPECT_TRUE(M::categoryUpdate.isEmpty());

    // With the queue emptied, a title entry for Sea could only come from the second run. It is not
    // emptied again before the forced run, because the check in between has shown that no such
    // entry is there.
    M::threadProcess.clear();
    run(QString());
    EXPECT_FALSE(M::threadProcess.contains(QStringLiteral("updateTitle|Sea")));
    EXPECT_EQ(listed(QStringLiteral("Sea")), (QStringList{a, b}));
    run(QStringLiteral("FORCE"));
    EXPECT_TRUE(M::threadProcess.contains(QStringLiteral("updateTitle|Sea")));
}

// The panel's rows of a list being rebuilt are let go when the rebuild starts (the refresh at
// the end fills it again), so a large list is not held twice; another category's rows stay.
TEST_F(CategoryUpdate, TheRowsOfAListBeingRebuiltGoWhenItStarts) {
    const QString sea = folder(QStringLiteral("sea"));
    const QString sky = folder(QStringLiteral("sky"));
    data.picture(QStringLiteral("../sea/a.png"));
    data.picture(QStringLiteral("../sky/b.png"));
    records({folderRecord(QStringLiteral("Sea"), sea), folderRecord(QStringLiteral("Sky"), sky)});
    // Fills both lists once, so that the panel has a row to show for either category.
    run(QString());

    skyloom::MainWindow* w = skyloom::frmSkyloom();
    // The rows shown, with the category's row selected or, as after a new category's update,
    // none.
    const auto show = [w](const QString& name, bool selected = true) {
        fw::ListBox* categories = w->lstCategories();
        // Every row is set, not just the wanted one, so a selection from an earlier call cannot
        // linger. With selected false, no row is chosen and the list is still displayed by name.
        for (int row = 0; row < categories->ListCount(); ++row) {
            categories->setSelected(row, selected && categories->Cell(row, 0) == name);
        }
        M::displayCategory(name);
        return w->lstWallFiles()->ListCount();
    };
    ASSERT_EQ(show(QStringLiteral("Sky")), 1);
    run(QStringLiteral("Sea"));
    EXPECT_EQ(w->lstWallFiles()->ListCount(), 1) << "another category's rows stay";

    ASSERT_EQ(show(QStringLiteral("Sea")), 1);
    run(QStringLiteral("Sea"));
    // The rows are still gone after the run because the refresh that fills them again waits as the
    // last entry of the queue.
    EXPECT_EQ(w->lstWallFiles()->ListCount(), 0);
    EXPECT_EQ(w->grpWallpapers()->Text(), QStringLiteral("Sea: Update in progress"));
    EXPECT_EQ(M::threadProcess.last(), QStringLiteral("refreshCategory|Sea"));

    // Same rebuild with no category row selected: the rows must go by the category on display, not
    // by the selection.
    ASSERT_EQ(show(QStringLiteral("Sea"), false), 1);
    run(QStringLiteral("Sea"));
    EXPECT_EQ(w->lstWallFiles()->ListCount(), 0);
}

TEST_F(CategoryUpdate, TreeScanFollowsNoFolderLinkAndSkipsPeriodFoldersWhenAsked) {
    const QString watch = folder(QStringLiteral("tree"));
    const QString a = data.picture(QStringLiteral("../tree/a.png"));
    const QString hidden = data.picture(QStringLiteral("../tree/.hid/h.png"));
    const QString c = data.picture(QStringLiteral("../tree/sub/c.png"));
    // The link leads from inside the tree back to its top. Following it would reach a.png and
    // c.png again under longer paths, and then the link itself once more.
    ASSERT_TRUE(QFile::link(watch, watch + QStringLiteral("/sub/loop")));
    records({folderRecord(QStringLiteral("Tree"), watch, "1")});

    skyloom::frmPreferences()->chkIgnorePeriod()->setValue(true);
    run(QStringLiteral("force"));
    // h.png has no leading period itself. It is left out because of the folder .hid above it.
    EXPECT_EQ(listed(QStringLiteral("Tree")), (QStringList{a, c}));

    skyloom::frmPreferences()->chkIgnorePeriod()->setValue(false);
    run(QStringLiteral("Tree"));
    // Nothing in the folder changed since the last run, yet a request by name scans again. The
    // hidden picture comes first because ".hid" sorts before "a.png".
    EXPECT_EQ(listed(QStringLiteral("Tree")), (QStringList{hidden, a, c}));
}

// Names that differ only in letter case are one picture; files that are not pictures, empty
// ones and sub-folders of a folder's own items are refused; the list keeps the folder's order.
TEST_F(CategoryUpdate, ScanListsEachPictureOnceInFolderOrder) {
    const QString watch = folder(QStringLiteral("mixed"));
    const QString upper = data.picture(QStringLiteral("../mixed/A.PNG"));
    const QString b = data.picture(QStringLiteral("../mixed/B.png"));
    data.picture(QStringLiteral("../mixed/a.png"));
    const QString zed = data.picture(QStringLiteral("../mixed/zed.jpg"));
    // Three different reasons to refuse: an extension that is not supported, no extension at all,
    // and a picture's extension on a file of zero bytes.
    for (const auto& [name, text] : {std::pair{"notes.txt", "not a picture"},
                                     std::pair{"noextension", "x"}, std::pair{"empty.jpg", ""}}) {
        QFile file(watch + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    const QString subUpper = data.picture(QStringLiteral("../mixed/sub/C.png"));
    data.picture(QStringLiteral("../mixed/sub/c.png"));
    // Shares its name, apart from letter case, with B.png at the top, but lies in another folder.
    // It must be listed, so sameness goes by the whole path.
    const QString deep = data.picture(QStringLiteral("../mixed/sub/deeper/b.png"));
    // Both categories watch the same folder and differ only in the tree field, so any difference
    // between their lists comes from that field.
    records({folderRecord(QStringLiteral("Own"), watch),
             folderRecord(QStringLiteral("Tree"), watch, "1")});

    run(QStringLiteral("force"));
    EXPECT_EQ(listed(QStringLiteral("Own")), (QStringList{upper, b, zed}));
    // A sub-folder is walked at its own place in the order: sub falls between B.png and zed.jpg,
    // and deeper follows the pictures of sub.
    EXPECT_EQ(listed(QStringLiteral("Tree")), (QStringList{upper, b, subUpper, deep, zed}));
}

// A picture listed by another writer while a scan runs is seen by the scan.
TEST_F(CategoryUpdate, PictureListedDuringAScanIsListedOnce) {
    const skyloom::categories::ScopedStoreWindows slow{std::make_shared<PicturesGiveWay>()};
    const QString watch = folder(QStringLiteral("busy"));
    QStringList pictures;
    for (int i = 0; i < 10; ++i) {
        pictures.append(data.picture(QStringLiteral("../busy/p%1.png").arg(i), 4, 4));
    }
    records({folderRecord(QStringLiteral("Busy"), watch)});
    // Started by hand, since the run helper would return only after the scan has ended.
    M::catUpdate = QStringLiteral("force");
    M::catThread->Run();
    ASSERT_TRUE(cycletest::stepUntil(
        [] { return M::threadProcess.contains(QStringLiteral("progressbar|3:10")); }));
    // Item 8 of 10 is p7. Were it already scanned, the lines added below would come too late to
    // test anything.
    ASSERT_FALSE(M::threadProcess.contains(QStringLiteral("progressbar|8:10")));
    {
        // As the category panel's save writes its lines.
        QFile list(data.path(QStringLiteral("categories/cat_Busy.lst")));
        ASSERT_TRUE(list.open(QIODevice::Append));
        // Goes straight into the list file, past the module's own add, so the scan can learn of p7
        // only from the file.
        list.write((pictures.at(7) + QStringLiteral("{}{}\n")).toUtf8());
    }
    M::addRecord(pictures.at(8), QStringLiteral("Busy")); // as the panel's add button does
    M::addRecord(pictures.at(0), QStringLiteral("Busy")); // listed already
    ASSERT_TRUE(
        cycletest::pumpUntil([] { return M::catThread->State() == fw::Thread::NotRunning; }));
    QStringList folded;
    for (const QString& picture : listed(QStringLiteral("Busy"))) {
        // Names that differ only in letter case count as one picture, so duplicates are counted on
        // folded names.
        folded.append(picture.toLower());
    }
    // The total rules out stray lines, and the count for each picture below rules out a duplicate
    // that makes up for a missing one.
    EXPECT_EQ(folded.size(), 10) << folded.join(u'\n').toStdString();
    for (const QString& picture : pictures) {
        EXPECT_EQ(folded.count(picture.toLower()), 1) << picture.toStdString();
    }
}

// Every picture of a scan used to set the keyword delimiter field to ";" and back to ",": the
// field changes at most once in the scan now, and ends with the text the last file leaves
// (";" after a type that is not a picture).
TEST_F(CategoryUpdate, ScanSetsTheKeywordDelimiterOnceAndLeavesTheLastFilesText) {
    struct Case {
        // The field's text before the run; "left" is the text expected after it.
        const char* start;
        QStringList files; // in folder order
        const char* left;
        int changes;
    };
    // In the first row the pictures find the "," they need, and c.txt at the end leaves ";", one
    // change. In the second b.png needs "," and d.png keeps it, again one. The third starts and
    // ends with ",", and the fourth has no picture to ask for a ",", so neither changes.
    const std::vector<Case> cases = {
        {",", {"a.png", "a.txt", "b.png", "b.txt", "c.png", "c.txt"}, ";", 1},
        {";", {"a.txt", "b.png", "c.txt", "d.png"}, ",", 1},
        {",", {"a.png", "a.txt", "b.png", "b.txt", "c.png"}, ",", 0},
        {";", {"a.txt", "b.txt"}, ";", 0},
    };
    // The line edit itself is needed for its textChanged signal, which is emitted when the text
    // really becomes different and not when the same text is set again.
    auto* field = static_cast<QLineEdit*>(skyloom::frmPreferences()->txtMetaDelimiter()->widget());
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        // A category and a folder of its own for each case keep the files and lists of earlier
        // cases out of the count.
        const QString name = QStringLiteral("Mixed%1").arg(n);
        const QString watch = folder(name);
        for (const QString& file : c.files) {
            if (file.endsWith(QStringLiteral(".png"))) {
                data.picture(QStringLiteral("../") + name + u'/' + file);
            } else {
                QFile text(watch + u'/' + file);
                ASSERT_TRUE(text.open(QIODevice::WriteOnly));
                // The file has content, so it is refused for its type and not for being empty.
                text.write("a caption");
            }
        }
        records({folderRecord(name, watch)});
        // Set before the counter is connected, so that this change is not counted.
        field->setText(QString::fromLatin1(c.start));
        int changes = 0;
        const QMetaObject::Connection counted =
            QObject::connect(field, &QLineEdit::textChanged, [&changes] { ++changes; });
        run(name);
        // The counter refers to a variable of this loop pass and must not stay connected beyond
        // it.
        QObject::disconnect(counted);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.left)) << n;
        EXPECT_EQ(changes, c.changes) << n;
        EXPECT_EQ(listed(name).size(), c.files.filter(QStringLiteral(".png")).size()) << n;
    }
}

// The keyword names are split at the field's text, which holds "," while a scan's pictures are
// filed whatever it held before: Windows keywords come joined by ",".
TEST_F(CategoryUpdate, ScanFilesKeywordsWithTheCommaWhateverTheFieldHeld) {
    class Tagged : public skyloom::categories::StoreWindows {
    public:
        // The same summary is given for any file, with its keywords joined by a comma.
        QString pictureSummary(const QString&) const override {
            return QStringLiteral("Subject=|Keywords=sea,sky|Comments=|Title=|Width=9|Height=9|");
        }
    };
    const skyloom::categories::ScopedStoreWindows tagged{std::make_shared<Tagged>()};
    const QString watch = folder(QStringLiteral("tagged"));
    const QString a = data.picture(QStringLiteral("../tagged/a.jpg"));
    data.picture(QStringLiteral("../tagged/b.txt"));
    records({folderRecord(QStringLiteral("Tagged"), watch)});
    skyloom::PreferencesWindow* p = skyloom::frmPreferences();
    p->chkUseXMP()->setValue(true);
    p->chkXMPRefile()->setValue(true);
    // If the names were split at this ";", the keywords would form the single name "sea,sky", and
    // neither of the lists checked below would hold the picture.
    p->txtMetaDelimiter()->setText(QStringLiteral(";"));
    run(QStringLiteral("Tagged"));
    p->chkUseXMP()->setValue(false);
    p->chkXMPRefile()->setValue(false);
    EXPECT_EQ(listed(QStringLiteral("sea")), QStringList{a});
    EXPECT_EQ(listed(QStringLiteral("sky")), QStringList{a});
    EXPECT_EQ(p->txtMetaDelimiter()->Text(), QStringLiteral(";")); // b.txt came last
}

TEST_F(CategoryUpdate, MissingWatchFolderDisablesItsCategoryOnly) {
    const QString watch = folder(QStringLiteral("ok"));
    const QString a = data.picture(QStringLiteral("../ok/a.png"));
    data.write(QStringLiteral("categories/cat_Gone.lst"), {QStringLiteral("/old.png{}{}")});
    // The path is only named and never created, unlike those from the folder helper. The category
    // comes first, so the walk has to get past its failure to reach Ok.
    records({folderRecord(QStringLiteral("Gone"), data.outside(QStringLiteral("nowhere"))),
             folderRecord(QStringLiteral("Ok"), watch)});
    run(QString());
    EXPECT_TRUE(M::threadProcess.contains(QStringLiteral("Error|Gone")));
    // Position 1 was written as "1"; "0" switches the category off while its list stays as it was.
    EXPECT_EQ(M::getCategorySetting(QStringLiteral("Gone"), 1), QStringLiteral("0"));
    EXPECT_EQ(listed(QStringLiteral("Gone")), QStringList{"/old.png"});
    EXPECT_EQ(listed(QStringLiteral("Ok")), QStringList{a});
}

TEST_F(CategoryUpdate, PhotoServiceListReplacesTheOldOnlyWhenUsable) {
    const QString one = server.base() + QStringLiteral("/p/1.jpg");
    const QString two = server.base() + QStringLiteral("/p/2.jpg");
    // Only the space in the tags is escaped, as %20. The comma and the plus sign arrive as typed.
    const QByteArray query = "/phpFlickr/getURLs.php?tags=forest,tree%20x+y";
    records({flickrRecord(QStringLiteral("Sky"), QStringLiteral("forest,tree x+y"))});

    // One line ends in CR LF and the other in LF, and neither ending may stay attached to an
    // address.
    server.answer(query, 200, (one + "\r\n" + two + "\n").toUtf8());
    run(QStringLiteral("Sky"));
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(server.paths().size(), 1);
    EXPECT_EQ(server.paths()[0], query);
    EXPECT_EQ(listed(QStringLiteral("Sky")), (QStringList{one, two}));
    EXPECT_TRUE(M::threadProcess.contains(QStringLiteral("progressbar|2:2")));

    // An empty answer keeps the old list.
    server.answer(query, 200, QByteArray());
    run(QStringLiteral("Sky"));
    // The second request shows that the service really was asked, so the list was kept because of
    // the answer and not because the category was skipped.
    EXPECT_EQ(server.paths().size(), 2);
    EXPECT_EQ(listed(QStringLiteral("Sky")), (QStringList{one, two}));

    // An error page says so and keeps the old list too.
    M::threadProcess.clear();
    server.answer(query, 200, "<html>maintenance</html>");
    run(QStringLiteral("Sky"));
    EXPECT_TRUE(M::threadProcess.contains(
        QStringLiteral("flickr|Flickr: Couldn't download, maintenance?")));
    EXPECT_EQ(listed(QStringLiteral("Sky")), (QStringList{one, two}));

    // No service at all: the same.
    fw::setWebServiceBase(QStringLiteral("http://127.0.0.1:1"));
    // With nothing listening on that port, the failure comes from the connection itself and not
    // from a page.
    run(QStringLiteral("Sky"));
    EXPECT_EQ(listed(QStringLiteral("Sky")), (QStringList{one, two}));
}

TEST_F(CategoryUpdate, FiveHundredRequestCarriesItsThreeValues) {
    // Spaces are written in two ways: "Fresh Today" becomes Fresh_Today, while "City and
    // Architecture" takes plus signs.
    const QByteArray query =
        "/500px/getURLs.php?global=Fresh_Today&mode=only&modeOption=City+and+Architecture";
    const QString one = server.base() + QStringLiteral("/p/1.jpg");
    // The body has no newline at its end, and its only line must still be listed.
    server.answer(query, 200, one.toUtf8());
    records({pxRecord(QStringLiteral("Px"), QStringLiteral("Fresh Today"), QStringLiteral("only"),
                      QStringLiteral("City and Architecture"))});
    run(QString());
    ASSERT_EQ(server.paths().size(), 1);
    EXPECT_EQ(server.paths()[0], query);
    EXPECT_EQ(listed(QStringLiteral("Px")), QStringList{one});
}

TEST_F(CategoryUpdate, CancelledScanKeepsTheOldList) {
    const skyloom::categories::ScopedStoreWindows slow{std::make_shared<PicturesGiveWay>()};
    const QString watch = folder(QStringLiteral("many"));
    for (int i = 0; i < 40; ++i) {
        // Two digits with a leading zero, p00 to p39, make the order by name the same as the order
        // by number.
        data.picture(QStringLiteral("../many/p%1.png").arg(i, 2, 10, QLatin1Char('0')), 4, 4);
    }
    // The old line names a picture that is not in the folder, so a partly rebuilt list cannot pass
    // for the old one.
    data.write(QStringLiteral("categories/cat_Many.lst"), {QStringLiteral("/old.png{}{}")});
    records({folderRecord(QStringLiteral("Many"), watch)});
    M::catUpdate = QStringLiteral("force");
    M::catThread->Run();
    ASSERT_TRUE(cycletest::stepUntil(
        [] { return M::threadProcess.contains(QStringLiteral("progressbar|3:40")); }));
    // Makes sure that the kill meets a scan still under way; after the last picture there might be
    // nothing left to cancel.
    ASSERT_FALSE(M::threadProcess.contains(QStringLiteral("progressbar|40:40")));
    M::catThread->Kill();
    EXPECT_EQ(M::catThread->State(), fw::Thread::NotRunning);
    EXPECT_EQ(listed(QStringLiteral("Many")), QStringList{"/old.png"});
    EXPECT_EQ(M::catUpdate, QStringLiteral("force")); // the request stays for a later run
    // A copy left behind would be put back over the list by the next restore of interrupted
    // rebuilds, even if the list had been rebuilt since.
    EXPECT_FALSE(data.exists(QStringLiteral("categories/cat_Many.lst.kept")));
}

TEST_F(CategoryUpdate, ListKeptAsideByACrashComesBack) {
    // The state of a rebuild that was cut off: the list holds what had been written so far, and
    // the whole old list lies beside it with .kept added to its name.
    data.write(QStringLiteral("categories/cat_Sea.lst"), {QStringLiteral("/partial.png{}")});
    data.write(QStringLiteral("categories/cat_Sea.lst.kept"), {QStringLiteral("/old.png{}")});
    skyloom::cycle::restoreInterruptedRebuilds();
    // The kept copy wins over the partial list and is then gone, so a second restore has nothing
    // to put back.
    EXPECT_EQ(data.bytes(QStringLiteral("categories/cat_Sea.lst")), QByteArray("/old.png{}\n"));
    EXPECT_FALSE(data.exists(QStringLiteral("categories/cat_Sea.lst.kept")));
}

TEST_F(CategoryUpdate, RequestDuringAWalkIsServedByTheNextWalk) {
    const skyloom::categories::ScopedStoreWindows slow{std::make_shared<PicturesGiveWay>()};
    const QString first = folder(QStringLiteral("first"));
    for (int i = 0; i < 10; ++i) {
        data.picture(QStringLiteral("../first/p%1.png").arg(i), 4, 4);
    }
    const QString second = folder(QStringLiteral("second"));
    const QString b = data.picture(QStringLiteral("../second/b.png"));
    records({folderRecord(QStringLiteral("First"), first),
             folderRecord(QStringLiteral("Second"), second)});
    M::catUpdate = QStringLiteral("First");
    M::catThread->Run();
    ASSERT_TRUE(cycletest::stepUntil(
        [] { return M::threadProcess.contains(QStringLiteral("progressbar|1:10")); }));
    // The first walk must still be running here, or the new request would just be an ordinary
    // later one.
    ASSERT_FALSE(M::threadProcess.contains(QStringLiteral("CategoryComplete|")));
    // Overwrites the request the running walk was started with. That walk must neither stop early
    // nor clear the new text when it ends.
    M::catUpdate = QStringLiteral("Second"); // as the category panel's update button does
    ASSERT_TRUE(
        cycletest::pumpUntil([] { return M::catThread->State() == fw::Thread::NotRunning; }));
    EXPECT_EQ(listed(QStringLiteral("First")).size(), 10);
    EXPECT_EQ(listed(QStringLiteral("Second")), QStringList{b});
    // One entry for each walk: the thread made a second one by itself, without another call to
    // Run.
    EXPECT_EQ(M::threadProcess.filter(QStringLiteral("CategoryComplete")).size(), 2);
    EXPECT_TRUE(M::catUpdate.isEmpty());
}

TEST(DownloadSocket, UnreachableHostGivesNothing) {
    QTemporaryDir dir;
    skyloom::FXSocket page;
    // This form returns the page's text, and a failure gives an empty string. The form used below
    // writes to a file and returns whether it succeeded.
    EXPECT_EQ(page.Get(QStringLiteral("http://127.0.0.1:1/list"), 80, 1 << 20), QString());
    skyloom::FXSocket file;
    EXPECT_FALSE(file.Get(QStringLiteral("http://127.0.0.1:1/p.jpg"),
                          fw::Path::fromCarried(dir.filePath("p.jpg")), 80, 1 << 20));
    // A failed download must not leave an empty or partial file that could be taken for a picture.
    EXPECT_FALSE(QFile::exists(dir.filePath("p.jpg")));
}

} // namespace
