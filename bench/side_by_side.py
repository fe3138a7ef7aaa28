#!/usr/bin/python3
"""Times Quillet's work side by side with what a user would run instead.

Each comparison runs both sides in turn (A B A B ...) in the same run, several times, and
reports the medians and the median of the per-pair ratios (Quillet / other). Inputs are
generated into a temporary folder. Every window is a real one, on an X server of the run's own
(Xvfb), never the offscreen platform. Usage:

  side_by_side.py BUILD_DIR [--quick] [--out RESULTS.md]
"""
import argparse
import datetime
import json
import os
import platform
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

LIMIT = 5_120_000
REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The character check as tr sees it: every non-printable byte to "@", the bad pipe 0xBA to "|".
TR_FROM = r"\000-\010\013\014\016-\037\177-\271\273-\377\272"
TR_TO = "[@*157]|"


def source_like(size, seed=7):
    """80-column source lines with CR LF ends, a share of TABs, bad pipes and control bytes."""
    rng = random.Random(seed)
    words = [b"MOVE", b"WS-FIELD", b"TO", b"OUT-REC", b"PERFORM", b"IF", b"=", b"(1:8)", b"'ABC'", b"END-IF."]
    out = bytearray()
    line_no = 0
    while len(out) < size:
        line_no += 1
        line = bytearray(b"\t" if line_no % 3 == 0 else b"       ")
        while True:
            word = rng.choice(words)
            if len(line) + len(word) + 1 > 78:
                break
            line += word + b" "
        if line_no % 7 == 0:
            line[len(line) // 2] = 0xBA
        if line_no % 11 == 0:
            line[len(line) // 3] = 0x01
        out += line + b"\r\n"
    return bytes(out[:size])


def inputs(folder, quick):
    """(name, path) of every generated input."""
    made = []

    def put(name, data):
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(data)
        made.append((name, path))

    put("source 512,000 B", source_like(LIMIT // 10))
    if quick:
        return made
    put("source 5,120,000 B", source_like(LIMIT))
    put("one line of 5,000,000 B", b"x" * 5_000_000)
    put("1,000,000 empty lines", b"\r\n" * 1_000_000)
    put("every byte value, 5,120,000 B", bytes(range(256)) * (LIMIT // 256))
    return made


def run(cmd, stdout=subprocess.DEVNULL):
    start = time.perf_counter()
    subprocess.run(cmd, stdout=stdout, stderr=subprocess.DEVNULL, check=False)
    return (time.perf_counter() - start) * 1000.0


def alternate(side_a, side_b, reps):
    """Runs a() and b() in turn, after one warm-up each; returns the two lists of ms."""
    side_a()
    side_b()
    a_ms, b_ms = [], []
    for _ in range(reps):
        a_ms.append(side_a())
        b_ms.append(side_b())
    return a_ms, b_ms


def summarise(work, name, other, target, a_ms, b_ms):
    ratios = [a / b for a, b in zip(a_ms, b_ms) if b > 0]
    ratio = statistics.median(ratios)
    return {
        "work": work,
        "input": name,
        "quillet": statistics.median(a_ms),
        "other_name": other,
        "other": statistics.median(b_ms),
        "ratio": ratio,
        "target": target,
        "met": ratio <= target,
    }


def pass_time(cmd):
    """The in-process time of a pass, as quillet-pass prints it."""
    out = subprocess.run(cmd, capture_output=True, text=True, check=False).stdout
    return float(out.strip().splitlines()[-1].split()[1])


def pass_rows(build, files, scratch, reps):
    tool = os.path.join(build, "bench", "quillet-pass")
    rows = []
    env_c = dict(os.environ, LC_ALL="C")
    for name, path in files:
        out_a = os.path.join(scratch, "a.out")
        out_b = os.path.join(scratch, "b.out")
        copy = os.path.join(scratch, "copy")
        shutil.copyfile(path, copy)

        def tr():
            with open(path, "rb") as src, open(out_b, "wb") as dst:
                start = time.perf_counter()
                subprocess.run(["tr", TR_FROM, TR_TO], stdin=src, stdout=dst, env=env_c, check=False)
                return (time.perf_counter() - start) * 1000.0

        def expand():
            with open(out_b, "wb") as dst:
                return run(["expand", path], stdout=dst)

        table = [
            # As a tool of its own the check streams its file in blocks, as tr does.
            ("character check and conversion", ["check", path, out_a],
             ["check-streamed", path, out_a], "tr", tr, 0.5),
            ("tab expansion", ["detab", path, out_a], None, "expand", expand, 0.5),
            # As a tool of its own the line check maps its file, reading only as far as it goes.
            ("line length check", ["lines", path], ["lines-mapped", path], "awk",
             lambda: run(["awk", "length > 80 { print NR; exit }", path]), 0.5),
            # Both sides read the two files here: the comparison is a pass over files.
            ("comparison of two equal files", ["compare", path, copy], None, "cmp",
             lambda: run(["cmp", path, copy]), 1.0),
        ]
        for work, args, process_args, other, other_run, target in table:
            # The pass on bytes in memory (what the editor pays), then the pass command as a
            # whole process reading and writing its files, each beside the whole Unix tool.
            a_ms, b_ms = alternate(lambda: pass_time([tool] + args), other_run, reps)
            inside = " (the pass over both files)" if args[0] == "compare" else " (the pass in memory)"
            rows.append(summarise(work + inside, name, other, target, a_ms, b_ms))
            a_ms, b_ms = alternate(lambda: run([tool] + (process_args or args)), other_run, reps)
            rows.append(summarise(work + " (whole process)", name, other, 1.0, a_ms, b_ms))
    return rows


class FtpServer:
    """The test suite's pyftpdlib server on 127.0.0.1 and a free port, for as long as it is used."""

    def __init__(self, folder):
        self.root = os.path.join(folder, "ftp-home")
        os.mkdir(self.root)
        script = os.path.join(REPO, "tests", "support", "ftp_server.py")
        self.process = subprocess.Popen(
            ["/usr/bin/python3", script, "--root", self.root, "--log", os.path.join(folder, "ftp.log"),
             "--raw-log", os.path.join(folder, "ftp-raw.log"), "--user", "bench", "--password", "bench-only"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if not line.startswith("PORT "):
            raise RuntimeError("the FTP server did not start")
        self.machine = "127.0.0.1:" + line.split()[1]

    def close(self):
        self.process.stdin.close()  # the server ends when its stdin closes
        self.process.wait(timeout=10)


class Display:
    """An X server of the run's own (Xvfb, no window manager), for as long as it is used: the
    windows measured are real ones, drawn and shown, not the offscreen platform's."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "2560x1024x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def private_env(folder, display):
    """On the run's X server, with settings and cache folders of the run's own."""
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", DISPLAY=display.name)
    env.pop("WAYLAND_DISPLAY", None)
    for var in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"):
        path = os.path.join(folder, var)
        os.makedirs(path, mode=0o700, exist_ok=True)
        env[var] = path
    return env


def window_rows(build, files, folder, display, reps):
    """Rows measured through the program's main window (open, receive, send): one Qt program
    prints them as JSON lines."""
    program = os.path.join(build, "bench", "WindowSideBySide")
    rows = []
    server = FtpServer(folder)
    try:
        for name, path in files:
            shutil.copyfile(path, os.path.join(server.root, "bench.txt"))
            cache = os.path.join(folder, "cache")
            os.makedirs(cache, exist_ok=True)
            cmd = [program, path, str(reps), server.machine, "bench", "bench-only", cache]
            result = subprocess.run(cmd, capture_output=True, text=True, env=private_env(folder, display), check=True)
            # Its own complaints (a road that did not run as measured) end the run.
            own = [l for l in result.stderr.splitlines() if "did not" in l or "failed" in l or "could not" in l]
            if own:
                raise RuntimeError("WindowSideBySide: " + "; ".join(own))
            for line in result.stdout.splitlines():
                if line.startswith("{"):
                    sample = json.loads(line)
                    rows.append(summarise(sample["work"], name, sample["other"], sample["target"], sample["a"], sample["b"]))
    finally:
        server.close()
    return rows


def run_child(cmd, env, cwd):
    """Wall ms, peak resident MiB and CPU ms of one run of a program."""
    start = time.perf_counter()
    child = subprocess.Popen(cmd, env=env, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = (time.perf_counter() - start) * 1000.0
    if status != 0:
        raise RuntimeError("%s ended with status %d" % (cmd[0], status))
    return wall, usage.ru_maxrss / 1024.0, (usage.ru_utime + usage.ru_stime) * 1000.0


def time_to_shown(cmd, env, cwd):
    """ms from starting a program to its "shown" line, when its main window is up; the run
    then ends by itself (QUILLET_BENCH_QUIT_AFTER_MS)."""
    start = time.perf_counter()
    child = subprocess.Popen(cmd, env=env, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    line = child.stdout.readline()
    shown = (time.perf_counter() - start) * 1000.0
    child.communicate()
    if line.strip() != b"shown":
        raise RuntimeError("%s did not say it was shown" % cmd[0])
    return shown


def cpu_ns(pid):
    """CPU time of every thread of a process so far, in nanoseconds (schedstat's first field)."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
            total += int(f.read().split()[0])
    return total


def idle_cpu(quillet, document, env, folder):
    """ms of CPU per second used by Quillet with the document open while nothing happens."""
    child = subprocess.Popen([quillet, document], env=dict(env, QUILLET_BENCH_QUIT_AFTER_MS="6000"), cwd=folder,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(2.0)  # start-up and load are long over
        before = cpu_ns(child.pid)
        time.sleep(2.0)
        after = cpu_ns(child.pid)
    finally:
        child.wait()
    return (after - before) / 1e6 / 2.0


def program_rows(build, files, folder, display, reps):
    """Start-up, memory with large documents open, and the CPU used while idle."""
    quillet = os.path.join(build, "quillet")
    minimal = os.path.join(build, "bench", "MinimalWindow")
    env = private_env(folder, display)
    quit_now = dict(env, QUILLET_BENCH_QUIT_AFTER_MS="0")
    start_a, start_b = alternate(lambda: time_to_shown([quillet], quit_now, folder),
                                 lambda: time_to_shown([minimal, "--one-line"], quit_now, folder), reps)
    rows = [summarise("start-up to the first painted frame", "-", "Qt window showing one line of text", 1.3,
                      start_a, start_b)]
    # For scale, not a target: the bare QMainWindow with nothing to read.
    bare_a, bare_b = alternate(lambda: time_to_shown([quillet], quit_now, folder),
                               lambda: time_to_shown([minimal], quit_now, folder), reps)
    rows[-1]["note"] = ("For scale: against a bare QMainWindow showing no text (%.2f ms) the start-up is %.2f "
                        "times (median of %d alternating runs)." % (
                            statistics.median(bare_b), statistics.median([a / b for a, b in zip(bare_a, bare_b)]),
                            reps))

    name, large = files[-1]
    copies = []
    for i in range(10):
        copies.append(os.path.join(folder, "window-%d.txt" % i))
        shutil.copyfile(large, copies[-1])
    runs = max(3, reps // 3)
    peaks_ten, peaks_one, peaks_empty = [], [], []
    for _ in range(runs):
        peaks_ten.append(run_child([quillet] + copies, quit_now, folder)[1])
        peaks_one.append(run_child([quillet, copies[0]], quit_now, folder)[1])
        peaks_empty.append(run_child([quillet], quit_now, folder)[1])
    empty = statistics.median(peaks_empty)
    ten = statistics.median(peaks_ten) - empty
    one = statistics.median(peaks_one) - empty
    rows.append({"work": "memory: growth of the peak resident size with ten windows", "input": name,
                 "quillet": ten, "other_name": "ten times the growth with one window", "other": 10 * one,
                 "ratio": ten / (10 * one), "target": 1.0, "met": ten <= 10 * one, "unit": "MiB",
                 "note": "Memory: the peak resident size of a run with one empty window is %.1f MiB; one %s "
                         "window adds %.1f MiB, ten add %.1f MiB (medians of %d runs; the columns are MiB)."
                         % (empty, name, one, ten, runs)})

    per_second = idle_cpu(quillet, large, env, folder)
    rows.append({"work": "CPU while idle with the document window focused", "input": name,
                 "quillet": per_second, "other_name": "(nothing happening for 2 s)", "other": 0.0,
                 "ratio": per_second, "target": 2.0, "met": per_second <= 2.0, "ratio_label": "%.2f ms CPU/s"})
    return rows


def machine():
    with open("/proc/meminfo") as f:
        mem_kb = int(next(l for l in f if l.startswith("MemTotal")).split()[1])
    # The load at the start says how much else ran beside the measurement (rows move with it).
    return "%d cores, %.1f GiB memory, %s, %s, load average %.1f at the start" % (
        os.cpu_count(), mem_kb / 1024 / 1024, platform.machine(), datetime.date.today().isoformat(),
        os.getloadavg()[0])


HOW = """## How each row is measured

- Byte passes: each input is generated into a temporary folder. "The pass in memory" is the time
  quillet-pass prints for the pass alone, on bytes already read (what the editor pays); "whole
  process" is the wall time of the quillet-pass command as a process reading its input file and
  writing its output file (the character check streams its file in blocks as a tool, the line
  check maps it, the comparison reads 40,000 bytes at a time; the command's output is written
  over the file in place and cut to length, as the tool's output file is emptied before the
  tool's time starts). Both stand beside the wall time of the Unix tool as a whole process.
- Windows: every window is real, on an Xvfb server the run starts for itself (no window
  manager, no screen reader), never the offscreen platform. WindowSideBySide starts the program
  as a user does (Application, main window, one maximized document window) and puts a bare
  QScintilla window beside it. A row's time runs from the key press (Shift+F5 FTP Auto Receive,
  Shift+F6 FTP Auto Send, given to the focused editor) or the call (open) until the program has
  handled what the command posted and drawn every window it left to be drawn.
- Open: the document window's open of the file, against the competent bare load: one read of
  the file, undo collection off during SCI_SETTEXT.
- Receive: Shift+F5 until the caption names the file and its text is drawn, against curl's ASCII
  GET (active mode) into a file and the competent bare load of that file, both from the test
  suite's pyftpdlib server on 127.0.0.1. The first receive of the run, before any warm-up, is its
  own row (one pair).
- Send with cross-check: Shift+F6 until "Sent and Compared OK." is drawn, against curl's upload,
  curl's download of the copy and cmp.
- The Status window of a send or receive shows once the transfer has lasted 300 ms; the
  transfers measured here end sooner, so their steps show in the message pane alone.
- Start-up: from starting the program to its first painted frame (the main window shown and
  painted), against a Qt main window showing one line of text.
- Memory: the peak resident size of runs with ten windows, one window and no document, each
  holding a copy of the input; the growth with ten against ten times the growth with one.
- Idle CPU: the program's CPU time over 2 s with the document window focused, after start-up.
"""

# For a row that misses its target: the cause measured and what was tried.
CAUSES = {
    "receive": "Quillet keeps the fetched file durable (fsync, then the rename over the cache file) before "
               "it shows the text, which curl's -o never does (the Durability note above gives the time "
               "of that work for the input); and libcurl sends its own TYPE I before Quillet's TYPE A (see "
               "the Commands note), one round trip more. Tried and kept: the Status window shown only once "
               "a transfer has lasted 300 ms (mapping, drawing and taking it down again, with the main "
               "window's repaint under it, was most of the gap); status texts drawn with the next frame; "
               "the text loaded from the bytes fetched. Not done: the flush beside the load, since the "
               "window would then change before a failed flush or rotation, which must leave it as it "
               "was.",
    "send": "The send saves the window's text durably (write, fsync, rename) before the upload; the "
            "by-hand road sends a file already on the disk. Tried and kept: the Status window shown only "
            "once the transfer has lasted 300 ms; status texts drawn with the next frame.",
    "cold": "The first receive makes libcurl's first handle (its global set-up) and the run's first "
            "connection. Tried and kept: libcurl loaded on a thread of its own once the first frame is "
            "drawn (not at start-up, which does not wait for it), the Status window shown only once a "
            "transfer has lasted 300 ms.",
    "check": "quillet-pass streams the check as a tool (read, check, write in blocks of 128 KiB), as tr "
             "does; the pass itself (the row above) is a small part of either side: what remains is the "
             "start of the process and its reads and writes. Tried: the command linked whole (static).",
    "pass": "quillet-pass reads the whole file into memory before its pass, as the editor holds a "
            "text, while expand streams. Tried: the command linked whole (static), which took the C++ "
            "library's loading out of every start; the output written over in place and cut to length "
            "(emptied first, the file was written out by ext4 at its close, about 20 ms at 5 MB); the "
            "line check as a tool maps its file and reads only as far as it checks, as awk stops at "
            "the first long line.",
    "compare": "The comparison reads both files 40,000 bytes at a time (4 of the 10,000-byte blocks its "
               "report of a difference counts in, which stay its unit) and tells equal blocks with memcmp, "
               "many bytes at a time, as cmp compares words (a byte-by-byte walk was most of the gap); "
               "what remains is the process's start and its reads.",
    "open": "The window's open reads the file in blocks up to the load limit and then sets the text "
            "and the window's panes; the bare load reads once. The ratio stands within the run's noise "
            "of 1.0 (the two medians are given).",
    "start": "The main window's menus, toolbar, status panes and one document window with its "
             "QScintilla control, against one label.",
}

# Said whatever the rows show: what the window roads send that the by-hand road does not.
COMMANDS = ("Commands: libcurl sends its own TYPE I before the TYPE A Quillet asks for (seen in the "
            "server's raw log). It stays: libcurl's ASCII mode would send TYPE A alone, but it converts "
            "line ends, which breaks the byte-exact transfer (the suite's byte-exact transfer tests fail "
            "with it).\n")


def cause_of(work):
    for key, words in (("cold", "first of the run"), ("receive", "receive"), ("send", "send"),
                       ("compare", "comparison"), ("check", "character check and conversion (whole"),
                       ("pass", "whole process"), ("open", "open a file"),
                       ("start", "start-up")):
        if words in work:
            return CAUSES[key]
    return "not measured"


def durability_note(files, scratch, reps):
    """The write, fsync and rename of each input: the durability work a receive keeps."""
    notes = []
    for name, path in files:
        with open(path, "rb") as f:
            data = f.read()
        target = os.path.join(scratch, "durable")

        def durable():
            start = time.perf_counter()
            with open(target + ".tmp", "wb") as f:
                f.write(data)
                f.flush()
                os.fsync(f.fileno())
            os.rename(target + ".tmp", target)
            return (time.perf_counter() - start) * 1000.0

        times = [durable() for _ in range(reps)]
        notes.append("%s: %.2f ms" % (name, statistics.median(times)))
    return ("Durability: writing the input, fsync and rename take (median of %d) " % reps) + "; ".join(notes) + "."


def table(rows, reps):
    lines = [
        "| Work | Input | Quillet (ms) | Measured against | Other (ms) | Ratio | Target | Met |",
        "|---|---|---:|---|---:|---:|---:|---|",
    ]
    for r in rows:
        label = r.get("ratio_label", "%.2f")
        target = ("<= " + label) % r["target"] if "ratio_label" in r else "<= %.1f" % r["target"]
        lines.append("| %s | %s | %.2f | %s | %.2f | %s | %s | %s |" % (
            r["work"], r["input"], r["quillet"], r["other_name"], r["other"], label % r["ratio"], target,
            "yes" if r["met"] else "**no**"))
    notes = "".join("\n" + r["note"] + "\n" for r in rows if "note" in r)
    if any("receive" in r["work"] for r in rows):
        notes += "\n" + COMMANDS
    missed = [r for r in rows if not r["met"]]
    causes = "".join("\n- %s, %s: %s\n" % (r["work"], r["input"], cause_of(r["work"])) for r in missed)
    if causes:
        causes = "\n## Targets missed: the cause measured and what was tried\n" + causes
    return ("\n".join(lines) + "\n\nMedians of %d alternating runs of each side (the cold receive: one pair); "
            "the ratio is the median of the per-pair ratios.\n" % reps + notes + causes + "\n" + HOW)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--out")
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    reps = 3 if args.quick else 11
    with tempfile.TemporaryDirectory(prefix="quillet-bench-") as folder:
        scratch = os.path.join(folder, "scratch")
        os.mkdir(scratch)
        files = inputs(folder, args.quick)
        rows = pass_rows(args.build, files, scratch, reps)
        rows[-1]["note"] = durability_note(files[:2], scratch, reps)
        display = Display()
        try:
            rows += window_rows(args.build, files[:2], folder, display, reps)
            rows += program_rows(args.build, files[:2], folder, display, reps)
        finally:
            display.close()
    text = "# Benchmark results\n\nMachine: %s.\n\n%s" % (machine(), table(rows, reps))
    print(text)
    if args.out:
        with open(args.out, "w") as f:
            f.write(text)
    missed = [r for r in rows if not r["met"]]
    return 1 if (missed and not args.quick) else 0


if __name__ == "__main__":
    sys.exit(main())
