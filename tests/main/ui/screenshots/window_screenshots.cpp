// Renders the windows that hold the live settings, page by page, into PNG files for people to
// look at: window_screenshots [folder] (default: the build's screenshots folder). Runs on the
// offscreen platform unless another one is chosen. Exits with 1 when a picture could not be
// written or came out blank.
#include "main/app/statuspictures.h"
#include "main/preprocess/preprocesswindow.h"
#include "main/preprocess/progresswindow.h"
#include "main/ui/dialogs/appexclusionswindow.h"
#include "main/ui/dialogs/exclusionswindow.h"
#include "main/ui/dialogs/newcategorywindow.h"
#include "main/ui/dialogs/newgroupingwindow.h"
#include "main/ui/dialogs/previewwindow.h"
#include "main/ui/dialogs/screenswindow.h"
#include "main/ui/dialogs/zivnamewindows.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/mainwindow/pictures.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "main/ui/status/categoriespanel.h"
#include "main/ui/status/currentwallpapers.h"
#include "main/ui/status/statusicons.h"
#include "main/ui/status/statusmenu.h"
#include "platform/effects.h"
#include "platform/menu.h"

#include "platform/graphics.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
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

    skyloom::ScreensWindow* screens = skyloom::frmScreens();
    screens->Show();
    shoot(screens, folder, u"screens"_s);
    screens->Hide();

    // The status menu's floating panels, the picture preview and the program exclusions.
    skyloom::CategoriesPanel* cats = skyloom::AdvMenu_Cats1();
    for (const char* name : {"Nature", "Cities", "Space", "Flickr: sunsets"}) {
        cats->lstCategories()->AddRow(QString::fromLatin1(name));
    }
    cats->lstCategories()->setListIndex(1);
    cats->chkCategoryEnabled()->setCaption(u"Enabled"_s);
    cats->Show();
    shoot(cats, folder, u"panel-categories"_s);
    cats->Hide();

    skyloom::CurrentWallpapersPanel* current = skyloom::AdvMenu_CurrentWallpaper();
    const fw::PicturePtr sample = skyloom::pictures::SL6Splash();
    current->setHeight(3 * skyloom::CurrentWallpapersPanel::kRowHeight);
    const char* names[] = {"beach-sunset.jpg", "No wallpaper", "mountain-lake.jpg"};
    for (int row = 1; row <= 3; ++row) {
        current->btnMon(row)->setText(QString::fromLatin1(names[row - 1]));
        current->Canvas1(row)->setBackdrop(fw::ScaleEffect::BilinearScale(
            row == 2 ? skyloom::pictures::noMonitor() : sample, 60, 44));
    }
    current->btnRepeat(3)->setEnabled(false);
    current->Show();
    shoot(current, folder, u"panel-current-wallpapers"_s);
    current->Hide();

    skyloom::PreviewWindow* preview = skyloom::frmPreview();
    preview->setWidth(260);
    preview->setHeight(240);
    preview->imgCatPic()->setWidth(258);
    preview->imgCatPic()->setHeight(173);
    preview->imgCatPic()->setBackdrop(fw::ScaleEffect::BilinearScale(sample, 258, 108));
    preview->imgCatPic()->setTop(32);
    preview->lblImageDim()->setText(u"1920 x 1200\n245Kb\nEvening at the pier"_s);
    preview->Show();
    shoot(preview, folder, u"preview"_s);
    preview->Hide();

    // The status menu as it pops up.
    skyloom::statusicons::setApplicationPictures(skyloom::pictures::Skyloom2(),
                                                 skyloom::pictures::Skyloom2active());
    const std::unique_ptr<fw::MenuItem> tray = skyloom::statusmenu::buildTrayMenu();
    QMenu trayMenu;
    fw::detail::fillMenu(trayMenu, *tray);
    trayMenu.adjustSize();
    const QString trayPath = folder.filePath(u"status-menu.png"_s);
    const QImage trayImage = trayMenu.grab().toImage();
    if (trayImage.isNull() || blank(trayImage) || !trayImage.save(trayPath)) {
        std::fprintf(stderr, "window_screenshots: %s failed\n", qPrintable(trayPath));
        ++failures;
    } else {
        std::printf("%s\n", qPrintable(trayPath));
    }

    skyloom::AppExclusionsWindow* programs = skyloom::frmAppExclusions();
    programs->lstAppExclusions()->AddRow(u"vlc"_s);
    programs->lstAppExclusions()->AddRow(u"steam"_s);
    programs->txtAppPath()->setText(u"obs"_s);
    programs->Show();
    shoot(programs, folder, u"program-exclusions"_s);
    programs->Hide();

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

    // The store's dialogs.
    skyloom::NewCategoryWindow* newCategory = skyloom::frmNewCategory();
    newCategory->txtNotice()->setText(u"Adding:/home/user...res/sea/waves-at-dusk.jpg"_s);
    newCategory->Show();
    shootPages(newCategory, newCategory->TabPanel1(), folder, u"newcategory"_s);
    newCategory->Close();
    shoot(skyloom::frmNewGrouping(), folder, u"newgrouping"_s);
    skyloom::frmNewGrouping()->Close();
    shoot(skyloom::frmNewZiv(), folder, u"newziv"_s);
    skyloom::frmNewZiv()->Close();
    shoot(skyloom::frmCopyZiV(), folder, u"copyziv"_s);
    skyloom::frmCopyZiV()->Close();
    skyloom::ExclusionsWindow* exclusions = skyloom::frmExclusions();
    exclusions->lstExclusions()->setText(u"panorama\rwide_"_s);
    exclusions->Show();
    shoot(exclusions, folder, u"exclusions"_s);
    exclusions->Close();

    return failures == 0 ? 0 : 1;
}
