/*
 * Finds the effects library's files by name, then reads or copies them for the library windows.
 * The lookups may hand back items that do not exist on disk, so the readers and copyOnto answer
 * nil or a missing file with an empty result or false.
 */
#include "main/ui/effectslibrary/libraryfiles.h"

#include "main/effects/profilefiles.h"
#include "platform/core/exceptions.h"
#include "platform/core/filenames.h"
#include "platform/core/textstream.h"
#include "platform/pictures/codecs.h"

namespace skyloom::fxlibrary {

fw::FolderItemPtr libraryFolder() {
    return fw::childIgnoringCase(effects::dataFolder(), QStringLiteral("FXLibrary"));
}

fw::FolderItemPtr libraryTempFolder() {
    return fw::childIgnoringCase(effects::dataFolder(), QStringLiteral("FXLibraryTemp"));
}

// The ending brings its own dot: name "Dawn" with ending ".jpg" looks for "Dawn.jpg".
fw::FolderItemPtr entryFile(const fw::FolderItemPtr& folder, const QString& name,
                            const QString& ending) {
    return fw::childIgnoringCase(folder, name + ending);
}

QStringList itemNames(const fw::FolderItemPtr& folder) {
    QStringList names;
    if (!folder || !folder->Directory()) {
        return names;
    }
    const int count = folder->Count();
    // Items count from 1, so the loop includes count itself; a nil item is skipped, which can
    // leave fewer names than count.
    for (int i = 1; i <= count; ++i) {
        if (const fw::FolderItemPtr item = folder->Item(i)) {
            names << item->Name();
        }
    }
    return names;
}

fw::PicturePtr openSample(const fw::FolderItemPtr& file) {
    if (!file) {
        return nullptr;
    }
    return fw::OpenAsJPEG(file->path(), true);
}

QString readDescription(const fw::FolderItemPtr& file) {
    if (!file || !file->Exists()) {
        return {};
    }
    // A failure part way through drops what was read, so callers never show half a description.
    try {
        const fw::TextInputStreamPtr in = fw::TextInputStream::Open(file);
        const QString text = in->ReadAll();
        in->Close();
        return text;
    } catch (const fw::RuntimeException&) {
        return {};
    }
}

bool copyOnto(const fw::FolderItemPtr& source, const fw::FolderItemPtr& target) {
    // A folder of the target's name would take the copy inside it instead.
    return source && target && source->Exists() && !source->Directory() && !target->Directory() &&
           source->CopyFileTo(target);
}

fw::FolderItemPtr composedPicture(const QString& profileName) {
    return fw::childIgnoringCase(effects::dataFolder(), profileName + QStringLiteral(".jpg"));
}

} // namespace skyloom::fxlibrary
