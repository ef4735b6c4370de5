#pragma once
// The small state files: the multi-monitor exclusions (mm-exclusions.cfg in the data folder),
// the remaining change countdown (timer.cfg in the data folder) and the program's version
// (version.cfg beside the program, read only). The formats are pure functions here; reading and
// writing the exclusions file is in exclusionsfile.h.

#include <QString>
#include <QStringList>

namespace skyloom::statefiles {

// --- mm-exclusions.cfg: one exclusion per line, UTF-8 ------------------------------------------

// Between the exclusions of the joined list Module1.exclusions.
inline const QString kExclusionSeparator = QStringLiteral("|");

// The exclusions of the file's lines joined by "|": lines that hold only white space are
// skipped, the others are taken whole, blanks included.
QString exclusionsFromLines(const QStringList& lines);
// The file's lines for a joined list: one per "|"-separated part, an empty part an empty line
// (so the empty list is one empty line).
QStringList exclusionLines(const QString& exclusions);

// --- timer.cfg: one line, the countdown as a decimal integer -------------------------------------

QString timerLine(int minutes);
// The countdown a first line gives: the number it begins with, as an integer (fractions cut);
// no value for an empty line.
bool timerValue(const QString& line, int* minutes);

// --- version.cfg: the first line holds major.minor.build ----------------------------------------

struct Version {
    int major = 0;
    int minor = 0;
    int build = 0;
};
// Each "."-separated part read as the number it begins with (0 when none or missing).
Version parseVersion(const QString& firstLine);
// "Skyloom v<major>.<minor>"; the build number is not shown.
QString versionTitle(const Version& version);

} // namespace skyloom::statefiles
