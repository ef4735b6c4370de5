// The framework outside its file layer: a path held as text is refused, one held by the path
// type and handed over by its bytes passes.
#include <QByteArray>
#include <QString>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class Path {
public:
    explicit Path(QByteArray bytes) : bytes_(std::move(bytes)) {}
    const char* native() const { return bytes_.constData(); }

private:
    QByteArray bytes_;
};

void channel(const QString& folder, const QByteArray& lock, const Path& held, int fd) {
    ::mkdir(folder.toUtf8().constData(), 0700);                                // refused
    const int opened = ::openat(fd, lock.constData(), O_RDONLY);               // refused
    void* module = dlopen(QByteArray(lock + ".so").constData(), RTLD_NOW);     // refused
    ::access(QByteArray("/proc/" + QByteArray::number(fd)).constData(), R_OK); // refused

    const Path statFile(QByteArray("/proc/" + QByteArray::number(fd) + "/stat"));
    const int kept = ::open(statFile.native(), O_RDONLY);
    struct stat st {};
    ::stat(held.native(), &st);
    void* loaded = dlopen(held.native(), RTLD_NOW);
    for (const int d : {opened, kept}) {
        ::close(d);
    }
    (void)module;
    (void)loaded;
}
