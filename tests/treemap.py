"""The map of the tree that the top CMakeLists.txt declares once and writes to treemap.json in
the build folder: which folders hold the programs' code ("program"), which the framework
("framework") and, in it, its file layer ("file_layer", patterns of files), which folder names
hold pure libraries ("pure"), and which folders hold no program's code ("outside": tests,
benchmarks, read-only files). Every tree test takes the folders it reads from here.

A folder of sources at the top of the tree that the map does not name is a breach of every tree
test, and its files are read as the programs' code, so nothing a move puts there escapes a check.
"""
import json
import os
import pathlib

KINDS = ("program", "framework", "file_layer", "pure", "outside")
SOURCES = (".cpp", ".h", ".c", ".cc", ".hpp")


def load(path):
    with open(path, encoding="utf-8") as f:
        tree = json.load(f)
    return {kind: list(tree.get(kind, [])) for kind in KINDS}


def holds_sources(folder):
    for _, _, files in os.walk(folder):
        if any(name.endswith(SOURCES) for name in files):
            return True
    return False


def unnamed_folders(source, tree):
    """The folders at the top of source that hold sources and that the map does not name; build
    folders (they hold CMakeCache.txt) and hidden ones are no part of the tree."""
    named = set(tree["program"]) | set(tree["framework"]) | set(tree["outside"])
    found = []
    for entry in sorted(pathlib.Path(source).iterdir()):
        if (not entry.is_dir() or entry.name.startswith(".") or entry.name in named
                or (entry / "CMakeCache.txt").exists()):
            continue
        if holds_sources(entry):
            found.append(entry.name)
    return found


def roots(source, tree, kinds):
    """The folders of the kinds named (comma-separated), then every unnamed folder of sources,
    which is read as the programs' code, with the breaches that the unnamed ones are."""
    chosen = []
    for kind in kinds.split(","):
        chosen += [r for r in tree[kind] if r not in chosen]
    stray = unnamed_folders(source, tree)
    breaches = [f"{name}/: a folder of sources that the tree's map does not name"
                for name in stray]
    return chosen + stray, breaches
