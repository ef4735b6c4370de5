// The pre-processing run end to end, on a data folder and desktop of the test's own, and the
// options dialog that starts it.
#include "main/app/app.h"
#include "main/app/wiring.h"
#include "main/categories/storewindows.h"
#include "main/cycle/cycleshell.h"
#include "main/preprocess/preprocesswindow.h"
#include "main/preprocess/progresswindow.h"
#include "main/selection/selectionreports.h"
#include "main/state/module1.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/pictures/codecs.h"
#include "platform/pictures/graphics.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"
#include "tests/support/colours.h"
#include "tests/support/printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace M = skyloom::Module1;
namespace pp = skyloom::preprocess;
using skyloom::frmPreferences;
using skyloom::frmPreProcess;
using skyloom::frmSkyloom;
using skyloom::PreProcess;

namespace {

// An unreadable or missing file yields an empty array, the same as an empty file would.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The tolerance leaves room for the small colour shifts of lossy JPEG saving, which would make an
// exact comparison fail.
bool near(const QColor& a, const QColor& b, int tolerance = 12) {
    return testsupport::nearColour(a, b, tolerance);
}

// Gives each test its own data folder, desktop size and message recorder. The hooks installed in
// SetUp() read the fields below when they are called, so a test sets its desktop or callback first
// and then calls run().
class Run : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        QDir(home.path()).mkpath("Skyloom/categories");
        QDir(home.path()).mkpath("Skyloom/effects");
        QDir(home.path()).mkpath("pictures");
        QDir(home.path()).mkpath("out");
        M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(home.path()));
        // The survey stands in for measuring the real screens. It captures this and reads desktop,
        // taskBar and multiWidth at each call, so values a test assigns after SetUp() still count.
        previousSurvey = pp::setSurvey([this] {
            M::MonitorCount = 1;
            M::ADDesktopWidth[1] = desktop.width();
            M::ADDesktopHeight[1] = desktop.height();
            M::TaskBarHeight = taskBar;
            frmPreferences()->txtMultiMonWidth()->setText(multiWidth);
        });
        // Logs the bar's width before running the test's own callback, so a callback that cancels
        // the run can't alter the width noted for that step. The check is needed because calling
        // an empty std::function throws.
        previousPump = pp::setEventPump([this] {
            widths.push_back(PreProcess()->rctPreProgress()->Width());
            if (onEvents) {
                onEvents();
            }
        });
        skyloom::PreProcessWindow* options = frmPreProcess();
        // The dialog is one shared window that outlives a test, so rows left by an earlier test
        // have to go before the two names are added.
        options->cboPreProcessCategory()->DeleteAllRows();
        options->cboPreProcessCategory()->AddRow("Nature");
        options->cboPreProcessCategory()->AddRow("Empty");
        options->cboPreProcessCategory()->setText("Nature");
        options->cboPreMonitor()->setText("Monitor 1");
        // With these two boxes ticked a run passes over portrait pictures and multi-monitor wide
        // ones; the skipped counts in the tests rest on that.
        options->chkPreProcessPortrait()->setValue(true);
        options->chkPreProcessmulti1()->setValue(true);
        options->chkPreProcessfilter()->setValue(false);
        frmPreferences()->chkHighQuality()->setValue(false);
        // The main window starts visible with its timer on, the state that expectMainWindowBack()
        // looks for once a run has ended.
        frmSkyloom()->Show();
        frmSkyloom()->minuteTick()->setEnabled(true);
        // Proportionally to fit, centred, on a plain green background.
        writeProfile(
            {{3, "True"}, {11, "Centred"}, {12, "True"}, {13, "0"}, {14, "128"}, {15, "0"}});
    }
    // The hooks hold lambdas that point into this fixture, so the earlier ones go back before the
    // fixture is destroyed.
    void TearDown() override {
        pp::setSurvey(std::move(previousSurvey));
        pp::setEventPump(std::move(previousPump));
        M::preferenceLocation = nullptr;
        M::imageStore[1] = nullptr;
    }

    // Keys are line numbers counted from 1, as in the profile file, and must lie within 1..126;
    // lines not given stay empty. Opening for writing truncates the file, so a second call
    // replaces the whole profile instead of adding to it. A failed ASSERT leaves just this helper,
    // and a test body that called it goes on.
    void writeProfile(const std::map<int, QString>& values) {
        QStringList lines(126, QString());
        for (const auto& [line, value] : values) {
            lines[line - 1] = value;
        }
        QFile f(home.filePath("Skyloom/effects/Monitor 1.cfg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((lines.join('\n') + '\n').toUtf8());
    }
    // One picture a line: its path, then further fields parted by "{}". The category "Empty" is in
    // the picker but never gets such a file, which the refusal test uses.
    void writeList(const QString& category, const QStringList& paths) {
        QFile f(home.filePath("Skyloom/categories/cat_" + category + ".lst"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString& p : paths) {
            f.write((p + "{}summary{}{}\n").toUtf8());
        }
    }
    // A name ending in ".png" is saved as PNG and anything else as JPEG, so "b.JPEG" holds real
    // JPEG data. A subfolder in the name must exist already. The single flat colour lets a test
    // tell from one pixel which source a result came from.
    QString picture(const QString& name, int w, int h, const QColor& colour) {
        const QString path = home.filePath("pictures/" + name);
        fw::Picture p(w, h);
        p.graphics().ForeColor = colour;
        p.graphics().FillRect(0, 0, w, h);
        const bool png = name.endsWith(".png");
        EXPECT_TRUE(png ? fw::savePNG(p, fw::Path::fromCarried(path))
                        : fw::saveJPEG(p, fw::Path::fromCarried(path), 95))
            << name.toStdString();
        return path;
    }
    // Reads the fixture's recorder. A test that declares a MessageRecorder of its own finds the
    // boxes shown meanwhile in that one.
    QStringList texts() const {
        QStringList all;
        for (const fw::Message& m : messages.messages()) {
            all << m.text;
        }
        return all;
    }
    // Holds after a completed, refused or cancelled run alike. It asks exists() because
    // PreProcess() would create the progress window it is checking for.
    void expectMainWindowBack() const {
        EXPECT_TRUE(frmSkyloom()->Visible());
        EXPECT_TRUE(frmSkyloom()->minuteTick()->Enabled());
        EXPECT_FALSE(fw::SingleInstance<skyloom::PreProcessProgress>::exists());
        EXPECT_FALSE(pp::runInProgress());
    }
    // Starts the run directly, without the confirmation that the dialog's button asks for. An
    // empty exportFolder means the sources are replaced in place; otherwise the folder is passed
    // with its trailing slash.
    void run(const QString& category, const QString& exportFolder) {
        PreProcess()->Show();
        PreProcess()->processFiles(category, exportFolder);
    }

    QTemporaryDir home;
    QSize desktop{1920, 1080};
    int taskBar = 0;
    QString multiWidth = "3840";
    // The progress bar's width at each event pump, in order.
    std::vector<int> widths;
    std::function<void()> onEvents;
    fw::MessageRecorder messages;
    pp::Survey previousSurvey;
    pp::EventPump previousPump;
};

} // namespace

TEST_F(Run, ExportsEachWritablePictureAndCountsTheOthers) {
    const QString a = picture("a.jpg", 1200, 800, QColor(200, 0, 0));
    const QString b = picture("b.JPEG", 1600, 900, QColor(0, 0, 200));
    const QString c = picture("c.png", 1000, 800, QColor(200, 200, 0));
    const QString d = picture("d.jpg", 600, 900, QColor(0, 200, 200)); // portrait
    const QString e = home.filePath("pictures/e.gif");
    // picture() writes just JPEG and PNG, so the GIF comes from a fixture file.
    ASSERT_TRUE(QFile::copy(SKYLOOM_TEST_DATA "/main/preprocess/fixtures/orange.gif", e));
    writeList("Nature", {a, b, c, d, e});
    // The bytes before the run, to show that exporting leaves the sources as they were.
    std::map<QString, QByteArray> before;
    for (const QString& p : {a, b, c, d, e}) {
        before[p] = bytesOf(p);
    }

    run("Nature", home.filePath("out") + "/");

    // The GIF is processed but has no format to be saved in, so it counts among the 4 and also as
    // not saved. The portrait d.jpg is skipped and is not among the 4.
    EXPECT_EQ(texts(), QStringList{"Pre-Processing has been completed - 4 images processed\n"
                                   "Images not saved: 1\nImages skipped: 1"});
    EXPECT_TRUE(messages.messages().back().informationIcon);
    EXPECT_EQ(messages.messages().back().title, QStringLiteral("Skyloom"));
    // Events are pumped twice for each picture processed. The full bar is 549 wide, so entry 1 of
    // 5 gives 109.8, rounded to 110. The width 439 of entry 4 is absent because the skipped
    // portrait pumps no events.
    EXPECT_EQ(widths, (std::vector<int>{110, 110, 220, 220, 329, 329, 549, 549}));
    EXPECT_EQ(QDir(home.filePath("out")).entryList(QDir::Files),
              (QStringList{"a.jpg", "b.JPEG", "c.png"}));
    for (const auto& [path, bytes] : before) {
        EXPECT_EQ(bytesOf(path), bytes) << path.toStdString();
    }
    // FF D8 opens a JPEG stream: the long extension in capitals is still written as JPEG.
    EXPECT_TRUE(bytesOf(home.filePath("out/b.JPEG")).startsWith("\xFF\xD8"));

    const QColor green(0, 128, 0);
    struct Expect {
        const char* name;
        QColor colour;
        int pictureLeft; // fitted picture's left edge on the 1920 x 1080 canvas (centred)
    };
    // To fit 1080 rows, a.jpg grows by 1080 / 800 = 1.35 to 1620 x 1080, leaving (1920 - 1620) / 2
    // = 150 columns on each side. In the same way c.png becomes 1350 wide and leaves 285.
    for (const Expect& x : {Expect{"a.jpg", QColor(200, 0, 0), 150},      // 1620 x 1080
                            Expect{"b.JPEG", QColor(0, 0, 200), 0},       // ratios match: stretched
                            Expect{"c.png", QColor(200, 200, 0), 285}}) { // 1350 x 1080
        const fw::PicturePtr out =
            fw::openPicture(fw::Path::fromCarried(home.filePath("out/") + x.name));
        ASSERT_TRUE(out) << x.name;
        EXPECT_EQ(QSize(out->Width(), out->Height()), QSize(1920, 1080)) << x.name;
        EXPECT_TRUE(near(out->Pixel(960, 540), x.colour)) << x.name;
        // A point just inside the lower left corner shows that the picture reaches down to the
        // canvas's bottom and out to its expected left edge.
        EXPECT_TRUE(near(out->Pixel(x.pictureLeft + 5, 1075), x.colour)) << x.name;
        // Five pixels outside either edge the background must show. For a.jpg these are columns
        // 145 and 1774, the picture itself covering 150 to 1769. b.JPEG fills the canvas and has
        // no bands to look at.
        if (x.pictureLeft > 0) {
            EXPECT_TRUE(near(out->Pixel(x.pictureLeft - 5, 540), green)) << x.name;
            EXPECT_TRUE(near(out->Pixel(1919 - x.pictureLeft + 5, 540), green)) << x.name;
        }
    }
    expectMainWindowBack();
}

TEST_F(Run, RefusalsAndEarlyEndsLeaveTheMainWindowRunning) {
    writeList("Nature", {picture("a.jpg", 1200, 800, QColor(200, 0, 0))});
    struct Case {
        const char* what;
        QString multi, monitor, category, message;
    };
    // Each row spoils one setting and leaves the others valid, so the message shows which check
    // refused. The survey reports one monitor, which is why "Monitor 2" is not in use.
    const Case cases[] = {
        {"no multi-monitor width", "0", "Monitor 1", "Nature",
         "Before you can pre-process your images please setup the Multi-Monitor width setting "
         "in options"},
        {"empty multi-monitor width", "", "Monitor 1", "Nature",
         "Before you can pre-process your images please setup the Multi-Monitor width setting "
         "in options"},
        {"monitor not in use", "3840", "Monitor 2", "Nature", "Please choose a monitor in use"},
        {"multi profile", "3840", "Monitor Multi", "Nature", "Please choose a monitor in use"},
        {"typed monitor", "3840", "../Monitor 1", "Nature", "Please choose a monitor in use"},
        {"typed category", "3840", "Monitor 1", "../../x", "Please choose a category"},
        {"no picture list", "3840", "Monitor 1", "Empty",
         "This category is currently being updated, please wait until the update is complete"},
    };
    for (const Case& c : cases) {
        // A fresh recorder for each case, so that the count of exactly one box isn't mixed with
        // the boxes of earlier rows.
        fw::MessageRecorder recorder;
        // The survey copies this into the preferences field, so it has to be set before run().
        multiWidth = c.multi;
        frmPreProcess()->cboPreMonitor()->setText(c.monitor);
        run(c.category, home.filePath("out") + "/");
        ASSERT_EQ(recorder.messages().size(), 1u) << c.what;
        EXPECT_EQ(recorder.messages().front().text, c.message) << c.what;
        expectMainWindowBack();
    }
    EXPECT_TRUE(QDir(home.filePath("out")).isEmpty());
}

TEST_F(Run, TaskBarShrinksTheCanvasInPlaceAndTheSurveyedHeightStays) {
    desktop = QSize(1920, 1200);
    taskBar = 22;
    writeProfile({{2, "True"}, {10, "True"}, {11, "Centred"}}); // stretch, minus task bar
    const QString a = picture("a.jpg", 800, 600, QColor(0, 0, 200));
    writeList("Nature", {a});
    frmPreProcess()->cboPreMonitor()->setText(""); // empty: "Monitor 1"

    run("Nature", "");

    const fw::PicturePtr out = fw::openPicture(fw::Path::fromCarried(a));
    ASSERT_TRUE(out);
    // 1200 less the task bar's 22 gives 1178. The reduction belongs to the canvas alone: the
    // surveyed height checked next must stay 1200, or a later reader of it would take the task bar
    // off twice.
    EXPECT_EQ(QSize(out->Width(), out->Height()), QSize(1920, 1178));
    EXPECT_EQ(M::ADDesktopHeight[1], 1200);
    // The choice an empty box stands for is also written back into the box.
    EXPECT_EQ(frmPreProcess()->cboPreMonitor()->Text(), QStringLiteral("Monitor 1"));
    EXPECT_EQ(texts().value(0),
              QStringLiteral("Pre-Processing has been completed - 1 images processed"));
}

TEST_F(Run, InPlaceAJpegSourceStaysAndSkippedPicturesAreCounted) {
    const QString a = picture("a.jpg", 1200, 800, QColor(200, 0, 0));
    const QString b = picture("b.jpeg", 1200, 800, QColor(0, 0, 200));
    const QString wide = picture("wide.jpg", 3840, 1080, QColor(0, 0, 200)); // multi-monitor wide
    const QString tall = picture("tall.png", 600, 900, QColor(0, 0, 200));   // portrait
    writeList("Nature", {a, b, wide, tall});
    std::map<QString, QByteArray> before;
    for (const QString& p : {a, b, wide, tall}) {
        before[p] = bytesOf(p);
    }
    QStringList debug;
    // The sink refers to the local list, so the previous sink is put back straight after the run,
    // before the list goes out of scope.
    const auto previous = skyloom::selection::setDebugSink([&](const QString& t) { debug << t; });

    run("Nature", "");

    skyloom::selection::setDebugSink(previous);
    // Both a.jpg and b.jpeg are processed, but in place a ".jpeg" source is not replaced, so b
    // counts as not saved. The wide and the portrait picture make up the 2 skipped.
    EXPECT_EQ(texts(), QStringList{"Pre-Processing has been completed - 2 images processed\n"
                                   "Images not saved: 1\nImages skipped: 2"});
    EXPECT_NE(bytesOf(a), before[a]); // replaced by the 1920 x 1080 rendering
    for (const QString& p : {b, wide, tall}) {
        EXPECT_EQ(bytesOf(p), before[p]) << p.toStdString();
    }
    // The source left alone is named in the debug output once.
    EXPECT_EQ(debug.filter(b).size(), 1);
    // Still the four sources: writing in place leaves no extra file beside them.
    EXPECT_EQ(QDir(home.filePath("pictures")).entryList(QDir::Files).size(), 4);
}

TEST_F(Run, CancelFinishesThePictureInHandAndProcessDoesNothingMeanwhile) {
    writeList("Nature", {picture("a.jpg", 1200, 800, QColor(200, 0, 0)),
                         picture("b.jpg", 1200, 800, QColor(0, 200, 0)),
                         picture("c.jpg", 1200, 800, QColor(0, 0, 200))});
    // Runs at the first event pump, while a.jpg is in hand. Had the first push started a second
    // run, its confirmation would appear among the texts checked below.
    onEvents = [] {
        frmPreProcess()->btnPreProcess()->Push(); // a second run: refused without asking
        PreProcess()->btnCancel()->Push();
    };
    run("Nature", home.filePath("out") + "/");
    EXPECT_EQ(texts(), QStringList{"Pre-Processing has been completed - 1 images processed"});
    EXPECT_EQ(QDir(home.filePath("out")).entryList(QDir::Files), QStringList{"a.jpg"});
    expectMainWindowBack();
}

TEST_F(Run, SameNamesGetDistinctExportsAndAFailedPictureLetsTheRunGoOn) {
    QDir(home.path()).mkpath("pictures/more");
    const QString sea = picture("sea.jpg", 1200, 800, QColor(200, 0, 0));
    const QString sea2 = picture("more/sea.jpg", 1200, 800, QColor(0, 0, 200));
    const QString missing = home.filePath("pictures/gone.jpg");
    writeList("Nature", {sea, missing, sea2});
    run("Nature", home.filePath("out") + "/");
    // Both sources are called sea.jpg, so the second export takes a numbered name. Its blue pixel,
    // checked below, shows that it came from more/sea.jpg and didn't overwrite the red one.
    EXPECT_EQ(QDir(home.filePath("out")).entryList(QDir::Files),
              (QStringList{"sea (2).jpg", "sea.jpg"}));
    const fw::PicturePtr second =
        fw::openPicture(fw::Path::fromCarried(home.filePath("out/sea (2).jpg")));
    ASSERT_TRUE(second);
    EXPECT_TRUE(near(second->Pixel(960, 540), QColor(0, 0, 200)));
    // A file that can't be opened gets its own box and enters none of the counts: 2 processed,
    // with no line for pictures not saved.
    EXPECT_EQ(texts(), (QStringList{"Error: Cannot open: " + missing,
                                    "Pre-Processing has been completed - 2 images processed"}));

    // A picture that cannot be rendered (scaled to nothing) is named and the run goes on.
    fw::MessageRecorder recorder;
    frmPreferences()->chkHighQuality()->setValue(true);
    writeProfile({{3, "True"}, {7, "True"}, {8, "0"}, {9, "0"}});
    writeList("Nature", {sea, sea2});
    run("Nature", home.filePath("out") + "/");
    ASSERT_EQ(recorder.messages().size(), 3u);
    EXPECT_EQ(recorder.messages()[0].text, "Cannot process: " + sea);
    EXPECT_EQ(recorder.messages()[1].text, "Cannot process: " + sea2);
    // Unlike the missing file above, a picture that opens but can't be rendered counts as
    // processed and as not saved.
    EXPECT_EQ(recorder.messages()[2].text,
              "Pre-Processing has been completed - 2 images processed\nImages not saved: 2");
    expectMainWindowBack();
}

TEST_F(Run, OptionsDialogBrowsesClearsAndConfirms) {
    auto dialogs = std::make_shared<fw::RecordingDialogSink>();
    fw::setDialogSink(dialogs);
    skyloom::PreProcessWindow* options = frmPreProcess();
    // The picker offers ten monitors whatever number is in use; a run refuses one that isn't.
    // List() counts from 0, so index 9 is the tenth.
    EXPECT_EQ(options->cboPreMonitor()->ListCount(), 10);
    EXPECT_EQ(options->cboPreMonitor()->List(9), QStringLiteral("Monitor 10"));
    EXPECT_TRUE(options->txtExportTo()->ReadOnly()); // only Browse and Clear change it

    // One folder is queued, so the first Browse receives it and the second finds none, which acts
    // as a cancelled dialog.
    dialogs->folders << home.filePath("out") + "/";
    options->btnPreProcess11()->Push();
    EXPECT_EQ(options->txtExportTo()->Text(), home.filePath("out") + "/");
    options->btnPreProcess11()->Push(); // cancelled: kept
    EXPECT_EQ(options->txtExportTo()->Text(), home.filePath("out") + "/");
    options->btnPreProcess1()->Push();
    EXPECT_EQ(options->txtExportTo()->Text(), QString());
    fw::setDialogSink(nullptr);

    // Cancel to the confirmation: no progress window, no run.
    messages.setAnswer(false);
    // With a valid list in place, nothing but the refused confirmation can be what stops the run.
    writeList("Nature", {picture("a.jpg", 1200, 800, QColor(200, 0, 0))});
    options->btnPreProcess()->Push();
    EXPECT_EQ(texts(), QStringList{"Are you sure you wish to pre-process this category?"});
    EXPECT_FALSE(fw::SingleInstance<skyloom::PreProcessProgress>::exists());

    // Shown first, so that being invisible afterwards proves that the close request hid it. The
    // request returns false and the same window is handed out again, with its settings still in
    // it.
    options->Show();
    EXPECT_TRUE(options->requestClose(false) == false);
    EXPECT_FALSE(options->Visible());
    EXPECT_EQ(frmPreProcess(), options);
}

TEST_F(Run, MenuShowsTheDialogAndTheStoreFillsItsPicker) {
    // The program's shell and store windows give way to the ones before after the test.
    const skyloom::cycle::ScopedShell keepShell(nullptr);
    // Both guards stand before installApplication(), which installs the windows they later put
    // back.
    const skyloom::categories::ScopedStoreWindows keepStore(nullptr);
    skyloom::wiring::installApplication();
    skyloom::App shell;
    shell._ToolsPreProcessWallpapers_Action();
    EXPECT_TRUE(frmPreProcess()->Visible());
    skyloom::categories::StoreWindows& store = skyloom::categories::storeWindows();
    // Without this the rows "Nature" and "Empty" from SetUp() would make the count 4.
    store.clearPreProcessPicker();
    store.addToPreProcessPicker("Sea");
    store.addToPreProcessPicker("Hills");
    EXPECT_EQ(frmPreProcess()->cboPreProcessCategory()->ListCount(), 2);
    EXPECT_EQ(frmPreProcess()->cboPreProcessCategory()->List(1), QStringLiteral("Hills"));
    // The dialog outlives the test, so it is hidden again for those that follow.
    frmPreProcess()->Hide();
}
