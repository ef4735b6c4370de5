#include "main/categories/categorypanel.h"

#include "main/categories/categoryfiles.h"
#include "main/categories/categorylist.h"
#include "main/categories/formats/categoryrecord.h"
#include "main/categories/formats/pictureentry.h"
#include "main/categories/formats/schedule.h"
#include "main/state/module1.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "platform/core/date.h"
#include "platform/core/exceptions.h"
#include "platform/core/strings.h"
#include "platform/core/textstream.h"
#include "platform/core/thread.h"

#include <QElapsedTimer>
#include <QSet>
#include <algorithm>
#include <array>
#include <utility>

namespace skyloom::Module1 {

namespace {

using categories::recordField;

fw::CheckBox* monitorBox(MainWindow* w, int k) {
    static constexpr std::array<fw::CheckBox* (MainWindow::*)() const, 10> boxes = {
        &MainWindow::chkMon1, &MainWindow::chkMon2, &MainWindow::chkMon3, &MainWindow::chkMon4,
        &MainWindow::chkMon5, &MainWindow::chkMon6, &MainWindow::chkMon7, &MainWindow::chkMon8,
        &MainWindow::chkMon9, &MainWindow::chkMon10};
    return (w->*boxes.at(static_cast<size_t>(k - 1)))();
}

bool is(const QString& field, const char* value) {
    return fw::textEquals(field, QString::fromLatin1(value));
}

QString findRecord(const QString& name) {
    const QStringList records = categoryList;
    for (const QString& record : records) {
        if (categories::recordIsNamed(record, name)) {
            return record;
        }
        fw::yieldThread();
    }
    return name; // no record: every other field reads as empty
}

void showSettings(MainWindow* w, const QString& record) {
    const auto field = [&](int n) {
        return recordField(record, n);
    };
    const int pieces = static_cast<int>(categories::recordPieces(record).size());

    const bool enabled = field(categories::kEnabled) != QStringLiteral("0");
    w->chkCategoryEnabled()->setCaption(enabled ? QStringLiteral("Disable")
                                                : QStringLiteral("Enable"));
    w->txtCatState()->setText(enabled ? QStringLiteral("Enabled") : QStringLiteral("Disabled"));

    w->chkMonitorSpecific()->setValue(field(categories::kMonitorSpecific) == QStringLiteral("1"));
    displayMonitorSpecific(field(categories::kMonitorList));
    w->chkMonitorSpecific()->Refresh();
    w->txtMonitorSpecific()->setText(field(categories::kMonitorList));
    w->txtWatchFolder()->setText(field(categories::kWatchFolder));

    const fw::Date now;
    const QDate today(now.Year(), now.Month(), now.Day());
    QDate end(today.year(), 12, 31);
    QDate start(today.year(), 1, 1);
    if (const auto parsed = categories::readRecordDate(field(categories::kScheduleEnd))) {
        end = parsed->toQDateTime().date();
    }
    if (const auto parsed = categories::readRecordDate(field(categories::kScheduleStart))) {
        start = parsed->toQDateTime().date();
    }
    // A past schedule is shown a year on, once; the record keeps its dates.
    if (end < today) {
        end = end.addYears(1);
        start = start.addYears(1);
    }
    w->DateControl1()->setDateValue(end);
    w->DateControl2()->setDateValue(start);
    w->chkCatScheduling()->setValue(is(field(categories::kScheduling), "True"));

    // A record that ends before field 5 leaves the box as it was.
    if (pieces > categories::kSubFolders) {
        w->chkRecursive()->setValue(field(categories::kSubFolders) == QStringLiteral("1"));
    }
    const bool byHand = w->txtWatchFolder()->Text().isEmpty();
    w->btnAddFiles()->setEnabled(byHand);
    w->btnRemoveFiles()->setEnabled(byHand);
    w->btnClearFiles()->setEnabled(byHand);

    if (field(categories::kFlickrOn) == QStringLiteral("1")) {
        w->chkFlickr()->setValue(true);
        w->txtFlickrTags()->setText(field(categories::kFlickrTags));
    } else {
        w->chkFlickr()->setValue(false);
        w->txtFlickrTags()->setText(QString());
    }

    if (field(categories::k500pxOn) == QStringLiteral("1")) {
        w->chkFlickr()->setValue(false);
        w->chk500px()->setValue(true);
        w->rdoUseCategory()->setValue(false);
        w->rdoUseFavourites()->setValue(false);
        w->rdoUseUsername()->setValue(false);
        w->cbo500Category1()->setText(field(categories::k500pxFeature));
        const QString mode = field(categories::k500pxMode);
        const QString option = field(categories::k500pxOption);
        if (is(mode, "only")) {
            w->rdoUseCategory()->setValue(true);
            w->cbo500Category()->setText(option);
        } else if (is(mode, "favourites")) {
            w->rdoUseFavourites()->setValue(true);
            w->txt500Username()->setText(option);
        } else if (is(mode, "username")) {
            w->rdoUseUsername()->setValue(true);
            w->txt500Photographer()->setText(option);
        }
    } else {
        w->chk500px()->setValue(false);
    }
}

// Every display of the panel has a number: a display that let events run finds out whether a
// newer one began meanwhile.
int displays = 0;

// A long fill on the interface thread lets events run between slices of this length, so the
// window answers; a thread body gives way at its yield after each row.
constexpr int kSliceMs = 10;

class Slices {
public:
    explicit Slices(int display) : display_(display) { clock_.start(); }
    // False once a newer display has begun: this one's rows are no longer wanted.
    bool giveWay() {
        if (fw::Thread::Current() == nullptr && clock_.elapsed() >= kSliceMs) {
            fw::Thread::Sleep(1);
            clock_.restart();
        }
        return display_ == displays;
    }
    // Gives way now, whatever is left of the slice.
    bool turn() {
        if (fw::Thread::Current() == nullptr) {
            fw::Thread::Sleep(1);
            clock_.restart();
        }
        return display_ == displays;
    }

private:
    int display_;
    QElapsedTimer clock_;
};

// The category whose pictures the list holds, once a display has filled it, and the entries
// selected in it that the next fill of that category selects again (kept across a display that
// gave way to a newer one).
QString listedCategory;
QString keptFor;
QSet<QString> keptSelection;

QString entryKey(const fw::ListBox* list, int row) {
    const QString stored = list->Cell(row, kStoredPictureColumn);
    return stored.isEmpty() ? list->Cell(row, 0) : stored;
}

QSet<QString> selectedEntries(const fw::ListBox* list) {
    QSet<QString> entries;
    for (int row = 0; row < list->ListCount(); ++row) {
        if (list->Selected(row)) {
            entries.insert(entryKey(list, row));
        }
    }
    return entries;
}

// The row of one line of a picture list file.
fw::ListBox::Row pictureRow(const QString& line) {
    const QString field0 = categories::entryPicture(line);
    const QString location =
        categories::isRemotePicture(field0) ? categories::remoteParts(field0).at(0) : field0;

    bool current = false;
    bool forced = false;
    for (int n = 1; n <= MonitorCount && n < kSlots; ++n) {
        current = current || fw::textEquals(field0, lastPaperFile.at(static_cast<size_t>(n)));
        forced = forced || fw::textEquals(field0, forcedfiles.at(static_cast<size_t>(n)));
        fw::yieldThread();
    }
    static_assert(kStoredPictureColumn == 3);
    return {{location, categories::displayName(field0), categories::entrySummary(line), field0},
            {{1, current, forced}}};
}

} // namespace

void displayCategory(const QString& requested) {
    const QString name = requested.isEmpty() ? getCategory() : requested;
    if (name.isEmpty()) {
        return;
    }
    const int display = ++displays;
    MainWindow* w = frmSkyloom();
    fw::ListBox* pictures = w->lstWallFiles();
    const QString updating = QStringLiteral(": Update in progress");
    if (fw::textEquals(name, categoryUpdate)) {
        listedCategory.clear();
        pictures->DeleteAllRows();
        w->grpWallpapers()->setText(name + updating);
        return;
    }

    w->grpWallpapers()->setText(name + QStringLiteral(": Listing, please wait..."));
    w->grpWallpapers()->Refresh();
    w->grpCatSettings()->setText(name + QStringLiteral(" : "));
    w->grpCatSettings()->Refresh();

    const QString record = findRecord(name);
    {
        const SettingUpdatesHeld held;
        showSettings(w, record);
    }

    Slices slices(display);
    if (fw::textEquals(listedCategory, name)) {
        keptSelection = selectedEntries(pictures);
        keptFor = name;
    } else if (!fw::textEquals(keptFor, name)) {
        keptSelection.clear();
    }
    listedCategory.clear();
    pictures->DeleteAllRows();
    if (!slices.giveWay()) {
        return;
    }
    fw::TextInputStreamPtr in;
    try {
        in = fw::TextInputStream::Open(pictureListFile(name));
    } catch (...) {
        fw::rethrowIfKilled();
        w->grpWallpapers()->setText(name + updating);
        return;
    }
    w->grpWallpapers()->setText(name + QStringLiteral(" Listing, please wait..."));
    // The rows go into the list together: one insertion costs the view far less than one a row,
    // and a handler run while the fill gives way never sees a part of the list. A display begun
    // meanwhile has filled the panel itself: this one stops.
    QList<fw::ListBox::Row> rows;
    try {
        while (!in->EndOfFile()) {
            rows << pictureRow(in->ReadLine());
            fw::yieldThread();
            if (!slices.giveWay()) {
                return;
            }
        }
    } catch (...) {
        pictures->AddRows(rows); // a killed thread leaves the rows it had read
        throw;
    }
    // The view lays the new rows out and draws them on a turn of its own; the rows read are
    // then let go a slice at a time.
    if (!pictures->AddRows(rows, [&slices] { return slices.giveWay(); }) || !slices.turn()) {
        return;
    }
    while (!rows.isEmpty()) {
        constexpr qsizetype kFreed = 8192;
        rows.resize(std::max<qsizetype>(0, rows.size() - kFreed));
        if (!slices.giveWay()) {
            return;
        }
    }
    listedCategory = name;
    const QSet<QString> kept = std::exchange(keptSelection, {});
    for (int row = 0; !kept.isEmpty() && row < pictures->ListCount(); ++row) {
        if (kept.contains(entryKey(pictures, row))) {
            pictures->setSelected(row, true);
        }
    }
    w->grpWallpapers()->setText(pictureHeading(name, pictures->ListCount()));
    in->Close();

    fw::ListBox* list = w->lstCategories();
    for (int row = 0; row < list->ListCount(); ++row) {
        if (fw::textEquals(list->Cell(row, 0), name)) {
            list->setListIndex(row);
            break;
        }
        fw::yieldThread();
    }
    w->btnNewCategory()->setEnabled(true);
    w->btnDeleteCategory()->setEnabled(true);
}

void showRebuildOf(const QString& name) {
    if (fw::textEquals(listedCategory, name) && fw::textEquals(categoryUpdate, name)) {
        displayCategory(name);
    }
}

QString pictureHeading(const QString& name, int rows) {
    return name + QStringLiteral(" (") + QString::number(rows) + QStringLiteral(") : ");
}

void showPictureCount() {
    const QString name = getCategory();
    if (!name.isEmpty()) {
        MainWindow* w = frmSkyloom();
        w->grpWallpapers()->setText(pictureHeading(name, w->lstWallFiles()->ListCount()));
    }
}

void displayMonitorSpecific(const QString& list) {
    MainWindow* w = frmSkyloom();
    const QStringList parts = list.split(u',');
    for (int k = 1; k <= 10; ++k) {
        monitorBox(w, k)->setEnabled(false);
    }
    for (int k = 1; k <= 10; ++k) {
        monitorBox(w, k)->setEnabled(k <= MonitorCount);
    }
    for (int k = 1; k <= 10; ++k) {
        monitorBox(w, k)->setValue(false);
    }
    for (const QString& part : parts) {
        for (int k = 1; k <= 10; ++k) {
            if (part == QString::number(k)) {
                monitorBox(w, k)->setValue(true);
            }
        }
        fw::yieldThread();
    }
}

} // namespace skyloom::Module1
