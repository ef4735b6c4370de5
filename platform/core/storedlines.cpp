/*
 * Turns lists of lines into the bytes of a data file, and cuts outside text into lines fit for
 * storing. Both writing functions have storedLineBytes encode the whole list before the file
 * writer is called, so a refused line throws while the file is still untouched. linesOfText splits
 * at the same two characters that holdsLineBreak looks for, so its lines are never refused.
 */
#include "platform/core/storedlines.h"

#include "platform/core/bytetext.h"
#include "platform/core/exceptions.h"
#include "platform/core/filewriter.h"

namespace fw {

namespace {

[[noreturn]] void refuse(const QString& file, qint64 lineNumber, const QString& line) {
    QString shown = readableText(line);
    // The breaks are spelled out as \n and \r so that the message itself stays on one line.
    shown.replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\r"));
    const QString where = lineNumber > 0 ? QStringLiteral("line ") + QString::number(lineNumber) +
                                               QStringLiteral(" of ")
                                         : QStringLiteral("a line appended to ");
    throw IOException(QStringLiteral("A line break cannot be stored in ") + where + file +
                      QStringLiteral(": ") + shown);
}

} // namespace

bool holdsLineBreak(QStringView text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

QStringList linesOfText(QStringView text) {
    QStringList lines;
    qsizetype start = 0;
    // The loop runs one step past the last character, so the end of the text closes the last line
    // as a break would. "a\r\nb" gives "a" at 1, nothing at 2 and "b" at 4.
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at < text.size() && text.at(at) != u'\n' && text.at(at) != u'\r') {
            continue;
        }
        if (at > start) {
            lines << text.sliced(start, at - start).toString();
        }
        start = at + 1; // a CR LF gives an empty line between them, left out
    }
    return lines;
}

QByteArray storedLineBytes(const QString& file, const QStringList& lines, qint64 firstLine) {
    QByteArray bytes;
    qint64 number = firstLine;
    for (const QString& line : lines) {
        if (holdsLineBreak(line)) {
            refuse(file, number, line);
        }
        bytes += bytesFromText(line);
        bytes += '\n';
        // Zero means that the place is unknown, so it must stay zero for refuse to word the
        // message as an append.
        if (number > 0) {
            ++number;
        }
    }
    return bytes;
}

void writeStoredLines(const Path& path, const QStringList& lines) {
    writeWholeFile(path, storedLineBytes(displayPath(path), lines));
}

qint64 appendStoredLines(const Path& path, const QStringList& lines) {
    return appendWhole(path, storedLineBytes(displayPath(path), lines, 0));
}

} // namespace fw
