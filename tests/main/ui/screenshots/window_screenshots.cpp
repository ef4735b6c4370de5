// Renders the windows that hold the live settings, page by page, into PNG files for people to
// look at: window_screenshots [folder] (default: the build's screenshots folder). Runs on the
// offscreen platform unless another one is chosen. Exits with 1 when a picture could not be
// written or came out blank, or when a caption does not fit its box.
#include "captionfit.h"
#include "main/app/menubar.h"
#include "main/app/statuspictures.h"
#include "main/categories/categorylist.h"
#include "main/categories/groupings.h"
#include "main/preprocess/preprocesswindow.h"
#include "main/preprocess/progresswindow.h"
#include "main/state/module1.h"
#include "main/ui/categorypanel/importcategories.h"
#include "main/ui/categorypanel/rules/panelrules.h"
#include "main/ui/dialogs/appexclusionswindow.h"
#include "main/ui/dialogs/messagewindow.h"
#include "main/ui/dialogs/previewwindow.h"
#include "main/ui/dialogs/screenswindow.h"
#include "main/ui/dialogs/storedialogs/exclusionswindow.h"
#include "main/ui/dialogs/storedialogs/importxmpwindow.h"
#include "main/ui/dialogs/storedialogs/newcategorywindow.h"
#include "main/ui/dialogs/storedialogs/newgroupingwindow.h"
#include "main/ui/dialogs/storedialogs/zivnamewindows.h"
#include "main/ui/effectseditor/calendarguidebox.h"
#include "main/ui/effectslibrary/effectslibrarywindow.h"
#include "main/ui/effectslibrary/uploadwindow.h"
#include "main/ui/mainpages/pagewiring.h"
#include "main/ui/mainpages/pipprofiles.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/mainwindow/pictures.h"
#include "main/ui/preferences/aboutwindow.h"
#include "main/ui/preferences/debugwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "main/ui/status/categoriespanel.h"
#include "main/ui/status/currentwallpapers.h"
#include "main/ui/status/statusicons.h"
#include "main/ui/status/statusmenu.h"
#include "platform/core/bytetext.h"
#include "platform/pictures/effects.h"
#include "platform/ui/filepicker.h"
#include "platform/ui/menu.h"

#include "platform/pictures/graphics.h"
#include "platform/ui/application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Counts failed pictures and cut captions over the whole run. A failure does not stop the run, so
// one run reports them all, and main turns the count into the exit code.
int failures = 0;

// The controls whose texts are longer than their box by nature; they end in an ellipsis.
const QSet<QString> kMayElide = {u"lblAction"_s, u"lblDebug"_s};

// Every caption of the window as it is shot fits its box.
void checkCaptions(fw::Window* window, const QString& name) {
    // Each caption that does not fit counts as a failure of its own, so one window can add
    // several.
    for (const QString& line : screenshots::captionsThatDoNotFit(*window, kMayElide)) {
        std::fprintf(stderr, "window_screenshots: %s: %s\n", qPrintable(name), qPrintable(line));
        ++failures;
    }
}

// A picture is blank when every pixel is the same colour.
bool blank(const QImage& image) {
    // The image must not be null, which is why callers test isNull first. Only every third pixel
    // of every third row is compared, which is quick and enough to tell a drawn window from an
    // empty one.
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

// Saves one window as a PNG and then checks its captions. The paths of written pictures go to
// stdout and the failures to stderr, so the two can be told apart.
void shoot(fw::Window* window, const QDir& folder, const QString& name) {
    // Lets pending layout and paint events run, so that the picture shows the texts and sizes just
    // set.
    QCoreApplication::processEvents();
    const QImage image = window->grab().toImage();
    const QString path = folder.filePath(name + u".png"_s);
    // The order counts: blank reads a pixel and needs a valid image, and a blank picture is not
    // written.
    if (image.isNull() || blank(image) || !image.save(path)) {
        std::fprintf(stderr, "window_screenshots: %s failed\n", qPrintable(path));
        ++failures;
        // A failed picture counts once, and its captions are not checked.
        return;
    }
    std::printf("%s\n", qPrintable(path));
    checkCaptions(window, name);
}

// Shoots each page of a tab panel into a file of its own and leaves the panel on the first page. A
// page 2 captioned "Log File" under the prefix "main" becomes main-2-log-file.png; the number
// keeps pages with equal captions apart.
void shootPages(fw::Window* window, fw::TabPanel* tabs, const QDir& folder, const QString& prefix) {
    for (int page = 0; page < tabs->PanelCount(); ++page) {
        tabs->setValue(page);
        QString caption = tabs->Caption(page).toLower();
        caption.replace(u' ', u'-');
        shoot(window, folder, prefix + u'-' + QString::number(page) + u'-' + caption);
    }
    tabs->setValue(0);
}

// The effects library with a few installed profiles and one previewed, and the submission
// window filled in with its preview, over a data folder of their own.
void shootEffectsLibrary(const QDir& folder) {
    // Declared first so that it is destroyed last: the folder and its files are removed when the
    // function returns, after the windows have been closed.
    QTemporaryDir home;
    QDir(home.path()).mkpath(u"Skyloom/FXLibrary"_s);
    // The location is shared by the whole program, so it has to be set before the library window
    // is asked for, and reset before the folder goes away.
    skyloom::Module1::preferenceLocation =
        fw::FolderItem::fromPath(fw::Path::fromCarried(home.path()));
    skyloom::Module1::MonitorCount = 2;
    const QString library = home.filePath(u"Skyloom/FXLibrary/"_s);
    for (const QString& name : {u"Autumn Frame"_s, u"Calendar Corner"_s, u"Sunset"_s}) {
        // Opening for writing is enough to create the profile; the files stay empty. A failure is
        // counted but does not end the function.
        QFile profile(library + name + u".fx"_s);
        if (!profile.open(QIODevice::WriteOnly)) {
            ++failures;
        }
    }
    QImage sample(640, 400, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is saved, as an image should not be
        // used elsewhere while a painter is active on it.
        QPainter p(&sample);
        QLinearGradient sky(0, 0, 0, 400);
        sky.setColorAt(0, QColor(250, 170, 90));
        sky.setColorAt(1, QColor(120, 40, 80));
        p.fillRect(sample.rect(), sky);
        p.fillRect(0, 0, 640, 30, QColor(20, 20, 20));
        p.fillRect(0, 370, 640, 30, QColor(20, 20, 20));
    }
    // The picture and the text file share the base name of Sunset.fx, which ties them to that
    // profile.
    sample.save(library + u"Sunset.jpg"_s, "JPEG");
    sample.save(home.filePath(u"Skyloom/monitor 1.jpg"_s), "JPEG");
    QFile text(library + u"Sunset.txt"_s);
    if (text.open(QIODevice::WriteOnly)) {
        text.write("Sunset (pixelfan)\nWarm evening colours with black bands above and below.\n");
    }
    // Closing flushes the text to disk before the library window opens. It does no harm if the
    // file could not be opened.
    text.close();

    skyloom::EffectsLibraryWindow* fx = skyloom::frmEffectsLibrary();
    fx->Show();
    shoot(fx, folder, u"effectslibrary"_s);
    // Rows count from 0, so this is the third one. Sunset is the third profile created and the
    // only one with a picture and a text beside it.
    fx->lstEffectsLibrary()->setListIndex(2);
    shoot(fx, folder, u"effectslibrary-preview"_s);
    fx->Close();

    skyloom::UploadWindow* upload = skyloom::frmUpload();
    upload->Show();
    shoot(upload, folder, u"upload"_s);
    // The fields are filled only after the first shot, so the window is pictured both as it opens
    // and with its data.
    upload->cboProfileNumber()->setText(u"Monitor 1"_s);
    upload->txtProfileTitle()->setText(u"Sunset 1920x1200"_s);
    upload->txtProfileAuthor()->setText(u"pixelfan"_s);
    upload->txtProfileDescription()->setText(u"Warm evening colours with black bands."_s);
    shoot(upload, folder, u"upload-filled"_s);
    upload->Close();
    // Runs what the closed windows left in the event queue while the data folder is still set.
    QCoreApplication::processEvents();
    skyloom::Module1::preferenceLocation.reset();
}

// The Effects, ZiV and Groupings pages with their handlers, over a data folder holding two
// picture-in-picture profiles, a category of three pictures and a grouping of two.
void shootPagesWithData(skyloom::MainWindow* main, const QDir& folder) {
    namespace M = skyloom::Module1;
    QTemporaryDir dir;
    // The Skyloom folder lies inside the temporary one, because preferenceLocation is set to the
    // parent, as in shootEffectsLibrary.
    const QDir data(dir.path() + u"/Skyloom"_s);
    data.mkpath(u"categories"_s);
    data.mkpath(u"effects"_s);
    // Takes names relative to the data folder. The file is closed when the lambda returns, so its
    // content is on disk before the loaders run. A file that cannot be opened is skipped without
    // being counted.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(data.filePath(name));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(bytes);
        }
    };
    QStringList pictures;
    const QColor colours[] = {QColor(40, 110, 160), QColor(200, 120, 40), QColor(70, 150, 70)};
    for (int i = 0; i < 3; ++i) {
        QImage picture(320, 200, QImage::Format_RGB32);
        picture.fill(colours[i]);
        // The painter is a temporary that ends with this statement, so the picture is free to be
        // saved below.
        QPainter(&picture).fillRect(40, 120, 240, 60, QColor(250, 240, 200));
        pictures << dir.filePath(u"Picture %1.jpg"_s.arg(i + 1));
        picture.save(pictures.last(), "JPEG");
    }
    // The name Holidays has to stay the same here, in cat_Holidays.lst, in Corner.ziv and in the
    // text set on cboGroupCats further down.
    write(u"categories/categories.lst"_s, "Holidays{}1{}0{}\nCities{}1{}0{}\n");
    write(u"categories/cat_Holidays.lst"_s,
          (pictures[0] + u"{}{}\n"_s + pictures[1] + u"{}{}\n"_s + pictures[2] + u"{}{}\n"_s)
              .toUtf8());
    // Holds the second picture first, so its order differs from that of the category.
    write(u"Beach pair.grp"_s, (pictures[1] + u"\n"_s + pictures[0] + u"\n"_s).toUtf8());
    write(u"Corner.ziv"_s, "2\n60\n80\n320\n180\nHolidays\nTrue\n3\n255\n255\n0\n0\n0\n0\n");
    write(u"Clock.ziv"_s, "1\n100\n100\n300\n200\n\nTrue\n1\n255\n255\n0\n");
    M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(dir.path()));
    // MonitorCount and the second entry of ADDesktopX are not put back at the end, so they hold
    // for the later shots as well.
    M::MonitorCount = 2;
    M::ADDesktopX[2] = 1920;

    // Clears the long status text of the shot before, so that it does not show in these pictures.
    main->lblAction()->setText(QString());
    skyloom::mainpages::attachPages(*main);
    main->MonitorEffects(1)->setEnabled(true);
    main->MonitorEffects(2)->setEnabled(true);
    // The loaders come after the files are written and preferenceLocation is set, and before the
    // selections below, which need filled lists.
    M::LoadCategories();
    M::loadGroupings();
    M::loadPips();
    main->lstPips()->setListIndex(0);
    main->cboGroupCats()->setText(u"Holidays"_s);
    main->cboGroups()->setText(u"Beach pair"_s);
    main->lstGroupList()->setListIndex(2);

    // These file names are fixed, unlike those of shootPages: the number in them does not follow
    // the page constants and has to be kept in step by hand.
    const struct {
        int page;
        const char* name;
    } pages[] = {{skyloom::MainWindow::kEffects, "main-2-effects-loaded"},
                 {skyloom::MainWindow::kZiV, "main-3-ziv-loaded"},
                 {skyloom::MainWindow::kGroupings, "main-4-groupings-loaded"}};
    for (const auto& page : pages) {
        main->TabPanel1()->setValue(page.page);
        shoot(main, folder, QString::fromLatin1(page.name));
    }
    main->TabPanel1()->setValue(0);
    skyloom::GuideBox* box = skyloom::frmZiv();
    box->Show();
    shoot(box, folder, u"zivguidebox"_s);
    skyloom::closeZivGuideBox();
    // Cleared while the temporary folder still exists; dir is removed on return.
    M::preferenceLocation = nullptr;
}

// The category panel with a category shown, the picture menu as it pops up over a local
// picture, and the folder-import window.
void shootCategoryPanel(skyloom::MainWindow* main, const QDir& folder) {
    main->TabPanel1()->setValue(skyloom::MainWindow::kCategories);
    fw::ListBox* categories = main->lstCategories();
    // Drops the rows left from the shots before, so that the indexes below refer to the three
    // names added here.
    categories->DeleteAllRows();
    for (const QString& name : {u"Beach"_s, u"Mountains"_s, u"Sky"_s}) {
        categories->AddRow(name);
    }
    // Rows 0 and 2 are bold and row 1 is not, so one picture shows both looks.
    categories->setCellBold(0, 0, true);
    categories->setCellBold(2, 0, true);
    categories->setListIndex(0);
    main->txtCatState()->setText(u"Enabled"_s);
    main->chkCategoryEnabled()->setCaption(u"Disable"_s);
    main->grpWallpapers()->setText(u"Beach (3) : "_s);
    fw::ListBox* pictures = main->lstWallFiles();
    for (const QString& name : {u"dunes.jpg"_s, u"harbour.png"_s, u"sunset.jpg"_s}) {
        // Column 0 takes the full path and column 1 the name. The italics below go to column 1,
        // while the menu is built from the path in column 0.
        pictures->AddRow(QStringList{u"/home/me/Pictures/Beach/"_s + name, name});
    }
    pictures->setCellItalic(1, 1, true);
    pictures->setListIndex(1);
    main->lblAction()->setText(u"Specific image set for monitor 2 on next change"_s);
    shoot(main, folder, u"main-categories-beach"_s);

    fw::ContextualMenu* menu = main->cxtWallpaper();
    // The menu is filled by hand from the item texts, so rows from an earlier use have to go
    // first.
    menu->DeleteAllRows();
    for (const QString& item : skyloom::categorypanel::pictureMenuItems(pictures->Cell(1, 0), 2)) {
        // A separator arrives as a marker text within the list and must not be added as an
        // ordinary row.
        if (item == skyloom::categorypanel::kMenuSeparator) {
            menu->AddSeparator();
        } else {
            menu->AddRow(item);
        }
    }
    // The items are copied into a bare QMenu that is never popped up. adjustSize gives it the size
    // of its content, and grab then draws it without a screen position. It does not go through
    // shoot, so its captions are not checked.
    QMenu popup;
    fw::detail::fillMenu(popup, menu->items());
    popup.adjustSize();
    const QImage image = popup.grab().toImage();
    const QString path = folder.filePath(u"picture-menu.png"_s);
    if (image.isNull() || blank(image) || !image.save(path)) {
        std::fprintf(stderr, "window_screenshots: %s failed\n", qPrintable(path));
        ++failures;
    } else {
        std::printf("%s\n", qPrintable(path));
    }

    skyloom::ImportCategoriesWindow* import = skyloom::frmImportCategories();
    import->txtWatchFolder()->setText(u"/home/me/Pictures/Sorted/"_s);
    import->chkEnabled()->setValue(true);
    import->Show();
    shoot(import, folder, u"import-categories"_s);
    import->Close();
}

} // namespace

// The framework's picker over a folder with a name in Latin-1 bytes and a sub-folder.
void shootPicker(const QDir& folder) {
    QTemporaryDir dir;
    // The root is kept as bytes because the names below are created through system calls; a
    // QString name would be encoded on its way to the disk and could not carry the lone Latin-1
    // byte.
    const QByteArray root = QFile::encodeName(dir.path());
    ::mkdir(QByteArray(root + "/Holidays").constData(), 0700);
    // The hex escape ends at the dot, so it yields the one byte E9. The text file does not match
    // the picker's filter, while the other three do.
    for (const char* name : {"/beach.jpg", "/caf\xE9.jpg", "/harbour.png", "/notes.txt"}) {
        // Creates an empty file, as the picker is only shown its name. One that cannot be created
        // is left out without being counted.
        const int fd = ::open(QByteArray(root + name).constData(), O_WRONLY | O_CREAT, 0600);
        if (fd >= 0) {
            ::close(fd);
        }
    }
    fw::FilePicker picker(fw::FilePicker::Mode::File, u"Add pictures"_s,
                          u"Pictures (*.jpg *.png)"_s,
                          fw::textFromBytes(QByteArray(root + "/beach.jpg")), {});
    // The row is looked up by the decoded name, so selecting it relies on the picker having turned
    // the byte E9 into the letter é.
    picker.selectRow(int(picker.rows().indexOf(u"caf\u00E9.jpg"_s)));
    picker.show();
    QCoreApplication::processEvents();
    const QImage image = picker.grab().toImage();
    const QString path = folder.filePath(u"file-picker.png"_s);
    if (image.isNull() || blank(image) || !image.save(path)) {
        std::fprintf(stderr, "window_screenshots: %s failed\n", qPrintable(path));
        ++failures;
    } else {
        std::printf("%s\n", qPrintable(path));
    }
}

int main(int argc, char** argv) {
    // Has to happen before the application object is made, since Qt picks its platform plugin at
    // that point. A value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    fw::Application app(argc, argv);
    // SKYLOOM_SCREENSHOT_DIR is a string literal set by the build and serves when no folder is
    // given.
    const QString target =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(SKYLOOM_SCREENSHOT_DIR);
    QDir folder(target);
    // Making "." creates the folder itself together with its missing parents. This is the one
    // error that ends the run at once, as no picture could be saved without the folder.
    if (!folder.mkpath(u"."_s)) {
        std::fprintf(stderr, "window_screenshots: cannot make %s\n", qPrintable(target));
        return 1;
    }

    skyloom::MainWindow* main = skyloom::frmSkyloom();
    main->Show();
    shootPages(main, main->TabPanel1(), folder, u"main"_s);
    // shootPages left the outer panel on page 0. The category page has to be in front again, or
    // its inner tabs would not be in the pictures.
    main->TabPanel1()->setValue(skyloom::MainWindow::kCategories);
    shootPages(main, main->tabCatConfig(), folder, u"main-categories"_s);
    main->showCategoryUpdateStrip();
    main->lblAction()->setText(u"Updating category: Nature"_s);
    main->ProgressBar1()->setValue(40);
    shoot(main, folder, u"main-updating"_s);
    // Puts the strip away again before the next shot, which is about the status text alone.
    main->parkCategoryUpdateStrip();
    // Longer than its box on purpose: lblAction is listed in kMayElide, so this does not count as
    // a cut caption.
    main->lblAction()->setText(
        u"No wallpapers available for monitor 2: every category it may use is "
        u"empty or disabled, so each monitor keeps its picture"_s);
    shoot(main, folder, u"main-long-status"_s);
    // Comes before shootCategoryPanel, which clears the category list and fills it with rows of
    // its own.
    shootPagesWithData(main, folder);
    shootCategoryPanel(main, folder);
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
    // The full path sits in the first column, which is kept at 1 px, so that only the other three
    // can be read.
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
    // Returns to the first page so that the window is not left on the log.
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

    // The status menu's floating panels, the picture preview and the program exclusions.
    skyloom::CategoriesPanel* cats = skyloom::AdvMenu_Cats1();
    for (const char* name : {"Nature", "Cities", "Space", "Flickr: sunsets"}) {
        cats->lstCategories()->AddRow(QString::fromLatin1(name));
    }
    // Selects Cities, the second row.
    cats->lstCategories()->setListIndex(1);
    cats->chkCategoryEnabled()->setCaption(u"Enabled"_s);
    cats->Show();
    shoot(cats, folder, u"panel-categories"_s);
    cats->Hide();

    skyloom::CurrentWallpapersPanel* current = skyloom::AdvMenu_CurrentWallpaper();
    // The same splash picture also fills the preview window further down.
    const fw::PicturePtr sample = skyloom::pictures::SL6Splash();
    // Room for exactly the three rows filled below.
    current->setHeight(3 * skyloom::CurrentWallpapersPanel::kRowHeight);
    const char* names[] = {"beach-sunset.jpg", "No wallpaper", "mountain-lake.jpg"};
    // Monitor rows count from 1 and the array from 0, hence row - 1. Row 2 is the one without a
    // wallpaper, so it gets the noMonitor picture to go with its text.
    for (int row = 1; row <= 3; ++row) {
        current->btnMon(row)->setText(QString::fromLatin1(names[row - 1]));
        current->Canvas1(row)->setBackdrop(fw::ScaleEffect::BilinearScale(
            row == 2 ? skyloom::pictures::noMonitor() : sample, 60, 44));
    }
    // One disabled button lets the picture show both states.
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
    // The scaled picture is 108 px high and the control 173, which leaves 65 px; half of that,
    // rounded down, is 32.
    preview->imgCatPic()->setTop(32);
    preview->lblImageDim()->setText(u"1920 x 1200\n245Kb\nEvening at the pier"_s);
    preview->Show();
    shoot(preview, folder, u"preview"_s);
    preview->Hide();

    // The status menu as it pops up.
    skyloom::statusicons::setApplicationPictures(skyloom::pictures::Skyloom2(),
                                                 skyloom::pictures::Skyloom2active());
    // Declared before the QMenu filled from it, so the items outlive that menu.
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

    // The menu bar's menus with their item pictures.
    const std::shared_ptr<fw::MenuItem> bar = skyloom::MenuBar1();
    // Writes one picture per top-level menu, named after its item, so the names must differ or a
    // later menu would overwrite an earlier one.
    for (int i = 0; i < bar->Count(); ++i) {
        fw::MenuItem* menuItem = bar->Item(i);
        QMenu barMenu;
        fw::detail::fillMenu(barMenu, *menuItem);
        barMenu.adjustSize();
        const QString barPath = folder.filePath(u"menu-"_s + menuItem->Name + u".png"_s);
        const QImage barImage = barMenu.grab().toImage();
        if (barImage.isNull() || blank(barImage) || !barImage.save(barPath)) {
            std::fprintf(stderr, "window_screenshots: %s failed\n", qPrintable(barPath));
            ++failures;
        } else {
            std::printf("%s\n", qPrintable(barPath));
        }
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
    // The row is added first so that the text set here matches an entry of the list.
    options->cboPreProcessCategory()->setText(u"Nature"_s);
    options->txtExportTo()->setText(u"/home/user/Pictures/Export/"_s);
    options->Show();
    shoot(options, folder, u"preprocess-options"_s);
    options->Hide();

    skyloom::PreProcessProgress* progress = skyloom::PreProcess();
    fw::Picture sea(1200, 800);
    sea.graphics().ForeColor = QColor(40, 110, 170);
    // The rectangle runs from row 300 down to the lower edge at 800, so the upper part of the
    // preview keeps the picture's initial content.
    sea.graphics().FillRect(0, 300, 1200, 500);
    progress->txtProcImageName()->setText(u"/home/user/Pictures/Nature/sea.jpg"_s);
    progress->txtProcDetails()->setText(u"Original Size: 1200  x 800"_s);
    progress->showPreview(sea);
    // A fixed width stands for a run under way; no processing is started here.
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
    // This dialog and the two after it are shot without Show, since grab can draw a window that is
    // not on screen. Each function is called again to close its dialog, which counts on getting
    // the same window back.
    shoot(skyloom::frmNewGrouping(), folder, u"newgrouping"_s);
    skyloom::frmNewGrouping()->Close();
    shoot(skyloom::frmNewZiv(), folder, u"newziv"_s);
    skyloom::frmNewZiv()->Close();
    shoot(skyloom::frmCopyZiV(), folder, u"copyziv"_s);
    skyloom::frmCopyZiV()->Close();
    skyloom::ExclusionsWindow* exclusions = skyloom::frmExclusions();
    // The carriage return splits the text into two entries.
    exclusions->lstExclusions()->setText(u"panorama\rwide_"_s);
    exclusions->Show();
    shoot(exclusions, folder, u"exclusions"_s);
    exclusions->Close();
    // Sets its own data folder and clears it again, so it can run here independently of the folder
    // used by shootPagesWithData.
    shootEffectsLibrary(folder);

    // The keyword import and the message list.
    skyloom::ImportXMPWindow* importXmp = skyloom::frmImportXMP();
    importXmp->txtWatchFolder()->setText(u"/home/user/Pictures/Tagged/"_s);
    importXmp->Show();
    shoot(importXmp, folder, u"import-xmp"_s);
    importXmp->Close();
    skyloom::MessageWindow* messages = skyloom::frmMessage();
    // The issues are added before Show, so the picture has a list with more than one entry.
    messages->appendIssue(u"Unable to find a suitable wallpaper for monitor 2"_s);
    messages->appendIssue(u"Category Trips is empty"_s);
    messages->Show();
    shoot(messages, folder, u"messages"_s);
    messages->Hide();

    shootPicker(folder);

    // The count itself is not returned because an exit status keeps only its low 8 bits: 256
    // failures would read as 0, that is, as success.
    return failures == 0 ? 0 : 1;
}
