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
    bool plain = true;
    for (QChar c : text) {
        if (c.isSurrogate()) {
            plain = false;
            break;
        }
    }
    if (plain) {
        return text.toUtf8();
    }
    QByteArray bytes;
    bytes.reserve(text.size() * 3);
    qsizetype run = 0; // start of the text not yet encoded
    const auto flush = [&](qsizetype upTo) {
        bytes.append(QStringView(text).mid(run, upTo - run).toUtf8());
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i; // a pair: UTF-8 encodes it as it is
            continue;
        }
        if (!QChar::isSurrogate(u)) {
            continue;
        }
        flush(i);
        if (isCarrier(u)) {
            bytes.append(static_cast<char>(u - kCarrierBase));
        } else {
            bytes.append("\xEF\xBF\xBD");
        }
        run = i + 1;
    }
    flush(text.size());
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
