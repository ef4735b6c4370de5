#pragma once
// Copies kept aside for a person to look at (a damaged data file): each one keeps its own name,
// so a later copy never replaces an earlier one.

#include "platform/core/path.h"

#include <QString>

namespace fw {

// The name of the n-th copy kept aside as base: base itself for 0, then "<base>.1", "<base>.2" ...
QString keptAsideName(const QString& base, int n);

// Keeps what is at path aside under the first name of keptAsideName(path + suffix, n) that
// nothing holds (not a file, a folder or a link): a regular file it can read is copied, anything
// else (a FIFO, a folder, a file it may not read) is moved there as it is. Never replaces what is
// there and never lands inside a folder of that name. Returns the path kept, or "" when nothing
// was kept (nothing at path, or the copy or move failed).
Path keepAside(const Path& path, const QString& suffix);

} // namespace fw
