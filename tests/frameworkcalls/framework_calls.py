#!/usr/bin/env python3
"""Calls that only the framework's own files make.

Each --call is a regular expression for a way of doing what the framework does for everyone
else, such as reading the environment (only the two seam files read the tests' variables, and
the allowlist names each other read by file and text). Comments and string literals do not
count. A call in the folders of the tree's map of the kinds given with --check (and in any
folder of sources the map does not name, which is a breach itself) outside the --framework files
is named with its line, and so is an allowlist entry that matches no line.

    framework_calls.py --source DIR --map treemap.json --check program,framework --call REGEX
                       --what TEXT [--framework GLOB,...] [--allowlist FILE]
"""
import argparse
import fnmatch
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import treemap  # noqa: E402

# Comments become blank lines and string literals empty strings, keeping line numbers.
NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def without_noise(text):
    def blank(match):
        found = match.group()
        return '""' if found.startswith('"') else "\n" * found.count("\n")
    return NOISE.sub(blank, text)


def read_allowlist(path):
    entries = []
    if not path:
        return entries
    for line in pathlib.Path(path).read_text(encoding="utf-8").splitlines():
        if line.strip() and not line.lstrip().startswith("#"):
            fields = [f.strip() for f in line.split("|")]
            entries.append((fields[0], fields[1]))
    return entries


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--map", required=True, help="the tree's map (treemap.json)")
    parser.add_argument("--check", default="program", help="the map's kinds to read")
    parser.add_argument("--call", required=True)
    parser.add_argument("--what", required=True)
    parser.add_argument("--framework", default="")
    parser.add_argument("--allowlist", default="")
    args = parser.parse_args()
    source = pathlib.Path(args.source)
    call = re.compile(args.call)
    framework = [g for g in args.framework.split(",") if g]
    allowed = read_allowlist(args.allowlist)
    used = set()
    roots, breaches = treemap.roots(source, treemap.load(args.map), args.check)
    for root in roots:
        for path in sorted((source / root).rglob("*")):
            if path.suffix not in (".cpp", ".h", ".c") or not path.is_file():
                continue
            name = path.relative_to(source).as_posix()
            if any(fnmatch.fnmatchcase(name, g) for g in framework):
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            lines = text.splitlines()
            for number, code in enumerate(without_noise(text).splitlines(), 1):
                if not call.search(code):
                    continue
                line = lines[number - 1].strip()
                entry = next((e for e in allowed if e[0] == name and e[1] in line), None)
                if entry:
                    used.add(entry)
                else:
                    breaches.append("%s:%d: %s: %s" % (name, number, args.what, line))
    for entry in allowed:
        if entry not in used:
            breaches.append("%s: %s | %s matches no line" % (
                pathlib.Path(args.allowlist).name, entry[0], entry[1]))
    for breach in breaches:
        print(breach)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
