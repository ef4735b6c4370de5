#include "platform/core/bytetext.h"

#include <QUrl>

namespace fw {

namespace {

constexpr char16_t kCarrierBase = 0xDC00;

bool isCarrier(char16_t u) {
    return u >= 0xDC80 && u <= 0xDCFF;
}

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Length of the valid UTF-8 sequence at p (RFC 3629: no overlong forms, no surrogates, nothing
// above U+10FFFF), or 0 when the byte at p starts none.
qsizetype validSequence(const unsigned char* p, const unsigned char* end) {
    const unsigned char b = p[0];
    if (b < 0x80) {
        return 1;
    }
    qsizetype n = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        low = b == 0xE0 ? 0xA0 : 0x80;
        high = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (end - p < n || p[1] < low || p[1] > high) {
        return 0;
    }
    for (qsizetype i = 2; i < n; ++i) {
        if (!isContinuation(p[i])) {
            return 0;
        }
    }
    return n;
}

} // namespace

qsizetype utf8SequenceLength(QByteArrayView bytes, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    return validSequence(p + at, p + bytes.size());
}

QString textFromBytes(QByteArrayView bytes) {
    // Most names and lines are ASCII: one vectorised test and a widening copy.
    if (!bytes.isEmpty() && QtPrivate::isAscii(QLatin1StringView(bytes.data(), bytes.size()))) {
        return QString::fromLatin1(bytes.data(), bytes.size());
    }
    // Decoded here, not by Qt's UTF-8 decoder: that one drops a U+FEFF at the start of what it
    // is given, and a name or a line may begin with one.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    char16_t* const first = out;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p != end) {
        const qsizetype n = validSequence(p, end);
        if (n == 0) {
            *out++ = static_cast<char16_t>(kCarrierBase + *p++);
            continue;
        }
        char32_t code = n == 1 ? p[0] : p[0] & (0x7F >> n);
        for (qsizetype i = 1; i < n; ++i) {
            code = (code << 6) | (p[i] & 0x3F);
        }
        p += n;
        if (code >= 0x10000) {
            *out++ = QChar::highSurrogate(code);
            *out++ = QChar::lowSurrogate(code);
        } else {
            *out++ = static_cast<char16_t>(code);
        }
    }
    // UTF-16 never takes more units than UTF-8 takes bytes.
    text.truncate(out - first);
    return text;
}

bool carriesForeignBytes(QStringView text) {
    for (QChar c : text) {
        if (isCarrier(c.unicode())) {
            return true;
        }
    }
    return false;
}

QByteArray bytesFromText(const QString& text) {
    // Most texts (paths, lines of data files) are ASCII: one vectorised test and a narrowing
    // copy, without a second pass over the text.
    if (QtPrivate::isAscii(QStringView(text))) {
        return text.toLatin1();
    }
    // One pass: UTF-8 for every valid code point, a carried byte as itself, any other lone
    // surrogate as U+FFFD. A unit never takes more than three bytes (a pair takes four).
    QByteArray bytes(text.size() * 3, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(bytes.data());
    auto* const first = out;
    const auto* p = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* const end = p + text.size();
    while (p != end) {
        const char16_t u = *p++;
        if (u < 0x80) {
            *out++ = static_cast<unsigned char>(u);
        } else if (u < 0x800) {
            *out++ = static_cast<unsigned char>(0xC0 | (u >> 6));
            *out++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && p != end && QChar::isLowSurrogate(*p)) {
            const char32_t code = QChar::surrogateToUcs4(u, *p++);
            *out++ = static_cast<unsigned char>(0xF0 | (code >> 18));
            *out++ = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
        } else if (isCarrier(u)) {
            *out++ = static_cast<unsigned char>(u - kCarrierBase);
        } else {
            const char16_t code = QChar::isSurrogate(u) ? char16_t(0xFFFD) : u;
            *out++ = static_cast<unsigned char>(0xE0 | (code >> 12));
            *out++ = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
        }
    }
    bytes.truncate(out - first);
    return bytes;
}

QString readableText(QStringView text) {
    QString shown = text.toString();
    for (QChar& c : shown) {
        const char16_t u = c.unicode();
        if (isCarrier(u)) {
            const char16_t byte = u - kCarrierBase;
            c = byte >= 0xA0 ? QChar(byte) : QChar(QChar::ReplacementCharacter);
        }
    }
    return shown;
}

QString localFilePath(const QUrl& url) {
    if (!url.isLocalFile()) {
        return {};
    }
    return textFromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

} // namespace fw
