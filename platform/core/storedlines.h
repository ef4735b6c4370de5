#pragma once
// The one encoder of stored lines. Every data file the programs read back line by line is made
// here: each line in UTF-8 (carried bytes given back, bytetext.h) followed by LF. A line that
// holds LF or CR would move every line after it, so it is refused: IOException naming the file
// and the line (its number and its text), and nothing of the file is written. Text that a format
// lets hold line breaks (a free description, a log of messages) is not a stored line and is
// written its own way (TextOutputStream::Write).

#include "platform/core/path.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

namespace fw {

// Whether text holds LF or CR, which no stored line may hold.
bool holdsLineBreak(QStringView text);
// The lines of a text from outside (a drop, a list of names): split at every CR LF, CR and LF,
// empty lines left out, as a reader of the file the lines would be stored in takes them.
QStringList linesOfText(QStringView text);

// The bytes of the lines, the first being line firstLine of the file named by file (a path or a
// name, for the refusal); firstLine 0 when the lines are appended and their place is not known.
QByteArray storedLineBytes(const QString& file, const QStringList& lines, qint64 firstLine = 1);

// Replaces the file at path by the lines, whole or not at all (filewriter.h).
void writeStoredLines(const Path& path, const QStringList& lines);
// Appends the lines to the file at path in one piece (filewriter.h appendWhole); gives the file's
// length before.
qint64 appendStoredLines(const Path& path, const QStringList& lines);

} // namespace fw
