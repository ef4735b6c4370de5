// The framework's file layer: here a path's bytes meet the system's calls, so nothing is refused.
#include <QByteArray>
#include <QString>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool exists(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}

int openForReading(const QString& path) {
    return ::open(path.toUtf8().constData(), O_RDONLY);
}
