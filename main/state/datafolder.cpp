/*
 * Locates the data folder, fills it at start-up and puts into words why it cannot be used or why a
 * save failed. Preparation goes from the outside in: the data folder, its sub-folders, then the
 * files copied from the program folder, as each step needs the folder made before it. Copies only
 * fill gaps, so repeating the preparation leaves existing files alone. The usability check walks
 * the same list of sub-folder names and can run before or after the preparation, told apart by a
 * flag.
 */
#include "main/state/datafolder.h"

#include "main/state/module1.h"
#include "platform/core/bytetext.h"
#include "platform/core/exceptions.h"
#include "platform/core/filenames.h"
#include "platform/core/folderaccess.h"
#include "platform/core/specialfolder.h"

namespace skyloom::Module1 {

fw::FolderItemPtr dataFolder() {
    // preferenceLocation is read at each call, so a new location counts from the next lookup on.
    return fw::SpecialFolder::DataFolder(preferenceLocation);
}

fw::FolderItemPtr dataFile(const QString& name) {
    return fw::childIgnoringCase(dataFolder(), name);
}

QString saveFailureText(const QString& message, const QString& reason) {
    if (!reason.isEmpty()) {
        return message + QStringLiteral("\n\n") + reason;
    }
    const fw::FolderItemPtr folder = dataFolder();
    if (!folder) {
        return message;
    }
    return message + QStringLiteral("\n\nThis folder could not be written: ") +
           fw::displayPath(folder->path());
}

// Framework exceptions give their text through Message(); for the rest, what() is read as UTF-8.
// An empty text from either leads to the folder wording above.
QString saveFailureText(const QString& message, const std::exception& failure) {
    const auto* framework = dynamic_cast<const fw::RuntimeException*>(&failure);
    return saveFailureText(message,
                           framework ? framework->Message() : QString::fromUtf8(failure.what()));
}

} // namespace skyloom::Module1

namespace skyloom::datafolder {

namespace {

fw::FolderItemPtr child(const fw::FolderItemPtr& folder, const QString& name) {
    return fw::childIgnoringCase(folder, name);
}

// Copies source to target when the target is missing; the result is not examined.
void copyWhenMissing(const fw::FolderItemPtr& source, const fw::FolderItemPtr& target) {
    if (source && target && !target->Exists()) {
        source->CopyFileTo(target);
    }
}

} // namespace

const QStringList& subFolderNames() {
    static const QStringList names = {QStringLiteral("FXLibrary"), QStringLiteral("FXLibraryTemp"),
                                      QStringLiteral("groups"),    QStringLiteral("saver"),
                                      QStringLiteral("process"),   QStringLiteral("categories"),
                                      QStringLiteral("effects")};
    return names;
}

bool prepareDataFolder(const fw::FolderItemPtr& documents, const fw::FolderItemPtr& programFolder) {
    if (!documents) {
        return false;
    }
    const fw::FolderItemPtr data = fw::SpecialFolder::DataFolder(documents);
    if (!data->Exists()) {
        data->CreateAsFolder();
    }
    // Folders are not marked invisible on this platform; the data folder keeps its name.
    for (const QString& name : subFolderNames()) {
        // effects is left out because its absence is the signal further down to fill it; made
        // here, it would never get the default files.
        if (name != QLatin1String("effects")) {
            const fw::FolderItemPtr folder = child(data, name);
            if (!folder->Exists()) {
                folder->CreateAsFolder();
            }
        }
    }
    // Gives nullptr without a program folder, which copyWhenMissing then skips, so the copies
    // below need no test of their own.
    const auto program = [&](const QString& name) {
        return programFolder ? child(programFolder, name) : nullptr;
    };

    // Comes after the loop because the saver folder has to exist before a file can be copied into
    // it.
    copyWhenMissing(program(QStringLiteral("SLSaver.cfg")),
                    child(child(data, QStringLiteral("saver")), QStringLiteral("SLSaver.cfg")));
    copyWhenMissing(program(QStringLiteral("SL5.cfg")), child(data, QStringLiteral("SL5.cfg")));
    copyWhenMissing(program(QStringLiteral("SL5.5.cfg")), child(data, QStringLiteral("SL5.5.cfg")));

    const fw::FolderItemPtr settings = child(data, QStringLiteral("settings.cfg"));
    // Taken before the copy, which would otherwise hide a first start. The answer stays true even
    // when the copy fails.
    const bool firstStart = !settings->Exists();
    if (firstStart) {
        copyWhenMissing(program(QStringLiteral("settings.cfg")), settings);
    }

    const fw::FolderItemPtr effects = child(data, QStringLiteral("effects"));
    const fw::FolderItemPtr defaults = program(QStringLiteral("effects"));
    if (!effects->Exists()) {
        effects->CreateAsFolder();
        if (defaults && defaults->Directory()) {
            const int count = defaults->Count();
            // Item counts from 1, so the last index is count itself.
            for (int i = 1; i <= count; ++i) {
                const fw::FolderItemPtr entry = defaults->Item(i);
                if (entry && entry->Visible() && !entry->Directory()) {
                    copyWhenMissing(entry, effects->Child(entry->Name()));
                }
            }
        }
    }
    // Stands outside the block above so that an effects folder which already existed gets this
    // file too. In a new one the loop may have copied it already, and then nothing happens.
    copyWhenMissing(defaults ? child(defaults, QStringLiteral("monitor Multi.cfg")) : nullptr,
                    child(effects, QStringLiteral("monitor Multi.cfg")));
    return firstStart;
}

namespace {

// Sub-folders that a start and a run never write, or write only on an action the user is told
// of (a library download into FXLibraryTemp, the saver's file when it is missing): read-only,
// they end no start.
bool writtenByEveryRun(const QString& name) {
    // Whole names are compared, so FXLibrary is not caught by FXLibraryTemp and still has to be
    // writable.
    for (const QString& readOnly :
         {QStringLiteral("groups"), QStringLiteral("saver"), QStringLiteral("FXLibraryTemp")}) {
        if (name.compare(readOnly, Qt::CaseInsensitive) == 0) {
            return false;
        }
    }
    return true;
}

} // namespace

QString unusableReason(const fw::FolderItemPtr& data, bool subFoldersMade) {
    // A problem of the data folder itself comes first and carries no name in front. After that the
    // first sub-folder with a problem decides, and the later ones are not examined.
    if (const QString problem = fw::folderUseProblem(data); !problem.isEmpty()) {
        return problem;
    }
    for (const QString& name : subFolderNames()) {
        const fw::FolderItemPtr folder = child(data, name);
        if (!subFoldersMade && !fw::entryPresent(folder)) {
            continue;
        }
        if (const QString problem = fw::folderUseProblem(folder, writtenByEveryRun(name));
            !problem.isEmpty()) {
            return folder->Name() + QStringLiteral(": ") + problem;
        }
    }
    return {};
}

QString unusableText(const QString& data, const QString& reason) {
    // Both texts go in through one arg call, which replaces the markers in a single pass. With two
    // chained calls, a folder name containing "%2" would be taken for the second marker.
    return QStringLiteral("Skyloom cannot use its data folder %1 (%2), so it does not start.")
        .arg(fw::readableText(data), reason);
}

} // namespace skyloom::datafolder
