#include "processor/datafiles.h"

#include "processor/module1.h"

namespace slproc::Module1 {

fw::FolderItemPtr dataFolder() {
    return preferenceLocation ? preferenceLocation->Child(QStringLiteral("Skyloom")) : nullptr;
}

fw::FolderItemPtr processFile(const QString& name) {
    const auto data = dataFolder();
    const auto process = data ? data->Child(QStringLiteral("process")) : nullptr;
    return process ? process->Child(name) : nullptr;
}

} // namespace slproc::Module1
