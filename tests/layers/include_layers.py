#!/usr/bin/env python3
"""Checks that the code keeps to its layers, from the build's own target graph.

Configures the source tree into a scratch folder with CMake's file API, then:
  - every project header that a target's own files include, written "..." or <...>, found as the
    compiler finds it (beside the file for "...", then on the target's own include path), is a
    header of that target or of a target it links, directly or through another target;
  - no target that reaches no window includes a window header, however it is written
    (<QtWidgets/QWidget>, <QWidget>, "qwidget.h"): each include is found as the compiler finds
    it, on the target's own include path, and a header found in a folder named with
    --window-header-folders (QtWidgets) is a window header;
  - the targets named with --no-windows, every target whose own files all lie under a folder
    named with --no-windows-under, every target defined in a folder one of whose names is given
    with --pure-folders (rules, formats: at any depth), every target whose name matches a
    --pure-names pattern (fnmatch: *_rules), and every program whose name matches
    --pure-programs reach no target or imported library that a --windows pattern names
    (fnmatch: ui_*, Qt6::Widgets),
    but for the targets named with --window-exceptions; an exception that is no target, or that
    reaches no window, is a breach too, so the list says what is there;
  - no target links itself back: in each set of targets that reach one another, the links that
    every cycle there passes (the one a change added, when one did) are named with the way back,
    or all of its links when no one link closes every cycle.
The links are the ones the CMakeLists declare (CMake's graphviz output) joined to the code
model's dependencies: the code model alone breaks a cycle of static libraries at a link of its
choosing and drops it, so a cycle would show up as include breaches elsewhere.
A header belongs to the target that lists it, or else to the target of the .cpp beside it, or
else to the targets of its folder. The files read are those under the programs' and the
framework's folders of the tree's map (--map), and a folder of sources that the map does not
name is a breach. Prints each breach and exits 1 when there is one.

    include_layers.py --source DIR --scratch DIR --map treemap.json [--cmake PATH]
                      [--generator NAME] [--windows PATTERN,...] [--no-windows T,...]
                      [--no-windows-under FOLDER,...]
                      [--pure-names PATTERN,...] [--pure-programs REGEX]
                      [--window-exceptions T,...] [--window-header-folders NAME,...]
"""

import argparse
import collections
import fnmatch
import glob
import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import treemap  # noqa: E402

ANY_INCLUDE = re.compile(r'^\s*#\s*include\s*(<[^>]+>|"[^"]+")', re.M)
DOT_NODE = re.compile(r'^\s*"(node\d+)" \[ label = "([^"]*)"', re.M)
DOT_EDGE = re.compile(r'^\s*"(node\d+)" -> "(node\d+)"', re.M)
BUILT = {"STATIC_LIBRARY", "SHARED_LIBRARY", "MODULE_LIBRARY", "OBJECT_LIBRARY",
         "INTERFACE_LIBRARY", "EXECUTABLE"}


def configure(args):
    query = os.path.join(args.scratch, ".cmake", "api", "v1", "query")
    os.makedirs(query, exist_ok=True)
    open(os.path.join(query, "codemodel-v2"), "w").close()
    with open(os.path.join(args.scratch, "CMakeGraphVizOptions.cmake"), "w") as options:
        options.write("set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)\n"
                      "set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)\n")
    command = [args.cmake, "-S", args.source, "-B", args.scratch,
               "--graphviz=" + os.path.join(args.scratch, "links.dot")]
    if args.generator:
        command += ["-G", args.generator]
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        sys.exit("cmake could not configure the tree:\n" + done.stdout)


def read_targets(scratch):
    reply = os.path.join(scratch, ".cmake", "api", "v1", "reply")
    index = glob.glob(os.path.join(reply, "codemodel-v2-*.json"))
    if not index:
        sys.exit("cmake wrote no code model in " + reply)
    model = json.load(open(index[0]))
    targets = {}
    for entry in model["configurations"][0]["targets"]:
        target = json.load(open(os.path.join(reply, entry["jsonFile"])))
        if target["type"] in BUILT:
            targets[target["id"]] = target
    return targets


def read_links(scratch):
    """The declared links by name, imported libraries included."""
    with open(os.path.join(scratch, "links.dot")) as f:
        text = f.read()
    label = dict(DOT_NODE.findall(text))
    links = collections.defaultdict(set)
    for a, b in DOT_EDGE.findall(text):
        links[label[a]].add(label[b])
    return links


def graph(targets, links):
    """Each target's name to the names it links or depends on, and every name they reach."""
    name = {i: t["name"] for i, t in targets.items()}
    direct = collections.defaultdict(set)
    for i, t in targets.items():
        direct[name[i]] |= {name[d["id"]] for d in t.get("dependencies", []) if d["id"] in name}
    for a, bs in links.items():
        direct[a] |= bs
    return direct


def reach(direct, start):
    seen, todo = set(), [start]
    while todo:
        for d in direct.get(todo.pop(), ()):
            if d not in seen:
                seen.add(d)
                todo.append(d)
    return seen


def path_back(links, start, goal, within):
    """The shortest way from start to goal over links inside within, as a list of names."""
    before, todo = {start: None}, collections.deque([start])
    while todo:
        here = todo.popleft()
        if here == goal:
            way = []
            while here is not None:
                way.append(here)
                here = before[here]
            return way[::-1]
        for d in sorted(links.get(here, ())):
            if d in within and d not in before:
                before[d] = here
                todo.append(d)
    return None


def has_cycle(nodes, edges):
    after = collections.defaultdict(list)
    for a, b in edges:
        after[a].append(b)
    state = {}

    def visit(n):
        state[n] = "open"
        for d in after[n]:
            if state.get(d) == "open" or (d not in state and visit(d)):
                return True
        state[n] = "done"
        return False

    return any(n not in state and visit(n) for n in sorted(nodes))


def cycles(links, names):
    """The links that close a cycle of the targets named, each with its way back: in each set of
    targets that reach one another, the links that every cycle there passes (the one a change
    added, when one did), or else all of its links."""
    closure = {n: reach(links, n) for n in names}
    groups = {frozenset({m for m in names if n in closure[m] and m in closure[n]} | {n})
              for n in names if n in closure[n]}
    lines = []
    for group in groups:
        edges = {(a, b) for a in group for b in links.get(a, ()) if b in group}
        closing = [e for e in edges if not has_cycle(group, edges - {e})]
        for a, b in sorted(closing or edges):
            way = path_back(links, b, a, group)
            lines.append("%s: links %s, which links back to it (%s), a link cycle" % (
                a, b, " -> ".join(way)))
    return lines


def include_path(target, source):
    """The folders the compiler searches for the target's files, in its order."""
    folders = []
    for group in target.get("compileGroups", []):
        for include in group.get("includes", []):
            folder = os.path.join(source, include["path"])
            if folder not in folders:
                folders.append(folder)
    return folders


def found_header(written, including, folders):
    """Where the compiler finds an include as written (<a/b> or "a/b"), or None."""
    name = written[1:-1]
    search = ([os.path.dirname(including)] if written.startswith('"') else []) + folders
    for folder in search:
        candidate = os.path.join(folder, name)
        if os.path.isfile(candidate):
            return os.path.realpath(candidate)
    return None


def window_headers(target, source, roots, header_folders):
    """Each (file, include) of the target's own files that finds a window header."""
    if not header_folders:
        return []
    folders = include_path(target, source)
    found = []
    for path in own_files(target):
        full = os.path.join(source, path)
        if not path.startswith(roots) or not os.path.isfile(full):
            continue
        with open(full, encoding="utf-8", errors="replace") as f:
            includes = ANY_INCLUDE.findall(f.read())
        for written in includes:
            header = found_header(written, full, folders)
            if header and header_folders & set(os.path.dirname(header).split(os.sep)):
                found.append((path, written))
    return found


def own_files(target):
    return [s["path"] for s in target.get("sources", []) if not os.path.isabs(s["path"])]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--scratch", required=True)
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--generator", default="")
    parser.add_argument("--map", required=True, help="the tree's map (treemap.json)")
    parser.add_argument("--windows", default="")
    parser.add_argument("--no-windows", default="")
    parser.add_argument("--no-windows-under", default="")
    parser.add_argument("--pure-names", default="")
    parser.add_argument("--pure-programs", default="")
    parser.add_argument("--window-exceptions", default="")
    parser.add_argument("--window-header-folders", default="")
    args = parser.parse_args()
    args.source = os.path.abspath(args.source)
    tree = treemap.load(args.map)
    folders_read, breaches = treemap.roots(args.source, tree, "program,framework")
    roots = tuple(r.strip("/") + "/" for r in folders_read)

    source_root = os.path.realpath(args.source) + os.sep
    configure(args)
    targets = read_targets(args.scratch)
    links = read_links(args.scratch)
    name = {i: t["name"] for i, t in targets.items()}
    by_name = {t["name"]: i for i, t in targets.items()}
    direct = graph(targets, links)
    reached = {n: reach(direct, n) for n in by_name}
    closure = {i: {by_name[r] for r in reached[name[i]] if r in by_name} for i in targets}

    listed = collections.defaultdict(set)
    by_folder = collections.defaultdict(set)
    for i, t in targets.items():
        for path in own_files(t):
            listed[path].add(i)
            by_folder[os.path.dirname(path)].add(i)

    def owners(header):
        if header in listed:
            return listed[header]
        stem = os.path.splitext(header)[0]
        for ext in (".cpp", ".c"):
            if stem + ext in listed:
                return listed[stem + ext]
        return by_folder.get(os.path.dirname(header), set())

    for i, t in targets.items():
        files = set(own_files(t))
        for path in list(files):
            header = os.path.splitext(path)[0] + ".h"
            if os.path.exists(os.path.join(args.source, header)):
                files.add(header)
        allowed = closure[i] | {i}
        search = include_path(t, args.source)
        for path in sorted(files):
            full = os.path.join(args.source, path)
            if not path.startswith(roots) or not os.path.isfile(full):
                continue
            with open(full, encoding="utf-8", errors="replace") as f:
                included = ANY_INCLUDE.findall(f.read())
            for written in included:
                # A quoted name that neither the file's folder nor the include path holds is
                # still the tree's own (the fixtures are configured, never compiled).
                found = found_header(written, full, search + (
                    [source_root] if written.startswith('"') else []))
                if found is None or not found.startswith(source_root):
                    continue
                header = os.path.relpath(found, source_root)
                top = header.split(os.sep)[0]
                if top.startswith(".") or top in tree["outside"] or os.path.exists(
                        os.path.join(source_root, top, "CMakeCache.txt")):
                    continue  # a library from outside the programs, or made in a build folder
                holders = owners(header)
                if holders and not holders & allowed:
                    breaches.append("%s: %s includes %s, which belongs to %s" % (
                        t["name"], path, header, ", ".join(sorted(name[h] for h in holders))))
                elif not holders:
                    breaches.append("%s: %s includes %s, which no target lists" % (
                        t["name"], path, header))

    breaches += cycles(links, set(by_name))

    patterns = [w for w in args.windows.split(",") if w]
    every_name = set(by_name) | {b for bs in direct.values() for b in bs}
    windows = {n for n in every_name if any(fnmatch.fnmatchcase(n, w) for w in patterns)}
    exceptions = set(filter(None, args.window_exceptions.split(",")))
    pures = set(filter(None, args.no_windows.split(",")))
    folders = tuple(f.strip("/") + "/" for f in args.no_windows_under.split(",") if f)
    pure_folders = set(tree["pure"])
    pure_names = [p for p in args.pure_names.split(",") if p]
    for i, t in targets.items():
        files = own_files(t)
        if folders and files and all(f.startswith(folders) for f in files):
            pures.add(t["name"])
        # Where a target is defined says its layer, whatever it is called.
        if pure_folders & set(t["paths"]["source"].split("/")):
            pures.add(t["name"])
        if any(fnmatch.fnmatchcase(t["name"], p) for p in pure_names):
            pures.add(t["name"])
        if (args.pure_programs and t["type"] == "EXECUTABLE"
                and re.fullmatch(args.pure_programs, t["name"])):
            pures.add(t["name"])
    for pure in sorted(pures - exceptions):
        if pure not in by_name:
            breaches.append("%s: no such target" % pure)
            continue
        for w in sorted(reached[pure] & windows):
            breaches.append("%s: links %s, a window layer" % (pure, w))
    header_folders = set(filter(None, args.window_header_folders.split(",")))
    for i, t in targets.items():
        if reached[t["name"]] & windows or t["name"] in windows:
            continue
        for path, written in window_headers(t, args.source, roots, header_folders):
            breaches.append("%s: %s includes %s, a window header, and links no window layer" % (
                t["name"], path, written))
    for allowed_windows in sorted(exceptions):
        if allowed_windows not in by_name:
            breaches.append("%s: a window exception that is no target" % allowed_windows)
        elif not reached[allowed_windows] & windows:
            breaches.append("%s: a window exception that reaches no window" % allowed_windows)

    for line in sorted(set(breaches)):
        print(line)
    if breaches:
        return 1
    print("%d targets keep to their layers" % len(targets))
    return 0


if __name__ == "__main__":
    sys.exit(main())
