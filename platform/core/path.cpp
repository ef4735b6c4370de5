/*
 * Converts a path's bytes to text and back, joins names to it and writes it as a file URL.
 */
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
    // No second slash after one that is there: "/" with "etc" gives "/etc", "/home" gives
    // "/home/etc".
    if (bytes_.endsWith('/')) {
        return Path(bytes_ + name.toByteArray());
    }
    return Path(bytes_ + '/' + name.toByteArray());
}

QString displayPath(const Path& path) {
    return readableText(path.carried());
}

QString fileUrlText(const Path& path) {
    // Encodes the raw bytes, so a byte that is not valid UTF-8 survives too: 0xFF becomes "%FF".
    // The result is plain ASCII.
    return QStringLiteral("file://") +
           QString::fromLatin1(path.bytes().toPercentEncoding("/!$&'()*+,;=:@"));
}

QUrl fileUrl(const Path& path) {
    return QUrl::fromEncoded(fileUrlText(path).toLatin1(), QUrl::StrictMode);
}

} // namespace fw
