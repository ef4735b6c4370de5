#!/usr/bin/env python3
"""One SLProc pass per resizing method: peak resident memory and time, against an earlier build.

Makes a 50-megapixel JPEG (8660 x 5774) and a 14142 x 3536 panorama with ImageMagick, then
runs one whole SLProc pass on one 1920 x 1080 head (Xvfb, offscreen platform, a fresh HOME
whose data folder hands over the picture) for each of the six resizing methods of the effects
profiles (line 1 "Don't resize image", 2 "Stretch to fill", 3 "Proportionally to fit",
4 "If larger than desktop", 58 "Tile image", 68 "Fill proportionally"), each with line 32 of
settings.cfg ("Ignore multi-monitor paper settings") off and on; "Don't resize image" and "Tile
image" also with a background made from the picture (line 16 its average colour, 17 the
gradient, 18 the picture drawn over the background). Each build's passes are taken
in turn, so all see the same load; the table gives the least wall time, the median, and the
largest peak resident memory (wait4's ru_maxrss) of RUNS passes.
    bench/slproc_resize_methods.py [build folder] [earlier build folder]
"""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from slproc_vs_tools import (  # noqa: E402
    make_picture, run_measured, settings_text, start_server, tool)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RUNS = int(os.environ.get("RUNS", "5"))
METHODS = ((1, "Don't resize image"), (2, "Stretch to fill"), (3, "Proportionally to fit"),
           (4, "If larger than desktop"), (58, "Tile image"), (68, "Fill proportionally"))
# The background kinds of lines 12 (plain colour), 16, 17 and 18, one of them chosen.
BACKGROUNDS = {12: "", 16: ", average", 17: ", gradient", 18: ", picture bg"}
# The passes: each method with a plain background, then those shown at their own size with
# a background made from the picture.
PASSES = [(line, name, 12) for line, name in METHODS] + [
    (line, name + BACKGROUNDS[background], background)
    for background in (16, 17, 18) for line, name in METHODS if line in (1, 58)]


class Home:
    """A fresh HOME whose profiles use one resizing method and whose data folder hands over
    one picture."""

    def __init__(self, root, effects, picture, method, ignore_multi, background=12):
        self.path = tempfile.mkdtemp(dir=root)
        self.data = os.path.join(self.path, "Documents", "Skyloom")
        os.makedirs(os.path.join(self.data, "process"))
        os.makedirs(os.path.join(self.path, ".config"))
        shutil.copytree(effects, os.path.join(self.data, "effects"))
        for name in ("Monitor 1.cfg", "Monitor Multi.cfg"):
            path = os.path.join(self.data, "effects", name)
            with open(path) as f:
                lines = f.read().split("\n")
            for line, _ in METHODS:
                lines[line - 1] = "True" if line == method else "False"
            for line in BACKGROUNDS:
                lines[line - 1] = "True" if line == background else "False"
            with open(path, "w") as f:
                f.write("\n".join(lines))
        self.write("settings.cfg", settings_text(ignore_multi))
        self.write("process/method.cfg", "FORCE\n")
        self.write("process/wallpaper.cfg", "10\n" + picture + "\n")

    def write(self, name, text):
        with open(os.path.join(self.data, name), "w") as f:
            f.write(text)

    def env(self, display):
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP")}
        env.update(DISPLAY=display, HOME=self.path, XDG_CONFIG_HOME=self.path + "/.config",
                   QT_QPA_PLATFORM="offscreen")
        return env


def main():
    builds = [os.path.abspath(b) for b in sys.argv[1:3]] or [os.path.join(ROOT, "build")]
    for build in builds:
        if not os.access(os.path.join(build, "bin", "SLProc"), os.X_OK):
            sys.exit("no SLProc in " + build + " (scripts/build.sh)")
    convert = tool("convert")
    if not convert:
        sys.exit("ImageMagick's convert is needed to make the test pictures")
    work = tempfile.mkdtemp(prefix="slproc-resize-bench-")
    xvfb = None
    try:
        pictures = (("50 MP", "8660x5774"), ("panorama", "14142x3536"))
        paths = []
        for i, (label, size) in enumerate(pictures):
            path = os.path.join(work, "picture%d.jpg" % i)
            make_picture(convert, path, 5 + i, size)
            paths.append(path)
        xvfb, display = start_server("Xvfb", ["-screen", "0", "1920x1080x24"])
        print("One 1920 x 1080 head, %d passes each, taken in turn (load %.1f %.1f %.1f)"
              % ((RUNS,) + os.getloadavg()))
        names = ["this build"] + (["earlier build"] if len(builds) > 1 else [])
        head = "  %-10s %-36s %-7s" % ("picture", "resizing", "line 32")
        for name in names:
            head += " | %-28s" % (name + ": min/median ms, MB")
        print(head)
        for (label, _), path in zip(pictures, paths):
            for line, method, background in PASSES:
                for ignore_multi in (False, True):
                    runs = []
                    for build in builds:
                        home = Home(work, os.path.join(build, "bin", "effects"), path, line,
                                    ignore_multi, background)
                        runs.append(([os.path.join(build, "bin", "SLProc")], home.env(display)))
                    samples = [[] for _ in runs]
                    for _ in range(RUNS):
                        for i, entry in enumerate(runs):
                            samples[i].append(run_measured(*entry))
                    row = "  %-10s %-36s %-7s" % (label, method, "on" if ignore_multi else "off")
                    for taken in samples:
                        walls = sorted(t[0] for t in taken)
                        peak = max(t[2] for t in taken) / 1024
                        row += " | %6.0f %6.0f %8.1f MB      " % (walls[0],
                                                                walls[len(walls) // 2], peak)
                    print(row, flush=True)
    finally:
        if xvfb:
            xvfb.kill()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
