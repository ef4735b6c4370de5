#pragma once
// The steps of replacing a file whole that need nothing beyond the standard library and POSIX:
// the hidden temporary beside the target (".<name>.~<pid>-<n>"), what it takes over from the
// target, its sync and rename over the target, the folder's sync, the removal of temporaries
// that gone writers left behind, and the careful rewrite in place of a file that a replacement
// would change.
// fw::AtomicFile (filewriter.h) is built on them, and so is the metadata writer, which links no
// Qt. Failures are reported as error numbers (errno values), never thrown.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace fw {

// Creates the temporary for the target named name in folder, for writing. Gives its descriptor
// and sets path, or -1 with the error number in error.
int openTemporary(const std::string& folder, const std::string& name, std::string& path,
                  int& error);

// Writes size bytes at the descriptor's position, counting them into written for the write-fault
// seam. 0, or the error number.
int writeAll(int fd, const char* data, std::int64_t size, std::int64_t& written);

// Gives the temporary what the target is (when it exists): its owner and group where the writer
// may give them, its extended attributes (its access list always) and its permission bits;
// then syncs and closes it, renames it over target and syncs the folder (or leaves that to a
// DeferredFolderSync). With wholeIdentity an owner, group or attribute that cannot be given is
// a failure (EPERM for owner and group) before the rename. The descriptor is closed in every
// case. 0, or the error number with step naming what failed; the caller then discards the
// temporary.
int commitTemporary(int fd, const std::string& temporary, const std::string& target,
                    const char*& step, bool wholeIdentity = false);

// Removes a temporary that was not committed.
void discardTemporary(const std::string& temporary);

// Replaces target (an absolute path, links already resolved) by bytes through a temporary.
// 0, or the error number; made tells whether the temporary could be created at all.
int replaceWhole(const std::string& target, std::string_view bytes, bool& made,
                 bool wholeIdentity = false);

// Whether a replacement can keep what the existing target is: the writer owns it, it has one
// link and no extended attributes (an access list among them). The group is left to
// commitTemporary's wholeIdentity. True when the target does not exist.
bool replacementKeepsIdentity(const std::string& target);

// replaceWhole with wholeIdentity where replacementKeepsIdentity holds, looking the target up
// once; otherwise keeps is false and nothing is done (0). An existing target must have been
// swept by putBackInterruptedRewrite: the temporaries gone writers left are not looked for
// again.
int replaceKeepingIdentity(const std::string& target, std::string_view bytes, bool& made,
                           bool& keeps);

// Rewrites the regular file target through its own descriptor, so it keeps its inode, links,
// owner, group, mode and attributes. No byte changes before a complete, synced copy of the
// previous bytes (the file's now) exists: beside it, named ".<name>.~<pid>-<n>.<dev>-<ino>.part"
// while written and ".<name>.~<pid>-<n>.<dev>-<ino>-<old size>-<new size>-<hash>.old" once whole,
// or, where the folder takes none, under the same name keyed by a hash of the path in the user's
// own folder $XDG_STATE_HOME/skyloom/rewrites (~/.local/state without it). Where neither can be
// made the file stays as it is, noCopy is set and the refusal's error number returned. Room for
// longer content is claimed before a byte changes; a write that fails midway puts the previous
// bytes back, and the copy goes once the file holds whole bytes again. The writer holds a lock
// on its copy while it lives, so a copy left unlocked is a killed writer's, which
// putBackInterruptedRewrite undoes. 0, or the error number; opened tells whether the file could
// be opened for writing.
int rewriteInPlace(const std::string& target, std::string_view bytes, std::string_view previous,
                   bool& opened, bool& noCopy);

// Puts back the previous bytes of target (links resolved) from the complete copy of a rewrite in
// place whose writer was killed, unless target holds whole bytes, old or new, already; then
// removes that copy, the partial copies and the temporaries gone writers left of it. A live
// writer's copy (still locked) and the copies of other files (another device, inode or name)
// are left alone. 0, EBUSY while another writer rewrites target in place, or the error number of
// a copy that could not be put back (it then stays).
int putBackInterruptedRewrite(const std::string& target);

// Whether fileName looks like a temporary of a target named targetName.
bool isTemporaryName(const std::string& fileName, const std::string& targetName);

// Removes, in folder, the temporaries that writers which no longer run left for targets whose
// name satisfies ofTarget.
void removeStaleTemporaryFiles(const std::string& folder,
                               const std::function<bool(const std::string& targetName)>& ofTarget);

// While an instance lives, a commit (on any thread) leaves syncing its folder, which makes the
// rename survive a crash, to syncDeferredFolders() or to the end of the last instance: a pass
// that commits several files in one folder syncs it once, before anything relies on them. Each
// file's bytes are still synced before its rename, so a crash meanwhile leaves the previous
// file or the new one, complete.
class DeferredFolderSync {
public:
    DeferredFolderSync();
    ~DeferredFolderSync();
    DeferredFolderSync(const DeferredFolderSync&) = delete;
    DeferredFolderSync& operator=(const DeferredFolderSync&) = delete;
};

// Syncs each folder whose renames a commit left unsynced so far; nothing when there is none.
void syncDeferredFolders();

// The whole-file writer's test seams, beside the framework's others (core/testseams.h) but
// here, since this library links no Qt. An atomic load per write where none is set.
namespace testseams {

// While an instance lives, every whole-file replacement fails with ENOSPC ("disk
// full") as soon as more than failAfterBytes bytes in total have reached its temporary file (for
// a rewrite in place: the copy of the previous bytes, or the file itself, each counted on its
// own), and every appendWhole (filewriter.h) as soon as more than failAfterBytes of its bytes
// have reached the file.
class ScopedWriteFault {
public:
    explicit ScopedWriteFault(std::int64_t failAfterBytes);
    ~ScopedWriteFault();
    ScopedWriteFault(const ScopedWriteFault&) = delete;
    ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;

private:
    std::int64_t previous_;
};

// The write-fault seam's limit: -1 while none is set.
std::int64_t writeFaultLimit();

// While an instance lives, the process kills itself (SIGKILL) at the point-th point of the
// whole-file writes: each write of at most 16 bytes and each step of a rewrite in place and of
// its undoing. A large point only counts them.
class ScopedKillAt {
public:
    explicit ScopedKillAt(std::int64_t point);
    ~ScopedKillAt();
    ScopedKillAt(const ScopedKillAt&) = delete;
    ScopedKillAt& operator=(const ScopedKillAt&) = delete;

private:
    std::int64_t previous_;
};

// The points the kill seam counted since it was set.
std::int64_t killPointsPassed();

// While an instance lives, no temporary can be created; each attempt fails with the
// given error number, as in a folder the user may not write into (which the superuser always
// may).
class ScopedTemporaryRefusal {
public:
    explicit ScopedTemporaryRefusal(int error);
    ~ScopedTemporaryRefusal();
    ScopedTemporaryRefusal(const ScopedTemporaryRefusal&) = delete;
    ScopedTemporaryRefusal& operator=(const ScopedTemporaryRefusal&) = delete;

private:
    int previous_;
};

} // namespace testseams

} // namespace fw
