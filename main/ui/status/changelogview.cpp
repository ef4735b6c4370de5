/*
 * Reads line-based log files into entries of four texts, shows them in a list box, and at save
 * time finds out which rows have gone by counting copies. The entries read from wallpaper.log at
 * the last load are remembered; saveLogFile compares them with the rows still in the list and
 * takes the difference off a fresh read of the file. A removal is noticed only for entries that
 * loadLog remembered earlier: with nothing remembered, nothing counts as removed and no file is
 * written.
 */
#include "main/ui/status/changelogview.h"

#include "main/categories/storewindows.h"
#include "main/state/datafolder.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/filenames.h"
#include "platform/core/textstream.h"
#include "platform/core/thread.h"
#include "shared/formats/changelogentries.h"

#include <exception>
#include <map>
#include <utility>

namespace skyloom::changelog {

using namespace Qt::StringLiterals;

namespace {

// Shared by loadLog, which replaces the content, and saveLogFile, which compares against it.
// Entries of zivHistory.log are never put here.
std::vector<Entry>& loadedEntries() {
    static std::vector<Entry> entries;
    return entries;
}

// The entries of a data file; none when it is missing or cannot be read.
std::vector<Entry> readEntries(const QString& name) {
    const fw::FolderItemPtr file = Module1::dataFile(name);
    if (!file || !fw::isRegularFile(file->path())) {
        return {};
    }
    try {
        const fw::TextInputStreamPtr in = fw::TextInputStream::Open(file);
        QStringList lines;
        while (!in->EndOfFile()) {
            lines << in->ReadLine();
        }
        in->Close();
        std::vector<Entry> entries;
        for (const formats::ChangeLogEntry& e : formats::readChangeLogEntries(lines)) {
            entries.push_back({e.picture, e.fileName, e.monitor, e.dateTime});
        }
        return entries;
    } catch (const std::exception&) {
        return {};
    }
}

// The rows come in the list's sorted order, not the file's. That does no harm, because
// entriesToKeep only counts copies of them.
std::vector<Entry> listRows(const fw::ListBox& list) {
    std::vector<Entry> rows;
    rows.reserve(size_t(list.ListCount()));
    for (int row = 0; row < list.ListCount(); ++row) {
        rows.push_back(
            {list.Cell(row, 0), list.Cell(row, 1), list.Cell(row, 2), list.Cell(row, 3)});
    }
    return rows;
}

} // namespace

// Example: with file A, B, A, C, loaded A, A, B and shown A, B, the counts end as A 1 and B 0. The
// first A of the file is dropped and B, A, C are kept; C was never loaded, so nothing can remove
// it.
std::optional<std::vector<Entry>> entriesToKeep(const std::vector<Entry>& file,
                                                const std::vector<Entry>& loaded,
                                                const std::vector<Entry>& shown) {
    std::map<Entry, int> removed;
    for (const Entry& entry : loaded) {
        ++removed[entry];
    }
    for (const Entry& entry : shown) {
        // A shown row that was not loaded from wallpaper.log has no count and is passed over. More
        // copies shown than loaded take a count below zero.
        const auto it = removed.find(entry);
        if (it != removed.end()) {
            --it->second;
        }
    }
    int toDrop = 0;
    for (const auto& [entry, count] : removed) {
        // Without the floor at 0, a surplus of one entry would hide the removal of another: counts
        // of -1 and 1 must give 1, not 0.
        toDrop += std::max(count, 0);
    }
    if (toDrop == 0) {
        return std::nullopt;
    }
    std::vector<Entry> kept;
    for (const Entry& entry : file) {
        const auto it = removed.find(entry);
        if (it != removed.end() && it->second > 0) {
            --it->second;
            continue;
        }
        kept.push_back(entry);
    }
    // An empty result differs from std::nullopt: it means every entry goes and the file is to be
    // written empty.
    return kept;
}

} // namespace skyloom::changelog

namespace skyloom::Module1 {

using namespace Qt::StringLiterals;

void loadLog() {
    PreferencesWindow* preferences = frmPreferences();
    fw::ListBox* list = preferences->lstLog();
    if (!preferences->chkLogOn()->Value()) {
        list->DeleteAllRows();
        std::vector<changelog::Entry>& loaded = changelog::loadedEntries();
        loaded = changelog::readEntries(u"wallpaper.log"_s);
        const std::vector<changelog::Entry> ziv = changelog::readEntries(u"zivHistory.log"_s);
        // std::as_const gives both pointers the same const type, which the braced list needs to be
        // deduced.
        for (const std::vector<changelog::Entry>* entries : {&std::as_const(loaded), &ziv}) {
            for (const changelog::Entry& entry : *entries) {
                list->AddRow(QStringList{entry[0], entry[1], entry[2], entry[3]});
                fw::yieldThread();
            }
        }
    }
    // The layout and the sort stand outside the condition, so they also apply to rows left
    // untouched.
    list->setColumnWidths({1, 200, 30, 120});
    list->setSortedColumn(3);
    list->setSortAscending(false);
    list->Sort();
}

void saveLogFile() {
    PreferencesWindow* preferences = frmPreferences();
    if (preferences->chkLogOn()->Value()) {
        return;
    }
    const std::vector<changelog::Entry> file = changelog::readEntries(u"wallpaper.log"_s);
    const auto kept = changelog::entriesToKeep(file, changelog::loadedEntries(),
                                               changelog::listRows(*preferences->lstLog()));
    if (!kept) {
        return;
    }
    try {
        const fw::TextOutputStreamPtr out =
            fw::TextOutputStream::Create(dataFile(u"wallpaper.log"_s));
        for (const changelog::Entry& entry : *kept) {
            for (const QString& cell : entry) {
                out->WriteLine(cell);
            }
            fw::yieldThread();
        }
        out->Close();
        changelog::loadedEntries() = *kept;
    } catch (const std::exception& failure) {
        // The remembered entries are still the old ones here, so a later save finds the same
        // removals again.
        categories::debugLine(u"Couldn't rewrite wallpaper.log: "_s +
                              QString::fromUtf8(failure.what()));
    }
}

} // namespace skyloom::Module1
