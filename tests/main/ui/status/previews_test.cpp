// The effects slots' previews, the preview of the selected picture and the preview window.
#include "main/ui/mainwindow/pictures.h"
#include "main/ui/status/previewselected.h"
#include "main/ui/status/smallstatefiles.h"
#include "main/ui/status/thumbnails.h"
#include "platform/core/filewriter.h"
#include "platform/ui/menu.h"
#include "statusfixture.h"
#include "tests/support/httpserver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QWindow>

namespace {

using namespace statustest;
using skyloom::frmPreview;
using skyloom::frmSkyloom;
using skyloom::PreviewWindow;

void jpeg(const QString& path, int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "JPEG"));
}

TEST_F(StatusTest, SlotPreviewsComeFromTheComposedPicturesOnly) {
    M::MonitorCount = 2;
    skyloom::MainWindow* main = frmSkyloom();
    const fw::PicturePtr slot1 = main->MonitorEffects(1)->Backdrop();
    const fw::PicturePtr slot11 = main->MonitorEffects(11)->Backdrop();
    ASSERT_EQ(slot11, skyloom::pictures::multi());
    jpeg(data.path(QStringLiteral("monitor 2.jpg")), 1920, 1080, Qt::red); // SLProc's spelling
    M::updatePreviews();
    const fw::PicturePtr slot2 = main->MonitorEffects(2)->Backdrop();
    ASSERT_TRUE(slot2);
    EXPECT_EQ(slot2->Width(), 133);
    EXPECT_EQ(slot2->Height(), 100);
    EXPECT_GT(slot2->Pixel(66, 50).red(), 200); // stretched over the whole slot
    EXPECT_GT(slot2->Pixel(1, 1).red(), 200);
    EXPECT_EQ(main->MonitorEffects(1)->Backdrop(), slot1);
    EXPECT_EQ(main->MonitorEffects(11)->Backdrop(), slot11);

    // The first candidate wins over the others.
    jpeg(data.path(QStringLiteral("skyloom1_0.jpg")), 64, 48, Qt::blue);
    M::updatePreviews();
    EXPECT_GT(main->MonitorEffects(1)->Backdrop()->Pixel(66, 50).blue(), 200);
    jpeg(data.path(QStringLiteral("Monitor 1.jpg")), 64, 48, Qt::green);
    M::updatePreviews();
    EXPECT_GT(main->MonitorEffects(1)->Backdrop()->Pixel(66, 50).green(), 200);
}

TEST(PreviewText, SizeLineAndTitle) {
    using skyloom::preview::sizeLine;
    using skyloom::preview::titleLine;
    EXPECT_EQ(sizeLine(1920, 1200, 250880), QStringLiteral("1920 x 1200\n245Kb"));
    EXPECT_EQ(sizeLine(10, 10, 511), QStringLiteral("10 x 10\n0Kb"));
    EXPECT_EQ(sizeLine(10, 10, 512), QStringLiteral("10 x 10\n1Kb"));
    EXPECT_EQ(titleLine(QString()), QString());
    EXPECT_EQ(titleLine(QStringLiteral("Subject=a|Keywords=b|Comments=c|Title=Pier|Width=1")),
              QStringLiteral("\nPier"));
    EXPECT_EQ(titleLine(QStringLiteral("S=|K=|C=|Title=|W=")), QStringLiteral("\n"));
    EXPECT_EQ(titleLine(QStringLiteral("S=|K=|C=|Title=a=b|W=")), QStringLiteral("\nb"));
    EXPECT_EQ(titleLine(QStringLiteral("S=|K=|C=|no equals")), QStringLiteral("\nno equals"));
    EXPECT_EQ(titleLine(QStringLiteral("short")), QStringLiteral("\n"));
}

class Preview : public StatusTest {
protected:
    void SetUp() override {
        StatusTest::SetUp();
        M::previewWidth = 300;
        M::previewHeight = 267;
    }
    // One row per path, with its summary; selects `selected` (-1: none).
    void rows(const QStringList& paths, int selected, const QString& summary = {}) {
        fw::ListBox* list = frmSkyloom()->lstWallFiles();
        list->DeleteAllRows();
        for (const QString& path : paths) {
            list->AddRow(QStringList{path, QFileInfo(path).fileName(), summary});
        }
        list->setListIndex(selected);
    }
    QString details() const { return frmPreview()->lblImageDim()->Text(); }
};

TEST_F(Preview, APictureIsFittedCentredAndDescribed) {
    const QString wide = data.picture(QStringLiteral("wide.png"), 596, 100);
    const QString small = data.picture(QStringLiteral("small.png"), 20, 40);
    rows({wide, small}, 0, QStringLiteral("Subject=|Keywords=|Comments=|Title=Harbour|Width=596"));
    frmSkyloom()->lstWallFiles()->setSelected(1, true);
    M::previewSelected();

    PreviewWindow* window = frmPreview();
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->Width(), 300);
    EXPECT_EQ(window->Height(), 267);
    fw::Canvas* canvas = window->imgCatPic();
    EXPECT_EQ(canvas->Width(), 298);
    EXPECT_EQ(canvas->Height(), 200);
    ASSERT_TRUE(canvas->Backdrop());
    EXPECT_EQ(canvas->Backdrop()->Width(), 298); // the topmost selected row, fitted
    EXPECT_EQ(canvas->Backdrop()->Height(), 50);
    EXPECT_EQ(canvas->Left(), 1);
    EXPECT_EQ(canvas->Top(), 75);
    const qint64 bytes = QFileInfo(wide).size();
    EXPECT_EQ(details(), QStringLiteral("596 x 100\n") + QString::number(qRound(bytes / 1024.0)) +
                             QStringLiteral("Kb\nHarbour"));

    // A small picture is enlarged to fit; its own size is told.
    rows({small}, 0);
    M::previewSelected();
    EXPECT_EQ(canvas->Backdrop()->Height(), 200);
    EXPECT_EQ(canvas->Backdrop()->Width(), 100);
    EXPECT_TRUE(details().startsWith(QStringLiteral("20 x 40\n")));
    EXPECT_EQ(details().count(QLatin1Char('\n')), 1);
}

// A failure is told in the window over an empty picture area, never over the picture shown
// before, and the window keeps its size; a hidden window stays hidden.
TEST_F(Preview, WhatCannotBeOpenedIsToldOverAnEmptyPicture) {
    const QString picture = data.picture(QStringLiteral("a.png"));
    const QString text = data.outside(QStringLiteral("pictures/notes.png"));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();

    for (const QString& path : {text, QStringLiteral("https://example.org/a.jpg"),
                                data.outside(QStringLiteral("gone.jpg"))}) {
        rows({picture}, 0);
        M::previewSelected();
        ASSERT_TRUE(frmPreview()->imgCatPic()->Backdrop());
        M::previewWidth = 410; // the size to give the next picture shown
        M::previewHeight = 380;
        rows({path}, 0);
        M::previewSelected();
        EXPECT_EQ(details(), QStringLiteral("Error opening image - cannot locate."));
        EXPECT_TRUE(frmPreview()->Visible());
        EXPECT_FALSE(frmPreview()->imgCatPic()->Backdrop()) << path.toStdString();
        EXPECT_EQ(frmPreview()->Width(), 300);
        EXPECT_EQ(frmPreview()->Height(), 267);
        M::previewWidth = 300;
        M::previewHeight = 267;
    }
    EXPECT_TRUE(QFile::exists(text)); // a file of the user's is never removed
    EXPECT_TRUE(status().isEmpty() || !status().contains(QStringLiteral("Downloading")));

    // Nothing selected hides the window; a failure then leaves it hidden, its stale picture gone.
    rows({picture}, 0);
    M::previewSelected();
    rows({picture}, -1);
    M::previewSelected();
    EXPECT_FALSE(frmPreview()->Visible());
    ASSERT_TRUE(frmPreview()->imgCatPic()->Backdrop());
    rows({text}, 0);
    M::previewSelected();
    EXPECT_FALSE(frmPreview()->Visible());
    EXPECT_EQ(details(), QStringLiteral("Error opening image - cannot locate."));
    EXPECT_FALSE(frmPreview()->imgCatPic()->Backdrop());
}

// The preview belongs to the main window that opened it, not to the program's leader window.
TEST_F(Preview, ThePreviewIsTransientForTheMainWindow) {
    skyloom::MainWindow* main = frmSkyloom();
    main->Show();
    rows({data.picture(QStringLiteral("a.png"))}, 0);
    M::previewSelected();
    ASSERT_TRUE(frmPreview()->Visible());
    ASSERT_TRUE(frmPreview()->windowHandle());
    EXPECT_EQ(frmPreview()->windowHandle()->transientParent(), main->windowHandle());
}

TEST_F(Preview, AWebPictureIsDownloadedIntoTheDataFolderFirst) {
    QFile served(data.picture(QStringLiteral("web.png"), 120, 60));
    ASSERT_TRUE(served.open(QIODevice::ReadOnly));
    const QByteArray png = served.readAll();
    testsupport::HttpServer server;
    server.answer("/photo.jpg", 200, png);
    server.answer("/gone.jpg", 404, "");

    rows({server.url(QStringLiteral("/photo.jpg"))}, 0);
    M::previewSelected();
    EXPECT_EQ(server.paths(), QList<QByteArray>{"/photo.jpg"});
    EXPECT_EQ(data.bytes(QStringLiteral("flickrpreview.jpg")), png);
    ASSERT_TRUE(frmPreview()->imgCatPic()->Backdrop());
    EXPECT_EQ(frmPreview()->imgCatPic()->Backdrop()->Width(), 298);
    EXPECT_TRUE(details().startsWith(QStringLiteral("120 x 60\n")));
    EXPECT_TRUE(status().isEmpty()); // "Downloading Photo..." only while it downloads

    // A failed download is told, with the service message while errors are shown.
    skyloom::frmPreferences()->chkDisplayError()->setValue(true);
    rows({server.url(QStringLiteral("/gone.jpg"))}, 0);
    M::previewSelected();
    EXPECT_EQ(details(), QStringLiteral("Error opening image - cannot locate."));
    ASSERT_FALSE(messages.messages().empty());
    EXPECT_EQ(messages.messages().back().text,
              QStringLiteral("Couldn't download photo, please try again later. Service may be "
                             "under maintenance"));
    EXPECT_EQ(data.bytes(QStringLiteral("flickrpreview.jpg")), QByteArray("<missing>"));
    EXPECT_FALSE(frmPreview()->imgCatPic()->Backdrop()); // not the picture before

    // A complete answer that holds no picture: told the same way, and not kept.
    server.answer("/noise.jpg", 200, QByteArray("\x13\x8a\xf0 random bytes, no picture"));
    rows({server.url(QStringLiteral("/photo.jpg"))}, 0);
    M::previewSelected();
    ASSERT_TRUE(frmPreview()->imgCatPic()->Backdrop());
    const size_t before = messages.messages().size();
    rows({server.url(QStringLiteral("/noise.jpg"))}, 0);
    M::previewSelected();
    EXPECT_EQ(details(), QStringLiteral("Error opening image - cannot locate."));
    EXPECT_TRUE(frmPreview()->Visible());
    EXPECT_FALSE(frmPreview()->imgCatPic()->Backdrop());
    EXPECT_EQ(data.bytes(QStringLiteral("flickrpreview.jpg")), QByteArray("<missing>"));
    EXPECT_EQ(messages.messages().size(), before); // the download itself went well
}

TEST_F(StatusTest, PreviewWindowLayoutAndPlace) {
    PreviewWindow* window = frmPreview();
    EXPECT_EQ(window->Title(), QStringLiteral("Preview"));
    EXPECT_EQ(window->Width(), 131);
    EXPECT_EQ(window->Height(), 164);
    EXPECT_FALSE(window->Visible());
    const fw::Canvas* canvas = window->imgCatPic();
    EXPECT_EQ(QRect(canvas->Left(), canvas->Top(), canvas->Width(), canvas->Height()),
              QRect(1, 1, 129, 97));
    const fw::Label* label = window->lblImageDim();
    EXPECT_EQ(QRect(label->Left(), label->Top(), label->Width(), label->Height()),
              QRect(0, 101, 130, 63));

    // Beside the main window, on the side the screen has room for, and on the screen.
    struct Place {
        const char* what;
        QRect main;
        QPoint place;
    };
    const QMargins frame(1, 20, 1, 4);
    const QRect screen(0, 0, 1920, 1050);
    const Place places[] = {
        {"right of it", {100, 50, 656, 535}, {766, 235}},
        {"at the screen's right edge: left of it", {1263, 50, 656, 535}, {1122, 235}},
        {"no room either side: as far right as the screen goes", {60, 50, 1800, 535}, {1788, 235}},
        {"low on the screen: up", {100, 900, 656, 535}, {766, 882}},
        {"above the screen: down", {100, -400, 656, 535}, {766, 20}},
    };
    for (const Place& p : places) {
        EXPECT_EQ(skyloom::previewPlace(p.main, {131, 164}, frame, screen), p.place) << p.what;
    }
    EXPECT_EQ(skyloom::previewPlace({100, 50, 656, 535}, {131, 164}, {}, {}), QPoint(766, 235));
    skyloom::MainWindow* main = frmSkyloom();
    auto bar = std::make_shared<fw::MenuItem>();
    bar->Append(QStringLiteral("Options"));
    main->setMenuBar(bar); // as the program gives it
    main->Show();
    main->setLeft(0); // the screen has room for it on the right
    main->setTop(50);
    window->showPreview(*main);
    EXPECT_TRUE(window->Visible());
    ASSERT_EQ(QRect(main->Left(), main->Top(), main->Width(), main->Height()),
              QRect(0, 50, 656, 535));
    EXPECT_EQ(window->Left(), 666);
    // Centred on the main window with its menu bar, which lies above Top.
    const int menuBar = main->geometry().height() - main->Height();
    ASSERT_GT(menuBar, 0);
    EXPECT_EQ(main->geometry().top(), 50 - menuBar);
    EXPECT_EQ(window->Top(), int(50 - menuBar + (535 + menuBar) / 2.0 - 164 / 2.0));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), main);

    // Growing it moves the text band with the bottom edge and leaves the canvas as it was.
    window->resize(300, 400);
    EXPECT_EQ(window->Height(), 400);
    EXPECT_EQ(label->Top(), 337);
    EXPECT_EQ(label->Width(), 299);
    EXPECT_EQ(canvas->Width(), 129);
}

TEST_F(StatusTest, ThePreviewSizeIsKeptWhenThePointerLeaves) {
    PreviewWindow::sizeKeeper() = {[](int width, int height) {
                                       M::previewWidth = width;
                                       M::previewHeight = height;
                                   },
                                   [] {
                                       M::savePreviewWindow();
                                   }};
    PreviewWindow* window = frmPreview();
    window->imgCatPic()->setBackdrop(skyloom::pictures::multi());
    window->Show();
    window->resize(300, 400); // as the user drags its corner
    EXPECT_FALSE(window->imgCatPic()->Backdrop());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(window, &leave);
    EXPECT_EQ(M::previewWidth, 300);
    EXPECT_EQ(M::previewHeight, 400);
    EXPECT_EQ(data.bytes(QStringLiteral("previewWindow.cfg")), QByteArray("300\n400\n"));

    // A file that cannot be written: the file and the sizes in memory stay.
    window->resize(320, 410);
    {
        const fw::testseams::ScopedWriteFault diskFull(0);
        QCoreApplication::sendEvent(window, &leave);
    }
    EXPECT_EQ(M::previewWidth, 320);
    EXPECT_EQ(data.bytes(QStringLiteral("previewWindow.cfg")), QByteArray("300\n400\n"));
    ASSERT_EQ(debugRows.size(), 1);
    EXPECT_TRUE(debugRows[0].contains(QStringLiteral("previewWindow.cfg")));

    // Hidden, nothing is written; closing keeps the size only.
    window->Hide();
    M::previewWidth = 500;
    M::savePreviewWindow();
    EXPECT_EQ(data.bytes(QStringLiteral("previewWindow.cfg")), QByteArray("300\n400\n"));
    window->Show();
    window->resize(350, 420);
    window->Close();
    EXPECT_EQ(M::previewWidth, 350);
    EXPECT_EQ(data.bytes(QStringLiteral("previewWindow.cfg")), QByteArray("300\n400\n"));
    PreviewWindow::sizeKeeper() = {};
}

TEST_F(StatusTest, HidingThePreviewNeverBuildsIt) {
    skyloom::hidePreviewWindow();
    EXPECT_FALSE(fw::SingleInstance<PreviewWindow>::exists());
    frmPreview()->Show();
    skyloom::hidePreviewWindow();
    EXPECT_FALSE(frmPreview()->Visible());
}

} // namespace
