#include "main/categories/picturelist.h"

#include "main/categories/formats/handovername.h"

#include "main/categories/categoryfiles.h"
#include "main/categories/categorylist.h"
#include "main/categories/createcategories.h"
#include "main/categories/formats/categoryrecord.h"
#include "main/categories/formats/pictureentry.h"
#include "main/categories/storewindows.h"
#include "main/state/module1.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/bytetext.h"
#include "platform/core/conversions.h"
#include "platform/core/exceptions.h"
#include "platform/core/filenames.h"
#include "platform/core/strings.h"
#include "platform/core/textstream.h"
#include "platform/core/thread.h"
#include "platform/core/timer.h"
#include "shared/formats/descriptionfile.h"

#include <QHash>
#include <QSet>
#include <optional>
#include <utility>

namespace skyloom::Module1 {

namespace {

QString progressText(const QString& path) {
    const QString shown =
        path.size() > 40 ? path.left(10) + QStringLiteral("...") + path.right(25) : path;
    return QStringLiteral("Adding:") + shown;
}

bool supported(const QString& extension) {
    for (const QString& format : supportedFormats) {
        if (fw::textEquals(format, extension)) {
            return true;
        }
    }
    return false;
}

// The text between the first and the second "=" of a summary part (to its end without a second).
QString valueOfPart(const QString& part) {
    const qsizetype first = part.indexOf(u'=');
    if (first < 0) {
        return {};
    }
    const qsizetype second = part.indexOf(u'=', first + 1);
    return second < 0 ? part.mid(first + 1) : part.mid(first + 1, second - first - 1);
}

QString partAt(const QStringList& parts, int number) {
    return number >= 1 && number <= parts.size() ? parts.at(number - 1) : QString();
}

int numberAfterLastEquals(const QString& part) {
    return fw::truncToInt(fw::Val(part.mid(part.lastIndexOf(u'=') + 1)));
}

void writeTitle(const QString& path, const QString& title) {
    try {
        const fw::FolderItemPtr file =
            fw::FolderItem::fromPath(fw::Path::fromCarried(formats::descriptionFilePath(path)));
        if (file && !file->Exists()) {
            fw::TextOutputStreamPtr out = fw::TextOutputStream::Create(file);
            out->WriteLine(title);
            out->Close();
        }
    } catch (...) {
        fw::rethrowIfKilled(); // the picture is added all the same
    }
}

// The categories a picture goes to: its keyword categories (created on the way) when keyword
// filing is on and the summary names keywords, else the given category.
QStringList targetNames(const QStringList& parts, const QString& category,
                        const QString& delimiter) {
    PreferencesWindow* prefs = frmPreferences();
    if (parts.isEmpty() || !prefs->chkXMPRefile()->Value() || !prefs->chkUseXMP()->Value()) {
        return {category};
    }
    try {
        QString keywords = stripSymbols(valueOfPart(partAt(parts, 2)));
        if (prefs->chkTagCatPlusNorm()->Value()) {
            keywords += delimiter + category + delimiter;
        }
        if (keywords.isEmpty()) {
            return {category};
        }
        const QStringList names = fw::Split(keywords, delimiter);
        createCategories(names, false);
        return names;
    } catch (...) {
        fw::rethrowIfKilled();
        return {category};
    }
}

// A list file as it stands: two equal stamps mean nobody wrote it in between.
struct ListStamp {
    qint64 size = -1;
    qint64 modified = -1;
    qint64 inode = -1;
    bool operator==(const ListStamp&) const = default;
};

ListStamp stampOf(const fw::FolderItemPtr& file) {
    const std::optional<fw::FileFacts> facts = fw::factsOf(file->path());
    if (!facts) {
        return {};
    }
    return {facts->size, facts->modifiedNs, facts->inode};
}

} // namespace

struct ListedPicturesMemo::Lists {
    struct List {
        ListStamp stamp; // size -1: not known
        QSet<QString> keys;
    };
    QHash<QString, List> byPath;
};

namespace {

ListedPicturesMemo::Lists* activeLists = nullptr;

} // namespace

ListedPicturesMemo::ListedPicturesMemo() : lists_(std::make_unique<Lists>()), outer_(activeLists) {
    activeLists = lists_.get();
}

namespace {

// A large scan's memo holds a key for every picture: they go a slice at a time after it, as
// freeing them all at once holds up the interface.
void freeInSlices(std::shared_ptr<ListedPicturesMemo::Lists> lists) {
    constexpr int kSlice = 8192;
    int freed = 0;
    QHash<QString, ListedPicturesMemo::Lists::List>& byPath = lists->byPath;
    while (!byPath.isEmpty() && freed < kSlice) {
        const auto list = byPath.begin();
        QSet<QString>& keys = list->keys;
        for (auto key = keys.cbegin(); key != keys.cend() && freed < kSlice; ++freed) {
            key = keys.erase(key);
        }
        if (keys.isEmpty()) {
            byPath.erase(list);
        }
    }
    if (!byPath.isEmpty()) {
        fw::callLater(0, [lists = std::move(lists)]() mutable { freeInSlices(std::move(lists)); });
    }
}

} // namespace

ListedPicturesMemo::~ListedPicturesMemo() {
    activeLists = outer_;
    freeInSlices(std::shared_ptr<Lists>(std::move(lists_)));
}

namespace {

// Reads the list to its end, giving way after each line; calls found with each line's picture.
template <typename Found> void readList(const fw::FolderItemPtr& file, Found found) {
    fw::TextInputStreamPtr in = fw::TextInputStream::Open(file);
    while (!in->EndOfFile()) {
        found(in->ReadLine());
        fw::yieldThread();
    }
    in->Close();
}

bool listedWithoutMemo(const fw::FolderItemPtr& file, const QString& path) {
    bool listed = false;
    readList(file, [&](const QString& line) {
        if (categories::entryListsPicture(line, path)) {
            listed = true;
        }
    });
    return listed;
}

// Whether the memo's list lists the picture, the list read anew unless it is as the memo last
// saw it. known tells whether the memo now holds the list as it stands.
bool listedInMemo(ListedPicturesMemo::Lists& lists, const fw::FolderItemPtr& file,
                  const QString& key, bool& known) {
    const ListStamp before = stampOf(file);
    if (const auto it = lists.byPath.constFind(file->path().carried());
        it != lists.byPath.cend() && it->stamp == before && before.size >= 0) {
        known = true;
        return it->keys.contains(key);
    }
    QSet<QString> keys;
    readList(file, [&](const QString& line) {
        const qsizetype end = line.indexOf(categories::kFieldSeparator);
        keys.insert(categories::pictureKey(end < 0 ? line : line.left(end)));
    });
    // Written to while it was read (the reading gives way): read again next time.
    known = stampOf(file) == before && before.size >= 0;
    const bool listed = keys.contains(key);
    lists.byPath.insert(file->path().carried(), {known ? before : ListStamp{}, std::move(keys)});
    return listed;
}

void addToList(const QString& name, const QString& path, const QString& summary) {
    const fw::FolderItemPtr file = pictureListFile(name);
    if (!file) {
        throw fw::NilObjectException(QStringLiteral("no picture list for ") + name);
    }
    ListedPicturesMemo::Lists* memo = activeLists;
    const QString key = memo != nullptr ? categories::pictureKey(path) : QString();
    bool listed = false;
    bool known = true; // a list that does not exist yet is known to be empty
    if (file->Exists()) {
        listed =
            memo != nullptr ? listedInMemo(*memo, file, key, known) : listedWithoutMemo(file, path);
    } else if (memo != nullptr) {
        memo->byPath.remove(file->path().carried());
    }
    fw::TextOutputStreamPtr out;
    try {
        out = fw::TextOutputStream::Append(file);
    } catch (...) {
        fw::rethrowIfKilled();
        if (!file->Exists()) {
            throw; // could not be created
        }
        frmSkyloom()->lblDebug()->setText(QStringLiteral("Error: Couldn't write category details"));
        return;
    }
    if (!listed) {
        out->WriteLine(categories::newEntryLine(path, summary));
    }
    out->Close();
    if (memo != nullptr && known) {
        ListedPicturesMemo::Lists::List& list = memo->byPath[file->path().carried()];
        if (!listed) {
            list.keys.insert(key);
        }
        list.stamp = stampOf(file);
    }
}

// The open MetaDelimiterHeld scopes and the text the last addRecord left meanwhile. A count,
// not a stack: scopes on two threads may end in any order.
int delimiterHolds = 0;
std::optional<QString> delimiterLeft;

// Leaves text in the keyword delimiter field: at once when the caller reads the field next
// (needed) or no scope holds it, else when the last scope ends. A field that holds the text
// already is not set again.
void leaveDelimiter(const QString& text, bool needed) {
    if (delimiterHolds > 0) {
        delimiterLeft = text;
        if (!needed) {
            return;
        }
    }
    fw::TextField* field = frmPreferences()->txtMetaDelimiter();
    if (field->Text() != text) {
        field->setText(text);
    }
}

} // namespace

MetaDelimiterHeld::MetaDelimiterHeld() {
    ++delimiterHolds;
}

MetaDelimiterHeld::~MetaDelimiterHeld() {
    if (--delimiterHolds > 0 || !delimiterLeft) {
        return;
    }
    const QString text = *std::exchange(delimiterLeft, std::nullopt);
    try {
        leaveDelimiter(text, true);
    } catch (...) {
        // Nothing leaves a destructor; setting a field never gives way, so no kill is lost.
    }
}

void addRecord(const QString& path, const QString& category, const QString& /*third*/) {
    QString extension = path.mid(path.lastIndexOf(u'.') + 1);

    // Every way in (the category scan, a drop, Add) comes through here: a name the hand-over
    // cannot carry is never listed.
    if (!categories::handOverCarries(path)) {
        categories::debugLine(
            QStringLiteral("Skipped a picture whose name cannot be handed over, in: ") +
            categories::folderOf(path));
        return;
    }
    if (!categories::isRemotePicture(path)) {
        if (!categories::storablePath(path)) {
            categories::debugLine(
                QStringLiteral("Skipped (the path holds \"{}\" or a line break): ") + path);
            return;
        }
        const fw::FolderItemPtr file = fw::FolderItem::fromPath(fw::Path::fromCarried(path));
        if (!file) {
            throw fw::NilObjectException(QStringLiteral("no file for ") + path);
        }
        if (file->Length() == 0) {
            return;
        }
    }

    if (categories::StoreWindows& windows = categories::storeWindows();
        windows.newCategoryProgressVisible()) {
        windows.showNewCategoryProgress(progressText(path));
    }

    // The field becomes ";" here and "," once the type is known to be supported; nothing reads
    // it in between, so only the text it is left with is set.
    const qsizetype cut = extension.indexOf(categories::kRemotePartSeparator);
    if (cut >= 0) {
        extension = extension.left(cut);
    }
    if (!supported(extension)) {
        leaveDelimiter(QStringLiteral(";"), false);
        return;
    }
    // The summary and the keyword names read it.
    leaveDelimiter(QStringLiteral(","), true);
    PreferencesWindow* prefs = frmPreferences();
    const QString delimiter = prefs->txtMetaDelimiter()->Text();

    const QString summary =
        prefs->chkUseXMP()->Value() ? categories::storeWindows().pictureSummary(path) : QString();
    QStringList parts;
    if (!summary.trimmed().isEmpty()) {
        parts = summary.split(u'|');
        const QString title = valueOfPart(partAt(parts, 4));
        if (!title.isEmpty() && partAt(parts, 4).contains(u'=') &&
            !categories::isRemotePicture(path)) {
            writeTitle(path, title);
        }
        if (prefs->chkIgnoreSmall()->Value()) {
            const int width = numberAfterLastEquals(partAt(parts, 5));
            const int height = numberAfterLastEquals(partAt(parts, 6));
            if (width <= fw::Val(prefs->txtSmallWidth()->Text()) ||
                height <= fw::Val(prefs->txtSmallHeight()->Text())) {
                return;
            }
        }
    }

    for (const QString& name : targetNames(parts, category, delimiter)) {
        if (!name.isEmpty()) {
            addToList(name, path, summary);
        }
        fw::yieldThread();
    }
}

void removeImageFromCategory(const QString& category, const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    const fw::FolderItemPtr file = pictureListFile(category);
    if (!file) {
        throw fw::NilObjectException(QStringLiteral("no picture list for ") + category);
    }
    QStringList kept;
    fw::TextInputStreamPtr in = fw::TextInputStream::Open(file);
    while (!in->EndOfFile()) {
        const QString line = in->ReadLine();
        if (!categories::entryIsPicture(line, path)) {
            kept.append(line);
        }
    }
    in->Close();

    fw::TextOutputStreamPtr out = fw::TextOutputStream::Create(file);
    for (const QString& line : kept) {
        out->WriteLine(line);
    }
    out->Close();
}

} // namespace skyloom::Module1
