#pragma once
// The data folder this program holds, and the one check every write under its path passes: the
// claim is on the folder itself (its device and inode), but writes go by path, so a folder moved,
// renamed, deleted or put back from a copy while the program runs would have the program write
// into whatever now sits at the path, beside the program that holds that one. Whole-file writes
// (and their temporaries), appends, cuts, folders made and entries removed or moved ask here
// first; a write into a folder that is no longer the one held is refused.

#include "platform/core/path.h"

#include <functional>

namespace fw {

// From now on, what lies at folder's path must stay the folder there now (links followed).
void holdFolder(const Path& folder);
// No folder held (for tests): every write passes.
void releaseHeldFolder();

// Runs once, the first time a write is refused because the held folder has gone from its path;
// it may end the process. Unset, the refusal alone is what happens.
void onHeldFolderLost(std::function<void(const Path& folder)> handler);

// Whether a write to target may go ahead: true when target lies outside the held folder's path
// or that path still leads to the held folder. False (after the handler's one run) otherwise.
bool heldFolderIntact(const Path& target);
// The same, throwing IOException for a refused write.
void requireHeldFolder(const Path& target);

} // namespace fw
