// The category update of a watched folder (sub-folders on) of 10,000 and of 100,000 small JPEGs,
// each with its summary read, run as the category panel's update button runs it to the refilled
// panel, against `find DIR -type f | wc -l` over the same folder, the two taken in turns in one
// run. Prints the minimum and median of each, their ratio, and the longest time the interface
// thread went without answering (the largest gap between two ticks of a 10 ms timer) while the
// thread scans and while the panel is refilled with the new list after it. Goals: 10,000 files
// in 2 s, 100,000 in 20 s, no gap over 100 ms. Also prints the resident size after the first
// and the last update of each count, in one process: goal, the last within 10 % of the first.
// The folders are made in TMPDIR (/tmp unless set); making 110,000 files on a slow disk takes
// minutes, TMPDIR=/dev/shm takes seconds.
//   [TMPDIR=folder] build/bench/category_update_bench [runs, 3 unless given] [file counts,
//   10000 100000 unless given]

#include "main/app/heap.h"
#include "main/app/workerqueue.h"
#include "main/categories/categorylist.h"
#include "main/categories/categorysettings.h"
#include "main/cycle/categoryupdatethread.h"
#include "main/state/module1.h"
#include "main/trigger/changetrigger.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/application.h"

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
#include <cstdio>
#include <vector>

namespace {

namespace M = skyloom::Module1;

struct Figures {
    std::vector<double> seconds;
    // Per run: the longest gap while the thread scans, and after it while the queue's actions
    // run.
    std::vector<double> scanGapMs;
    std::vector<double> refillGapMs;
};

double minimum(std::vector<double> v) {
    return *std::min_element(v.begin(), v.end());
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void makeFolder(const QString& folder, int files) {
    QDir().mkpath(folder);
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 80);
    for (int i = 0; i < files; ++i) {
        QFile file(folder + QStringLiteral("/p%1.jpg").arg(i, 6, 10, QLatin1Char('0')));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
}

// One update of the category to its refilled panel, in seconds; the longest gaps between ticks
// of the interface thread's 10 ms timer go into figures.
double updateOnce(const QString& category, Figures& figures) {
    QElapsedTimer clock;
    qint64 lastTick = 0;
    double scanGap = 0;
    double refillGap = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const double gap = double(now - lastTick) / 1e6;
        double& longest = M::catThread->State() != fw::Thread::NotRunning ? scanGap : refillGap;
        longest = std::max(longest, gap);
        lastTick = now;
    });
    M::threadProcess.clear();
    // None selected: the panel is refilled with the updated category, not the one shown last.
    skyloom::frmSkyloom()->lstCategories()->setListIndex(-1);
    M::catUpdate = category;
    clock.start();
    ticker.start(10);
    M::catThread->Run();
    while (M::catThread->State() != fw::Thread::NotRunning || !M::threadProcess.isEmpty()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    // One more tick, so that a gap made by the last action is counted.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 30) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ticker.stop();
    figures.scanGapMs.push_back(scanGap);
    figures.refillGapMs.push_back(refillGap);
    return seconds;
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
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Skyloom/categories"));
    M::preferenceLocation = fw::FolderItem::fromPath(home.path());
    M::supportedFormats = {"tif", "tiff", "jpg", "jpeg", "gif", "png", "bmp"};
    skyloom::PreferencesWindow* preferences = skyloom::frmPreferences();
    preferences->chkUseXMP()->setValue(true); // every picture's summary is read
    preferences->chkXMPRefile()->setValue(false);
    preferences->chkIgnoreSmall()->setValue(false);
    skyloom::frmSkyloom()->Hide();
    // The worker-action queue's timer, as the program's start-up attaches it.
    skyloom::frmSkyloom()->threadsafetimer()->setAction(
        [] { skyloom::workerqueue::threadsafetimer_Action(); });

    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) {
        sizes.push_back(std::max(1, QString::fromLocal8Bit(argv[i]).toInt()));
    }
    if (sizes.empty()) {
        sizes = {10000, 100000};
    }
    QStringList records;
    for (const int files : sizes) {
        const QString folder = home.filePath(QStringLiteral("watch%1").arg(files));
        std::printf("making %d files...\n", files);
        std::fflush(stdout);
        makeFolder(folder, files);
        records << QStringLiteral("Files%1{}1{}0{}{}%2{}1{}{}{}{}False{}0{}{}0{}{}{}{}")
                       .arg(files)
                       .arg(folder);
    }
    QFile list(home.filePath(QStringLiteral("Skyloom/categories/categories.lst")));
    list.open(QIODevice::WriteOnly);
    list.write((records.join(u'\n') + u'\n').toUtf8());
    list.close();
    M::LoadCategories();
    M::createWorkerThreads();

    std::printf("%-34s %10s %10s\n", "", "min s", "median s");
    for (const int files : sizes) {
        const QString category = QStringLiteral("Files%1").arg(files);
        const QString folder = home.filePath(QStringLiteral("watch%1").arg(files));
        Figures update;
        Figures find;
        std::vector<double> resident;
        for (int run = 0; run < runs; ++run) {
            update.seconds.push_back(updateOnce(category, update));
            resident.push_back(residentMiB());
            find.seconds.push_back(findOnce(folder));
        }
        const QString listed = QString::fromUtf8([&] {
            QFile f(home.filePath(QStringLiteral("Skyloom/categories/cat_") + category +
                                  QStringLiteral(".lst")));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }());
        std::printf("category update, %6d files       %10.3f %10.3f  (%lld listed)\n", files,
                    minimum(update.seconds), median(update.seconds),
                    static_cast<long long>(listed.count(u'\n')));
        std::printf("  longest interface gap, min / median ms: %.0f / %.0f while scanning, "
                    "%.0f / %.0f while the panel is refilled\n",
                    minimum(update.scanGapMs), median(update.scanGapMs),
                    minimum(update.refillGapMs), median(update.refillGapMs));
        std::printf("  resident after update 1 and %d: %.1f and %.1f MiB (%+.1f %%)\n", runs,
                    resident.front(), resident.back(),
                    100 * (resident.back() - resident.front()) / resident.front());
        std::printf("find DIR -type f | wc -l, %6d   %10.3f %10.3f\n", files, minimum(find.seconds),
                    median(find.seconds));
        std::printf("ratio (median)                     %21.1f\n",
                    median(update.seconds) / median(find.seconds));
        std::fflush(stdout);
    }
    M::catThread.reset();
    M::changeThread.reset();
    M::catListing.reset();
    return 0;
}
