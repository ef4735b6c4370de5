/*
 * Converts a few saved settings between text lines and values, and loads and saves the exclusion
 * list. In memory the exclusions are one string joined by kExclusionSeparator; on disk they take
 * one line per entry, and the two conversion functions at the top bridge these forms. Loading
 * falls back to saving when the file is missing, so a first load also tries to create it.
 */
#include "main/state/statefiles.h"

#include "main/state/datafolder.h"
#include "main/state/module1.h"
#include "platform/conversions.h"
#include "platform/messagebox.h"
#include "platform/strings.h"
#include "platform/textstream.h"

namespace skyloom::statefiles {

// Blank lines are dropped, while kept lines are not trimmed: "a", "  ", " b" become "a| b", with
// no separator at the end.
QString exclusionsFromLines(const QStringList& lines) {
    QStringList kept;
    for (const QString& line : lines) {
        if (!fw::Trim(line).isEmpty()) {
            kept << line;
        }
    }
    return kept.join(Module1::kExclusionSeparator);
}

QStringList exclusionLines(const QString& exclusions) {
    return fw::Split(exclusions, Module1::kExclusionSeparator);
}

QString timerLine(int minutes) {
    return QString::number(minutes);
}

bool timerValue(const QString& line, int* minutes) {
    // An empty line leaves *minutes untouched, so the caller's earlier value stands.
    if (line.isEmpty()) {
        return false;
    }
    *minutes = fw::CLong(line);
    return true;
}

Version parseVersion(const QString& firstLine) {
    // Fields count from 1: "2.5.1" gives {2, 5, 1}.
    const auto part = [&](int n) {
        return fw::CLong(fw::NthField(firstLine, QStringLiteral("."), n));
    };
    return {part(1), part(2), part(3)};
}

QString versionTitle(const Version& version) {
    return QStringLiteral("Skyloom v") + QString::number(version.major) + QLatin1Char('.') +
           QString::number(version.minor);
}

} // namespace skyloom::statefiles

namespace skyloom::Module1 {

namespace {

fw::FolderItemPtr exclusionsFile() {
    return dataFile(QStringLiteral("mm-exclusions.cfg"));
}

} // namespace

void LoadExclusions() {
    exclusions.clear();
    const fw::FolderItemPtr file = exclusionsFile();
    if (!file || !file->Exists()) {
        // exclusions was cleared just above, so this writes the file from an empty list.
        saveExclusions();
        return;
    }
    QStringList lines;
    bool complete = false;
    fw::TextInputStreamPtr in;
    try {
        in = fw::TextInputStream::Open(file);
        while (!in->EndOfFile()) {
            lines << in->ReadLine();
        }
        complete = true;
    } catch (...) {
    }
    // in stays null when Open itself throws.
    if (in) {
        in->Close();
    }
    exclusions = statefiles::exclusionsFromLines(lines);
    // A read that failed keeps what came before it, each exclusion still followed by "|".
    if (!complete && !exclusions.isEmpty()) {
        exclusions += kExclusionSeparator;
    }
}

bool saveExclusions() {
    try {
        const fw::FolderItemPtr file = exclusionsFile();
        const fw::TextOutputStreamPtr out = fw::TextOutputStream::Create(file);
        for (const QString& line : statefiles::exclusionLines(exclusions)) {
            out->WriteLine(line);
        }
        out->Close();
        return true;
    } catch (...) {
        fw::MsgBox(QStringLiteral("An error occurred whilst attempting to save your exclusions"));
        return false;
    }
}

} // namespace skyloom::Module1
