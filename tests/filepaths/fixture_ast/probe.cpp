// Each way of handing a path to Qt as text, marked where it must be refused; what names no file
// passes.
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QUrl>
#include <memory>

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
