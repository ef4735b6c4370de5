#!/usr/bin/env python3
"""The category update at start: a watched category of camera-like pictures, as a user has it.

Starts build/bin/Skyloom6 on its own Xvfb (xcb, as a user runs it) with a fresh home whose one
category watches a folder (sub-folders on) of N copies of the camera-like template that
category_update_bench assembles (about 8 KB, about a hundred tags), with "Use Image Meta Data"
and "Update categories on startup after 30 secs" ticked. The update starts 30 s after the
program; it is timed from the moment it moves the old list aside (cat_<name>.lst.kept appears)
to the moment it commits the new one (the kept file is gone), and the list is checked to hold
N pictures. Prints the minimum and median over the runs (2 unless given) for each count.
Goals: 10,000 pictures in 2 s, 100,000 in 20 s. The folders are made in TMPDIR.
    [TMPDIR=folder] [SKYLOOM6=another build's Skyloom6] bench/startup_update.py [build folder]
    [runs] [counts, 10000 100000]
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import slproc_vs_tools as tools
import startup_change

BUILD = tools.BUILD
SKYLOOM6 = os.environ.get("SKYLOOM6") or os.path.join(BUILD, "bin", "Skyloom6")
BENCH = os.path.join(BUILD, "bench", "category_update_bench")
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 2
COUNTS = [int(n) for n in sys.argv[3:]] or [10000, 100000]


def make_folder(folder, template, count):
    os.makedirs(folder)
    with open(template, "rb") as f:
        data = f.read()
    for i in range(count):
        with open(os.path.join(folder, "p%06d.jpg" % i), "wb") as f:
            f.write(data)


def home_for(root, folder):
    home = tempfile.mkdtemp(dir=root)
    data = os.path.join(home, "Documents", "Skyloom")
    categories = os.path.join(data, "categories")
    os.makedirs(categories)
    os.makedirs(os.path.join(home, "config"))
    with open(os.path.join(categories, "categories.lst"), "w") as f:
        f.write("Camera{}1{}0{}{}%s{}1{}{}{}{}False{}0{}{}0{}{}{}{}\n" % folder)
    # An old list, so that the update's start shows as the kept copy it moves aside.
    with open(os.path.join(categories, "cat_Camera.lst"), "w") as f:
        f.write(os.path.join(folder, "p000000.jpg") + "{}" * 14 + "\n")
    with open(os.path.join(BUILD, "bin", "settings.cfg")) as f:
        settings = f.read().split("\n")
    for line, value in ((15, "True"), (52, "True"), (54, "False"), (65, "False")):
        settings[line - 1] = value + "=" + settings[line - 1].split("=", 1)[1]
    with open(os.path.join(data, "settings.cfg"), "w") as f:
        f.write("\n".join(settings[:97]) + "\n")
    return home, os.path.join(categories, "cat_Camera.lst")


def time_update(root, folder, count, display):
    home, listed = home_for(root, folder)
    kept = listed + ".kept"
    proc = subprocess.Popen([SKYLOOM6], env=startup_change.skyloom_env(home, display),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.perf_counter() + 40 + count / 1000
        started = None
        while True:
            if proc.poll() is not None:
                raise RuntimeError("Skyloom6 ended before the update")
            now = time.perf_counter()
            if now > deadline:
                raise RuntimeError("the update did not end in time")
            present = os.path.exists(kept)
            if started is None and present:
                started = now
            elif started is not None and not present:
                seconds = now - started
                break
            time.sleep(0.002)
        with open(listed, "rb") as f:
            lines = f.read().count(b"\n")
        if lines != count:
            raise RuntimeError("the list holds %d pictures, not %d" % (lines, count))
        return seconds
    finally:
        startup_change.end_program(proc, home)


def main():
    for program in (SKYLOOM6, BENCH):
        if not os.access(program, os.X_OK):
            sys.exit("build it first (scripts/build.sh): " + program)
    if not shutil.which("Xvfb"):
        sys.exit("needs Xvfb (scripts/setup.sh installs it)")
    work = tempfile.mkdtemp()
    server = None
    try:
        template = os.path.join(work, "camera.jpg")
        subprocess.run([BENCH, "--save-template=" + template], check=True,
                       env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        server, display = tools.start_server("Xvfb", ["-screen", "0", "1920x1080x24"])
        print("%-48s %8s %9s" % ("", "min s", "median s"))
        for count in COUNTS:
            folder = os.path.join(work, "watch%d" % count)
            make_folder(folder, template, count)
            times = [time_update(work, folder, count, display) for _ in range(RUNS)]
            print("%-48s %8.2f %9.2f" % ("update at start, %d camera-like pictures" % count,
                                         min(times), statistics.median(times)))
            sys.stdout.flush()
            shutil.rmtree(folder, ignore_errors=True)
    finally:
        if server:
            server.kill()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
