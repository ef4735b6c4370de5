#!/usr/bin/env python3
"""One SLProc pass against the tools that do the same job, on the same file, in one run.

Makes a 6000 x 4000 JPEG of quality 92, then times (best of 7, whole process, the commands
taken in turn so that all see the same machine load):
  SLProc on one 1920 x 1080 monitor (Xvfb), default profiles, on the offscreen platform and
  on xcb as Skyloom6 starts it;
  ImageMagick convert -resize/-extent to 1920 x 1080, quality 60;
  vipsthumbnail to 1920 x 1080, quality 60;
  the floor: djpeg -scale 1/2 | cjpeg -quality 60;
and prints each time, SLProc's peak resident memory and the ratios. Then SLProc on three
1920 x 1080 heads (Xephyr +xinerama in an Xvfb), each with its own picture, and ten passes in
a row over ten pictures with the resident memory and the data folder's size after each.
The fixed cost: a pass over a 16 x 16 JPEG. The 24 MP row also with line 32 of settings.cfg
("Ignore multi-monitor paper settings") on. Heads: 1, 3 and 10 (Xephyr +xinerama in an Xvfb), a
24 MP picture each and line 32 on, with their peaks against one head's.
Then the sizes and formats, each against its floor in the same turns (min and median, CPU
time, peak resident memory, the machine's load): JPEGs of 2, 12, 24 and 50 megapixels (and a
50-megapixel panorama) against
`djpeg -scale n/8 | cjpeg` at the least scale that covers the monitor; a pass with two
picture-in-picture insets against the same pass without them; 24-megapixel PNG and TIFF
pictures against vipsthumbnail. A missing tool is skipped with a line saying so. SLPROC_BEFORE names an earlier build of
SLProc to time in the same run: in turns of its own after this one's for the first rows, in the
same turns for the sizes and formats.
    [SLPROC_BEFORE=path] bench/slproc_vs_tools.py [build folder]
"""

import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
SLPROC = os.path.join(BUILD, "bin", "SLProc")
EFFECTS = os.path.join(BUILD, "bin", "effects")
RUNS = 7


def tool(name):
    # ImageMagick's own convert, not a wrapper earlier in PATH.
    if name == "convert" and os.access("/usr/bin/convert", os.X_OK):
        return "/usr/bin/convert"
    return shutil.which(name)


def start_server(program, args, env=None):
    read_end, write_end = os.pipe()
    proc = subprocess.Popen([program, "-displayfd", str(write_end), "-nolisten", "tcp",
                             "-noreset"] + args, pass_fds=(write_end,), env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        proc.kill()
        raise RuntimeError(program + " did not start")
    return proc, ":" + number.decode().strip()


def settings_text(ignore_multi=False):
    """settings.cfg for a bench pass: errors shown, warnings off (nothing waits), a picture
    larger than 75 % of the desktop spread over it unless line 32 ignores that."""
    lines = []
    for n in range(1, 98):
        value = "False"
        if n in (45, 70):
            value = "True"
        elif n == 32:
            value = "True" if ignore_multi else "False"
        elif n == 68:
            value = "Larger than 75% of desktop size"
        lines.append("%s=Key%d" % (value, n))
    return "\n".join(lines) + "\n"


def run_measured(argv, env=None, shell=False):
    """Wall ms, CPU ms (user + system, waited-for children included) and peak resident KiB."""
    started = time.perf_counter()
    proc = subprocess.Popen(argv, env=env, shell=shell, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    # A pass that shows a message box would wait for a person.
    watchdog = threading.Timer(120, proc.kill)
    watchdog.start()
    _, status, usage = os.wait4(proc.pid, 0)
    watchdog.cancel()
    elapsed = (time.perf_counter() - started) * 1000
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError("failed: " + (argv if shell else " ".join(argv)))
    return elapsed, (usage.ru_utime + usage.ru_stime) * 1000, usage.ru_maxrss


def run(argv, env=None, shell=False):
    """Wall time in ms and peak resident KiB of one process (for a shell, of its largest)."""
    elapsed, _, peak = run_measured(argv, env, shell)
    return elapsed, peak


def best_interleaved(runs):
    """Best time and peak of each (argv, env[, shell]), run in turn so all see the same load."""
    times = [[] for _ in runs]
    peaks = [0 for _ in runs]
    for _ in range(RUNS):
        for i, entry in enumerate(runs):
            ms, kib = run(*entry)
            times[i].append(ms)
            peaks[i] = max(peaks[i], kib)
    return [(min(t), p) for t, p in zip(times, peaks)]


def best(argv, env=None, shell=False, before=None):
    times, peak = [], 0
    for _ in range(RUNS):
        if before:
            before()
        ms, kib = run(argv, env, shell)
        times.append(ms)
        peak = max(peak, kib)
    return min(times), peak


class Home:
    """A fresh HOME whose data folder hands SLProc the given pictures."""

    def __init__(self, root, pictures):
        self.path = tempfile.mkdtemp(dir=root)
        self.data = os.path.join(self.path, "Documents", "Skyloom")
        os.makedirs(os.path.join(self.data, "process"))
        os.makedirs(os.path.join(self.path, ".config"))
        shutil.copytree(EFFECTS, os.path.join(self.data, "effects"))
        self.write("settings.cfg", settings_text())
        self.hand_over(pictures)

    def set_setting(self, line, value):
        path = os.path.join(self.data, "settings.cfg")
        with open(path) as f:
            lines = f.read().split("\n")
        lines[line - 1] = "%s=Key%d" % (value, line)
        self.write("settings.cfg", "\n".join(lines))

    def picture_per_head(self):
        # Line 32, "Ignore multi-monitor paper settings": a picture larger than 75 % of the
        # desktop (line 68) is no longer spread over all heads, so each head composes its own.
        self.set_setting(32, "True")
        return self

    def fit_to_monitor(self):
        # Line 3 of a profile: fit the picture with its proportions kept.
        for name in ("Monitor 1.cfg", "Monitor Multi.cfg"):
            path = os.path.join(self.data, "effects", name)
            with open(path) as f:
                lines = f.read().split("\n")
            lines[2] = "True"
            with open(path, "w") as f:
                f.write("\n".join(lines))

    def write(self, name, text):
        with open(os.path.join(self.data, name), "w") as f:
            f.write(text)

    def hand_over(self, pictures):
        self.write("process/method.cfg", "FORCE\n")
        self.write("process/wallpaper.cfg", "10\n" + "".join(p + "\n" for p in pictures))

    def env(self, display):
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP")}
        env.update(DISPLAY=display, HOME=self.path, XDG_CONFIG_HOME=self.path + "/.config",
                   QT_QPA_PLATFORM="offscreen")
        return env

    def folder_bytes(self):
        total = 0
        for folder, _, files in os.walk(self.data):
            for name in files:
                total += os.path.getsize(os.path.join(folder, name))
        return total


def make_picture(convert, path, seed, size="6000x4000"):
    # Smooth shapes with some grain: compresses like a photograph, not like noise or a flat fill.
    subprocess.run([convert, "-size", "750x500", "-seed", str(seed), "plasma:fractal",
                    "-resize", size + "!", "-attenuate", "0.4", "+noise", "Gaussian",
                    "-quality", "92", path], check=True)


def measured_interleaved(runs):
    """Per (argv, env[, shell]), taken in turn: min and median wall ms, min CPU ms, peak KiB."""
    samples = [[] for _ in runs]
    for _ in range(RUNS):
        for i, entry in enumerate(runs):
            samples[i].append(run_measured(*entry))
    out = []
    for taken in samples:
        walls = sorted(t[0] for t in taken)
        out.append({"min": walls[0], "median": walls[len(walls) // 2],
                    "cpu": min(t[1] for t in taken), "peak": max(t[2] for t in taken) / 1024})
    return out


def floor_scale(width, height, box=(1920, 1080)):
    """The least n/8 at which the codec's picture still covers the monitor, as SLProc takes."""
    for n in range(1, 8):
        if width * n // 8 >= box[0] and height * n // 8 >= box[1]:
            return n
    return 8


def write_inset(home, name, picture, box):
    """A picture-in-picture profile on monitor 1 (black back, no frame) and its picture."""
    x, y, w, h = box
    home.write(name + ".ziv", "1\n%d\n%d\n%d\n%d\nBench\nFalse\n0\n0\n0\n0\n0\n0\n0\n"
               % (x, y, w, h))
    return picture


def sizes_and_formats(convert, work, display, big, before=None):
    """The rows of the decode work: each size and format against its floor, in one run; with
    an earlier build, its ratio to the same floor in the same turns."""
    print("\nSizes and formats, one 1920 x 1080 monitor, %d turns (load %.1f %.1f %.1f):"
          % ((RUNS,) + os.getloadavg()))
    djpeg = tool("djpeg") and tool("cjpeg")
    vips = tool("vipsthumbnail")
    out = os.path.join(work, "rows-out.jpg")
    print("  %-30s %9s %9s %9s %8s %7s %7s  %s" %
          ("", "min ms", "median", "floor min", "median", "ratio", "CPU", "goal"))

    def row(label, mine, floor, goal, cpu_goal=None, earlier=None):
        ratio = mine["min"] / floor["min"]
        cpu = mine["cpu"] / floor["cpu"] if floor["cpu"] > 0 else float("nan")
        print("  %-30s %9.0f %9.0f %9.0f %8.0f %7.2f %7.2f  <= %.1f%s, %.0f MB peak" %
              (label, mine["min"], mine["median"], floor["min"], floor["median"], ratio, cpu,
               goal, (", CPU <= %.1f" % cpu_goal) if cpu_goal else "", mine["peak"]))
        if earlier:
            print("  %-30s %9.0f %9.0f %19s %7.2f %7.2f  %.0f MB peak" %
                  ("  earlier build", earlier["min"], earlier["median"], "",
                   earlier["min"] / floor["min"],
                   earlier["cpu"] / floor["cpu"] if floor["cpu"] > 0 else float("nan"),
                   earlier["peak"]))

    def timed(runs, home_env):
        """The runs, with the earlier build's pass in the same turns when there is one."""
        results = measured_interleaved(runs + ([([before], home_env)] if before else []))
        return results[:len(runs)], (results[len(runs)] if before else None)

    # The fixed cost of a pass: a picture too small to cost anything itself.
    tiny = os.path.join(work, "rows-16x16.jpg")
    make_picture(convert, tiny, 22, "16x16")
    (mine,), earlier = timed([([SLPROC], Home(work, [tiny]).env(display))],
                             Home(work, [tiny]).env(display))
    print("  %-30s %9.0f %9.0f %19s %15.0f  <= 35 ms, %.0f MB peak" %
          ("16 x 16 JPEG", mine["min"], mine["median"], "", mine["cpu"], mine["peak"]))
    if earlier:
        print("  %-30s %9.0f %9.0f %19s %15.0f  %.0f MB peak" %
              ("  earlier build", earlier["min"], earlier["median"], "", earlier["cpu"],
               earlier["peak"]))

    # JPEGs of three sizes against djpeg | cjpeg at the scale that covers the monitor.
    if djpeg:
        for label, size, goal in (("2 MP JPEG", "1800x1200", 2.5), ("12 MP JPEG", "4240x2832", 1.3),
                                  ("24 MP JPEG", None, 1.0), ("50 MP JPEG", "8660x5774", 1.0),
                                  ("50 MP panorama JPEG", "14142x3536", 1.0)):
            path = big
            if size:
                path = os.path.join(work, "rows-%s.jpg" % size)
                make_picture(convert, path, 21, size)
            width, height = (int(v) for v in (size or "6000x4000").split("x"))
            n = floor_scale(width, height)
            home = Home(work, [path])
            (mine, floor), earlier = timed([
                ([SLPROC], home.env(display)),
                ("djpeg -scale %d/8 '%s' | cjpeg -quality 60 > '%s'" % (n, path, out), None, True)],
                Home(work, [path]).env(display))
            row(label + " (floor %d/8)" % n, mine, floor, goal, 1.2, earlier)
            print("  %-30s %9.1f MB (goal <= 60 at any size)%s" %
                  ("  peak resident", mine["peak"],
                   ", earlier build %.1f MB" % earlier["peak"] if earlier else ""))
            if size is None:
                # "Ignore multi-monitor paper settings" on: the picture is composed for its
                # monitor, not spread.
                (mine, floor), earlier = timed([
                    ([SLPROC], Home(work, [path]).picture_per_head().env(display)),
                    ("djpeg -scale %d/8 '%s' | cjpeg -quality 60 > '%s'" % (n, path, out), None,
                     True)],
                    Home(work, [path]).picture_per_head().env(display))
                row(label + ", line 32 on", mine, floor, goal, 1.2, earlier)
                print("  %-30s %9.1f MB (goal <= 60 at any size)%s" %
                      ("  peak resident", mine["peak"],
                       ", earlier build %.1f MB" % earlier["peak"] if earlier else ""))
    else:
        print("  djpeg/cjpeg not installed (libjpeg-turbo-progs): JPEG rows skipped")

    # Two 24 MP insets against the same pass without them.
    insets = []
    for seed in (31, 32):
        insets.append(os.path.join(work, "inset%d.jpg" % seed))
        make_picture(convert, insets[-1], seed)
    plain = Home(work, [big])
    with_insets = Home(work, [big])
    lines = open(os.path.join(with_insets.data, "settings.cfg")).read().split("\n")
    lines[20] = "True=Key21"  # line 21: picture-in-picture on
    with_insets.write("settings.cfg", "\n".join(lines))
    pictures = [write_inset(with_insets, "Bench A", insets[0], (60, 60, 480, 320)),
                write_inset(with_insets, "Bench B", insets[1], (1300, 640, 560, 380))]
    with_insets.write("process/zivList.cfg", "".join(p + "\u00ac" for p in pictures) + "\n")
    pip, without = measured_interleaved([([SLPROC], with_insets.env(display)),
                                         ([SLPROC], plain.env(display))])
    row("two 24 MP insets / without", pip, without, 1.3)

    # 24 MP PNG and TIFF against vipsthumbnail.
    if vips:
        for label, name, options in (("24 MP PNG", "rows.png", []),
                                     ("24 MP TIFF (LZW)", "rows.tif", ["-compress", "lzw"])):
            path = os.path.join(work, name)
            subprocess.run([convert, big, "-depth", "8"] + options + [path], check=True)
            home = Home(work, [path])
            (mine, theirs), earlier = timed([
                ([SLPROC], home.env(display)),
                ([vips, path, "--size", "1920x1080", "-o", out + "[Q=60]"],)],
                Home(work, [path]).env(display))
            row(label + " / vipsthumbnail", mine, theirs, 1.2, None, earlier)
            print("  %-30s %9.1f MB (goal <= 150), vipsthumbnail %.1f MB" %
                  ("  peak resident", mine["peak"], theirs["peak"]))
    else:
        print("  vipsthumbnail not installed (libvips-tools): PNG and TIFF rows skipped")
    print("  (load after: %.1f %.1f %.1f)" % os.getloadavg())


def main():
    if not os.access(SLPROC, os.X_OK):
        sys.exit("build SLProc first (scripts/build.sh): " + SLPROC)
    convert = tool("convert")
    if not convert:
        sys.exit("ImageMagick's convert is needed to make the test pictures")
    work = tempfile.mkdtemp(prefix="slproc-bench-")
    servers = []
    try:
        big = os.path.join(work, "big.jpg")
        make_picture(convert, big, 1)
        out = os.path.join(work, "out.jpg")
        rows = []

        xvfb, display = start_server("Xvfb", ["-screen", "0", "1920x1080x24"])
        servers.append(xvfb)
        home = Home(work, [big])
        # An earlier build to compare with, timed in the same run: SLPROC_BEFORE=path. The
        # default profiles fill the monitor with the picture at its proportions (a picture this
        # large is spread over the desktop); the other profile also fits it to the monitor.
        # Either lets the codec decode it at the least scale that covers what is drawn.
        before = os.environ.get("SLPROC_BEFORE")
        fitted = Home(work, [big])
        fitted.fit_to_monitor()
        # Skyloom6 starts SLProc on the desktop's own platform, which costs its connection at
        # start; the other rows keep the offscreen platform of the earlier figures.
        runs = [([SLPROC], home.env(display)), ([SLPROC], fitted.env(display)),
                ([SLPROC], dict(home.env(display), QT_QPA_PLATFORM="xcb"))]
        named = [("SLProc", 0), ("SLProc, profile fits to the monitor", 1),
                 ("SLProc on xcb, as Skyloom6 starts it", 2)]
        if tool("convert"):
            named.append(("ImageMagick convert", len(runs)))
            runs.append(([convert, big, "-resize", "1920x1080", "-background", "black",
                          "-gravity", "center", "-extent", "1920x1080", "-quality", "60", out],))
        vips = tool("vipsthumbnail")
        if vips:
            named.append(("vipsthumbnail", len(runs)))
            runs.append(([vips, big, "--size", "1920x1080", "-o", out + "[Q=60]"],))
        else:
            print("vipsthumbnail not installed (libvips-tools): skipped")
        if tool("djpeg") and tool("cjpeg"):
            named.append(("floor djpeg -scale 1/2 | cjpeg", len(runs)))
            runs.append(("djpeg -scale 1/2 '%s' | cjpeg -quality 60 > '%s'" % (big, out), None,
                         True))
        else:
            print("djpeg/cjpeg not installed (libjpeg-turbo-progs): skipped")
        results = best_interleaved(runs)
        rows = [(name, results[i][0]) for name, i in named]
        (slproc, peak), (slproc_fit, peak_fit) = results[0], results[1]
        # The earlier build takes its own turns after these: its large pictures slow whatever
        # runs right after them, which would skew the ratios.
        if before:
            fitted_before = Home(work, [big])
            fitted_before.fit_to_monitor()
            earlier = best_interleaved([([before], Home(work, [big]).env(display)),
                                        ([before], fitted_before.env(display))])
            rows[2:2] = [("SLProc before", earlier[0][0]),
                         ("SLProc before, fitting profile", earlier[1][0])]
            print("  (earlier build: peak resident %.1f MB, fitting %.1f MB)" %
                  (earlier[0][1] / 1024, earlier[1][1] / 1024))
        floor = dict(rows).get("floor djpeg -scale 1/2 | cjpeg")

        print("\nOne 1920 x 1080 monitor, 6000 x 4000 JPEG q92, best of %d:" % RUNS)
        for name, ms in rows:
            print("  %-37s %7.0f ms" % (name, ms))
        print("  %-37s %7.1f MB" % ("SLProc peak resident", peak / 1024))
        print("  %-37s %7.1f MB" % ("SLProc peak resident, fitting", peak_fit / 1024))
        by_name = dict(rows)
        for label, ms in (("SLProc", slproc), ("SLProc fitting", slproc_fit),
                          ("SLProc on xcb", results[2][0])):
            if floor:
                print("  %-37s %7.2f  (goal <= 1.5)" % (label + " / floor", ms / floor))
            if "ImageMagick convert" in by_name:
                print("  %-37s %7.2f  (goal <= 0.35)" %
                      (label + " / ImageMagick", ms / by_name["ImageMagick convert"]))
            if "vipsthumbnail" in by_name:
                print("  %-37s %7.2f" % (label + " / vipsthumbnail", ms / by_name["vipsthumbnail"]))

        sizes_and_formats(convert, work, display, big, before)

        # 1, 3 and 10 heads side by side (Xephyr +xinerama in an Xvfb), a picture each, in
        # the same turns: time against one head and peak against one head's plus one finished
        # picture (1920 x 1080, about 8 MB) per further head. Xinerama's server keeps a copy of
        # the root pixmap per screen, so the server's share grows with the square of the heads.
        if tool("Xephyr"):
            pictures = [big]
            for seed in range(2, 11):
                pictures.append(os.path.join(work, "big%d.jpg" % seed))
                make_picture(convert, pictures[-1], seed)
            runs, labels = [], []
            for heads in (1, 3, 10):
                host, host_display = start_server("Xvfb",
                                                  ["-screen", "0", "%dx1080x24" % (1920 * heads)])
                servers.append(host)
                screens = []
                for i in range(heads):
                    screens += ["-screen", "1920x1080+%d+0" % (1920 * i)]
                xephyr, shown = start_server("Xephyr", ["+xinerama"] + screens,
                                             dict(os.environ, DISPLAY=host_display))
                servers.append(xephyr)
                runs.append(([SLPROC], Home(work, pictures[:heads]).picture_per_head().env(shown)))
                labels.append(heads)
                if before:
                    runs.append(([before],
                                 Home(work, pictures[:heads]).picture_per_head().env(shown)))
            results = measured_interleaved(runs)
            step = 2 if before else 1
            print("\nHeads of 1920 x 1080, a 6000 x 4000 picture each, line 32 on, %d turns "
                  "(load %.1f %.1f %.1f):" % ((RUNS,) + os.getloadavg()))
            print("  %-22s %8s %8s %8s %9s %10s %10s" %
                  ("", "min ms", "median", "CPU ms", "x 1 head", "peak MB", "goal MB"))
            for i, heads in enumerate(labels):
                for j, name in enumerate(["SLProc", "  earlier build"][:step]):
                    r, base = results[i * step + j], results[j]
                    print("  %-22s %8.0f %8.0f %8.0f %9.2f %10.1f %10.1f" %
                          ("%s, %d head%s" % (name.strip() if j else name, heads,
                                             "s" if heads > 1 else ""),
                           r["min"], r["median"], r["cpu"], r["min"] / base["min"], r["peak"],
                           base["peak"] + 8.3 * (heads - 1)))
            print("  (time goals: 3 heads <= 1.5x, 10 heads <= 5x one head)")
        else:
            print("Xephyr not installed (xserver-xephyr): the heads rows skipped")

        # Ten pictures, one pass each, in a row.
        print("\nTen 6000 x 4000 pictures, one pass each:")
        series = [big]
        for seed in range(4, 13):
            series.append(os.path.join(work, "s%d.jpg" % seed))
            make_picture(convert, series[-1], seed)
        home10 = Home(work, [big])
        for i, picture in enumerate(series, 1):
            home10.hand_over([picture])
            ms, kib = run([SLPROC], home10.env(display))
            print("  pass %2d: %5.0f ms, %6.1f MB resident, data folder %6.1f MB" %
                  (i, ms, kib / 1024, home10.folder_bytes() / 1e6))
    finally:
        for server in reversed(servers):
            server.kill()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
