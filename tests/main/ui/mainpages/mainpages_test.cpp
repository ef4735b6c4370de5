// The handlers of the main window's ZiV, Groupings and Effects pages, attached as the program
// attaches them, over a data folder of the test's own.
#include "main/state/module1.h"
#include "main/ui/effectseditor/calendarguidebox.h"
#include "main/ui/effectseditor/effectsconfig.h"
#include "main/ui/effectseditor/profileeditor.h"
#include "main/ui/mainpages/groupingspage.h"
#include "main/ui/mainpages/pagewiring.h"
#include "main/ui/mainpages/pipprofiles.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "platform/core/filewriter.h"
#include "platform/pictures/codecs.h"
#include "platform/pictures/graphics.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"

#include "tests/main/ui/windowtestkit.h"
#include "tests/support/printers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeView>
#include <gtest/gtest.h>

#include <optional>

namespace {

namespace M = skyloom::Module1;
using skyloom::frmEffectsConfig;
using skyloom::frmSkyloom;
using skyloom::frmZiv;
using skyloom::MainWindow;
using skyloom::ZivGuideBoxInstance;

// Answers colour pickers from a queue and remembers the colour each one opened on.
class ColourSink : public fw::DialogSink {
public:
    // Taken from the front, one entry for each picker. An entry without a colour stands for a
    // cancelled picker.
    std::vector<std::optional<QColor>> answers;
    QStringList prompts;
    std::vector<QColor> starts;
    // Prompt and start colour are noted before the queue is looked at, so a cancelled picker
    // leaves a trace too. An empty queue answers as a cancel, which means a test that forgets to
    // queue a colour sees an unchanged swatch rather than a crash.
    std::optional<QColor> selectColor(const QString& prompt, const QColor& start) override {
        prompts << prompt;
        starts.push_back(start);
        if (answers.empty()) {
            return std::nullopt;
        }
        // Copied before the erase, because front() is a reference into the vector and erase would
        // destroy the value behind it.
        const std::optional<QColor> answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
};

// The folder location, monitor data, dialog sink and windows are all global to the process, so
// each test sets them up anew and takes them down again. The helpers below work on files in the
// test's folder and on the lists of the one main window.
class MainPages : public ::testing::Test {
protected:
    // The order matters: folder and monitor data are in place before the main window is made, old
    // windows are gone before handlers are attached, and attachPages comes last because its
    // argument frmSkyloom() is the window the test then uses.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("Skyloom/categories"));
        QDir(dir.path()).mkpath(QStringLiteral("Skyloom/effects"));
        // The location is the temporary folder itself; the program's files lie one level down in
        // Skyloom, which is where path() looks.
        M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(dir.path()));
        M::MonitorCount = 2;
        M::ADDesktopX = {};
        M::ADDesktopY = {};
        // The index is the monitor number. Monitor 1 keeps the edges 0 and 0 from the reset above,
        // so a field value of 50 for X means 50 on monitor 1 and 1280 + 50 = 1330 on monitor 2.
        M::ADDesktopX[2] = 1280;
        M::ADDesktopY[2] = 200;
        destroyWindows();
        // The fixture keeps its own pointer to the sink, so a test can queue answers and read
        // prompts while the dialogs use it.
        fw::setDialogSink(colours);
        skyloom::mainpages::attachPages(*frmSkyloom());
    }
    // Windows go first, while the folder and monitor data their handlers read are still set. The
    // temporary folder itself is removed later, when the fixture's dir member is destroyed.
    void TearDown() override {
        destroyWindows();
        fw::setDialogSink(nullptr);
        M::preferenceLocation = nullptr;
        M::MonitorCount = 0;
        M::ADDesktopX = {};
        M::ADDesktopY = {};
    }
    // Called at both ends of a test, so that neither field values nor attached handlers pass from
    // one test's windows to the next.
    static void destroyWindows() {
        fw::SingleInstance<MainWindow>::destroy();
        fw::SingleInstance<skyloom::EffectsConfigWindow>::destroy();
        ZivGuideBoxInstance::destroy();
        skyloom::CalendarGuideBoxInstance::destroy();
    }
    QString path(const QString& name) const {
        return dir.filePath(QStringLiteral("Skyloom/") + name);
    }
    // The file is closed when the function returns, so the program reads complete content. A
    // failed ASSERT here ends only this helper; the test goes on with the failure recorded.
    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The marker keeps a file that is not there apart from one that is empty, which a bare
    // readAll() would report alike.
    QByteArray bytes(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Texts come in the order the boxes appeared, over the whole test. Later checks therefore
    // count from the first message, not from the last action.
    QStringList texts() const {
        QStringList out;
        for (const auto& m : messages.messages()) {
            out << m.text;
        }
        return out;
    }
    static QStringList rows(const fw::ListBox* list, int column = 0) {
        QStringList out;
        for (int r = 0; r < list->ListCount(); ++r) {
            out << list->Cell(r, column);
        }
        return out;
    }
    // Selects the profile list's row of that name.
    static void choose(const QString& name) {
        fw::ListBox* list = frmSkyloom()->lstPips();
        for (int r = 0; r < list->ListCount(); ++r) {
            if (list->Cell(r, 0) == name) {
                // Setting the index runs the page's selection handler, which is what loads the
                // profile. Tests that choose the same profile twice set the index to -1 in
                // between, so that the second choice is a change again.
                list->setListIndex(r);
                return;
            }
        }
        // Records the failure without stopping the test, so the checks that follow may fail as
        // well for the same reason.
        ADD_FAILURE() << "no profile " << name.toStdString();
    }

    QTemporaryDir dir;
    fw::MessageRecorder messages;
    std::shared_ptr<ColourSink> colours = std::make_shared<ColourSink>();
};

// --- ZiV profiles ------------------------------------------------------------------------------

TEST_F(MainPages, TheProfileListHoldsZivFilesNamedWithoutTheirLastEnding) {
    // Only "a.ziv" is expected in the list: the second name starts with a dot and the third has
    // another ending. The files are empty, which does not keep them out of the list.
    for (const char* name : {"a.ziv", ".hidden.ziv", "notes.txt"}) {
        write(QString::fromLatin1(name), "");
    }
    M::loadPips();
    EXPECT_EQ(rows(frmSkyloom()->lstPips()), QStringList{"a"});
    EXPECT_FALSE(ZivGuideBoxInstance::exists()); // nothing selected, nothing loaded

    // Only the last ending is cut off, so this file is listed as "a.ziv". That row must not be
    // mixed up with the file a.ziv, whose row is "a".
    write(QStringLiteral("a.ziv.ziv"), "1\n1\n1\n300\n200\n");
    M::loadPips();
    EXPECT_EQ(rows(frmSkyloom()->lstPips()), (QStringList{"a", "a.ziv"}));
    choose(QStringLiteral("a.ziv"));
    frmSkyloom()->spnPiPX()->setText(QStringLiteral("66"));
    frmSkyloom()->btnZivSave()->Push();
    EXPECT_TRUE(bytes(QStringLiteral("a.ziv.ziv")).startsWith("1\n66\n"));
    // An empty result, not "<missing>", shows that the neighbour file is still there and was not
    // written to.
    EXPECT_EQ(bytes(QStringLiteral("a.ziv")), QByteArray());
    // Refilled with the saved profile selected again.
    EXPECT_EQ(frmSkyloom()->lstPips()->ListIndex(), 1);
}

TEST_F(MainPages, ChoosingAProfileFillsThePageAndPlacesTheGuideBoxOnItsMonitor) {
    // The lines in order: monitor, X, Y, width, height, category, border on or off, border size,
    // then red, green and blue of the colour and the same three for the background.
    write(QStringLiteral("Corner.ziv"),
          "2\n50\n40\n320\n180\nSea\ntrue\nabc\n255\n255\n0\n1\n2\n3\n");
    write(QStringLiteral("Copy.ziv"), "0\n007\nabc\n300\n200\n\n1\n1\n9\n8\n7\n");
    M::loadPips();
    MainWindow* w = frmSkyloom();

    choose(QStringLiteral("Corner"));
    ASSERT_TRUE(ZivGuideBoxInstance::exists());
    EXPECT_TRUE(frmZiv()->Visible());
    EXPECT_EQ(frmZiv()->Left(), 1330); // monitor 2's left edge + X
    EXPECT_EQ(frmZiv()->Top(), 240);   // monitor 2's top edge + Y
    EXPECT_EQ(frmZiv()->Width(), 320);
    EXPECT_EQ(frmZiv()->Height(), 180);
    // The text inside the box has to follow the box's width, not only the window around it.
    EXPECT_EQ(frmZiv()->StaticText1()->Width(), 320);
    EXPECT_EQ(w->spnZiVMonNum()->Text(), QStringLiteral("2"));
    EXPECT_EQ(w->cboZiVCategory1()->Text(), QStringLiteral("Sea"));
    EXPECT_TRUE(w->chkZiVBorder1()->Value());
    // The border size is taken over as plain text, whereas X and Y go through the whole number
    // reading: the same "abc" becomes 0 as the Y of the next profile.
    EXPECT_EQ(w->spnZiVBorderSize()->Text(), QStringLiteral("abc")); // unchanged
    EXPECT_EQ(w->colZiVColour()->FillColor(), QColor(255, 255, 0));
    EXPECT_EQ(w->colZivBackCol()->FillColor(), QColor(1, 2, 3));

    // Eleven lines, monitor 0, numbers with zeros and letters, a border line of "1".
    choose(QStringLiteral("Copy"));
    // Monitor 0 is shown as 1, whose edges are 0 and 0. With X "007" read as 7 and Y "abc" read as
    // 0, the box lands at 7, 0 below.
    EXPECT_EQ(w->spnZiVMonNum()->Text(), QStringLiteral("1"));
    EXPECT_EQ(w->spnPiPX()->Text(), QStringLiteral("7"));
    EXPECT_EQ(w->spnPiPY()->Text(), QStringLiteral("0"));
    EXPECT_FALSE(w->chkZiVBorder1()->Value());
    EXPECT_EQ(w->colZiVColour()->FillColor(), QColor(9, 8, 7));
    // An eleven-line file ends before the background colour. The absent lines count as 0 each, so
    // the swatch turns black instead of keeping 1, 2, 3 from the profile before.
    EXPECT_EQ(w->colZivBackCol()->FillColor(), QColor(0, 0, 0));
    EXPECT_EQ(frmZiv()->Left(), 7);
    EXPECT_EQ(frmZiv()->Top(), 0);

    // A new box after a close takes the profile's rectangle although no field changes.
    skyloom::closeZivGuideBox();
    // Clears the selection, so that choosing Copy is a change although it was the last profile
    // chosen.
    w->lstPips()->setListIndex(-1);
    choose(QStringLiteral("Copy"));
    EXPECT_EQ(frmZiv()->Width(), 300);
    EXPECT_EQ(frmZiv()->Height(), 200);
    EXPECT_EQ(frmZiv()->Left(), 7);

    // A file removed behind the program's back: the box shows, the fields stay.
    QFile::remove(path(QStringLiteral("Corner.ziv")));
    w->lstPips()->setListIndex(-1);
    choose(QStringLiteral("Corner"));
    EXPECT_EQ(w->spnPiPX()->Text(), QStringLiteral("7"));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(MainPages, SaveWritesTheFourteenLinesAsTheFieldsStandThenClosesTheGuideBox) {
    // An eleven-line profile goes in and fourteen lines come out: saving adds the three background
    // lines.
    write(QStringLiteral("Corner.ziv"), "1\n100\n100\n300\n200\n\nTrue\n1\n255\n255\n0\n");
    M::loadPips();
    choose(QStringLiteral("Corner"));
    MainWindow* w = frmSkyloom();
    // Saving writes the field's text as it stands, so the file gets "12px". The number is cleaned
    // up only when the file is read again, which is why the field shows 12 at the end.
    w->spnPiPW()->setText(QStringLiteral("12px"));
    w->cboZiVCategory1()->setText(QStringLiteral("Sea"));
    w->colZivBackCol()->setFillColor(QColor(10, 20, 30));
    w->btnZivSave()->Push();
    EXPECT_EQ(bytes(QStringLiteral("Corner.ziv")),
              QByteArray("1\n100\n100\n12px\n200\nSea\nTrue\n1\n255\n255\n0\n10\n20\n30\n"));
    EXPECT_EQ(texts(), QStringList{"ZiV profile saved."});
    // The box has to be gone even though the profile was read back into the fields, and a changed
    // field alone is enough to create one, as the edit below shows.
    EXPECT_FALSE(ZivGuideBoxInstance::exists());
    EXPECT_EQ(w->spnPiPW()->Text(), QStringLiteral("12")); // read back from the file

    // A later edit places a new hidden box.
    w->spnPiPX()->setText(QStringLiteral("30"));
    EXPECT_TRUE(ZivGuideBoxInstance::exists());
    // Editing a field makes and places the box but does not show it; choosing a profile is what
    // made it visible in the test above.
    EXPECT_FALSE(frmZiv()->Visible());
}

TEST_F(MainPages, SaveWithoutAProfileFileOrWhenTheDiskFailsSaysSo) {
    // The five lines stop after the height, which is enough for the profile to load.
    write(QStringLiteral("Corner.ziv"), "1\n100\n100\n300\n200\n");
    M::loadPips();
    frmSkyloom()->btnZivSave()->Push(); // nothing selected: the file ".ziv" is meant
    EXPECT_EQ(texts(), QStringList{"cannot locate ZiV file"});
    EXPECT_FALSE(QFile::exists(path(QStringLiteral(".ziv"))));

    choose(QStringLiteral("Corner"));
    frmSkyloom()->spnPiPX()->setText(QStringLiteral("5"));
    {
        // The fault lasts for this block only, so the checks and the second save after it meet a
        // working disk.
        fw::testseams::ScopedWriteFault diskFull(4);
        frmSkyloom()->btnZivSave()->Push();
    }
    // ASSERT, because the at() calls below need the second entry to exist.
    ASSERT_EQ(texts().size(), 2);
    EXPECT_TRUE(texts().at(1).startsWith(QStringLiteral("ZiV profile could not be saved.\n\n")));
    EXPECT_TRUE(texts().at(1).contains(QStringLiteral("No space left on device")));
    // X is still 100, not the edited 5: a failed save leaves the old content complete instead of a
    // file cut off in the middle.
    EXPECT_EQ(bytes(QStringLiteral("Corner.ziv")), QByteArray("1\n100\n100\n300\n200\n"));
    // The guide box closes after a failed save just as after a good one.
    EXPECT_FALSE(ZivGuideBoxInstance::exists());

    // A category that code gave a line break is refused by the line encoder, which names the
    // file and the line; nothing of the file is written.
    frmSkyloom()->cboZiVCategory1()->setText(QStringLiteral("Wide\nTall"));
    frmSkyloom()->btnZivSave()->Push();
    ASSERT_EQ(texts().size(), 3);
    EXPECT_TRUE(texts().at(2).startsWith(QStringLiteral("ZiV profile could not be saved.\n\n")));
    // The category is the sixth line, after monitor, X, Y, width and height. A line break inside
    // it would push all later lines down by one when the file is read.
    EXPECT_TRUE(texts().at(2).contains(QStringLiteral("line 6 of ")));
    // The message shows the break as a backslash and an n, so the refused text stays on one line.
    EXPECT_TRUE(texts().at(2).contains(QStringLiteral("Corner.ziv: Wide\\nTall")));
    EXPECT_EQ(bytes(QStringLiteral("Corner.ziv")), QByteArray("1\n100\n100\n300\n200\n"));
}

TEST_F(MainPages, DeleteAsksFirstThenNeedsAProfile) {
    write(QStringLiteral("Corner.ziv"), "1\n100\n100\n300\n200\n");
    M::loadPips();
    MainWindow* w = frmSkyloom();
    // Nothing is selected, yet the question comes first and the check for a profile only after it
    // is accepted. The recorder accepts unless setAnswer(false) was called.
    w->btnDelZiv()->Push();
    EXPECT_EQ(texts(), (QStringList{"Are you sure you want to delete this ZiV?",
                                    "You must selected a ZiV profile first"}));

    // Cancel keeps the file and puts its values back over an unsaved edit.
    choose(QStringLiteral("Corner"));
    w->spnPiPX()->setText(QStringLiteral("5"));
    messages.setAnswer(false);
    w->btnDelZiv()->Push();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Corner.ziv"))));
    // Cancelling reads the file again, so the unsaved 5 is lost and 100 returns.
    EXPECT_EQ(w->spnPiPX()->Text(), QStringLiteral("100"));

    messages.setAnswer(true);
    w->btnDelZiv()->Push();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Corner.ziv"))));
    EXPECT_EQ(w->lstPips()->ListCount(), 0);
    // The deletion empties the list but not the fields, which keep the values of the deleted
    // profile.
    EXPECT_EQ(w->spnPiPX()->Text(), QStringLiteral("100"));
    // Two texts from the first press and one question each for the cancelled and the accepted one.
    // A successful deletion adds no message of its own.
    EXPECT_EQ(texts().size(), 4);
}

TEST_F(MainPages, FieldsArrowsAndPickersMoveTheGuideBox) {
    MainWindow* w = frmSkyloom();
    // No profile is selected here: field changes alone create the box and move it. After the three
    // edits it stands at 1280 + 50 and 200 + 40.
    w->spnPiPX()->setText(QStringLiteral("50"));
    w->spnPiPY()->setText(QStringLiteral("40"));
    w->spnZiVMonNum()->setText(QStringLiteral("2"));
    EXPECT_EQ(frmZiv()->Left(), 1330);
    EXPECT_EQ(frmZiv()->Top(), 240);
    // A typed 0 is corrected to 1 in the field itself, and the box returns to the edges of monitor
    // 1.
    w->spnZiVMonNum()->setText(QStringLiteral("0"));
    EXPECT_EQ(w->spnZiVMonNum()->Text(), QStringLiteral("1"));
    EXPECT_EQ(frmZiv()->Left(), 50);
    EXPECT_EQ(frmZiv()->Top(), 40);
    w->spnZiVMonNum()->setText(QStringLiteral("11")); // no such monitor: the box stays
    EXPECT_EQ(frmZiv()->Left(), 50);

    // A typed 50 is accepted at first. The down arrow would give 49, below the smallest width, and
    // so lands on 100.
    w->spnPiPW()->setText(QStringLiteral("50"));
    w->udPiPW()->clickDown();
    EXPECT_EQ(w->spnPiPW()->Text(), QStringLiteral("100"));
    EXPECT_EQ(frmZiv()->Width(), 100);
    w->spnZiVMonNum()->setText(QStringLiteral("2"));
    // The up arrow stops at the number of monitors, which SetUp made 2, although typing 11 was
    // possible above.
    w->udZiVMonNum()->clickUp();
    EXPECT_EQ(w->spnZiVMonNum()->Text(), QStringLiteral("2"));

    w->spnPiPH()->setText(QStringLiteral("49"));
    EXPECT_EQ(frmZiv()->Height(), 49); // typed sizes pass until the field is left
    // Called directly, since no real focus change takes place in the test. This is the step that
    // raises a typed height to the minimum and passes it on to the box.
    w->spnPiPH()->LostFocus();
    EXPECT_EQ(w->spnPiPH()->Text(), QStringLiteral("50"));
    EXPECT_EQ(frmZiv()->Height(), 50);
    // An empty width counts as too small and is raised like a small number.
    w->spnPiPW()->setText(QString());
    w->spnPiPW()->LostFocus();
    EXPECT_EQ(w->spnPiPW()->Text(), QStringLiteral("100"));

    // Pickers open on black; cancelling keeps the swatch.
    colours->answers = {std::nullopt, QColor(200, 0, 0)};
    const QColor before = w->colZiVShadowCol()->FillColor();
    w->btnDisplayShadow1()->Push();
    EXPECT_EQ(w->colZiVShadowCol()->FillColor(), before);
    w->btnDisplayColour11()->Push();
    EXPECT_EQ(w->colZivBackCol()->FillColor(), QColor(200, 0, 0));
    EXPECT_EQ(colours->prompts, (QStringList{"Select background colour", "Select text colour"}));
    for (const QColor& start : colours->starts) {
        EXPECT_EQ(start, QColor(0, 0, 0));
    }
}

// --- Groupings ---------------------------------------------------------------------------------

TEST_F(MainPages, ARowDraggedIntoAGroupingIsSavedAsOneLine) {
    MainWindow* w = frmSkyloom();
    fw::ListBox* pictures = w->lstGroupList();
    fw::ListBox* grouping = w->lstGroupings();
    // Column 0 holds the full location and column 1 the name to show. Dragging and saving use only
    // the location.
    pictures->AddRow({QStringLiteral("/p/Beach.jpg"), QStringLiteral("Beach.jpg")});

    fw::DragItem item;
    EXPECT_FALSE(pictures->DragRow(0, item)); // no grouping named yet
    EXPECT_EQ(texts(), QStringList{"You must create or select a grouping first"});
    EXPECT_EQ(pictures->ListCount(), 1);

    // A name is enough to enable the list and allow dragging; the file comes into being with the
    // first save.
    w->cboGroups()->setText(QStringLiteral("Trip")); // no file yet
    EXPECT_TRUE(grouping->Enabled());
    ASSERT_TRUE(pictures->DragRow(0, item));
    EXPECT_EQ(item.text, QStringLiteral("/p/Beach.jpg\n"));
    // The last argument tells whether the drop was taken. The source row is removed only when it
    // is true, so an abandoned drag loses nothing.
    pictures->DragFinished(0, false); // dropped nowhere: the row stays
    EXPECT_EQ(pictures->ListCount(), 1);

    // The drag item's line end ends its one line: the row holds the location alone.
    windowtest::dropText(grouping->tree()->viewport(), item.text);
    pictures->DragFinished(0, true);
    EXPECT_EQ(pictures->ListCount(), 0);
    ASSERT_EQ(grouping->ListCount(), 1);
    EXPECT_EQ(grouping->Cell(0, 0), QStringLiteral("/p/Beach.jpg"));
    // The dragged text carried no display name, so the drop made it from the end of the location.
    EXPECT_EQ(grouping->Cell(0, 1), QStringLiteral("Beach.jpg"));
    grouping->DropObject(fw::DragItem{}, 2); // no text: nothing
    // Text made of line ends alone holds no location and must not add blank rows.
    windowtest::dropText(grouping->tree()->viewport(), QStringLiteral("\r\n\n"));
    EXPECT_EQ(grouping->ListCount(), 1);

    w->btnGroupSave()->Push();
    EXPECT_EQ(bytes(QStringLiteral("Trip.grp")), QByteArray("/p/Beach.jpg\n"));
    EXPECT_EQ(texts().back(), QStringLiteral("Grouping saved."));
    // Emptying the name and setting it again makes the page read the file. The file holds
    // locations only, so the names in column 1 are rebuilt from them.
    w->cboGroups()->setText(QString());
    w->cboGroups()->setText(QStringLiteral("Trip"));
    EXPECT_EQ(rows(grouping), QStringList{"/p/Beach.jpg"});
    EXPECT_EQ(rows(grouping, 1), QStringList{"Beach.jpg"});

    // A row dropped on its own list moves to its end.
    grouping->AddRow({QStringLiteral("/p/Sea.jpg"), QStringLiteral("Sea.jpg")});
    ASSERT_TRUE(grouping->DragRow(0, item));
    windowtest::dropText(grouping->tree()->viewport(), item.text);
    // The drop has added the copy at the end, so index 0 still means the dragged row: Beach, Sea,
    // Beach becomes Sea, Beach. A copy put in front would shift the index and the wrong row would
    // go.
    grouping->DragFinished(0, true);
    EXPECT_EQ(rows(grouping), (QStringList{"/p/Sea.jpg", "/p/Beach.jpg"}));
}

TEST_F(MainPages, TheThumbnailReaderFollowsTheEndOfTheLocation) {
    // One flat colour, so a single pixel is enough to tell which picture was read.
    const auto picture = [](const QColor& colour, int width = 40, int height = 30) {
        const fw::PicturePtr p = fw::Picture::create(width, height);
        p->graphics().ForeColor = colour;
        p->graphics().FillRect(0, 0, width, height);
        return p;
    };
    const auto file = [this](const QString& name, const QByteArray& content) {
        write(name, content);
        return path(name);
    };
    const QString png = path(QStringLiteral("red.png"));
    ASSERT_TRUE(fw::savePNG(*picture(Qt::red), fw::Path::fromCarried(png)));
    const QString jpeg = path(QStringLiteral("blue.jpeg"));
    ASSERT_TRUE(fw::saveJPEG(*picture(Qt::blue), fw::Path::fromCarried(jpeg), 95));
    const QByteArray jpegBytes = bytes(QStringLiteral("blue.jpeg"));
    // Big enough that the file cut to two thirds further down still holds picture data.
    const QString large = path(QStringLiteral("large.jpg"));
    ASSERT_TRUE(fw::saveJPEG(*picture(Qt::blue, 640, 480), fw::Path::fromCarried(large), 95));
    const QByteArray largeBytes = bytes(QStringLiteral("large.jpg"));
    // Written in capitals, to show that the case of the ending does not matter.
    const QString tiff = path(QStringLiteral("green.TIFF"));
    ASSERT_TRUE(picture(Qt::green)->image().save(tiff, "TIFF"));
    const QByteArray pngBytes = bytes(QStringLiteral("red.png"));

    struct Case {
        QString location;
        std::optional<QColor> shown; // nothing: the thumbnail stays as it was
    };
    const Case cases[] = {
        {png, QColor(Qt::red)},
        {jpeg, QColor(Qt::blue)},
        // A damaged JPEG ending in "JPG" still gives what it holds.
        {file(QStringLiteral("cut.JPG"), largeBytes.left(largeBytes.size() * 2 / 3)),
         QColor(Qt::blue)},
        {tiff, QColor(Qt::green)},
        // Any other ending takes the framework's reader, which goes by the content.
        {file(QStringLiteral("red.bmp-like"), pngBytes), QColor(Qt::red)},
        // A JPEG or PNG ending takes its own reader only.
        {file(QStringLiteral("png-inside.jpg"), pngBytes), std::nullopt},
        {file(QStringLiteral("jpeg-inside.png"), jpegBytes), std::nullopt},
    };
    fw::ListBox* list = frmSkyloom()->lstGroupList();
    fw::Canvas* thumbnail = frmSkyloom()->imgGroupings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        // Emptied before each case, so that a picture found afterwards was set by this selection
        // and not left over from the case before.
        thumbnail->setBackdrop(nullptr);
        list->DeleteAllRows();
        list->AddRow({c.location, QString()});
        list->setListIndex(0);
        const fw::PicturePtr shown = thumbnail->Backdrop();
        // Stops the test on a mismatch, which makes it sure that c.shown holds a colour wherever
        // it is read below.
        ASSERT_EQ(bool(shown), c.shown.has_value());
        if (shown) {
            // The thumbnail has one fixed size, whether the source was 40 by 30 or 640 by 480.
            EXPECT_EQ(QSize(shown->Width(), shown->Height()), QSize(96, 67));
            // Halfway across but near the top, row 10 of 67, because the cut JPEG lacks its lower
            // part.
            const QColor centre = shown->Pixel(48, 10);
            // The differences of the three channels are added up and may reach 40, since JPEG and
            // scaling shift colours a little: 2, 0, 250 against pure blue gives 2 + 0 + 5 = 7.
            EXPECT_LE(std::abs(centre.red() - c.shown->red()) +
                          std::abs(centre.green() - c.shown->green()) +
                          std::abs(centre.blue() - c.shown->blue()),
                      40);
        }
    }
}

TEST_F(MainPages, EmptyGroupingsAndNamesThatCannotBeFiles) {
    MainWindow* w = frmSkyloom();
    write(QStringLiteral("Empty.grp"), "\n\n");
    // An unsaved row from before; loading a grouping replaces the rows, so it must be gone even
    // though the file has only blank lines.
    w->lstGroupings()->AddRow(QStringLiteral("/p/old.jpg"));
    w->cboGroups()->setText(QStringLiteral("Empty"));
    EXPECT_TRUE(w->lstGroupings()->Enabled());
    EXPECT_EQ(w->lstGroupings()->ListCount(), 0);

    w->cboGroups()->setText(QString());
    // Without a name no question is asked, unlike the ZiV page, where the question precedes the
    // check.
    w->btnDeleteGroup()->Push();
    EXPECT_EQ(texts(), QStringList{"Please select a grouping first"});

    // Groupings lie in the Skyloom folder, so this name would lead to a file one level above it.
    // Both saving and deleting must refuse it.
    w->cboGroups()->setText(QStringLiteral("../Trip"));
    w->btnGroupSave()->Push();
    w->btnDeleteGroup()->Push();
    EXPECT_EQ(texts(), (QStringList{"Please select a grouping first", "Could not create grouping.",
                                    "Are you sure you want to delete the current grouping?",
                                    "Couldn't delete grouping"}));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Trip.grp"))));

    // A save that fails on the disk keeps the previous file whole.
    write(QStringLiteral("Trip.grp"), "/p/a.jpg\n");
    w->cboGroups()->setText(QStringLiteral("Trip"));
    // Makes the list differ from the file, so a save that went through would show in the bytes
    // compared below.
    w->lstGroupings()->AddRow(QStringLiteral("/p/a-much-longer-name-than-before.jpg"));
    {
        fw::testseams::ScopedWriteFault diskFull(12);
        w->btnGroupSave()->Push();
    }
    EXPECT_TRUE(texts().back().startsWith(QStringLiteral("Could not create grouping.\n\n")));
    EXPECT_TRUE(texts().back().contains(QStringLiteral("No space left on device")));
    EXPECT_EQ(bytes(QStringLiteral("Trip.grp")), QByteArray("/p/a.jpg\n"));

    // A confirmed deletion takes the name off the list and leaves the rows.
    w->cboGroups()->setText(QStringLiteral("Empty"));
    w->lstGroupings()->AddRow(QStringLiteral("/p/kept.jpg"));
    w->btnDeleteGroup()->Push();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Empty.grp"))));
    EXPECT_EQ(w->cboGroups()->ListCount(), 1); // Trip is left
    // Empty.grp gave no rows, so the one row left is the unsaved one added just before the
    // deletion.
    EXPECT_EQ(w->lstGroupings()->ListCount(), 1);
}

// --- Effects slots -----------------------------------------------------------------------------

TEST_F(MainPages, TheMultiSlotHasItsOwnOptionsAndTitle) {
    MainWindow* w = frmSkyloom();
    skyloom::EffectsConfigWindow* editor = frmEffectsConfig();
    // Slot 11 is the Multi slot. Pressing it opens the editor with the multi option enabled and
    // two groups of the single monitors disabled.
    EXPECT_FALSE(w->MonitorEffects(11)->MouseDown(5, 5));
    EXPECT_TRUE(editor->Visible());
    EXPECT_TRUE(editor->chkMultiOverscale()->Enabled());
    EXPECT_FALSE(editor->GroupBox10()->Enabled());
    EXPECT_FALSE(editor->GroupBox4()->Enabled());
    EXPECT_EQ(editor->Title(), QStringLiteral("Effects for Multi"));
    EXPECT_EQ(editor->monitorNum, 11);

    // Switched on before changing slots: slot 3 must clear the option as well as disable it, or a
    // setting that cannot be reached there would stay on.
    editor->chkMultiOverscale()->setValue(true);
    w->MonitorEffects(3)->MouseDown(5, 5);
    EXPECT_FALSE(editor->chkMultiOverscale()->Value());
    EXPECT_FALSE(editor->chkMultiOverscale()->Enabled());
    EXPECT_TRUE(editor->GroupBox10()->Enabled());
    EXPECT_TRUE(editor->GroupBox4()->Enabled());
    EXPECT_EQ(editor->Title(), QStringLiteral("Effects for 3"));
    EXPECT_EQ(editor->monitorNum, 3);
}

TEST_F(MainPages, MonitorOneCannotUseItsOwnPictureAndMissingProfilesAreTheDefaults) {
    skyloom::EffectsConfigWindow* editor = frmEffectsConfig();
    editor->chkUsePrimaryImage()->setValue(true);
    editor->spnIgnoreResize()->setText(QStringLiteral("777"));
    // Both slots get the same values from the editor's fields, so what differs when they are
    // opened comes from the slot number alone.
    M::saveEffects(1);
    M::saveEffects(2);
    MainWindow* w = frmSkyloom();

    w->MonitorEffects(1)->MouseDown(5, 5);
    // The saved profile says on, but slot 1 shows the option off and locked.
    EXPECT_FALSE(editor->chkUsePrimaryImage()->Value());
    EXPECT_FALSE(editor->chkUsePrimaryImage()->Enabled());
    w->MonitorEffects(2)->MouseDown(5, 5);
    EXPECT_TRUE(editor->chkUsePrimaryImage()->Value());
    // Opening slot 1 must not leave the option locked for the slots after it, nor lose the value
    // saved for slot 2.
    EXPECT_TRUE(editor->chkUsePrimaryImage()->Enabled());
    EXPECT_EQ(editor->spnIgnoreResize()->Text(), QStringLiteral("777"));

    // Slot 3 has no profile of its own: it shows the default, not monitor 2's values.
    w->MonitorEffects(3)->MouseDown(5, 5);
    // The editor still held 777 from slot 2, so 1000 shows that the fields were reset and not just
    // left alone.
    EXPECT_EQ(editor->spnIgnoreResize()->Text(), QStringLiteral("1000"));
    EXPECT_FALSE(editor->chkUsePrimaryImage()->Value());
    EXPECT_EQ(editor->Title(), QStringLiteral("Effects for 3"));
    EXPECT_EQ(editor->monitorNum, 3);
}

} // namespace
