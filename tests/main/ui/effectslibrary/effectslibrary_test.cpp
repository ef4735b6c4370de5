// The effects library window: its frame, the installed list from the library folder, the
// preview, Apply onto a monitor's profile, and the online listing, preview and download from a
// loopback web service.
#include "libraryfixture.h"
#include "main/effects/rules/profileformat.h"
#include "platform/core/storedlines.h"
#include "platform/core/testseams.h"
#include "platform/core/textstream.h"
#include "tests/main/ui/windowtestkit.h"

#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace librarytest;
using namespace Qt::StringLiterals;
using skyloom::EffectsLibraryWindow;
using skyloom::frmEffectsLibrary;

namespace {

// A profile whose position line (11) names it.
QByteArray profileBytes(const QString& position) {
    // Every line is empty except index 10, the eleventh. The Apply test reads that value back
    // through the editor's position box, which shows that the copied file was really loaded.
    QStringList lines(skyloom::effects::kProfileLines, QString());
    lines[10] = position;
    return fw::storedLineBytes(QStringLiteral("profile"),
                               skyloom::effects::profileFileLines(lines));
}

// Adds library content and online offers to the shared fixture. Tests put installed files in place
// before the first frmEffectsLibrary() call, because they expect the installed rows as soon as the
// window is built.
class EffectsLibrary : public LibraryTest {
protected:
    // The library folder of the listing rule, with a picture and a description for Sunset.
    void fillLibrary() {
        // Two of these are text files and one starts with a dot, so none of the three may become a
        // row. Plain.FX must, since the extension counts in either letter case. Sunset.txt gets
        // its real content further down.
        for (const char* name : {"Sunset.txt", "._Sunset.fx", "Notes.txt", "Plain.FX"}) {
            write(data(u"FXLibrary/"_s + QLatin1String(name)), "x");
        }
        write(data(u"FXLibrary/Sunset.fx"_s), profileBytes(u"Top-Left"_s));
        // Only the last extension is cut off, so this becomes the row "Retro.fx.old". It has
        // neither picture nor description, which the preview test relies on.
        write(data(u"FXLibrary/Retro.fx.old.fx"_s), profileBytes(u"Centred"_s));
        // At 800 by 100 the picture is far wider in proportion than the 360 by 232 canvas, so a
        // backdrop of exactly the canvas size shows that it was stretched.
        write(data(u"FXLibrary/Sunset.jpg"_s), jpegBytes(800, 100, Qt::red));
        write(data(u"FXLibrary/Sunset.txt"_s), "Warm colours\nand a wide border\n");
        write(data(u"FXLibrary/Plain.jpg"_s), jpegBytes(40, 40, Qt::blue));
    }
    void select(fw::ListBox* list, const QString& text) {
        // A text that is not in the list gives -1. The fatal check then leaves this helper before
        // the selection changes, but the calling test carries on, because such a check returns
        // only from the function it stands in.
        const int row = int(rows(list).indexOf(text));
        ASSERT_GE(row, 0) << text.toStdString();
        list->setListIndex(row);
    }
    QColor previewCentre() const {
        // The middle of the 360 by 232 backdrop. JPEG does not keep colours exactly, so callers
        // compare one channel with 200 instead of testing for a full colour.
        return frmEffectsLibrary()->cvsFxPreview()->Backdrop()->Pixel(180, 116);
    }
    // An online profile of three files on the server.
    void offer(const QByteArray& urlName, const QByteArray& jpg) {
        // The name is given as it appears in the request path, for example Soft%20Glow, and the
        // same text goes into the profile and description bodies.
        server_.answer("/FXLibrary/" + urlName + ".fx", 200, "profile of " + urlName);
        server_.answer("/FXLibrary/" + urlName + ".jpg", 200, jpg);
        server_.answer("/FXLibrary/" + urlName + ".txt", 200, "About " + urlName);
    }
};

TEST_F(EffectsLibrary, BuiltWithItsControlsAndTheHintRows) {
    EffectsLibraryWindow* w = frmEffectsLibrary();
    EXPECT_EQ(w->Title(), u"Effects Library"_s);
    EXPECT_EQ(w->Width(), 716);
    EXPECT_EQ(w->Height(), 494);
    EXPECT_FALSE(w->Resizeable());
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(w->ControlCount(), 14);
    struct Row {
        const char* name;
        fw::Box box;
        const char* parent;
    };
    // All boxes share one origin and are not relative to the parent. The canvas at 327, 30
    // therefore lies one pixel inside Rectangle1 at 326, 29, and its 360 by 232 leaves one pixel
    // on the far sides of 362 by 234 as well.
    const Row table[] = {
        {"GroupBox1", {7, 8, 291, 215}, ""},
        {"lstEffectsLibrary", {17, 27, 273, 190}, "GroupBox1"},
        {"lstEffectsOnline", {17, 248, 273, 155}, "GroupBox3"},
        {"PushButton1", {17, 411, 102, 21}, "GroupBox3"},
        {"btnDownload", {157, 411, 133, 22}, "GroupBox3"},
        {"Rectangle1", {326, 29, 362, 234}, "GroupBox2"},
        {"cvsFxPreview", {327, 30, 360, 232}, "Rectangle1"},
        {"txtFxDetails", {326, 275, 361, 123}, "GroupBox2"},
        {"cboMonitorNum", {478, 413, 118, 21}, "GroupBox2"},
        {"btnFxApply", {619, 412, 68, 24}, "GroupBox2"},
        {"btnFxApply1", {316, 456, 85, 24}, ""},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        const fw::Control* c = w->findControl(QString::fromLatin1(row.name));
        // Fatal, because the pointer is used in the checks that follow.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(windowtest::onScreenBox(c),
                  QRect(row.box.left, row.box.top, row.box.width, row.box.height));
        EXPECT_EQ(windowtest::parentName(c), QString::fromLatin1(row.parent));
        if (!dynamic_cast<const fw::Rectangle*>(c) && !dynamic_cast<const fw::Canvas*>(c)) {
            EXPECT_EQ(c->TextFont(), u"Tahoma"_s);
        }
    }
    // Until a listing has been fetched, the online list holds these two hints as ordinary rows, so
    // it is not empty at the start.
    EXPECT_EQ(rows(w->lstEffectsOnline()),
              (QStringList{u"Click 'Update Listing' to download FX library list."_s,
                           u"*Internet connection required."_s}));
    EXPECT_FALSE(w->btnDownload()->Enabled());
    // Apply is enabled even though nothing is selected yet. Pushing it in that state brings up a
    // message, which a later test checks.
    EXPECT_TRUE(w->btnFxApply()->Enabled());
    EXPECT_EQ(w->txtFxDetails()->Text(), u"Details:"_s);
    ASSERT_TRUE(w->cvsFxPreview()->Backdrop());
    EXPECT_EQ(w->cvsFxPreview()->Backdrop()->Width(), 360);
    EXPECT_EQ(w->cvsFxPreview()->Backdrop()->Height(), 232);
    EXPECT_TRUE(w->cboMonitorNum()->Editable());
}

TEST_F(EffectsLibrary, ListsTheLibraryInFolderOrderAndOffersEveryMonitor) {
    fillLibrary();
    EffectsLibraryWindow* w = frmEffectsLibrary();
    // The names come out sorted and without their extension, whatever order the files were written
    // in.
    EXPECT_EQ(rows(w->lstEffectsLibrary()),
              (QStringList{u"Plain"_s, u"Retro.fx.old"_s, u"Sunset"_s}));
    QStringList targets;
    for (int i = 0; i < w->cboMonitorNum()->ListCount(); ++i) {
        targets << w->cboMonitorNum()->List(i);
    }
    // The fixture sets MonitorCount to 3, which gives three numbered targets, and the
    // multi-monitor target always follows them.
    EXPECT_EQ(targets,
              (QStringList{u"Monitor 1"_s, u"Monitor 2"_s, u"Monitor 3"_s, u"Monitor Multi"_s}));
    EXPECT_EQ(w->cboMonitorNum()->Text(), u"Monitor 1"_s);
}

TEST_F(EffectsLibrary, NoLibraryFolderListsNothing) {
    // SetUp creates this folder, so it has to go before the window is built. The targets do not
    // depend on it: three monitors and the multi target still make 4.
    QDir(data(u"FXLibrary"_s)).removeRecursively();
    EffectsLibraryWindow* w = frmEffectsLibrary();
    EXPECT_EQ(w->lstEffectsLibrary()->ListCount(), 0);
    EXPECT_EQ(w->cboMonitorNum()->ListCount(), 4);
}

TEST_F(EffectsLibrary, PreviewStretchesThePictureAndShowsTheWholeDescription) {
    fillLibrary();
    EffectsLibraryWindow* w = frmEffectsLibrary();
    // The button starts out enabled, so it is switched off by hand to make visible that a
    // successful preview switches it on.
    w->btnFxApply()->setEnabled(false);
    select(w->lstEffectsLibrary(), u"Sunset"_s);
    const fw::PicturePtr& shown = w->cvsFxPreview()->Backdrop();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Width(), 360);
    EXPECT_EQ(shown->Height(), 232);
    EXPECT_GT(previewCentre().red(), 200);
    // The text is shown as stored, including the line break at its end.
    EXPECT_EQ(w->txtFxDetails()->Text(), u"Warm colours\nand a wide border\n"_s);
    EXPECT_TRUE(w->btnFxApply()->Enabled());

    // Without a picture nothing changes; a picture without a description empties the details.
    w->btnFxApply()->setEnabled(false);
    select(w->lstEffectsLibrary(), u"Retro.fx.old"_s);
    // Still the red of Sunset, as this row has no picture of its own.
    EXPECT_GT(previewCentre().red(), 200);
    EXPECT_EQ(w->txtFxDetails()->Text(), u"Warm colours\nand a wide border\n"_s);
    EXPECT_FALSE(w->btnFxApply()->Enabled());
    select(w->lstEffectsLibrary(), u"Plain"_s); // Plain.FX finds Plain.jpg
    EXPECT_GT(previewCentre().blue(), 200);
    EXPECT_EQ(w->txtFxDetails()->Text(), QString());
    EXPECT_TRUE(w->btnFxApply()->Enabled());
}

TEST_F(EffectsLibrary, ApplyCopiesTheProfileAndReloadsTheEditor) {
    fillLibrary();
    EffectsLibraryWindow* w = frmEffectsLibrary();
    select(w->lstEffectsLibrary(), u"Sunset"_s);
    // The target is read from the box's text at the moment of the push, so setting the text is
    // enough to choose it.
    w->cboMonitorNum()->setText(u"Monitor Multi"_s);
    // The push runs the question, the copy and the editor's reload before it returns, so the
    // results can be checked directly. The recorder answers yes here.
    w->btnFxApply()->Push();
    EXPECT_EQ(read(data(u"effects/Monitor Multi.cfg"_s)), read(data(u"FXLibrary/Sunset.fx"_s)));
    // The multi target has no number in its name; the editor holds it as 11.
    EXPECT_EQ(skyloom::frmEffectsConfig()->monitorNum, 11);
    EXPECT_EQ(skyloom::frmEffectsConfig()->Title(), u"Effects Profile For Monitor Multi"_s);
    EXPECT_EQ(skyloom::frmEffectsConfig()->cboPosition()->Text(), u"Top-Left"_s);
    // Fatal, since both entries are indexed below. The question must come first and the report
    // second.
    ASSERT_EQ(messages_.messages().size(), 2u);
    EXPECT_EQ(messages_.messages()[0].kind, fw::MessageKind::YesNo);
    EXPECT_EQ(messages_.messages()[0].text,
              u"Applying this effect profile will replace your existing settings for the "
              u"selected monitor. Are you sure you wish to continue?"_s);
    EXPECT_EQ(messages_.messages()[1].text,
              u"The effects profile has been applied and will take affect on the next change"_s);

    // An existing file of other letter case is the one replaced; a typed monitor that is not
    // there is taken as typed.
    write(data(u"effects/monitor 2.cfg"_s), "old");
    w->cboMonitorNum()->setText(u"Monitor 2"_s);
    w->btnFxApply()->Push();
    EXPECT_EQ(read(data(u"effects/monitor 2.cfg"_s)), read(data(u"FXLibrary/Sunset.fx"_s)));
    // The fixture has three monitors, so this name is not among the offered targets and its
    // profile file does not exist yet.
    w->cboMonitorNum()->setText(u"Monitor 7"_s);
    w->btnFxApply()->Push();
    EXPECT_EQ(read(data(u"effects/Monitor 7.cfg"_s)), read(data(u"FXLibrary/Sunset.fx"_s)));
    EXPECT_EQ(skyloom::frmEffectsConfig()->Title(), u"Effects Profile For Monitor 7"_s);

    // A copy the editor cannot read back is a failure.
    w->cboMonitorNum()->setText(u"Monitor 1"_s);
    {
        // The fault applies to this one path and ends with the block, so it covers just the one
        // push.
        const fw::testseams::ScopedReadFault unreadable(data(u"effects/Monitor 1.cfg"_s));
        w->btnFxApply()->Push();
    }
    EXPECT_EQ(messageTexts().last(), u"An error has occurred, effects file could not be saved"_s);
}

TEST_F(EffectsLibrary, ApplyThatCannotCopyKeepsTheOldProfile) {
    fillLibrary();
    write(data(u"effects/Monitor 1.cfg"_s), "old profile");
    EffectsLibraryWindow* w = frmEffectsLibrary();

    // Exactly one message is expected, so the selection is tested before the question about
    // replacing the settings is asked.
    w->btnFxApply()->Push(); // nothing selected
    EXPECT_EQ(messageTexts(), QStringList{u"You must select an effect profile first"_s});

    select(w->lstEffectsLibrary(), u"Sunset"_s);
    // The answer stays in force for later questions, which is why it is set back to yes once the
    // refusal has been checked.
    messages_.setAnswer(false);
    w->btnFxApply()->Push();
    EXPECT_EQ(read(data(u"effects/Monitor 1.cfg"_s)), "old profile");
    messages_.setAnswer(true);

    const QString error = u"An error has occurred, effects file could not be saved"_s;
    // The row stays selected although its file is gone, so the failure comes from the copy itself.
    // The old profile must survive that, which means the target may not be emptied before the
    // source has been read.
    QFile::remove(data(u"FXLibrary/Sunset.fx"_s));
    w->btnFxApply()->Push();
    EXPECT_EQ(messageTexts().last(), error);
    EXPECT_EQ(read(data(u"effects/Monitor 1.cfg"_s)), "old profile");
    // The editor is switched to the target only after a successful copy.
    EXPECT_NE(skyloom::frmEffectsConfig()->Title(), u"Effects Profile For Monitor 1"_s);

    // A typed target that is not one file name inside the effects folder.
    select(w->lstEffectsLibrary(), u"Plain"_s);
    // Each target costs two messages, the question and the error, so the name is judged after the
    // user has agreed. "../Monitor 1" would land in the data folder above effects, and the last
    // check looks for a file there.
    for (const QString& target : {u"../Monitor 1"_s, u".."_s, u""_s, u"sub/x"_s}) {
        const auto before = messages_.messages().size();
        w->cboMonitorNum()->setText(target);
        w->btnFxApply()->Push();
        ASSERT_EQ(messages_.messages().size(), before + 2) << target.toStdString();
        EXPECT_EQ(messageTexts().last(), error);
    }
    EXPECT_EQ(QDir(data(u"effects"_s)).entryList(QDir::Files), QStringList{u"Monitor 1.cfg"_s});
    EXPECT_FALSE(QFile::exists(data(u"Monitor 1.cfg"_s)));
}

TEST_F(EffectsLibrary, ClosingEndsTheWindowAndTheNextOneStartsAfresh) {
    fillLibrary();
    EffectsLibraryWindow* w = frmEffectsLibrary();
    // With the online rows removed, a reused window would show 0 of them at the end of the test. A
    // new one shows its two hints.
    w->lstEffectsOnline()->DeleteAllRows();
    w->btnFxApply1()->Push();
    // Closing destroys the window, so w must not be used from here on.
    EXPECT_FALSE(fw::SingleInstance<EffectsLibraryWindow>::exists());
    write(data(u"FXLibrary/Added.fx"_s), "x");
    EffectsLibraryWindow* again = frmEffectsLibrary();
    EXPECT_EQ(rows(again->lstEffectsLibrary()),
              (QStringList{u"Added"_s, u"Plain"_s, u"Retro.fx.old"_s, u"Sunset"_s}));
    EXPECT_EQ(again->lstEffectsOnline()->ListCount(), 2);
}

TEST_F(EffectsLibrary, UpdateListingFillsTheOnlineRows) {
    // In the reply each name is followed by a line break and four bars. Two such records give two
    // rows.
    server_.answer("/fxlist.php", 200, "Sunset\r\n||||Soft Glow\r\n||||");
    // Selecting the row fetches a preview, so its three files must be on offer or the failure
    // message would spoil the last check.
    offer("Sunset", jpegBytes(10, 10, Qt::green));
    EffectsLibraryWindow* w = frmEffectsLibrary();
    w->PushButton1()->Push();
    EXPECT_EQ(rows(w->lstEffectsOnline()), (QStringList{u"Sunset"_s, u"Soft Glow"_s}));
    EXPECT_EQ(w->PushButton1()->Caption(), u"Update listing"_s);
    // Emptying the list again takes the selection away without a preview or a message.
    select(w->lstEffectsOnline(), u"Sunset"_s);
    // Counted after the preview's own requests. The second listing may add exactly one; a preview
    // started by the vanishing selection would add more.
    const auto before = server_.requestCount();
    w->PushButton1()->Push();
    EXPECT_EQ(server_.requestCount(), before + 1);
    EXPECT_EQ(rows(w->lstEffectsOnline()), (QStringList{u"Sunset"_s, u"Soft Glow"_s}));
    EXPECT_TRUE(messageTexts().isEmpty());
}

// The window does not respond while a request is under way: a second "Update listing" and a
// click on an online row, made while the listing waits, ask for nothing and change nothing.
TEST_F(EffectsLibrary, ClicksWhileTheListingWaitsChangeNothing) {
    server_.answer("/fxlist.php", 200, "Sunset\r\n||||Soft Glow\r\n||||");
    offer("Sunset", jpegBytes(10, 10, Qt::green));
    EffectsLibraryWindow* w = frmEffectsLibrary();
    // Real mouse clicks need an exposed window, unlike Push, which the other tests use on a hidden
    // one.
    w->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QStringList hints = rows(w->lstEffectsOnline());
    // The server now keeps its replies back, so the listing stays in its waiting state until the
    // timer's handler releases them.
    server_.hold(true);
    bool clicked = false;
    QTimer during;
    during.setInterval(10);
    // Runs from the event loop that turns while the first click waits for its reply. It does
    // nothing until the server really holds a request, and the flag limits it to one pass.
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (clicked || server_.heldCount() == 0) {
            return;
        }
        clicked = true;
        during.stop();
        QTest::mouseClick(w->PushButton1()->widget(), Qt::LeftButton);
        fw::ListBox* list = w->lstEffectsOnline();
        // An item view receives its mouse events on the viewport, so the click goes there and not
        // to the tree widget itself.
        QTest::mouseClick(list->tree()->viewport(), Qt::LeftButton, {}, list->rowRect(0).center());
        // Still 1, the first listing alone: neither the second button click nor the row click has
        // asked for anything.
        EXPECT_EQ(server_.requestCount(), 1);
        EXPECT_EQ(rows(w->lstEffectsOnline()), hints);
        EXPECT_EQ(w->PushButton1()->Caption(), u"Please wait..."_s);
        // Without this the click that started the listing would keep waiting, as nothing else in
        // the test lets the reply go.
        server_.releaseHeld();
    });
    during.start();
    // Does not return until the listing has finished, so the timer must already be running.
    QTest::mouseClick(w->PushButton1()->widget(), Qt::LeftButton);
    // Shows that the checks in the handler really ran; otherwise they could be skipped without a
    // trace.
    ASSERT_TRUE(clicked);
    EXPECT_EQ(server_.requestCount(), 1);
    EXPECT_EQ(rows(w->lstEffectsOnline()), (QStringList{u"Sunset"_s, u"Soft Glow"_s}));
    // No row is selected, so the click made during the wait was dropped and not merely delivered
    // late.
    EXPECT_EQ(w->lstEffectsOnline()->ListIndex(), -1);
    EXPECT_FALSE(w->btnDownload()->Enabled());
    EXPECT_EQ(w->PushButton1()->Caption(), u"Update listing"_s);
    EXPECT_TRUE(messageTexts().isEmpty());
    // Afterwards the window takes clicks again.
    QTest::mouseClick(w->PushButton1()->widget(), Qt::LeftButton);
    EXPECT_EQ(server_.requestCount(), 2);
}

TEST_F(EffectsLibrary, AFailedListingKeepsTheRows) {
    const QString failure = u"FX Library: Couldn't download FX listings, please check firewall "
                            u"settings and try again later."_s;
    // A good status with an empty body and an error status with a well-formed body must both count
    // as failures, so neither status nor content is enough alone.
    for (const int status : {200, 500}) {
        SCOPED_TRACE(status);
        server_.answer("/fxlist.php", status, status == 200 ? "" : "Sunset\r\n||||");
        EffectsLibraryWindow* w = frmEffectsLibrary();
        w->PushButton1()->Push();
        EXPECT_EQ(messageTexts().last(), failure);
        // The two hints are still there, as the old rows may go only when new ones have arrived.
        EXPECT_EQ(rows(w->lstEffectsOnline()).size(), 2);
        EXPECT_TRUE(rows(w->lstEffectsOnline())[1].startsWith(u"*Internet"_s));
        EXPECT_EQ(w->PushButton1()->Caption(), u"Update listing"_s);
        // The next round then starts with a newly built window.
        w->Close();
    }
}

TEST_F(EffectsLibrary, NamesThatWouldLeaveTheLibraryAreNotListed) {
    server_.answer("/fxlist.php", 200,
                   "../evil\r\n||||..\\evil\r\n||||sub/evil\r\n||||.hidden\r\n||||Fine\r\n||||");
    // Every other path is answered with success, so a bad name that did get through would really
    // leave a file for the folder checks to find.
    server_.answerOthers(testsupport::HttpServer::response(200, "payload"));
    EffectsLibraryWindow* w = frmEffectsLibrary();
    w->PushButton1()->Push();
    EXPECT_EQ(rows(w->lstEffectsOnline()), QStringList{u"Fine"_s});
    w->lstEffectsOnline()->setListIndex(0);
    w->btnDownload()->Push();
    // A parent path starting in the library folder would end up in the data folder, so that one
    // and the home folder above it are both searched, hidden files included.
    EXPECT_TRUE(QDir(home_.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QDir(data(QString())).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(entries(u"FXLibrary"_s), (QStringList{u"Fine.fx"_s, u"Fine.jpg"_s, u"Fine.txt"_s}));
}

TEST_F(EffectsLibrary, APreviewAsksForTheThreeFilesAndLeavesNothingBehind) {
    server_.answer("/fxlist.php", 200, "Sunset\r\n||||Soft Glow\r\n||||");
    // The row reads "Soft Glow" while the request path has the blank as %20, so the offer uses the
    // encoded form.
    offer("Soft%20Glow", jpegBytes(100, 300, Qt::green));
    EffectsLibraryWindow* w = frmEffectsLibrary();
    w->PushButton1()->Push();
    select(w->lstEffectsOnline(), u"Soft Glow"_s);
    // The first request is the listing, so it is left out. The order of the other three matters,
    // because a preview stops at the first one that fails.
    EXPECT_EQ(server_.paths().mid(1),
              (QList<QByteArray>{"/FXLibrary/Soft%20Glow.fx", "/FXLibrary/Soft%20Glow.jpg",
                                 "/FXLibrary/Soft%20Glow.txt"}));
    // The temporary copies are removed once picture and text have been taken over into the window.
    EXPECT_TRUE(entries(u"FXLibraryTemp"_s).isEmpty());
    EXPECT_EQ(w->cvsFxPreview()->Backdrop()->Width(), 360);
    EXPECT_GT(previewCentre().green(), 200);
    EXPECT_EQ(w->txtFxDetails()->Text(), u"About Soft%20Glow"_s);
    // An online preview turns Apply off and Download on, whereas previewing an installed row turns
    // Apply on.
    EXPECT_FALSE(w->btnFxApply()->Enabled());
    EXPECT_TRUE(w->btnDownload()->Enabled());
    EXPECT_EQ(w->btnDownload()->Caption(), u"Download Selected"_s);
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(EffectsLibrary, APreviewStopsAtTheFirstFileThatFails) {
    server_.answer("/fxlist.php", 200, "Soft Glow\r\n||||");
    offer("Soft%20Glow", jpegBytes(10, 10, Qt::green));
    // Must come after offer(), which has just registered a good answer for the same path.
    server_.answer("/FXLibrary/Soft%20Glow.jpg", 404, "not here");
    EffectsLibraryWindow* w = frmEffectsLibrary();
    // Keeps the first backdrop so that the later comparison can tell whether it was replaced.
    const fw::PicturePtr splash = w->cvsFxPreview()->Backdrop();
    w->PushButton1()->Push();
    w->lstEffectsOnline()->setListIndex(0);
    EXPECT_EQ(
        messageTexts(),
        QStringList{u"FX Library: Couldn't download FX preview file, please try again later."_s});
    // The profile arrived and the picture failed, so the description was never asked for.
    EXPECT_FALSE(server_.paths().contains("/FXLibrary/Soft%20Glow.txt"));
    EXPECT_EQ(w->cvsFxPreview()->Backdrop(), splash);
    // A failed preview does not prevent a download: the button is enabled and has its caption
    // back.
    EXPECT_TRUE(w->btnDownload()->Enabled());
    EXPECT_EQ(w->btnDownload()->Caption(), u"Download Selected"_s);
}

TEST_F(EffectsLibrary, ADownloadFilesTheProfileAndListsIt) {
    server_.answer("/fxlist.php", 200, "Sunset\r\n||||Soft Glow\r\n||||");
    offer("Soft%20Glow", jpegBytes(100, 300, Qt::green));
    EffectsLibraryWindow* w = frmEffectsLibrary();
    w->PushButton1()->Push();
    select(w->lstEffectsOnline(), u"Soft Glow"_s);
    // Any value other than the first will do. The check for "Monitor 1" below then shows that a
    // finished download sets the targets back to their start.
    w->cboMonitorNum()->setText(u"Monitor 3"_s);
    w->btnDownload()->Push();
    // The files keep the encoded name from the request, and so does the new row in the installed
    // list.
    EXPECT_EQ(entries(u"FXLibrary"_s),
              (QStringList{u"Soft%20Glow.fx"_s, u"Soft%20Glow.jpg"_s, u"Soft%20Glow.txt"_s}));
    EXPECT_EQ(read(data(u"FXLibrary/Soft%20Glow.fx"_s)), "profile of Soft%20Glow");
    EXPECT_EQ(messageTexts(), QStringList{u"Download completed successfully"_s});
    EXPECT_EQ(rows(w->lstEffectsLibrary()), QStringList{u"Soft%20Glow"_s});
    EXPECT_EQ(w->cboMonitorNum()->Text(), u"Monitor 1"_s);
    EXPECT_FALSE(w->btnDownload()->Enabled());
    EXPECT_EQ(w->btnDownload()->Caption(), u"Download Selected"_s);
    EXPECT_FALSE(w->btnFxApply()->Enabled());
}

TEST_F(EffectsLibrary, AFailedDownloadKeepsTheEarlierLibraryFiles) {
    // There is deliberately no earlier picture: if one exists afterwards, the failed download has
    // filed something.
    write(data(u"FXLibrary/Soft%20Glow.fx"_s), "earlier");
    write(data(u"FXLibrary/Soft%20Glow.txt"_s), "earlier text");
    server_.answer("/fxlist.php", 200, "Soft Glow\r\n||||");
    offer("Soft%20Glow", jpegBytes(10, 10, Qt::green));
    server_.answer("/FXLibrary/Soft%20Glow.fx", 500, "error page");
    EffectsLibraryWindow* w = frmEffectsLibrary();
    w->PushButton1()->Push();
    w->lstEffectsOnline()->setListIndex(0); // the preview fails on the profile file
    w->btnDownload()->Push();
    const QString failure = u"FX Library: Couldn't download FX file, please try again later."_s;
    // The first message comes from the preview and the second from the download, which use the
    // same text.
    EXPECT_EQ(messageTexts(), (QStringList{failure, failure}));
    EXPECT_EQ(read(data(u"FXLibrary/Soft%20Glow.fx"_s)), "earlier");
    // The server could have delivered this description, but the profile comes first and its
    // failure keeps the other files from being replaced.
    EXPECT_EQ(read(data(u"FXLibrary/Soft%20Glow.txt"_s)), "earlier text");
    EXPECT_FALSE(QFile::exists(data(u"FXLibrary/Soft%20Glow.jpg"_s)));
    // A download leaves the button off even when it fails, in contrast to a failed preview.
    EXPECT_FALSE(w->btnDownload()->Enabled());
    EXPECT_EQ(w->btnDownload()->Caption(), u"Download Selected"_s);
}

TEST_F(EffectsLibrary, APictureThatDoesNotOpenEndsSilently) {
    server_.answer("/fxlist.php", 200, "Broken\r\n||||");
    // The bytes arrive with status 200, so all three transfers succeed and only opening the
    // picture fails.
    offer("Broken", "not a jpeg");
    EffectsLibraryWindow* w = frmEffectsLibrary();
    w->PushButton1()->Push();
    w->lstEffectsOnline()->setListIndex(0);
    // When the picture does not open, the three temporary copies stay where they are.
    EXPECT_EQ(entries(u"FXLibraryTemp"_s),
              (QStringList{u"Broken.fx"_s, u"Broken.jpg"_s, u"Broken.txt"_s}));
    EXPECT_TRUE(w->btnDownload()->Enabled());
    w->btnDownload()->Push();
    // The files are filed in the library all the same, but there is no success message and the
    // installed list is not filled again.
    EXPECT_EQ(entries(u"FXLibrary"_s),
              (QStringList{u"Broken.fx"_s, u"Broken.jpg"_s, u"Broken.txt"_s}));
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_EQ(w->lstEffectsLibrary()->ListCount(), 0);
    EXPECT_FALSE(w->btnDownload()->Enabled());
}

} // namespace
