#!/usr/bin/env python3
"""Checks that the code keeps to its layers, from the build's own target graph.

Configures the source tree into a scratch folder with CMake's file API, then:
  - every #include "..." of a target's own files names a header of that target or of a target it
    links, directly or through another target;
  - the targets named with --no-windows, and every target whose own files all lie under a folder
    named with --no-windows-under, reach no target named with --windows, but for the targets
    named with --window-exceptions; an exception that is no target, or that reaches no window,
    is a breach too, so the list says what is there.
A header belongs to the target that lists it, or else to the target of the .cpp beside it, or
else to the targets of its folder. Prints each breach and exits 1 when there is one.

    include_layers.py --source DIR --scratch DIR [--cmake PATH] [--generator NAME]
                      [--roots main,processor,...] [--windows T,...] [--no-windows T,...]
                      [--no-windows-under FOLDER,...] [--window-exceptions T,...]
"""

import argparse
import collections
import glob
import json
import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
BUILT = {"STATIC_LIBRARY", "SHARED_LIBRARY", "MODULE_LIBRARY", "OBJECT_LIBRARY",
         "INTERFACE_LIBRARY", "EXECUTABLE"}


def configure(args):
    query = os.path.join(args.scratch, ".cmake", "api", "v1", "query")
    os.makedirs(query, exist_ok=True)
    open(os.path.join(query, "codemodel-v2"), "w").close()
    command = [args.cmake, "-S", args.source, "-B", args.scratch]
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


def reach(targets):
    direct = {i: [d["id"] for d in t.get("dependencies", []) if d["id"] in targets]
              for i, t in targets.items()}
    closure = {}
    for start in targets:
        seen, todo = set(), [start]
        while todo:
            for d in direct[todo.pop()]:
                if d not in seen:
                    seen.add(d)
                    todo.append(d)
        closure[start] = seen
    return closure


def own_files(target):
    return [s["path"] for s in target.get("sources", []) if not os.path.isabs(s["path"])]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--scratch", required=True)
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--generator", default="")
    parser.add_argument("--roots", default="main,processor,platform,plugins")
    parser.add_argument("--windows", default="")
    parser.add_argument("--no-windows", default="")
    parser.add_argument("--no-windows-under", default="")
    parser.add_argument("--window-exceptions", default="")
    args = parser.parse_args()
    args.source = os.path.abspath(args.source)
    roots = tuple(r.strip("/") + "/" for r in args.roots.split(",") if r)

    configure(args)
    targets = read_targets(args.scratch)
    closure = reach(targets)
    name = {i: t["name"] for i, t in targets.items()}
    by_name = {t["name"]: i for i, t in targets.items()}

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

    breaches = []
    for i, t in targets.items():
        files = set(own_files(t))
        for path in list(files):
            header = os.path.splitext(path)[0] + ".h"
            if os.path.exists(os.path.join(args.source, header)):
                files.add(header)
        allowed = closure[i] | {i}
        for path in sorted(files):
            full = os.path.join(args.source, path)
            if not path.startswith(roots) or not os.path.isfile(full):
                continue
            with open(full, encoding="utf-8", errors="replace") as f:
                included = INCLUDE.findall(f.read())
            for header in included:
                if not os.path.isfile(os.path.join(args.source, header)):
                    continue
                holders = owners(header)
                if holders and not holders & allowed:
                    breaches.append("%s: %s includes %s, which belongs to %s" % (
                        t["name"], path, header, ", ".join(sorted(name[h] for h in holders))))
                elif not holders:
                    breaches.append("%s: %s includes %s, which no target lists" % (
                        t["name"], path, header))

    windows = {by_name[w] for w in args.windows.split(",") if w in by_name}
    exceptions = set(filter(None, args.window_exceptions.split(",")))
    pures = set(filter(None, args.no_windows.split(",")))
    folders = tuple(f.strip("/") + "/" for f in args.no_windows_under.split(",") if f)
    for i, t in targets.items():
        files = own_files(t)
        if folders and files and all(f.startswith(folders) for f in files):
            pures.add(t["name"])
    for pure in sorted(pures - exceptions):
        if pure not in by_name:
            breaches.append("%s: no such target" % pure)
            continue
        for w in sorted(closure[by_name[pure]] & windows, key=lambda x: name[x]):
            breaches.append("%s: links %s, a window layer" % (pure, name[w]))
    for allowed_windows in sorted(exceptions):
        if allowed_windows not in by_name:
            breaches.append("%s: a window exception that is no target" % allowed_windows)
        elif not closure[by_name[allowed_windows]] & windows:
            breaches.append("%s: a window exception that reaches no window" % allowed_windows)

    for line in sorted(set(breaches)):
        print(line)
    if breaches:
        return 1
    print("%d targets keep to their layers" % len(targets))
    return 0


if __name__ == "__main__":
    sys.exit(main())
