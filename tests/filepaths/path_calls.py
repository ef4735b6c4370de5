#!/usr/bin/env python3
"""No path reaches Qt's file classes, image readers and writers, URL makers or process starts
outside the framework: a check over the syntax tree, which sees what a line matcher cannot (a
call split over lines, a constructor reached through std::make_unique, a method of an object
declared elsewhere, such as image.save(path)).

Each translation unit of the given folders is parsed with its own compile command (the build's
compile_commands.json) by libclang. Refused, wherever they stand in those folders' sources:
  - any use of the classes that exist only to name files and folders (QFileInfo, QDir, ...);
  - a call of a constructor, method or static function of a class that opens, writes, loads,
    starts or makes an address of a file, through a parameter of type QString whose name says it
    is a file, a path or a program (QImage(path), image.save(path), QUrl::fromLocalFile(path));
  - std::make_unique and std::make_shared of such a class given a QString.

With --checks bindings (instead of paths), what is refused is a handler bound past the
framework: a call of a Qt object's function (a QObject's or QMetaObject's: connect,
QTimer::singleShot, callOnTimeout, invokeMethod, QMenu::addAction, a QShortcut made with a slot
and their kin) that is given something to call (a lambda or another object with a call operator,
a function or member function pointer) or that connects by name; a disconnect binds nothing.
With --checks posix, a POSIX or C file call (open, fopen, stat, opendir, unlink, rename, ...)
given a path held as text (an argument made from a QString or a QByteArray): such a path belongs
in fw::Path, handed to the framework's file layer.

The folders read are the programs' of the tree's map (--map), and those of any folder of sources
that it does not name, which is a breach itself; with --scope framework, the framework's folders
but the files of its file layer, the one place where a path's bytes meet the system's calls.
With --fixture the check runs over the files given and every line marked "// refused" must be
refused, and no other line: the check itself is tested so (with --map, the fixture's file layer
is left out as the tree's is).
"""
import argparse
import glob
import json
import multiprocessing
import os
import re
import shlex
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import treemap  # noqa: E402

try:
    import clang.cindex as ci
except ImportError:  # another Python than the system's, which holds the bindings
    sys.path.append("/usr/lib/python3/dist-packages")
    import clang.cindex as ci

NAMING_CLASSES = {"QFileInfo", "QDir", "QDirIterator", "QStorageInfo", "QFileSystemWatcher",
                  "QTemporaryDir", "QSaveFile", "QTemporaryFile", "QLockFile"}
OPENING_CLASSES = {"QFile", "QImage", "QPixmap", "QBitmap", "QIcon", "QImageReader",
                   "QImageWriter", "QMovie", "QPicture", "QUrl", "QProcess", "QSettings",
                   "QLibrary", "QPluginLoader", "QDesktopServices", "QFileDevice"}
PATH_WORDS = ("file", "path", "name", "program", "dir", "directory")
MAKERS = {"make_unique", "make_shared", "allocate_shared"}
# Members whose text parameters are names of another kind.
OTHER_NAMES = {"fromTheme", "hasThemeIcon", "setThemeName", "setFallbackThemeName", "text",
               "setText", "textKeys"}


def is_qstring(type_):
    spelling = type_.get_canonical().spelling
    return spelling.replace("const ", "").replace("&", "").strip() == "QString"


def owner_class(decl):
    parent = decl.semantic_parent
    return parent.spelling if parent is not None and parent.kind in (
        ci.CursorKind.CLASS_DECL, ci.CursorKind.STRUCT_DECL, ci.CursorKind.CLASS_TEMPLATE) else ""


def takes_a_path(decl):
    """The name of decl's QString parameter that names a file, or None."""
    for arg in decl.get_arguments():
        if is_qstring(arg.type) and any(w in arg.spelling.lower() for w in PATH_WORDS):
            return arg.spelling
    return None


# The C library's and POSIX's calls that name a file by its path.
FILE_CALLS = {"open", "open64", "openat", "creat", "fopen", "fopen64", "freopen", "stat", "stat64",
              "lstat", "lstat64", "fstatat", "statx", "access", "faccessat", "euidaccess",
              "opendir", "scandir", "nftw", "ftw", "unlink", "unlinkat", "remove", "rename",
              "renameat", "renameat2", "mkdir", "mkdirat", "rmdir", "chmod", "fchmodat", "chown",
              "lchown", "fchownat", "truncate", "realpath", "readlink", "readlinkat", "symlink",
              "symlinkat", "link", "linkat", "utime", "utimes", "utimensat", "mkfifo", "mknod",
              "chdir", "statfs", "statvfs", "setxattr", "getxattr", "listxattr", "removexattr",
              "lsetxattr", "lgetxattr", "dlopen"}
TEXT_TYPES = {"QString", "QByteArray"}


def in_qt(decl):
    location = decl.location.file
    return location is not None and "/qt6/" in location.name


def derives_from(record, names, depth=0):
    if record is None or depth > 20:
        return False
    if record.spelling in names:
        return True
    definition = record.get_definition() or record
    for child in definition.get_children():
        if child.kind == ci.CursorKind.CXX_BASE_SPECIFIER:
            base = child.type.get_canonical().get_declaration()
            if derives_from(base, names, depth + 1):
                return True
    return False


def callable_type(type_):
    canonical = type_.get_canonical()
    if canonical.kind in (ci.TypeKind.LVALUEREFERENCE, ci.TypeKind.RVALUEREFERENCE):
        canonical = canonical.get_pointee().get_canonical()
    if canonical.kind == ci.TypeKind.MEMBERPOINTER:
        return True
    if canonical.kind == ci.TypeKind.POINTER:
        return canonical.get_pointee().get_canonical().kind in (
            ci.TypeKind.FUNCTIONPROTO, ci.TypeKind.FUNCTIONNOPROTO)
    if canonical.kind in (ci.TypeKind.FUNCTIONPROTO, ci.TypeKind.FUNCTIONNOPROTO):
        return True
    if canonical.kind == ci.TypeKind.RECORD:
        if canonical.spelling.startswith("std::function<"):
            return True
        record = canonical.get_declaration()
        definition = record.get_definition() or record
        return any(c.spelling == "operator()" for c in definition.get_children())
    return False


def binding(cursor):
    if cursor.kind != ci.CursorKind.CALL_EXPR:
        return None
    ref = cursor.referenced
    if ref is None or not in_qt(ref) or ref.spelling.startswith("disconnect"):
        return None
    parent = ref.semantic_parent
    if parent is None or not derives_from(parent, {"QObject", "QMetaObject"}):
        return None
    what = parent.spelling if ref.kind == ci.CursorKind.CONSTRUCTOR else (
        f"{parent.spelling}::{ref.spelling}")
    if ref.spelling == "connect" or any(callable_type(a.type) for a in cursor.get_arguments()):
        return f"{what} binds a handler past the framework"
    return None


def holds_text(expression):
    for node in expression.walk_preorder():
        spelling = node.type.get_canonical().spelling
        if spelling.replace("const ", "").replace("&", "").strip() in TEXT_TYPES:
            return True
    return False


def file_call(cursor):
    if cursor.kind != ci.CursorKind.CALL_EXPR:
        return None
    ref = cursor.referenced
    if ref is None or ref.kind != ci.CursorKind.FUNCTION_DECL or ref.spelling not in FILE_CALLS:
        return None
    parent = ref.semantic_parent
    # The C library's own: at global scope, in an extern "C" block, or std's.
    if parent is not None and parent.kind not in (
            ci.CursorKind.TRANSLATION_UNIT, ci.CursorKind.LINKAGE_SPEC,
            ci.CursorKind.UNEXPOSED_DECL) and not (
            parent.kind == ci.CursorKind.NAMESPACE and parent.spelling == "std"):
        return None
    if in_qt(ref):
        return None
    if any(holds_text(a) for a in cursor.get_arguments()):
        return f"{ref.spelling} given a path as text, past the framework's file layer"
    return None


def refusal(cursor):
    kind = cursor.kind
    if kind in (ci.CursorKind.TYPE_REF, ci.CursorKind.DECL_REF_EXPR, ci.CursorKind.CALL_EXPR):
        ref = cursor.referenced
        if ref is not None:
            name = ref.spelling if ref.kind in (ci.CursorKind.CLASS_DECL,
                                                ci.CursorKind.STRUCT_DECL) else owner_class(ref)
            if name in NAMING_CLASSES:
                return f"{name} names a file"
    if kind != ci.CursorKind.CALL_EXPR:
        return None
    ref = cursor.referenced
    if ref is None:
        return None
    owner = owner_class(ref)
    if owner in OPENING_CLASSES and ref.spelling not in OTHER_NAMES:
        parameter = takes_a_path(ref)
        if parameter:
            what = owner if ref.kind == ci.CursorKind.CONSTRUCTOR else f"{owner}::{ref.spelling}"
            return f"{what} given a path as text ({parameter})"
    if ref.spelling in MAKERS:
        made = cursor.type.get_canonical().spelling
        target = next((c for c in NAMING_CLASSES | OPENING_CLASSES
                       if f"<{c}>" in made or f"<{c}," in made), None)
        if target and any(is_qstring(a.type) for a in cursor.get_arguments()):
            return f"std::{ref.spelling}<{target}> given a path as text"
    return None


# A refused call names its class, its maker or its method in the file that holds it, so only
# the units that can hold one are parsed (parsing every unit with Qt's headers takes minutes):
# each whose own file names a class or a maker of one, or a method that takes a file name on
# whatever object (image.save(path)); each that starts something (start) where its file or a
# header of the folders names QProcess; and one unit for each header of the folders that names a
# class, for the code the header holds itself.
CLASSES = re.compile(r"\b(?:" + "|".join(sorted(NAMING_CLASSES | OPENING_CLASSES)) + r")\b"
                     r"|\bmake_(?:unique|shared)\s*<\s*(?:::)?Q")
METHODS = re.compile(r"\b(?:save|load|fromLocalFile|setFileName|startDetached|setProgram|addFile|"
                     r"setWorkingDirectory|setStandard(?:Input|Output|Error)File)\s*\(")
STARTS = re.compile(r"\bstart\s*\(")
PROCESS = re.compile(r"\bQProcess\b")
# What a binding needs: something to call (a lambda, or the address of a function or member)
# handed to a call that is not one of the framework's own functions (those declared in its
# headers bind through the framework), a function object kept for later, or a connect by name.
# The file calls by their names.
CALLABLE = re.compile(r"\[[^\[\]();]*\]\s*(?:\([^()]*\)\s*)?(?:mutable\s*)?"
                      r"(?:->\s*[\w:<>*&\s]+?)?\{|[(,]\s*&\s*[A-Za-z_][\w:]*")
CALLEE = re.compile(r"((?:\w+::)*)([A-Za-z_]\w*)\s*(?:<[^<>;(){}]*>)?\s*$")
BY_NAME = re.compile(r"\bconnect\b|\b(?:SIGNAL|SLOT)\s*\(")
KEPT = re.compile(r"\bstd::(?:bind|function)\b")
DECLARED = re.compile(r"(?:^|[;{}]|\bstatic|\bvirtual|\binline)\s*(?:template\s*<[^;{}]*>\s*)?"
                      r"(?:[\w:]+(?:<[^;{}()]*>)?[\s*&]+)+([A-Za-z_]\w*)\s*\(", re.M)
FRAMEWORK_NAMES = set()


def framework_names(source, folders):
    names = set()
    for folder in folders:
        for header in glob.glob(os.path.join(source, folder, "**", "*.h"), recursive=True):
            with open(header, errors="replace") as f:
                names |= set(DECLARED.findall(f.read()))
    return names


def callees_given_callables(text):
    """The names of the calls that a lambda or an address is handed to, as the text spells them."""
    found = set()
    for match in CALLABLE.finditer(text):
        depth = 0
        at = match.start() + (1 if text[match.start()] == "(" else 0) - 1
        while at >= 0:
            c = text[at]
            if c in ")]}":
                depth += 1
            elif c in "([{":
                if depth == 0:
                    if c == "(":
                        name = CALLEE.search(text[max(0, at - 200):at])
                        # The standard library's algorithms call what they are given at once.
                        if not (name and name.group(1).startswith(("std::", "ranges::"))):
                            found.add(name.group(2) if name else "")
                    break
                depth -= 1
            elif c == ";" and depth == 0:
                break
            at -= 1
    return found


def may_bind(text):
    return bool(BY_NAME.search(text)) or bool(callees_given_callables(text) - FRAMEWORK_NAMES)


FILE_NAMES = re.compile(r"\b(?:" + "|".join(sorted(FILE_CALLS)) + r")\s*\(")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def scanned(path, cache):
    if path not in cache:
        try:
            with open(path, errors="replace") as f:
                text = f.read()
        except OSError:
            text = ""
        cache[path] = {"classes": bool(CLASSES.search(text)), "methods": bool(METHODS.search(text)),
                       "starts": bool(STARTS.search(text)), "process": bool(PROCESS.search(text)),
                       "bindings": may_bind(text), "keeps": bool(KEPT.search(text)), "posix": bool(FILE_NAMES.search(text)),
                       "includes": INCLUDE.findall(text)}
    return cache[path]


def may_refuse(scan, checks):
    return (("paths" in checks and (scan["classes"] or scan["methods"]))
            or ("bindings" in checks and scan["bindings"])
            or ("posix" in checks and scan["posix"]))


def units_to_parse(units, source, roots, checks):
    cache = {}
    chosen = []
    covered = set()
    for unit in units:
        closure = []
        pending = [unit]
        while pending:
            path = pending.pop()
            if path in closure:
                continue
            closure.append(path)
            for included in scanned(path, cache)["includes"]:
                candidate = os.path.join(source, included)
                if candidate.startswith(roots) and os.path.isfile(candidate):
                    pending.append(candidate)
        own = scanned(unit, cache)
        process = "paths" in checks and any(scanned(p, cache)["process"] for p in closure)
        headers = [p for p in closure[1:]
                   if may_refuse(scanned(p, cache), checks) and p not in covered]
        # A function object kept for later counts where it is handed over, in the unit's own file.
        kept = "bindings" in checks and own["keeps"]
        if may_refuse(own, checks) or kept or (own["starts"] and process) or headers:
            chosen.append(unit)
            covered.update(closure)
    return chosen


def compile_arguments(entry):
    if "arguments" in entry:
        args = list(entry["arguments"])[1:]
    else:
        args = shlex.split(entry["command"])[1:]
    out = []
    skip = False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD") or a == entry["file"] or a.startswith("-W"):
            continue
        out.append(a)
    return out


def file_layer_files(source, tree):
    """The files of the framework's file layer, by the map's patterns."""
    found = set()
    for pattern in tree["file_layer"]:
        found.update(os.path.realpath(p) for p in glob.glob(os.path.join(source, pattern)))
    return frozenset(found)


def check_unit(job):
    path, args, roots, checks, left_out = job
    rules = [rule for name, rule in (("paths", refusal), ("bindings", binding),
                                     ("posix", file_call)) if name in checks]
    index = ci.Index.create()
    unit = index.parse(path, args=args + ["-Wno-everything"])
    found = []
    errors = [d for d in unit.diagnostics if d.severity >= ci.Diagnostic.Error]
    for top in unit.cursor.get_children():
        location = top.location.file
        if (location is None or not location.name.startswith(roots)
                or os.path.realpath(location.name) in left_out):
            continue
        for cursor in top.walk_preorder():
            for rule in rules:
                why = rule(cursor)
                if why and cursor.location.file is not None:
                    found.append((cursor.location.file.name, cursor.location.line, why))
                    break
    return found, [f"{path}: {d.spelling}" for d in errors[:3]]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True, help="the folder of compile_commands.json")
    parser.add_argument("--map", help="the tree's map (treemap.json)")
    parser.add_argument("--checks", default="paths",
                        help="what to refuse, comma-separated: paths, bindings, posix")
    parser.add_argument("--scope", choices=("program", "framework"), default="program",
                        help="the programs' folders, or the framework's outside its file layer")
    parser.add_argument("--fixture", nargs="+", help="check these files alone against their marks")
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    args = parser.parse_args()

    source = os.path.realpath(args.source)
    checks = set(args.checks.split(","))
    with open(os.path.join(args.build, "compile_commands.json")) as f:
        database = json.load(f)
    if args.fixture:
        fixtures = [os.path.realpath(f) for f in args.fixture]
        # Any unit that sees Qt's headers, Widgets included, gives the compile command: the
        # fixtures include only those and the system's.
        template = next(e for e in database
                        if "QtWidgets" in e.get("command", " ".join(e.get("arguments", []))))
        left_out = file_layer_files(source, treemap.load(args.map)) if args.map else frozenset()
        jobs = [(fixture, compile_arguments(template) + ["-I" + source], (fixture,), checks,
                 left_out) for fixture in fixtures]
        stray = []
    else:
        tree = treemap.load(args.map)
        if args.scope == "framework":
            # An unnamed folder is the programs' code and their test names it.
            folders, stray = list(tree["framework"]), []
            left_out = file_layer_files(source, tree)
        else:
            folders, stray = treemap.roots(source, tree, "program")
            left_out = frozenset()
        FRAMEWORK_NAMES.update(framework_names(source, tree["framework"]))
        roots = tuple(os.path.join(source, r) + "/" for r in folders)
        entries = {os.path.realpath(e["file"]): e for e in database
                   if os.path.realpath(e["file"]).startswith(roots)
                   and os.path.realpath(e["file"]) not in left_out}
        chosen = units_to_parse(sorted(entries), source, roots, checks)
        jobs = [(path, compile_arguments(entries[path]), roots, checks, left_out)
                for path in chosen]
        if not jobs:
            print("no translation unit of " + ",".join(folders) + " in the compile database")
            return 1

    refused = {}
    problems = []
    with multiprocessing.Pool(max(1, args.jobs)) as pool:
        for found, errors in pool.imap_unordered(check_unit, jobs, chunksize=4):
            problems += errors
            for name, line, why in found:
                refused.setdefault((name, line), why)
    for problem in problems:
        print("cannot be parsed: " + problem)

    if args.fixture:
        right = not problems
        for fixture in fixtures:
            with open(fixture, errors="replace") as f:
                lines = f.read().splitlines()
            marked = {n for n, text in enumerate(lines, 1) if "// refused" in text}
            seen = {line for (name, line) in refused if os.path.realpath(name) == fixture}
            shown = os.path.relpath(fixture, source)
            for n in sorted(marked | seen):
                state = "refused" if n in seen else "passed"
                verdict = "ok" if (n in seen) == (n in marked) else "WRONG"
                print(f"{verdict}: {shown}:{n} {state}: {lines[n - 1].strip()}"
                      + (f" [{refused[(fixture, n)]}]" if n in seen else ""))
            right = right and marked == seen
        return 0 if right else 1

    for breach in stray:
        print(breach)
    for (name, line), why in sorted(refused.items()):
        print(f"{os.path.relpath(name, source)}:{line}: {why}")
    if refused or problems or stray:
        return 1
    print(f"{len(jobs)} of {len(entries)} translation units parsed: nothing refused "
          f"({args.checks})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
