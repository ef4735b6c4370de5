#pragma once
// The program exclusions as a rule on values: which listed program, if any, is running.

#include <QString>
#include <QStringList>
#include <vector>

namespace skyloom::cycle {

// A running process as the exclusions see it: the file name of its executable and the file name
// of its first argument (a script's interpreter runs it, a wrapper may start it by another name).
struct RunningProgram {
    QString executable;
    QString firstArgument;
};

// The first name of the list that one of the processes runs under: equal to its executable's
// file name or its first argument's, as Linux spells file names (letter case counts). Blank
// entries match nothing. Empty when none runs.
QString runningExcludedProgram(const QStringList& excluded,
                               const std::vector<RunningProgram>& running);

} // namespace skyloom::cycle
