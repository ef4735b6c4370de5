#!/usr/bin/env python3
"""Every stored file's lines go through the one line encoder (platform/core/storedlines.h).

Outside the framework's file layer no source writes a file's bytes around it: no whole-file or
appending write of bytes of its own (writeWholeFile, appendWhole, AtomicFile, writeAll), no text
stream Write or writeBytes (a stored line goes through WriteLine), no QIODevice or POSIX write,
no C or C++ file stream, QTextStream or QDataStream on a file, and no file opened for writing by
hand. The allowlist names the lines that write what is not a stored line (a picture, a copy of a
file's own bytes, a free text that a format lets hold line breaks), each with its reason; an entry
whose text is "*" covers every such line of its file. An entry that matches no line is stale. The
folders read are the programs' of the tree's map.
"""
import argparse
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "filepaths"))
from file_classes import find_breaches, treemap  # noqa: E402

RULES = [
    (re.compile(r"\b(writeWholeFile|appendWhole|writeAll)\s*\("), "{0} writes bytes of its own"),
    (re.compile(r"\b(AtomicFile)\b"), "{0} writes bytes of its own"),
    (re.compile(r"(?:->|\.)\s*(Write|writeBytes)\s*\("), "{0} writes around the line encoder"),
    (re.compile(r"(?:->|\.)\s*(write)\s*\("), "{0} puts bytes into a device"),
    (re.compile(r"::\s*(p?write)\s*\("), "{0} puts bytes into a file"),
    (re.compile(r"(?<![\w.>:])(pwrite|fwrite|fputs)\s*\("), "{0} puts bytes into a file"),
    (re.compile(r"\b(O_WRONLY|O_RDWR)\b"), "{0} opens a file for writing"),
    (re.compile(r"\bQIODevice::(WriteOnly|Append|ReadWrite)\b"), "{0} opens a device for writing"),
    (re.compile(r"\b((?:std::)?ofstream|fstream|fopen|QSaveFile|QDataStream)\b"),
     "{0} writes a file"),
    (re.compile(r"\b(QTextStream)\b(?!\s*\(\s*std(?:err|out)\b)"), "{0} writes a file"),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, type=pathlib.Path)
    parser.add_argument("--map", required=True, help="the tree's map (treemap.json)")
    parser.add_argument("--allowlist", required=True, type=pathlib.Path)
    args = parser.parse_args()

    breaches = find_breaches(args.source, treemap.load(args.map), "program", RULES, args.allowlist)
    for breach in breaches:
        print(breach)
    if breaches:
        return 1
    print("every stored line goes through the line encoder")
    return 0


if __name__ == "__main__":
    sys.exit(main())
