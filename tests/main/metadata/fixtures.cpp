/*
 * Runs the command-line tools convert and exiftool to make and inspect picture files for tests,
 * and patches single directory entries by hand. Every tool call goes through run, whose null
 * result means failure, and the callers turn that into a null path, false, or an empty object or
 * list. Files are read and written whole.
 */
#include "tests/main/metadata/fixtures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace fixtures {

QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return {};
    }
    QByteArray out = process.readAllStandardOutput();
    // A tool that succeeds silently, as exiftool does under -q, may give a null array; the empty
    // non-null one keeps that apart from failure, which callers test with isNull.
    return out.isNull() ? QByteArray("") : out;
}

Folder::Folder() = default;

QString Folder::convert(const QString& name, const QStringList& arguments) const {
    const QString target = path(name);
    if (run(QStringLiteral("convert"), arguments + QStringList{target}).isNull()) {
        return {};
    }
    return target;
}

bool Folder::exiftool(const QString& file, const QStringList& arguments) const {
    return !run(QStringLiteral("exiftool"),
                QStringList{QStringLiteral("-q"), QStringLiteral("-overwrite_original")} +
                    arguments + QStringList{file})
                .isNull();
}

QByteArray Folder::read(const QString& name) const {
    QFile file(name.startsWith(u'/') ? name : path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Folder::write(const QString& name, const QByteArray& bytes) const {
    QFile file(path(name));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
}

QJsonObject exif(const QString& file) {
    const QByteArray out =
        run(QStringLiteral("exiftool"), {QStringLiteral("-j"), QStringLiteral("-n"),
                                         QStringLiteral("-G1"), QStringLiteral("-a"), file});
    // exiftool -j prints an array with one object per file. After a failed run the parse gives no
    // array, so the result is an empty object.
    return QJsonDocument::fromJson(out).array().at(0).toObject();
}

QStringList validationWarnings(const QString& file) {
    const QByteArray out =
        run(QStringLiteral("exiftool"),
            {QStringLiteral("-validate"), QStringLiteral("-warning"), QStringLiteral("-error"),
             QStringLiteral("-a"), QStringLiteral("-s"), file});
    // A failed run also ends as an empty list, the same as a file without warnings.
    QStringList lines = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("Validate")); });
    return lines;
}

std::string bytes(const QByteArray& data) {
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

bool emptyWindowsTag(const Folder& folder, const QString& name, quint16 tag, bool noBytes) {
    QByteArray file = folder.read(name);
    // Tag 0x9c9b gives "9c9b" here and "9b9c" for little-endian files.
    const QByteArray big = QByteArray::number(tag, 16).rightJustified(4, '0');
    const QByteArray little = big.mid(2, 2) + big.left(2);
    // The entry in either byte order: tag, type 1, count 4, the bytes of "x" and its terminator.
    qsizetype at = file.indexOf(QByteArray::fromHex(big + "00010000000478000000"));
    if (at < 0) {
        at = file.indexOf(QByteArray::fromHex(little + "01000400000078000000"));
    }
    if (at < 0) {
        return false;
    }
    // Count sits at offset 4 and the inline value at 8. Zeros read alike in both byte orders, and
    // overwriting in place keeps the file's length and offsets.
    if (noBytes) {
        file.replace(at + 4, 4, QByteArray(4, '\0'));
    }
    file.replace(at + 8, 4, QByteArray(4, '\0'));
    folder.write(name, file);
    return true;
}

} // namespace fixtures
