/*
 * Finds the first listed program that is running, also when it is a script run by an interpreter.
 * Each entry is compared with a process's executable, its argument 0, the script found by
 * scriptArgument and the process's scriptTarget. That script is found by reading the command line
 * with the option table of the interpreter's family. An entry's link target counts as much as its
 * name.
 */
#include "main/cycle/rules/programexclusions.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace skyloom::cycle {

namespace {

QString fileName(const QString& path) {
    // Without a slash lastIndexOf gives -1, so the whole text is kept.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// A family of shells or interpreters: its names without a version ("python" for python3.11),
// the options that give the program inline instead of a script, and those that take a value.
struct Interpreter {
    // Families with fewer names or options leave the remaining places as empty views, which listed
    // passes over.
    std::array<std::u16string_view, 11> names;
    std::array<std::u16string_view, 4> inlineOptions;
    std::array<std::u16string_view, 4> valueOptions;
};

// The same option can differ by family: "-r" gives the program inline for php but takes a value
// for node, so the lists cannot be merged.
constexpr Interpreter kInterpreters[] = {
    {{u"sh", u"ash", u"dash", u"bash", u"zsh", u"ksh", u"mksh", u"yash", u"fish", u"csh", u"tcsh"},
     {u"-c", u"--command"},
     {u"-o", u"+o", u"-O", u"+O"}},
    {{u"python", u"pypy"}, {u"-c", u"-m"}, {u"-W", u"-X"}},
    {{u"perl"}, {u"-e", u"-E"}, {u"-I"}},
    {{u"ruby"}, {u"-e"}, {u"-I", u"-r"}},
    {{u"node", u"nodejs"}, {u"-e", u"-p", u"--eval", u"--print"}, {u"-r", u"--require"}},
    {{u"php"}, {u"-r"}, {u"-c", u"-d"}},
    {{u"lua", u"luajit"}, {u"-e"}, {u"-l"}},
    {{u"tclsh", u"wish"}, {}, {}},
};

bool listed(const auto& names, const QString& name) {
    return std::any_of(names.begin(), names.end(),
                       [&](std::u16string_view n) { return !n.empty() && QStringView(n) == name; });
}

// The family of a program's file name, its version figures taken off.
const Interpreter* interpreterOf(const QString& program) {
    QString name = fileName(program);
    // Takes digits and dots off the end only: "python3.11" becomes "python".
    while (!name.isEmpty() && (name.back().isDigit() || name.back() == u'.')) {
        name.chop(1);
    }
    for (const Interpreter& family : kInterpreters) {
        if (listed(family.names, name)) {
            return &family;
        }
    }
    return nullptr;
}

} // namespace

QString scriptArgument(const QString& executable, const QStringList& arguments) {
    const Interpreter* family = interpreterOf(executable);
    // One executable may serve under several names, so the name it was started by is tried next:
    // "busybox" started as "sh" is read as a shell.
    if (!family && !arguments.isEmpty()) {
        family = interpreterOf(arguments.front());
    }
    if (!family) {
        return {};
    }
    // Starts at 1 because argument 0 is the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--") {
            // After "--" the next argument is the script even if it begins with a dash; value
            // gives an empty text when there is none.
            return arguments.value(i + 1);
        }
        if (listed(family->inlineOptions, argument)) {
            return {};
        }
        if (listed(family->valueOptions, argument)) {
            // Steps over the option's value, which would otherwise pass for the script: "bash -o
            // posix run.sh" gives "run.sh", not "posix".
            ++i;
            continue;
        }
        if (!argument.startsWith(u'-') && !argument.startsWith(u'+')) {
            return argument;
        }
    }
    return {};
}

QString runningExcludedProgram(const QStringList& excluded,
                               const std::vector<RunningProgram>& running,
                               const QHash<QString, QString>& linkTargets) {
    for (const QString& entry : excluded) {
        const QString name = entry.trimmed();
        if (name.isEmpty()) {
            continue;
        }
        const QString target = linkTargets.value(name);
        const auto named = [&](const QString& n) {
            // An entry without a link has an empty target, so empty names are turned away before
            // they could equal it.
            return !n.isEmpty() && (n == name || n == target);
        };
        const bool runs = std::any_of(running.begin(), running.end(), [&](const RunningProgram& p) {
            return named(p.executable) ||
                   (!p.arguments.isEmpty() && named(fileName(p.arguments.front()))) ||
                   named(fileName(scriptArgument(p.executable, p.arguments))) ||
                   named(p.scriptTarget);
        });
        if (runs) {
            return name;
        }
    }
    return {};
}

} // namespace skyloom::cycle
