/*
 * Locates profile files under the data folder and moves their lines to and from disk. Paths come
 * from a chain, data folder to effects folder to profile file, that runs anew on each lookup.
 * Whole-file reading and writing both use kProfileLines, so a line keeps its position, which is
 * what gives it meaning.
 */
#include "main/effects/profilefiles.h"

#include "main/effects/rules/profileformat.h"
#include "main/state/datafolder.h"
#include "main/state/module1.h"
#include "platform/core/exceptions.h"
#include "platform/core/filenames.h"
#include "platform/core/specialfolder.h"
#include "platform/core/storedlines.h"
#include "platform/core/textstream.h"
#include "platform/core/thread.h"

namespace skyloom::effects {

fw::FolderItemPtr dataFolder() {
    // The result is unused: the call is here to raise on a nil location before a folder is derived
    // from it.
    fw::deref(Module1::preferenceLocation, "preferenceLocation");
    return Module1::dataFolder();
}

fw::FolderItemPtr effectsFolder() {
    return fw::childIgnoringCase(dataFolder(), QStringLiteral("effects"));
}

fw::FolderItemPtr profileFile(const QString& name) {
    return fw::childIgnoringCase(effectsFolder(), name + QStringLiteral(".cfg"));
}

void writeProfile(const fw::FolderItemPtr& file, const QStringList& lines) {
    // Lists of another length are padded or cut by profileFileLines here, so callers need not
    // count.
    fw::writeStoredLines(fw::deref(file, "profile file").path(), profileFileLines(lines));
}

QStringList readProfile(const fw::FolderItemPtr& file) {
    auto stream = fw::TextInputStream::Open(file);
    QStringList lines;
    lines.reserve(kProfileLines);
    // The end of the file is not tested: a file of 3 lines gives those 3 texts, then empty ones up
    // to the fixed count.
    for (int i = 0; i < kProfileLines; ++i) {
        lines.append(stream->ReadLine());
    }
    stream->Close();
    return lines;
}

void copyDefaultProfiles(const fw::FolderItemPtr& from, const fw::FolderItemPtr& to) {
    if (!from || !from->Directory() || !to) {
        return;
    }
    const int count = from->Count();
    // Item counts from 1, so the loop includes count itself.
    for (int i = 1; i <= count; ++i) {
        fw::FolderItemPtr entry = from->Item(i);
        if (entry && !entry->Directory() && entry->Visible()) {
            entry->CopyFileTo(to); // a file that fails is simply missing afterwards
        }
        fw::yieldThread();
    }
}

fw::FolderItemPtr defaultProfilesFolder() {
    fw::FolderItemPtr program = fw::SpecialFolder::ApplicationFolder();
    return program ? fw::childIgnoringCase(program, QStringLiteral("effects")) : nullptr;
}

} // namespace skyloom::effects

namespace skyloom::Module1 {

QString getEffectFileLine(const QString& monitor, int lineNumber) {
    if (monitor.isEmpty()) {
        return {};
    }
    fw::FolderItemPtr file = effects::profileFile(QStringLiteral("Monitor ") + monitor);
    if (!file || !file->Exists() || lineNumber < 1) {
        return {};
    }
    auto stream = fw::TextInputStream::Open(file);
    QString line;
    for (int i = 1; i <= lineNumber; ++i) {
        if (stream->EndOfFile()) {
            line.clear(); // every line past the end reads empty
            break;
        }
        line = stream->ReadLine();
        fw::yieldThread(); // the change cycle reads profiles line by line between other work
    }
    stream->Close();
    return line;
}

} // namespace skyloom::Module1
