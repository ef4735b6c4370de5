// The category update of a watched folder (sub-folders on) of 10,000 and of 100,000 small JPEGs,
// each with its summary read, run as the category panel's update button runs it to the refilled
// panel, against `find DIR -type f | wc -l` over the same folder, the two taken in turns in one
// run. Each count has two rows: tag-less 16 x 12 JPEGs, and copies of a camera-like file of
// about 8 KB with about a hundred tags (IFD0, Exif with a maker note, GPS, interoperability and
// a thumbnail), assembled here, or of the JPEG given with --template=FILE. Prints the minimum and
// median of each, their ratio, and the longest time the interface thread went without answering
// (the largest gap between two ticks of a 10 ms timer) while the thread scans and while the panel
// is refilled with the new list after it. Goals: 10,000 files in 2 s, 100,000 in 20 s, no gap over
// 100 ms. Also prints the resident size after the first and the last update of each count, in one
// process: goal, the last within 10 % of the first. Last, each tag-less count is updated again
// with the main window on show and that category's rows in its picture list (so every update
// lets the old rows go and lists the new ones), printing the longest gap and when it came, in
// ms after the update began; goal, no gap over 100 ms. The folders are made in TMPDIR (/tmp unless
// set); making 110,000 files on a slow disk takes minutes, TMPDIR=/dev/shm takes seconds.
//   [TMPDIR=folder] build/bench/category_update_bench [--template=FILE] [runs, 3 unless given]
//   [file counts, 10000 100000 unless given]
// With --save-template=FILE it writes the assembled camera-like file there and ends
// (bench/startup_update.py times the update at start over copies of it).

#include "main/app/heap.h"
#include "main/app/wiring.h"
#include "main/app/workerqueue.h"
#include "main/categories/categorylist.h"
#include "main/categories/categorysettings.h"
#include "main/cycle/categoryupdatethread.h"
#include "main/metadata/imagemetadata.h"
#include "main/state/module1.h"
#include "main/trigger/changetrigger.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/ui/application.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

namespace M = skyloom::Module1;

struct Figures {
    std::vector<double> seconds;
    // Per run: the longest gap while the thread scans, and after it while the queue's actions
    // run, and when the longest of the two ended, in ms after the update began.
    std::vector<double> scanGapMs;
    std::vector<double> refillGapMs;
    std::vector<double> longestAtMs;
};

double minimum(std::vector<double> v) {
    return *std::min_element(v.begin(), v.end());
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QByteArray smallJpeg(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 80);
    return bytes;
}

// A little-endian TIFF structure built directory by directory, for the camera-like template.
class TiffBytes {
public:
    enum Type : std::uint16_t {
        Byte = 1,
        Ascii = 2,
        Short = 3,
        Long = 4,
        Rational = 5,
        Undefined = 7,
        SRational = 10
    };
    struct Entry {
        std::uint16_t tag;
        Type type;
        std::uint32_t count;
        std::string value; // the value's bytes, little-endian
    };

    TiffBytes() : bytes_("II*\0", 4) { put32(8); }

    static Entry ascii(std::uint16_t tag, const std::string& text) {
        return {tag, Ascii, std::uint32_t(text.size() + 1), text + std::string(1, '\0')};
    }
    static Entry shorts(std::uint16_t tag, std::initializer_list<std::uint16_t> values) {
        std::string v;
        for (const std::uint16_t x : values) {
            v += char(x & 0xff);
            v += char(x >> 8);
        }
        return {tag, Short, std::uint32_t(values.size()), v};
    }
    static Entry longs(std::uint16_t tag, std::uint32_t value) {
        return {tag, Long, 1, le32(value)};
    }
    static Entry rationals(std::uint16_t tag,
                           std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> values,
                           Type type = Rational) {
        std::string v;
        for (const auto& [n, d] : values) {
            v += le32(n) + le32(d);
        }
        return {tag, type, std::uint32_t(values.size()), v};
    }
    static Entry undefined(std::uint16_t tag, const std::string& bytes) {
        return {tag, Undefined, std::uint32_t(bytes.size()), bytes};
    }
    static Entry bytes(std::uint16_t tag, std::initializer_list<std::uint8_t> values) {
        std::string v;
        for (const std::uint8_t x : values) {
            v += char(x);
        }
        return {tag, Byte, std::uint32_t(values.size()), v};
    }

    // Appends a directory (entries in tag order) with its out-of-line values; returns its offset.
    // pointerAt receives, per tag, where that entry's value field lies, for patching.
    std::uint32_t directory(std::vector<Entry> entries,
                            std::vector<std::pair<std::uint16_t, std::size_t>>* pointerAt = nullptr,
                            std::size_t* nextAt = nullptr) {
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
        align();
        const auto start = std::uint32_t(bytes_.size());
        std::uint32_t data = start + 2 + 12 * std::uint32_t(entries.size()) + 4;
        std::string outOfLine;
        put16(std::uint16_t(entries.size()));
        for (const Entry& e : entries) {
            put16(e.tag);
            put16(e.type);
            put32(e.count);
            if (pointerAt != nullptr) {
                pointerAt->push_back({e.tag, bytes_.size()});
            }
            if (e.value.size() <= 4) {
                bytes_ += e.value + std::string(4 - e.value.size(), '\0');
            } else {
                put32(data + std::uint32_t(outOfLine.size()));
                outOfLine += e.value;
                if (outOfLine.size() % 2 != 0) {
                    outOfLine += '\0';
                }
            }
        }
        if (nextAt != nullptr) {
            *nextAt = bytes_.size();
        }
        put32(0);
        bytes_ += outOfLine;
        return start;
    }
    std::uint32_t append(const std::string& raw) {
        align();
        const auto at = std::uint32_t(bytes_.size());
        bytes_ += raw;
        return at;
    }
    void patch(std::size_t at, std::uint32_t value) { bytes_.replace(at, 4, le32(value)); }
    const std::string& bytes() const { return bytes_; }

private:
    static std::string le32(std::uint32_t v) {
        return {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
    }
    void put16(std::uint16_t v) {
        bytes_ += char(v & 0xff);
        bytes_ += char(v >> 8);
    }
    void put32(std::uint32_t v) { bytes_ += le32(v); }
    void align() {
        if (bytes_.size() % 2 != 0) {
            bytes_ += '\0';
        }
    }
    std::string bytes_;
};

std::size_t valueField(const std::vector<std::pair<std::uint16_t, std::size_t>>& at,
                       std::uint16_t tag) {
    for (const auto& [t, offset] : at) {
        if (t == tag) {
            return offset;
        }
    }
    return 0;
}

// A JPEG laid out as a camera writes one: an Exif segment with IFD0, an Exif directory with a
// maker note, GPS and interoperability directories and a thumbnail in IFD1, then the picture.
QByteArray cameraLikeJpeg() {
    using T = TiffBytes;
    T tiff;
    std::vector<std::pair<std::uint16_t, std::size_t>> ifd0At;
    std::size_t ifd0Next = 0;
    tiff.directory({T::ascii(0x010E, "                               "),
                    T::ascii(0x010F, "SKYLOOM OPTICAL CO.,LTD"), T::ascii(0x0110, "SL-E620 BENCH"),
                    T::shorts(0x0112, {1}), T::rationals(0x011A, {{72, 1}}),
                    T::rationals(0x011B, {{72, 1}}), T::shorts(0x0128, {2}),
                    T::ascii(0x0131, "Version 1.2.0.7"), T::ascii(0x0132, "2024:05:17 10:21:33"),
                    T::ascii(0x013B, "Nobody Particular"), T::shorts(0x0213, {2}),
                    T::ascii(0x8298, "(C) Nobody Particular 2024"), T::longs(0x8769, 0),
                    T::longs(0x8825, 0),
                    T::undefined(0xC4A5, "PrintIM\0"
                                         "0300" +
                                             std::string(96, '\x11'))},
                   &ifd0At, &ifd0Next);

    std::string makerNote = "SKYLOOM\0\x01\0";
    for (int i = 0; makerNote.size() < 4600; ++i) {
        makerNote += char((i * 37 + 11) & 0xff);
    }
    std::vector<std::pair<std::uint16_t, std::size_t>> exifAt;
    const std::uint32_t exif =
        tiff.directory({T::rationals(0x829A, {{1, 250}}),
                        T::rationals(0x829D, {{56, 10}}),
                        T::shorts(0x8822, {2}),
                        T::shorts(0x8827, {200}),
                        T::shorts(0x8830, {2}),
                        T::longs(0x8832, 200),
                        T::undefined(0x9000, "0231"),
                        T::ascii(0x9003, "2024:05:17 10:21:33"),
                        T::ascii(0x9004, "2024:05:17 10:21:33"),
                        T::ascii(0x9010, "+02:00"),
                        T::ascii(0x9011, "+02:00"),
                        T::ascii(0x9012, "+02:00"),
                        T::undefined(0x9101, std::string("\x01\x02\x03\0", 4)),
                        T::rationals(0x9102, {{2, 1}}),
                        T::rationals(0x9201, {{8, 1}}, T::SRational),
                        T::rationals(0x9202, {{50, 10}}),
                        T::rationals(0x9203, {{734, 100}}, T::SRational),
                        T::rationals(0x9204, {{0, 10}}, T::SRational),
                        T::rationals(0x9205, {{30, 10}}),
                        T::rationals(0x9206, {{3500, 1000}}),
                        T::shorts(0x9207, {5}),
                        T::shorts(0x9208, {0}),
                        T::shorts(0x9209, {16}),
                        T::rationals(0x920A, {{140, 10}}),
                        T::undefined(0x927C, makerNote),
                        T::undefined(0x9286, std::string("ASCII\0\0\0", 8) + std::string(56, ' ')),
                        T::ascii(0x9290, "52"),
                        T::ascii(0x9291, "52"),
                        T::ascii(0x9292, "52"),
                        T::undefined(0xA000, "0100"),
                        T::shorts(0xA001, {1}),
                        T::longs(0xA002, 16),
                        T::longs(0xA003, 12),
                        T::longs(0xA005, 0),
                        T::rationals(0xA20E, {{4000000, 2236}}),
                        T::rationals(0xA20F, {{3000000, 1676}}),
                        T::shorts(0xA210, {3}),
                        T::shorts(0xA217, {2}),
                        T::undefined(0xA300, std::string("\x03", 1)),
                        T::undefined(0xA301, std::string("\x01", 1)),
                        T::shorts(0xA401, {0}),
                        T::shorts(0xA402, {0}),
                        T::shorts(0xA403, {0}),
                        T::rationals(0xA404, {{100, 100}}),
                        T::shorts(0xA405, {28}),
                        T::shorts(0xA406, {0}),
                        T::shorts(0xA407, {0}),
                        T::shorts(0xA408, {0}),
                        T::shorts(0xA409, {0}),
                        T::shorts(0xA40A, {0}),
                        T::shorts(0xA40C, {0}),
                        T::ascii(0xA431, "4102019834"),
                        T::rationals(0xA432, {{14, 1}, {42, 1}, {35, 10}, {56, 10}}),
                        T::ascii(0xA433, "SKYLOOM"),
                        T::ascii(0xA434, "14-42mm F3.5-5.6 II"),
                        T::ascii(0xA435, "ABH215339"),
                        T::shorts(0x9214, {2000, 1500, 400, 300}),
                        T::ascii(0xA420, "4C2E5A1F00000000000000000000A91B"),
                        T::shorts(0xA215, {200}),
                        T::rationals(0x9400, {{215, 10}}, T::SRational),
                        T::rationals(0x9401, {{48, 1}}),
                        T::rationals(0x9402, {{10132, 10}}),
                        T::rationals(0xA500, {{22, 10}})},
                       &exifAt);
    const std::uint32_t interop =
        tiff.directory({T::ascii(0x0001, "R98"), T::undefined(0x0002, "0100")});
    const std::uint32_t gps = tiff.directory(
        {T::bytes(0x0000, {2, 3, 0, 0}), T::ascii(0x0001, "N"),
         T::rationals(0x0002, {{48, 1}, {51, 1}, {2376, 100}}), T::ascii(0x0003, "E"),
         T::rationals(0x0004, {{2, 1}, {17, 1}, {4032, 100}}), T::bytes(0x0005, {0}),
         T::rationals(0x0006, {{3512, 100}}), T::rationals(0x0007, {{8, 1}, {21, 1}, {33, 1}}),
         T::ascii(0x0009, "A"), T::ascii(0x000A, "3"), T::rationals(0x000B, {{12, 10}}),
         T::ascii(0x0010, "T"), T::rationals(0x0011, {{27150, 100}}), T::ascii(0x0012, "WGS-84"),
         T::ascii(0x001D, "2024:05:17"), T::undefined(0x001B, std::string("ASCII\0\0\0GPS", 11))});
    const QByteArray thumbnail = smallJpeg(160, 120);
    std::vector<std::pair<std::uint16_t, std::size_t>> ifd1At;
    const std::uint32_t ifd1 =
        tiff.directory({T::shorts(0x0103, {6}), T::rationals(0x011A, {{72, 1}}),
                        T::rationals(0x011B, {{72, 1}}), T::shorts(0x0128, {2}),
                        T::longs(0x0201, 0), T::longs(0x0202, std::uint32_t(thumbnail.size()))},
                       &ifd1At);
    const std::uint32_t thumbAt = tiff.append(thumbnail.toStdString());
    tiff.patch(valueField(ifd0At, 0x8769), exif);
    tiff.patch(valueField(ifd0At, 0x8825), gps);
    tiff.patch(valueField(exifAt, 0xA005), interop);
    tiff.patch(ifd0Next, ifd1);
    tiff.patch(valueField(ifd1At, 0x0201), thumbAt);

    const std::string segment = std::string("Exif\0\0", 6) + tiff.bytes();
    const QByteArray picture = smallJpeg(16, 12);
    QByteArray file("\xFF\xD8\xFF\xE1", 4);
    file += char((segment.size() + 2) >> 8);
    file += char((segment.size() + 2) & 0xff);
    file += QByteArray::fromStdString(segment);
    file += picture.mid(2); // the picture without its start marker
    return file;
}

// The tags a reader finds in the template, and its size, for the header line.
void describeTemplate(const QByteArray& bytes, const QString& origin) {
    skyloom::ImageMetaData reader;
    reader.DisableStringReport = true;
    reader.ReadFileBytes(bytes.toStdString(), false, "template.jpg");
    const auto count = [](const auto& block) {
        return block ? int(block->Count()) : 0;
    };
    const int ifd0 = count(reader.TIFFData);
    const int exif = count(reader.ExifData);
    const int gps = count(reader.GPSData);
    const int interop = count(reader.Interoperability);
    std::printf("camera-like template (%s): %lld bytes, %d tags (IFD0 %d, Exif %d, GPS %d, "
                "interoperability %d)\n",
                qPrintable(origin), static_cast<long long>(bytes.size()),
                ifd0 + exif + gps + interop, ifd0, exif, gps, interop);
}

void makeFolder(const QString& folder, int files, const QByteArray& bytes) {
    QDir().mkpath(folder);
    for (int i = 0; i < files; ++i) {
        QFile file(folder + QStringLiteral("/p%1.jpg").arg(i, 6, 10, QLatin1Char('0')));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
}

// One update of the category to its refilled panel, in seconds; the longest gaps between ticks
// of the interface thread's 10 ms timer go into figures.
// With onShow the category stays selected, so the panel holds its rows as the update begins.
double updateOnce(const QString& category, Figures& figures, bool onShow = false) {
    QElapsedTimer clock;
    qint64 lastTick = 0;
    double scanGap = 0;
    double refillGap = 0;
    double longestAt = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const double gap = double(now - lastTick) / 1e6;
        double& longest = M::catThread->State() != fw::Thread::NotRunning ? scanGap : refillGap;
        longest = std::max(longest, gap);
        if (gap >= std::max(scanGap, refillGap)) {
            longestAt = double(now) / 1e6;
        }
        lastTick = now;
    });
    M::threadProcess.clear();
    if (!onShow) {
        // None selected: the panel is refilled with the updated category, not the one shown last.
        skyloom::frmSkyloom()->lstCategories()->setListIndex(-1);
    }
    M::catUpdate = category;
    clock.start();
    ticker.start(10);
    M::catThread->Run();
    while (M::catThread->State() != fw::Thread::NotRunning || !M::threadProcess.isEmpty()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    // More ticks, so that a gap made by the last action, or by the heap trim a moment after it,
    // is counted.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 250) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ticker.stop();
    figures.scanGapMs.push_back(scanGap);
    figures.refillGapMs.push_back(refillGap);
    figures.longestAtMs.push_back(longestAt);
    return seconds;
}

// The category's rows on show in the main window's picture list: the window shown, the
// category selected and listed.
bool showCategory(const QString& category) {
    skyloom::MainWindow* main = skyloom::frmSkyloom();
    main->Show();
    main->TabPanel1()->setValue(skyloom::MainWindow::kCategories);
    main->tabCatConfig()->setValue(skyloom::MainWindow::kWallpapers);
    fw::ListBox* names = main->lstCategories();
    for (int row = 0; row < names->ListCount(); ++row) {
        if (names->Cell(row, 0) == category) {
            names->setListIndex(row);
        }
    }
    QElapsedTimer waited;
    waited.start();
    while (main->grpWallpapers()->Text().contains(QStringLiteral("please wait")) &&
           waited.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return M::getCategory() == category && main->lstWallFiles()->ListCount() > 0 &&
           main->lstWallFiles()->widget()->isVisible();
}

// The resident size of this process now, in MiB (VmRSS); 0 when it cannot be read.
double residentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return double(line.mid(6).trimmed().split(' ').value(0).toLongLong()) / 1024;
        }
    }
    return 0;
}

double findOnce(const QString& folder) {
    QElapsedTimer clock;
    clock.start();
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("find \"$0\" -type f | wc -l"), folder});
    shell.waitForFinished(-1);
    return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    // The program's own heap settings, so the resident sizes are the program's.
    skyloom::settleHeapForALongRun();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    fw::Application application(argc, argv);
    QString templateFile;
    QStringList numbers;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QStringLiteral("--template="))) {
            templateFile = arg.mid(11);
        } else if (arg.startsWith(QStringLiteral("--save-template="))) {
            QFile out(arg.mid(16));
            return out.open(QIODevice::WriteOnly) && out.write(cameraLikeJpeg()) > 0 ? 0 : 1;
        } else {
            numbers << arg;
        }
    }
    const int runs = !numbers.isEmpty() ? std::max(1, numbers.takeFirst().toInt()) : 3;
    std::vector<int> sizes;
    for (const QString& n : numbers) {
        sizes.push_back(std::max(1, n.toInt()));
    }
    if (sizes.empty()) {
        sizes = {10000, 100000};
    }
    QByteArray camera = cameraLikeJpeg();
    if (!templateFile.isEmpty()) {
        QFile given(templateFile);
        if (!given.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(templateFile));
            return 1;
        }
        camera = given.readAll();
    }
    describeTemplate(camera, templateFile.isEmpty() ? QStringLiteral("assembled") : templateFile);
    const QByteArray tagless = smallJpeg(16, 12);

    // The program's own links (the summary reader among them, and the metadata reader's yields),
    // without its start-up: the bench drives the update itself.
    skyloom::wiring::installApplication();
    skyloom::MainWindow::eventHandlers().open = {};

    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Skyloom/categories"));
    M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(home.path()));
    M::supportedFormats = {"tif", "tiff", "jpg", "jpeg", "gif", "png", "bmp"};
    skyloom::PreferencesWindow* preferences = skyloom::frmPreferences();
    preferences->chkUseXMP()->setValue(true); // every picture's summary is read
    preferences->chkXMPRefile()->setValue(false);
    preferences->chkIgnoreSmall()->setValue(false);
    skyloom::frmSkyloom()->Hide();
    // The worker-action queue's timer, as the program's start-up attaches it.
    skyloom::frmSkyloom()->threadsafetimer()->setAction(
        [] { skyloom::workerqueue::threadsafetimer_Action(); });

    struct Row {
        QString category;
        QString folder;
        const char* label;
    };
    std::vector<Row> rows;
    QStringList records;
    for (const int files : sizes) {
        for (const bool tagged : {false, true}) {
            const QString category = (tagged ? QStringLiteral("Camera") : QStringLiteral("Files")) +
                                     QString::number(files);
            const QString folder = home.filePath(QStringLiteral("watch-") + category);
            std::printf("making %d %s files...\n", files, tagged ? "camera-like" : "tag-less");
            std::fflush(stdout);
            makeFolder(folder, files, tagged ? camera : tagless);
            records << QStringLiteral("%1{}1{}0{}{}%2{}1{}{}{}{}False{}0{}{}0{}{}{}{}")
                           .arg(category, folder);
            rows.push_back({category, folder, tagged ? "camera-like" : "tag-less"});
        }
    }
    QFile list(home.filePath(QStringLiteral("Skyloom/categories/categories.lst")));
    list.open(QIODevice::WriteOnly);
    list.write((records.join(u'\n') + u'\n').toUtf8());
    list.close();
    M::LoadCategories();
    M::createWorkerThreads();

    std::printf("%-40s %10s %10s\n", "", "min s", "median s");
    for (const Row& row : rows) {
        const int files = int(QDir(row.folder).count()) - 2;
        Figures update;
        Figures find;
        std::vector<double> resident;
        for (int run = 0; run < runs; ++run) {
            update.seconds.push_back(updateOnce(row.category, update));
            resident.push_back(residentMiB());
            find.seconds.push_back(findOnce(row.folder));
        }
        const QString listed = QString::fromUtf8([&] {
            QFile f(home.filePath(QStringLiteral("Skyloom/categories/cat_") + row.category +
                                  QStringLiteral(".lst")));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }());
        std::printf("category update, %6d %-11s files %10.3f %10.3f  (%lld listed)\n", files,
                    row.label, minimum(update.seconds), median(update.seconds),
                    static_cast<long long>(listed.count(u'\n')));
        std::printf("  longest interface gap, min / median ms: %.0f / %.0f while scanning, "
                    "%.0f / %.0f while the panel is refilled\n",
                    minimum(update.scanGapMs), median(update.scanGapMs),
                    minimum(update.refillGapMs), median(update.refillGapMs));
        std::printf("  resident after update 1 and %d: %.1f and %.1f MiB (%+.1f %%)\n", runs,
                    resident.front(), resident.back(),
                    100 * (resident.back() - resident.front()) / resident.front());
        std::printf("find DIR -type f | wc -l, %6d          %10.3f %10.3f\n", files,
                    minimum(find.seconds), median(find.seconds));
        std::printf("ratio (median)                           %21.1f\n",
                    median(update.seconds) / median(find.seconds));
        std::fflush(stdout);
    }
    for (const Row& row : rows) {
        if (std::string(row.label) != "tag-less") {
            continue;
        }
        const int files = int(QDir(row.folder).count()) - 2;
        if (!showCategory(row.category)) {
            std::printf("category update, %6d tag-less files, list on show: not shown\n", files);
            continue;
        }
        Figures update;
        for (int run = 0; run < runs; ++run) {
            update.seconds.push_back(updateOnce(row.category, update, true));
        }
        std::vector<double> longest;
        for (std::size_t run = 0; run < update.scanGapMs.size(); ++run) {
            longest.push_back(std::max(update.scanGapMs[run], update.refillGapMs[run]));
        }
        std::printf("category update, %6d tag-less files, list on show (%d rows) %10.3f %10.3f\n",
                    files, skyloom::frmSkyloom()->lstWallFiles()->ListCount(),
                    minimum(update.seconds), median(update.seconds));
        std::printf("  longest interface gap, min / median / max ms: %.0f / %.0f / %.0f (at",
                    minimum(longest), median(longest),
                    *std::max_element(longest.begin(), longest.end()));
        for (const double at : update.longestAtMs) {
            std::printf(" %.0f", at);
        }
        std::printf(" ms); while scanning %.0f, while the panel is refilled %.0f (medians)\n",
                    median(update.scanGapMs), median(update.refillGapMs));
        std::fflush(stdout);
    }
    skyloom::frmSkyloom()->Hide();
    M::catThread.reset();
    M::changeThread.reset();
    M::catListing.reset();
    return 0;
}
