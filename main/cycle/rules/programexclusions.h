#pragma once
// The program exclusions as a rule on values: which listed program, if any, is running.

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace skyloom::cycle {

// A running process as the exclusions see it: the file name of the executable it runs (links
// resolved), its command line as started, and the file name its script argument resolves to
// when that is a link.
struct RunningProgram {
    QString executable;
    QStringList arguments;
    QString scriptTarget;
};

// The script a shell or interpreter runs (`sh ./myscript.sh`, `python3 -u game.py`): its first
// argument after the interpreter's options, as given. Empty when the program is no shell or
// interpreter, or runs a command given inline (`sh -c`, `python3 -m`).
QString scriptArgument(const QString& executable, const QStringList& arguments);

// The first name of the list that one of the processes runs under: the file name of its
// executable, of its first argument, or of the script it runs (or that script's link target),
// as Linux spells file names (letter case counts). linkTargets maps a listed name that is a
// link to the file name it resolves to, which matches as well. Blank entries match nothing.
// Empty when none runs.
QString runningExcludedProgram(const QStringList& excluded,
                               const std::vector<RunningProgram>& running,
                               const QHash<QString, QString>& linkTargets = {});

} // namespace skyloom::cycle
