#include "platform/system/launch.h"

#include "platform/core/bytetext.h"
#include "platform/core/filenames.h"
#include "platform/core/folderitem.h"
#include "platform/core/specialfolder.h"
#include "platform/system/spawn.h"

#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fw {

namespace {

// Starts program with arguments by their bytes (QProcess would re-encode a path that is not
// UTF-8 into another one), not waited for: a thread of its own reaps it when it ends.
bool spawnDetached(const Path& program, const QStringList& arguments, const Path& folder = {}) {
    std::vector<QByteArray> bytes;
    for (const QString& argument : arguments) {
        bytes.push_back(bytesFromText(argument));
    }
    // In a session of its own, as a program started from the desktop is: Ctrl+C or a closed
    // terminal that ends the caller does not cut a started pass short.
    SpawnOptions options;
    options.folder = folder;
    options.newSession = true;
    const pid_t pid = spawnProgram(program, bytes, options);
    if (pid < 0) {
        return false;
    }
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace

bool launchProgram(const QString& name, QString* error, const Path& folder) {
    const auto fail = [error](const QString& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) {
        return fail(QStringLiteral("not a program name: \"%1\"").arg(name));
    }
    const FolderItemPtr own = SpecialFolder::ApplicationFolder();
    const Path dir = folder.isEmpty() ? (own ? own->path() : Path()) : folder;
    const FolderItemPtr parent = FolderItem::fromPath(dir);
    const FolderItemPtr program = parent ? parent->Child(name) : nullptr;
    const QString path = program ? displayPath(program->path()) : displayPath(dir) + u'/' + name;
    if (!program || !program->Exists()) {
        return fail(QStringLiteral("program not found: %1").arg(path));
    }
    if (!isExecutableFile(program->path())) {
        return fail(QStringLiteral("not an executable program: %1").arg(path));
    }
    // By the path's bytes: QProcess::startDetached would encode a name that is not UTF-8 into
    // another one.
    if (!spawnDetached(program->path(), {}, parent->path())) {
        return fail(QStringLiteral("program could not be started: %1").arg(path));
    }
    if (error) {
        error->clear();
    }
    return true;
}

bool launchProgramWith(const Path& file, const QStringList& arguments, QString* error) {
    const QString program = displayPath(file);
    const auto fail = [error](const QString& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    if (!file.bytes().startsWith('/')) {
        return fail(QStringLiteral("not an absolute program path: \"%1\"").arg(program));
    }
    if (!factsOf(file)) {
        return fail(QStringLiteral("program not found: %1").arg(program));
    }
    if (!isExecutableFile(file)) {
        return fail(QStringLiteral("not an executable program: %1").arg(program));
    }
    if (!spawnDetached(file, arguments)) {
        return fail(QStringLiteral("program could not be started: %1").arg(program));
    }
    if (error) {
        error->clear();
    }
    return true;
}

} // namespace fw
