#pragma once
// Whole-file writes: a data file is replaced completely or not at all.
//
// The bytes go into a hidden temporary file in the target's own folder
// (".<name>.~<pid>-<n>"), which is flushed, synced and renamed over the target on
// commit. Until then the previous file stays byte-identical; a failed write, a
// destructor without commit or an exception throws the temporary away. A crashed
// writer leaves its temporary behind; the next successful commit to the same target
// removes temporaries of that target whose writing process is gone.
//
// Every failure is reported as fw::IOException; nothing here returns a status. The steps
// themselves, the deferred folder sync and the write-fault seam are in atomicreplace.h.

#include "platform/core/atomicreplace.h"
#include "platform/core/path.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace fw {

class AtomicFile {
public:
    // Creates the temporary file beside targetPath (an absolute path). When the target
    // is a symbolic link, the file it points to is replaced. Throws IOException when
    // the target is a folder or the temporary cannot be created.
    explicit AtomicFile(const Path& targetPath);
    // Discards the temporary unless commit() succeeded.
    ~AtomicFile();

    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Appends bytes (buffered). Throws IOException on a write error; the writer is then
    // discarded and every later write or commit throws too.
    void write(const QByteArray& bytes);
    void write(const char* data, qint64 size);

    // Flushes, syncs and renames the temporary over the target, keeping the target's
    // permission bits when it existed. Throws IOException on failure, leaving the
    // previous file as it was. Committing twice is an error.
    void commit();

    // Throws the temporary away; the target is untouched. Safe to call more than once.
    void discard();

    bool isOpen() const { return fd_ >= 0; }
    bool committed() const { return committed_; }
    const QString& targetPath() const { return target_; }
    const QString& temporaryPath() const { return temporary_; }

    // Whether fileName looks like a temporary of a target named targetName.
    static bool isTemporaryNameOf(const QString& fileName, const QString& targetName);

private:
    void flushBuffer();
    void writeRaw(const char* data, qint64 size);
    void fail(const QString& what, int error);

    QString target_;
    QString temporary_;
    QByteArray buffer_;
    int fd_ = -1;
    qint64 written_ = 0;
    bool committed_ = false;
    bool failed_ = false;
};

// Replaces the file at path by bytes through an AtomicFile. Throws IOException.
void writeWholeFile(const Path& path, const QByteArray& bytes);

// Appends bytes to the file at path (created when missing) in one piece: after a failed or
// short write the file is cut back to its length before, so a reader never meets half an
// entry. Throws IOException on failure. The write-fault seam counts these bytes too.
// Gives the file's length before the append.
qint64 appendWhole(const Path& path, const QByteArray& bytes);
// Cuts the regular file at path back to length (what an append made undone); a file no longer
// than length is left as it is, never grown. Throws IOException on failure.
void truncateFile(const Path& path, qint64 length);

// Removes, in folder, the temporaries that writers which no longer run left for targets whose
// name satisfies ofTarget (a killed writer cannot clean up after itself).
void removeStaleTemporaries(const Path& folder,
                            const std::function<bool(const QString& targetName)>& ofTarget);

// The whole content of a file. Throws IOException when it cannot be read.
QByteArray readWholeFile(const Path& path);

} // namespace fw
