#include "main/cycle/runningprograms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
            const QByteArray first = cmdline.read(4096).split('\0').value(0);
            program.firstArgument = fileName(QFile::decodeName(first));
        }
        if (!program.executable.isEmpty() || !program.firstArgument.isEmpty()) {
            programs.push_back(std::move(program));
        }
    }
    return programs;
}

} // namespace skyloom::cycle
