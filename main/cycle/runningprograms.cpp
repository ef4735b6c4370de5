/*
 * Builds plain records of the user's processes from /proc, and separately a map from listed names
 * to the files their PATH links end at. Both reduce full paths to bare file names, the form in
 * which the exclusion rule compares them. Nothing is cached, so a result describes the moment of
 * its call.
 */
#include "main/cycle/runningprograms.h"

#include "platform/core/bytetext.h"
#include "platform/core/filenames.h"
#include "platform/core/folderitem.h"

#include <QFile>
#include <QStandardPaths>

#include <optional>
#include <unistd.h>

namespace skyloom::cycle {

namespace {

// Without a slash lastIndexOf gives -1, so mid starts at 0 and returns the whole text; an empty
// path stays empty.
QString fileName(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace

std::vector<RunningProgram> userPrograms() {
    std::vector<RunningProgram> programs;
    const fw::FolderItemPtr proc =
        fw::FolderItem::fromPath(fw::Path::fromCarried(QStringLiteral("/proc")));
    const uid_t me = ::getuid();
    for (const QString& pid : proc->Entries()) {
        bool numeric = false;
        // Just the success flag matters: process folders are named by number, while entries such
        // as "self" or "meminfo" fail the conversion.
        pid.toLongLong(&numeric);
        if (!numeric) {
            continue;
        }
        const QString folder = proc->Child(pid)->path().carried();
        // A process can end between the listing and this look, so missing facts skip the entry.
        const std::optional<fw::FileFacts> facts = fw::factsOf(fw::Path::fromCarried(folder));
        if (!facts || !facts->folder || facts->owner != me) {
            continue;
        }
        RunningProgram program;
        QString target =
            fw::linkTarget(fw::Path::fromCarried(folder + QStringLiteral("/exe"))).carried();
        // The kernel appends this mark to the link text; left in, "/usr/bin/game (deleted)" would
        // yield the name "game (deleted)" and miss a listed "game".
        target.remove(QStringLiteral(" (deleted)")); // replaced on disk while it runs
        program.executable = fileName(target);
        QFile cmdline;
        if (fw::openRegularFile(fw::Path::fromCarried(folder + QStringLiteral("/cmdline")),
                                cmdline)) {
            // The interpreter, its options and the script lie at the start.
            QList<QByteArray> arguments = cmdline.read(4096).split('\0');
            // The command line normally ends in a zero byte, so "sh\0a.sh\0" splits into "sh",
            // "a.sh" and an empty piece, dropped here. An empty read also splits into one empty
            // piece and leaves no arguments.
            if (!arguments.isEmpty() && arguments.back().isEmpty()) {
                arguments.removeLast();
            }
            for (const QByteArray& argument : arguments) {
                program.arguments << fw::textFromBytes(argument);
            }
        }
        const QString script = scriptArgument(program.executable, program.arguments);
        if (!script.isEmpty()) {
            // A relative script is found from the folder the process runs in.
            const QString cwd =
                fw::linkTarget(fw::Path::fromCarried(folder + QStringLiteral("/cwd"))).carried();
            const QString path = script.startsWith(u'/') ? script
                                 : cwd.isEmpty()         ? QString()
                                                         : cwd + u'/' + script;
            const QString resolved =
                fileName(fw::canonicalPath(fw::Path::fromCarried(path)).carried());
            // Kept when the names differ; otherwise the script argument itself already carries the
            // name to match.
            if (resolved != fileName(script)) {
                program.scriptTarget = resolved;
            }
        }
        // With neither an executable link nor a command line, as for a zombie process, there is no
        // name to compare.
        if (!program.executable.isEmpty() || !program.arguments.isEmpty()) {
            programs.push_back(std::move(program));
        }
    }
    return programs;
}

QHash<QString, QString> programLinkTargets(const QStringList& names) {
    QHash<QString, QString> targets;
    for (const QString& entry : names) {
        const QString name = entry.trimmed();
        // A name with a slash is a path, not something to look up on PATH. The contains test
        // spares a second lookup for a repeated name that already has a target.
        if (name.isEmpty() || name.contains(u'/') || targets.contains(name)) {
            continue;
        }
        const QString found = QStandardPaths::findExecutable(name);
        const QString target =
            found.isEmpty() ? QString()
                            : fileName(fw::canonicalPath(fw::Path::fromCarried(found)).carried());
        if (!target.isEmpty() && target != name) {
            targets.insert(name, target);
        }
    }
    return targets;
}

} // namespace skyloom::cycle
