// Each way of handing a path to Qt, or to a POSIX or C file call, as text, marked where it must
// be refused; what names no file passes.
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QUrl>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

void probe(const QString& path, QImage& image, QIODevice* device) {
    const QSize size = QImage(path).size();    // refused
    image.save(path);                          // refused
    auto file = std::make_unique<QFile>(path); // refused
    QFile split(                               // refused
        path);
    const QPixmap pixmap(path);                            // refused
    const QUrl url = QUrl::fromLocalFile(path);            // refused
    QFile named(path);                                     // refused
    const QString folder = QFileInfo(path).absolutePath(); // refused
    image.load(path);                                      // refused
    QProcess::startDetached(path, {});                     // refused

    // Nothing here names a file by its text.
    image.save(device, "PNG");
    const QImage blank(16, 16, QImage::Format_RGB32);
    image.setText(QStringLiteral("Title"), path);
    const QUrl web(path);
    const QIcon themed = QIcon::fromTheme(path);
    auto buffer = std::make_unique<QBuffer>();
    QFile unnamed;
    for (const bool used : {size.isEmpty(), blank.isNull(), pixmap.isNull(), web.isEmpty(),
                            url.isEmpty(), folder.isEmpty(), file->isOpen(), split.isOpen(),
                            named.isOpen(), buffer->isOpen(), unnamed.isOpen(), themed.isNull()}) {
        (void)used;
    }
}

void files(const QString& path, const QByteArray& bytes, const std::string& own) {
    const int fd = ::open(path.toUtf8().constData(), O_RDONLY); // refused
    struct stat st {};
    ::stat(bytes.constData(), &st);                                     // refused
    std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "rb"); // refused
    ::rename(bytes.constData(), own.c_str());                           // refused

    // A path held by the standard library is no carried text; a descriptor names no path.
    ::unlink(own.c_str());
    ::fstat(fd, &st);
    ::close(fd);
    std::fclose(file);
}
