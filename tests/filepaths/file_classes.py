#!/usr/bin/env python3
"""Paths reach the file system through the framework's folder items and byte carriage.

Qt's file classes encode a path's text lossily: a byte that is not UTF-8, carried in the text as
U+DC00 + byte, comes out as other bytes, and their folder listings leave such names out. So no
source outside the framework's own file layer hands them a path: no QFileInfo, QDir, QDirIterator,
QTemporaryDir, QStorageInfo or QFileSystemWatcher at all, no QFile, QSaveFile, QTemporaryFile or
QLockFile by name (a QFile given an open descriptor by openRegularFile is fine), and no image
reader or writer by name. The folders are the programs' and the framework's of the tree's map,
the file layer is the map's. The allowlist names the few lines, by file and text, that build a path
from the program's own folders; an entry that matches no line is stale and fails too.
"""
import argparse
import fnmatch
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import treemap  # noqa: E402

ANY_USE = r"QFileInfo|QDir|QDirIterator|QStorageInfo|QFileSystemWatcher|QTemporaryDir"
FILES = r"QFile|QSaveFile|QTemporaryFile|QLockFile"
RULES = [
    (re.compile(rf"\b({ANY_USE})\b"), "{0} takes a path"),
    (re.compile(rf"\b({FILES})::(\w+)"), "{0}::{1} takes a path"),
    (re.compile(rf"\b({FILES})\s*(?:\w+\s*)?[({{]\s*[^\s)}}]"), "{0} given a name"),
    (re.compile(r"\.setFileName\s*\("), "setFileName gives a file class a name"),
    (re.compile(r"\bQImage(Reader|Writer)\s*(?:\w+\s*)?[({]\s*[^\s&)}]"),
     "QImage{0} given a name"),
]
STRING = re.compile(r'"(?:\\.|[^"\\])*"')


def code_lines(text):
    """Each line's code, without comments, string literals or preprocessor lines."""
    in_block = False
    for number, line in enumerate(text.splitlines(), 1):
        code = ""
        rest = line
        while rest:
            if in_block:
                end = rest.find("*/")
                if end < 0:
                    rest = ""
                    break
                in_block = False
                rest = rest[end + 2:]
                continue
            rest = STRING.sub('""', rest)
            starts = [i for i in (rest.find("//"), rest.find("/*")) if i >= 0]
            if not starts:
                code += rest
                break
            first = min(starts)
            code += rest[:first]
            if rest.startswith("/*", first):
                in_block = True
                rest = rest[first + 2:]
            else:
                rest = ""
        if not code.lstrip().startswith("#"):
            yield number, line.strip(), code


def read_allowlist(path):
    entries = []
    for number, line in enumerate(path.read_text().splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        parts = [part.strip() for part in line.split("|")]
        if len(parts) != 3 or not all(parts):
            sys.exit(f"{path}:{number}: not '<file> | <text on the line> | <why>'")
        entries.append({"file": parts[0], "text": parts[1], "used": False})
    return entries


def find_breaches(source, tree, kinds, rules, allowlist, skip=()):
    """The folders of sources that the tree's map does not name, the lines under the map's folders
    of the kinds given (and under those unnamed folders) that match a rule and no allowlist entry
    (an entry whose text is "*" covers its whole file), then the entries that matched no line."""
    allowed = read_allowlist(allowlist)
    roots, breaches = treemap.roots(source, tree, kinds)
    for root in roots:
        for path in sorted((source / root).rglob("*")):
            if path.suffix not in (".cpp", ".h") or not path.is_file():
                continue
            name = path.relative_to(source).as_posix()
            if any(fnmatch.fnmatch(name, pattern) for pattern in skip):
                continue
            for number, line, code in code_lines(path.read_text(errors="replace")):
                for rule, what in rules:
                    match = rule.search(code)
                    if not match:
                        continue
                    entry = next((e for e in allowed if e["file"] == name and
                                  (e["text"] == "*" or e["text"] in line)), None)
                    if entry:
                        entry["used"] = True
                    else:
                        breaches.append(f"{name}:{number}: {what.format(*match.groups())}: {line}")
                    break
    for entry in allowed:
        if not entry["used"]:
            breaches.append(f"{allowlist.name}: {entry['file']} | {entry['text']} "
                            "matches no line")
    return breaches


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, type=pathlib.Path)
    parser.add_argument("--map", required=True, help="the tree's map (treemap.json)")
    parser.add_argument("--allowlist", required=True, type=pathlib.Path)
    args = parser.parse_args()

    tree = treemap.load(args.map)
    breaches = find_breaches(args.source, tree, "program,framework", RULES, args.allowlist,
                             skip=tree["file_layer"])
    for breach in breaches:
        print(breach)
    if breaches:
        return 1
    print("every path reaches Qt's file classes through the framework")
    return 0


if __name__ == "__main__":
    sys.exit(main())
