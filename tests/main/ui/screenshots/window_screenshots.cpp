// Renders the windows that hold the live settings, page by page, into PNG files for people to
// look at: window_screenshots [folder] (default: the build's screenshots folder). Runs on the
// offscreen platform unless another one is chosen. Exits with 1 when a picture could not be
// written or came out blank.
#include "main/preprocess/preprocesswindow.h"
#include "main/preprocess/progresswindow.h"
#include "main/ui/dialogs/screenswindow.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/aboutwindow.h"
#include "main/ui/preferences/debugwindow.h"
#include "main/ui/preferences/preferenceswindow.h"

#include "platform/graphics.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

int failures = 0;

// A picture is blank when every pixel is the same colour.
bool blank(const QImage& image) {
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            if (image.pixel(x, y) != first) {
                return false;
            }
        }
    }
    return true;
}

void shoot(fw::Window* window, const QDir& folder, const QString& name) {
    QCoreApplication::processEvents();
    const QImage image = window->grab().toImage();
    const QString path = folder.filePath(name + u".png"_s);
    if (image.isNull() || blank(image) || !image.save(path)) {
        std::fprintf(stderr, "window_screenshots: %s failed\n", qPrintable(path));
        ++failures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

void shootPages(fw::Window* window, fw::TabPanel* tabs, const QDir& folder, const QString& prefix) {
    for (int page = 0; page < tabs->PanelCount(); ++page) {
        tabs->setValue(page);
        QString caption = tabs->Caption(page).toLower();
        caption.replace(u' ', u'-');
        shoot(window, folder, prefix + u'-' + QString::number(page) + u'-' + caption);
    }
    tabs->setValue(0);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const QString target =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(SKYLOOM_SCREENSHOT_DIR);
    QDir folder(target);
    if (!folder.mkpath(u"."_s)) {
        std::fprintf(stderr, "window_screenshots: cannot make %s\n", qPrintable(target));
        return 1;
    }

    skyloom::MainWindow* main = skyloom::frmSkyloom();
    main->Show();
    shootPages(main, main->TabPanel1(), folder, u"main"_s);
    main->TabPanel1()->setValue(skyloom::MainWindow::kCategories);
    shootPages(main, main->tabCatConfig(), folder, u"main-categories"_s);
    main->showCategoryUpdateStrip();
    main->lblAction()->setText(u"Updating category: Nature"_s);
    main->ProgressBar1()->setValue(40);
    shoot(main, folder, u"main-updating"_s);
    main->parkCategoryUpdateStrip();
    main->Hide();

    skyloom::PreferencesWindow* prefs = skyloom::frmPreferences();
    prefs->Show();
    shootPages(prefs, prefs->TabPanel1(), folder, u"preferences"_s);
    prefs->Hide();

    // The Log page with entries, the about box and the debug log with rows.
    prefs->Show();
    fw::ListBox* log = prefs->lstLog();
    log->AddRow(
        {u"/home/user/Pictures/Beach.jpg"_s, u"Beach.jpg"_s, u"1"_s, u"2026-12-18 09:15:02"_s});
    log->AddRow({u"/home/user/Pictures/Mountains at dawn.png"_s, u"Mountains at dawn.png"_s, u"2"_s,
                 u"2026-12-18 09:14:40"_s});
    log->AddRow(
        {u"/home/user/Pictures/Forest.jpg"_s, u"Forest.jpg"_s, u"1"_s, u"2026-12-18 08:45:11"_s});
    log->setColumnWidths({1, 200, 30, 120}); // as loading the log leaves them
    log->setListIndex(0);
    QImage thumbnail(140, 98, QImage::Format_RGB32);
    for (int y = 0; y < thumbnail.height(); ++y) {
        const QColor row = y < 60 ? QColor(60 + y, 130 + y, 220) : QColor(200, 180, 120);
        for (int x = 0; x < thumbnail.width(); ++x) {
            thumbnail.setPixel(x, y, row.rgb());
        }
    }
    prefs->cvsLog()->setBackdrop(fw::Picture::fromImage(thumbnail));
    prefs->TabPanel1()->setValue(skyloom::PreferencesWindow::kLog);
    shoot(prefs, folder, u"preferences-log-with-rows"_s);
    prefs->TabPanel1()->setValue(0);
    prefs->Hide();

    skyloom::AboutWindow* about = skyloom::frmAbout();
    about->Show();
    shoot(about, folder, u"about"_s);
    about->Close();

    skyloom::DebugWindow* debug = skyloom::frmDebug();
    for (const QString& row :
         {u"Starting wallpaper cycle"_s, u"Checking categories"_s, u"Monitors found: 2"_s,
          u"Selected: /home/user/Pictures/Beach.jpg"_s, u"No pictures for monitor 2"_s,
          u"Mozaic settings saved: /home/user/Documents/Skyloom/process/Mozaic 1.cfg"_s,
          u"Done..."_s}) {
        debug->debugList()->AddRow(row);
    }
    debug->Show();
    shoot(debug, folder, u"debug-log"_s);
    debug->Hide();

    skyloom::ScreensWindow* screens = skyloom::frmScreens();
    screens->Show();
    shoot(screens, folder, u"screens"_s);
    screens->Hide();

    skyloom::PreProcessWindow* options = skyloom::frmPreProcess();
    options->cboPreProcessCategory()->AddRow(u"Nature"_s);
    options->cboPreProcessCategory()->setText(u"Nature"_s);
    options->txtExportTo()->setText(u"/home/user/Pictures/Export/"_s);
    options->Show();
    shoot(options, folder, u"preprocess-options"_s);
    options->Hide();

    skyloom::PreProcessProgress* progress = skyloom::PreProcess();
    fw::Picture sea(1200, 800);
    sea.graphics().ForeColor = QColor(40, 110, 170);
    sea.graphics().FillRect(0, 300, 1200, 500);
    progress->txtProcImageName()->setText(u"/home/user/Pictures/Nature/sea.jpg"_s);
    progress->txtProcDetails()->setText(u"Original Size: 1200  x 800"_s);
    progress->showPreview(sea);
    progress->rctPreProgress()->setWidth(220);
    progress->Show();
    shoot(progress, folder, u"preprocess-progress"_s);
    progress->Hide();

    return failures == 0 ? 0 : 1;
}
