/*
 * Goes through the exclusions in list order and scans all processes for each, so the earliest
 * matching entry wins, whatever order the processes come in. The name returned is the trimmed one.
 */
#include "main/cycle/programexclusions.h"

#include <algorithm>

namespace skyloom::cycle {

QString runningExcludedProgram(const QStringList& excluded,
                               const std::vector<RunningProgram>& running) {
    for (const QString& entry : excluded) {
        const QString name = entry.trimmed();
        if (name.isEmpty()) {
            continue;
        }
        const bool runs = std::any_of(running.begin(), running.end(), [&](const RunningProgram& p) {
            return p.executable == name || p.firstArgument == name;
        });
        if (runs) {
            return name;
        }
    }
    return {};
}

} // namespace skyloom::cycle
