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

With --fixture the check runs over one file and every line marked "// refused" must be refused,
and no other line: the check itself is tested so.
"""
import argparse
import json
import multiprocessing
import os
import re
import shlex
import sys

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
                       "includes": INCLUDE.findall(text)}
    return cache[path]


def units_to_parse(units, source, roots):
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
        process = any(scanned(p, cache)["process"] for p in closure)
        headers = [p for p in closure[1:] if scanned(p, cache)["classes"] and p not in covered]
        if own["classes"] or own["methods"] or (own["starts"] and process) or headers:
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


def check_unit(job):
    path, args, roots = job
    index = ci.Index.create()
    unit = index.parse(path, args=args + ["-Wno-everything"])
    found = []
    errors = [d for d in unit.diagnostics if d.severity >= ci.Diagnostic.Error]
    for top in unit.cursor.get_children():
        location = top.location.file
        if location is None or not location.name.startswith(roots):
            continue
        for cursor in top.walk_preorder():
            why = refusal(cursor)
            if why and cursor.location.file is not None:
                found.append((cursor.location.file.name, cursor.location.line, why))
    return found, [f"{path}: {d.spelling}" for d in errors[:3]]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True, help="the folder of compile_commands.json")
    parser.add_argument("--roots", default="main,processor,plugins")
    parser.add_argument("--fixture", help="check this file alone against its marks")
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    args = parser.parse_args()

    source = os.path.realpath(args.source)
    with open(os.path.join(args.build, "compile_commands.json")) as f:
        database = json.load(f)
    if args.fixture:
        fixture = os.path.realpath(args.fixture)
        template = next(e for e in database
                        if os.path.realpath(e["file"]).startswith(os.path.join(source, "main") + "/"))
        jobs = [(fixture, compile_arguments(template) + ["-I" + source], (fixture,))]
    else:
        roots = tuple(os.path.join(source, r) + "/" for r in args.roots.split(","))
        entries = {os.path.realpath(e["file"]): e for e in database
                   if os.path.realpath(e["file"]).startswith(roots)}
        chosen = units_to_parse(sorted(entries), source, roots)
        jobs = [(path, compile_arguments(entries[path]), roots) for path in chosen]
        if not jobs:
            print("no translation unit of " + args.roots + " in the compile database")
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
        with open(fixture, errors="replace") as f:
            lines = f.read().splitlines()
        marked = {n for n, text in enumerate(lines, 1) if "// refused" in text}
        seen = {line for (name, line) in refused}
        for n in sorted(marked | seen):
            state = "refused" if n in seen else "passed"
            verdict = "ok" if (n in seen) == (n in marked) else "WRONG"
            print(f"{verdict}: line {n} {state}: {lines[n - 1].strip()}"
                  + (f" [{refused[(fixture, n)]}]" if n in seen else ""))
        return 0 if marked == seen and not problems else 1

    for (name, line), why in sorted(refused.items()):
        print(f"{os.path.relpath(name, source)}:{line}: {why}")
    if refused or problems:
        return 1
    print(f"{len(jobs)} of {len(entries)} translation units parsed: no path reaches Qt's file "
          "classes as text")
    return 0


if __name__ == "__main__":
    sys.exit(main())
