#!/usr/bin/env python3
"""The change at start-up: how long after its start Skyloom6 has changed the desktop.

Starts build/bin/Skyloom6 on its own Xvfb (1920 x 1080, xcb as a user runs it) with a fresh home
whose one category holds a 1920 x 1080 JPEG and whose settings tick "Change at startup" with the
delay 0, and times it from its start until the change log holds the change's entry. Beside it,
in turns in the same run, the floor: SLProc's one pass over the same picture on the same
display, handed over as Skyloom6 hands it. Prints the minimum and median of both over the runs
(5 unless given) and the program's own part, the difference. Goal: the desktop changed within
3 s of start, the program's own part under 2 s.
    [SKYLOOM6=another build's Skyloom6] bench/startup_change.py [build folder] [runs]
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import slproc_vs_tools as tools

BUILD = tools.BUILD
SKYLOOM6 = os.environ.get("SKYLOOM6") or os.path.join(BUILD, "bin", "Skyloom6")
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 5


def end_program(proc, home):
    """Ends a started Skyloom6 and removes its home."""
    proc.terminate()
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    shutil.rmtree(home, ignore_errors=True)


def skyloom_home(root, picture):
    """A fresh home: one category of the picture, a change at start-up without delay."""
    home = tempfile.mkdtemp(dir=root)
    data = os.path.join(home, "Documents", "Skyloom")
    os.makedirs(os.path.join(data, "categories"))
    os.makedirs(os.path.join(home, "config"))
    with open(os.path.join(data, "categories", "categories.lst"), "w") as f:
        f.write("Bench{}1{}0{}{}{}0{}{}{}{}False{}0{}{}0{}{}{}{}\n")
    with open(os.path.join(data, "categories", "cat_Bench.lst"), "w") as f:
        f.write(picture + "{}" * 14 + "\n")
    with open(os.path.join(BUILD, "bin", "settings.cfg")) as f:
        settings = f.read().split("\n")
    settings[0] = "True=ChangeOnStart"
    settings[12] = "0=InitialChangeAfter"
    with open(os.path.join(data, "settings.cfg"), "w") as f:
        f.write("\n".join(settings[:97]) + "\n")
    return home, os.path.join(data, "wallpaper.log")


def skyloom_env(home, display):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION")}
    env.update(HOME=home, XDG_DOCUMENTS_DIR=os.path.join(home, "Documents"),
               XDG_CONFIG_HOME=os.path.join(home, "config"), DISPLAY=display,
               QT_QPA_PLATFORM="xcb", SKYLOOM_SITE_BASE="http://127.0.0.1:9")
    return env


def log_lines(path):
    try:
        with open(path, "rb") as f:
            return f.read().count(b"\n")
    except OSError:
        return 0


def time_startup_change(root, picture, display):
    """Seconds from Skyloom6's start to the change's entry in the change log."""
    home, log = skyloom_home(root, picture)
    started = time.perf_counter()
    proc = subprocess.Popen([SKYLOOM6], env=skyloom_env(home, display),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while log_lines(log) < 4:
            if proc.poll() is not None:
                raise RuntimeError("Skyloom6 ended before it changed the desktop")
            if time.perf_counter() - started > 120:
                raise RuntimeError("no change within 120 s")
            time.sleep(0.005)
        return time.perf_counter() - started
    finally:
        end_program(proc, home)


def main():
    for program in (SKYLOOM6, tools.SLPROC):
        if not os.access(program, os.X_OK):
            sys.exit("build it first (scripts/build.sh): " + program)
    convert = tools.tool("convert")
    if not shutil.which("Xvfb") or not convert:
        sys.exit("needs Xvfb and ImageMagick (scripts/setup.sh installs them)")
    work = tempfile.mkdtemp()
    server = None
    try:
        picture = os.path.join(work, "picture.jpg")
        subprocess.run([convert, "-size", "1920x1080", "-seed", "3", "plasma:fractal",
                        "-quality", "92", picture], check=True)
        server, display = tools.start_server("Xvfb", ["-screen", "0", "1920x1080x24"])
        floor_home = tools.Home(work, [picture])
        floor_env = dict(floor_home.env(display), QT_QPA_PLATFORM="xcb")
        changes, passes = [], []
        for _ in range(RUNS):
            changes.append(time_startup_change(work, picture, display))
            floor_home.hand_over([picture])
            passes.append(tools.run([tools.SLPROC], floor_env)[0] / 1000)
        print("%-44s %8s %9s" % ("", "min s", "median s"))
        print("%-44s %8.2f %9.2f" % ("start to desktop changed (delay 0)", min(changes),
                                     statistics.median(changes)))
        print("%-44s %8.2f %9.2f" % ("floor: SLProc's pass alone", min(passes),
                                     statistics.median(passes)))
        own = [c - p for c, p in zip(changes, passes)]
        print("%-44s %8.2f %9.2f" % ("the program's own part", min(own), statistics.median(own)))
    finally:
        if server:
            server.kill()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
