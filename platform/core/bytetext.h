#pragma once
// Text that keeps its bytes: file contents, file names and paths on Linux may hold any byte,
// UTF-8 or not, and QString alone cannot carry a byte that is not UTF-8 (Qt's own
// QFile::decodeName turns it into U+FFFD, which encodes back as three other bytes, and Qt's
// folder listings leave such names out).
//
// So every byte that is not part of a valid UTF-8 sequence is carried as the lone surrogate
// U+DC00 + byte (U+DC80 to U+DCFF), which no valid UTF-8 text decodes to, and turned back into
// that byte when the text is encoded. Decoding and then encoding gives the same bytes for any
// input; text that is valid UTF-8 decodes as QString::fromUtf8 does, except that a U+FEFF is
// kept wherever it stands (Qt's decoder drops one at the start as a byte order mark).
//
// Every file name, path and line the framework reads or writes goes through these two; Qt's
// file classes (QFile by name, QFileInfo, QDir) encode lossily and are not given such paths.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class QUrl;

namespace fw {

// UTF-8 bytes to text, each byte outside a valid sequence carried as U+DC00 + byte. Stateless:
// the same bytes give the same text wherever they are cut, U+FEFF included.
QString textFromBytes(QByteArrayView bytes);
// The inverse: carried bytes come back as they were; any other lone surrogate becomes U+FFFD.
QByteArray bytesFromText(const QString& text);
// The length of the valid UTF-8 sequence that starts at bytes[at], or 0 when none does.
qsizetype utf8SequenceLength(QByteArrayView bytes, qsizetype at);
// Whether the text carries bytes that are not UTF-8.
bool carriesForeignBytes(QStringView text);
// The text as a person reads it: a carried byte from 0xA0 up shows as the Latin-1 letter of
// that byte (the likeliest origin of a name written on another system, "Caf\xE9" reads
// "Café"), one below as U+FFFD. For showing only: it does not encode back to the same bytes.
QString readableText(QStringView text);
// The path of a local file URL (a dropped file), its percent-encoded bytes kept; QUrl's own
// toLocalFile turns bytes that are not UTF-8 into U+FFFD.
QString localFilePath(const QUrl& url);

} // namespace fw
