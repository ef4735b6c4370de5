#include "main/categories/categorylist.h"

#include "main/categories/categoryfiles.h"
#include "main/categories/categorysettings.h"
#include "main/categories/formats/categoryrecord.h"
#include "main/categories/formats/schedule.h"
#include "main/categories/groupings.h"
#include "main/categories/storewindows.h"
#include "main/state/module1.h"
#include "main/ui/dialogs/apphooks.h"
#include "main/ui/effectseditor/effectsconfig.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/date.h"
#include "platform/core/exceptions.h"
#include "platform/core/strings.h"
#include "platform/core/textstream.h"
#include "platform/core/thread.h"
#include "platform/ui/messagebox.h"

#include <QSet>
#include <optional>
#include <utility>
#include <vector>

namespace skyloom::Module1 {

namespace {

const QString kTenPieces = QStringLiteral("{}{}{}{}{}{}{}{}{}{}");

struct PickerRow {
    QString name;
    bool inUse = false;
};

// Decisions of one reload: field 1 values by category name, in the order they were made.
using Decisions = QList<QPair<QString, QString>>;

// Set while categories.lst is there but its last reading failed: categoryList is not the file
// then, and no save may replace the file by it.
bool listUnread = false;
// Whether the user was told of the unread file since it was last read.
bool unreadTold = false;

QString unreadableText(const fw::Path& path) {
    return QStringLiteral("The category list cannot be read:\n\n") + fw::displayPath(path) +
           QStringLiteral("\n\nSkyloom goes on without it and leaves it as it is; changes to "
                          "categories are not saved until it can be read.");
}

// The file's lines; nullopt when it is there but cannot be read (told once until it is read).
std::optional<QStringList> readLines(const fw::FolderItemPtr& file) {
    QStringList lines;
    bool unread = false;
    try {
        fw::TextInputStreamPtr in = fw::TextInputStream::Open(file);
        while (!in->EndOfFile()) {
            lines.append(in->ReadLine());
            fw::yieldThread();
        }
        in->Close();
    } catch (const fw::IOException&) {
        unread = true;
    }
    // Told outside the handler: the box's own loop may switch threads.
    if (unread) {
        listUnread = true;
        if (!std::exchange(unreadTold, true)) {
            fw::MsgBox(unreadableText(file->path()));
        }
        return std::nullopt;
    }
    listUnread = false;
    unreadTold = false;
    return lines;
}

// All seven pickers are emptied and filled in one go, without a yield, so whatever another
// thread reloads meanwhile, each ends with exactly one row per record.
void fillPickers(const std::vector<PickerRow>& rows) {
    MainWindow* main = frmSkyloom();
    EffectsConfigWindow* effects = frmEffectsConfig();
    categories::StoreWindows& windows = categories::storeWindows();

    main->lstCategories()->DeleteAllRows();
    main->cboZiVCategory1()->DeleteAllRows();
    windows.clearPreProcessPicker();
    main->cboGroupCats()->DeleteAllRows();
    windows.clearFloatingPanel();
    effects->cboTileAlternateCat()->DeleteAllRows();
    effects->cboBackgroundCategory()->DeleteAllRows();

    fw::ListBox* list = main->lstCategories();
    for (const PickerRow& row : rows) {
        list->AddRow(row.name);
        list->setCellBold(list->LastIndex(), 0, row.inUse);
        effects->cboTileAlternateCat()->AddRow(row.name);
        effects->cboBackgroundCategory()->AddRow(row.name);
        windows.addToFloatingPanel(row.name);
        main->cboZiVCategory1()->AddRow(row.name);
        windows.addToPreProcessPicker(row.name);
        main->cboGroupCats()->AddRow(row.name);
    }
    list->setSortedColumn(0);
    list->setSortAscending(true);
    list->Sort();
}

// Stores the decisions that change a record, all with one save. True when something was saved.
bool storeDecisions(const Decisions& decisions) {
    QStringList records;
    bool changed = false;
    for (const QString& element : categoryList) {
        if (element.isEmpty()) {
            continue;
        }
        QString record = element;
        for (const auto& [name, value] : decisions) {
            if (categories::recordIsNamed(record, name) &&
                categories::recordField(record, categories::kEnabled) != value) {
                record = categories::updatedRecord(record, categories::kEnabled, value);
                changed = true;
            }
        }
        records.append(record);
    }
    if (!changed) {
        return false;
    }
    storeCategoryList(records);
    return true;
}

void reselect(const QString& remembered) {
    fw::ListBox* list = frmSkyloom()->lstCategories();
    for (int row = 0; row < list->ListCount(); ++row) {
        if (fw::textEquals(list->Cell(row, 0), remembered)) {
            list->setListIndex(row);
            return;
        }
        fw::yieldThread();
    }
}

void reload(const QString& remembered) {
    std::vector<PickerRow> rows;
    Decisions decisions;
    QSet<QString> withinDates; // lower-case names

    const fw::FolderItemPtr file = categoryListFile();
    if (!file || !file->Exists()) {
        listUnread = false; // nothing there that a save could lose
        unreadTold = false; // one put there later is told anew
    } else {
        // A list that cannot be read shows no category at all: nothing of an earlier reading
        // stands for records the file may no longer hold.
        categoryList = readLines(file).value_or(QStringList());
        const fw::Date now;
        // The bound is read again at every pass: another thread may replace the list meanwhile.
        for (qsizetype i = 0; i < categoryList.size(); ++i) {
            const QString element = categoryList.at(i);
            if (!element.isEmpty()) {
                QStringList pieces = categories::recordPieces(element);
                if (pieces.size() < 17) {
                    pieces = categories::recordPieces(element + kTenPieces);
                }
                const categories::ScheduleDecision decision =
                    categories::scheduleDecision(pieces, now);
                const QString& name = pieces.at(categories::kName);
                if (decision.withinDates) {
                    withinDates.insert(name.toLower());
                }
                if (!decision.store.isEmpty()) {
                    decisions.append({name, decision.store});
                }
                rows.push_back({name, decision.inUse == 1});
            }
            fw::yieldThread();
        }
    }
    fillPickers(rows);

    if (frmPreferences()->chkDisableDates()->Value()) {
        fw::ListBox* list = frmSkyloom()->lstCategories();
        for (int row = 0; row < list->ListCount(); ++row) {
            const QString name = list->Cell(row, 0);
            if (!withinDates.contains(name.toLower())) {
                decisions.append({name, QStringLiteral("0")});
                list->setCellBold(row, 0, false);
            }
            fw::yieldThread();
        }
    }

    if (!noSettingUpdate && !decisions.isEmpty() && storeDecisions(decisions)) {
        const SettingUpdatesHeld held;
        reload(remembered);
        return;
    }

    displayCatonGroupings();
    reselect(remembered);
}

} // namespace

void LoadCategories() {
    if (ui::programQuitting()) {
        return;
    }
    try {
        reload(getCategory());
    } catch (...) {
        fw::rethrowIfKilled();
    }
}

void saveCategories() {
    const fw::FolderItemPtr file = categoryListFile();
    if (file && file->Exists() && (listUnread || fw::existsUnreadable(file->path()))) {
        throw fw::IOException(QStringLiteral("not written over, as it could not be read: ") +
                              fw::displayPath(file->path()));
    }
    fw::TextOutputStreamPtr out = fw::TextOutputStream::Create(file);
    const QStringList records = categoryList;
    for (const QString& record : records) {
        if (!record.isEmpty()) {
            out->WriteLine(record);
        }
        fw::yieldThread();
    }
    out->Close();
}

bool categoryListUnread() {
    return listUnread;
}

void storeCategoryList(const QStringList& records) {
    const QStringList before = categoryList;
    categoryList = records;
    try {
        saveCategories();
    } catch (...) {
        categoryList = before;
        throw;
    }
}

QString getCategory() {
    fw::ListBox* list = frmSkyloom()->lstCategories();
    for (int row = 0; row < list->ListCount(); ++row) {
        if (list->Selected(row)) {
            return list->Cell(list->ListIndex(), 0);
        }
        fw::yieldThread();
    }
    return {};
}

void disableCategory(const QString& name) {
    frmSkyloom()->chkCategoryEnabled()->setCaption(QStringLiteral("Disabled"));
    updateCategorySetting(name, categories::kEnabled, QStringLiteral("0"));
}

QString stripSymbols(const QString& text) {
    return categories::stripSymbols(text, frmPreferences()->txtMetaDelimiter()->Text());
}

} // namespace skyloom::Module1
