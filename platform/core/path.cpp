#include "platform/core/path.h"

#include "platform/core/bytetext.h"

#include <QUrl>

namespace fw {

Path Path::fromCarried(const QString& text) {
    return Path(bytesFromText(text));
}

QString Path::carried() const {
    return textFromBytes(bytes_);
}

Path Path::joined(QByteArrayView name) const {
    if (bytes_.endsWith('/')) {
        return Path(bytes_ + name.toByteArray());
    }
    return Path(bytes_ + '/' + name.toByteArray());
}

QString displayPath(const Path& path) {
    return readableText(path.carried());
}

QUrl fileUrl(const Path& path) {
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + path.bytes().toPercentEncoding("/"),
                             QUrl::StrictMode);
}

QString fileUrlText(const Path& path) {
    return QString::fromLatin1(fileUrl(path).toEncoded());
}

Path pathOfUrl(const QUrl& url) {
    if (!url.isLocalFile()) {
        return {};
    }
    return Path::fromBytes(
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

} // namespace fw
