#include "main/cycle/runningprograms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace skyloom::cycle {

namespace {

QString fileName(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace

std::vector<RunningProgram> userPrograms() {
    std::vector<RunningProgram> programs;
    const QDir proc(QStringLiteral("/proc"));
    const uid_t me = ::getuid();
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : entries) {
        bool numeric = false;
        pid.toLongLong(&numeric);
        if (!numeric) {
            continue;
        }
        const QString folder = proc.filePath(pid);
        struct stat st {};
        if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || st.st_uid != me) {
            continue;
        }
        RunningProgram program;
        QString target = QFileInfo(folder + QStringLiteral("/exe")).symLinkTarget();
        target.remove(QStringLiteral(" (deleted)")); // replaced on disk while it runs
        program.executable = fileName(target);
        QFile cmdline(folder + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly)) {
            // The interpreter, its options and the script lie at the start.
            QList<QByteArray> arguments = cmdline.read(4096).split('\0');
            if (!arguments.isEmpty() && arguments.back().isEmpty()) {
                arguments.removeLast();
            }
            for (const QByteArray& argument : arguments) {
                program.arguments << QFile::decodeName(argument);
            }
        }
        const QString script = scriptArgument(program.executable, program.arguments);
        if (!script.isEmpty()) {
            // A relative script is found from the folder the process runs in.
            const QString path = QDir(QFileInfo(folder + QStringLiteral("/cwd")).symLinkTarget())
                                     .absoluteFilePath(script);
            const QString resolved = fileName(QFileInfo(path).canonicalFilePath());
            if (resolved != fileName(script)) {
                program.scriptTarget = resolved;
            }
        }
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
        if (name.isEmpty() || name.contains(u'/') || targets.contains(name)) {
            continue;
        }
        const QString found = QStandardPaths::findExecutable(name);
        const QString target =
            found.isEmpty() ? QString() : fileName(QFileInfo(found).canonicalFilePath());
        if (!target.isEmpty() && target != name) {
            targets.insert(name, target);
        }
    }
    return targets;
}

} // namespace skyloom::cycle
