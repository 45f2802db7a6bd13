"""Start-up and memory of the whole program under Wine, from one or more sample
installations, set up as tools/run.sh has it (the hosted chat and avatar
controls registered, the table's music on), each beside Wine's floor: a
trivial windowed program of our own (tests/tools/floor_window) measured in the
same rounds, so that the client's figure can be read against what any program
with one window costs on this machine at this moment.

    python3 tests/program/startup_bench.py [--sample DIR]... [--prefix DIR]
        [--runs 5] [--settle 4] [--no-controls] [--steps] [--memory] [--games N]

Where it runs: outside a Wine session the bench makes a fresh prefix under
build/win64/bench/ for the whole run and removes it afterwards, or takes the
named --prefix (made when missing, kept and reused warm). Inside
tools/wine-session.sh it takes that session's prefix. Its first line names the
prefix and whether it was fresh.

What it measures: the time from launching zendral.exe (with the lobby's
thirteen values) to the ready message 520 arriving at the practice server, and
the process's private memory at the table a few seconds after the deal: the
pages no other process maps, as the kernel counts them (smaps_rollup,
Private_Clean + Private_Dirty), and of those the dirty part (what the process
wrote itself: heaps, bitmaps, stacks), which other processes sharing the
machine's files do not change. The floor gets the same settle after its first
paint. Each round launches every sample and the floor once, in an order that
turns from round to round; a first round warms Wine and the file cache and is
not counted. The machine's load average is printed with each round.

--steps adds one traced launch of the first sample that lists the libraries
Wine loads and the windows the program makes; --memory breaks the last round's
memory down: by mapping (anonymous memory: Windows heaps, DIB sections,
stacks and images Wine read in; Wine's Unix heap: GDI's own bitmaps, window
surfaces, fonts; each module), and by owner as the program counts them itself
(ZENDRAL_MEMORY_FILE: the table's pictures, card faces, buffers, fonts, the
heaps, threads and modules); --games N plays N whole games at the practice
table with each sample and compares the memory after the first game with the
memory after the last (with --memory: the owners and the mappings that hold
more after the last). Goals: under 0.6 s to 520, under 40 MB private memory at
the table, within 2 MB after the last game of after the first. The figures are measured, never asserted."""

import argparse
import collections
import fcntl
import os
import re
import shutil
import socket
import statistics
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "peer"))

from zqpeer import framework  # noqa: E402
from zqpeer.practice import ClientGone, PracticeTable, RulesProbe  # noqa: E402
from zqpeer.server import Connection  # noqa: E402

WINE_RUN = os.path.join(ROOT, "tools", "wine-run.sh")
WINE_SESSION = os.path.join(ROOT, "tools", "wine-session.sh")
BENCH_DIR = os.path.join(ROOT, "build", "win64", "bench")
STEPS = ("connected", "login", "520")
FLOOR = "floor"


def now():
    # Wine's debug timestamps count this clock (its tick count).
    return time.clock_gettime(time.CLOCK_MONOTONIC_RAW)


def wine_path(path):
    return "Z:" + path.replace("/", "\\")


class TimedConnection(Connection):
    """A connection noting when the client's first message (its login) came."""

    login_at = None

    def read_message(self, timeout=10.0):
        m = super().read_message(timeout)
        if self.login_at is None:
            self.login_at = now()
        return m


class TimedTable(PracticeTable):
    """The practice table noting when the ready message arrives, and how much
    processor time the program had used by then."""

    ready_at = None
    cpu_at_ready = None
    server_cpu_at_ready = None

    def wait_for(self, ids, timeout, stop=lambda: False):
        m = super().wait_for(ids, timeout, stop)
        if m is not None and framework.CLIENT_READY in ids and self.ready_at is None:
            self.ready_at = now()
            prefix = os.environ.get("WINEPREFIX", "")
            pid = windows_process(prefix)
            self.cpu_at_ready = cpu_seconds(pid) if pid else None
            server = wineserver_process(prefix)
            self.server_cpu_at_ready = cpu_seconds(server) if server else None
        return m


def cpu_seconds(pid):
    """User and system time of a process so far: what it cost, whatever the load."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Memory:
    """Private KiB of a process, and the dirty part of it."""

    def __init__(self, private, dirty):
        self.private = private
        self.dirty = dirty


def memory_of(pid):
    found = {}
    with open("/proc/%d/smaps_rollup" % pid) as f:
        for line in f:
            parts = line.split()
            if parts and parts[0] in ("Private_Clean:", "Private_Dirty:"):
                found[parts[0]] = int(parts[1])
    return Memory(found.get("Private_Clean:", 0) + found.get("Private_Dirty:", 0),
                  found.get("Private_Dirty:", 0))


def private_kib(pid):
    """Private (clean and dirty) memory of a process, from the kernel's view."""
    return memory_of(pid).private


def private_by_mapping(pid, sample):
    """Private KiB of a process by what is mapped, each as [dirty, clean]:
    anonymous memory (Windows heaps, DIB sections, stacks, images Wine read in
    rather than mapped), Wine's Unix heap, each image of the sample, Wine's own
    libraries, fonts and the rest."""
    found = collections.defaultdict(lambda: [0, 0])
    what = "anonymous"
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            parts = line.split()
            if re.match(r"^[0-9a-f]+-[0-9a-f]+$", parts[0]):
                path = parts[5] if len(parts) > 5 else ""
                if not path or path.startswith("[") and path != "[heap]":
                    what = "anonymous"
                elif path == "[heap]":
                    what = "Wine's Unix heap"
                elif sample and path.startswith(sample):
                    what = os.path.relpath(path, sample)
                elif "/wine/" in path:
                    what = "Wine: " + os.path.basename(path)
                elif "/fonts/" in path:
                    what = "fonts"
                else:
                    what = "other: " + os.path.basename(path)
            elif parts[0] == "Private_Dirty:":
                found[what][0] += int(parts[1])
            elif parts[0] == "Private_Clean:":
                found[what][1] += int(parts[1])
    return found


def processes_of(prefix):
    """(pid, program file) of the processes that run with the Wine prefix."""
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                cmd = f.read()
            with open("/proc/%s/environ" % pid, "rb") as f:
                env = f.read().split(b"\0")
        except OSError:
            continue
        if ("WINEPREFIX=" + prefix).encode() in env:
            yield int(pid), cmd.split(b"\0")[0].lower()


def wineserver_process(prefix):
    """The prefix's wineserver: it serves every call of the program that goes
    through it (windows, messages, files), so its time is start-up time too."""
    for pid, program in processes_of(prefix):
        if os.path.basename(program).startswith(b"wineserver"):
            return pid
    return None


def windows_process(prefix, name=b"zendral.exe"):
    """The Wine process of a program: the launcher became the program, so its
    first argument is the program's file."""
    for pid, program in processes_of(prefix):
        if program.endswith(name):
            return pid
    return None


class Run:
    def __init__(self):
        self.launched = None
        self.steps = {}  # step name -> seconds from the launch
        self.memory = None
        self.by_mapping = None
        self.report = None  # the program's own lines: (owner, what, bytes, count)
        self.trace = []  # (seconds from the launch, library) when traced
        self.cpu = None  # the program's processor seconds at 520
        self.server_cpu = None  # the wineserver's from the launch to 520
        self.games = []  # (games played, Memory) with --games


def table_listener():
    """A loopback listener for the client's table and the launch values that lead there."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    listener.settimeout(60)
    port = listener.getsockname()[1]
    values = ["1", "player0", "Player0", "room1", "7", "login-text", "127.0.0.1", str(port), "-",
              "127.0.0.1", "1", "L2", "100"]
    return listener, values


def read_report(path):
    """The program's memory report, or None when it wrote none."""
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
    except OSError:
        return None
    out = []
    for line in lines:
        parts = line.split("\t")
        if len(parts) == 4:
            out.append((parts[0], parts[1], int(parts[2]), int(parts[3])))
    return out


def one_run(args, prog, rules, memory=False, trace=False, games=0, label=""):
    listener, values = table_listener()
    env = dict(os.environ, ZENDRAL_BOX_RECORD="1")
    report_path = None
    if memory:
        os.makedirs(BENCH_DIR, exist_ok=True)
        report_path = os.path.join(BENCH_DIR, "memory-%s.txt" % re.sub(r"\W", "_", label))
        if os.path.exists(report_path):
            os.remove(report_path)
        env["ZENDRAL_MEMORY_FILE"] = wine_path(report_path)
    if trace:
        # Wine's timestamps are its tick count: the same clock as now().
        env["WINEDEBUG"] = "+timestamp,+loaddll,+win"
    run = Run()
    server = wineserver_process(os.environ.get("WINEPREFIX", ""))
    server_cpu = cpu_seconds(server) if server else None
    run.launched = now()
    os.makedirs(BENCH_DIR, exist_ok=True)
    output = os.path.join(BENCH_DIR, "client-wine.txt")
    with open(output, "wb") as out:
        client = subprocess.Popen([WINE_RUN, os.path.join(prog, "zendral.exe")] + values,
                                  cwd=prog, env=env, stdout=out,
                                  stderr=subprocess.PIPE if trace else subprocess.STDOUT)
    if trace:
        threading.Thread(target=read_trace, args=(client, run), daemon=True).start()
    dealt = threading.Event()
    table = None
    try:
        try:
            sock, _ = listener.accept()
        except socket.timeout:
            raise RuntimeError("the client of %s did not connect within %d s (%s)%s" % (
                prog, listener.gettimeout(),
                "it ended with %s" % client.returncode if client.poll() is not None
                else "it still runs", wine_said(output)))
        run.steps["connected"] = now() - run.launched
        conn = TimedConnection(sock)

        played = []

        def say(line):
            if line.startswith("game "):
                dealt.set()
                played.append(line)

        def sample_after(t, played):
            # The settle on top of the table's pause after a result: the
            # result's sound has a thread of its own while it plays.
            t.sleep(args.settle)
            sample_memory(run, played, report_path, os.path.dirname(prog))

        def before_game(t, number):
            # After the first game's result, held still as long as after the last.
            if number == 1:
                t.sleep(t.pause)
                sample_after(t, 1)

        if games:
            finished = threading.Event()
            table = TimedTable(conn, rules, games=games, trust_all=True, delay=0.02, pause=2.0,
                               say=say, before_game=before_game,
                               before_close=lambda t: (sample_after(t, games), finished.set()))
        else:
            table = TimedTable(conn, rules, games=1, trust_all=True, say=say)
        worker = threading.Thread(target=lambda: run_quietly(table), daemon=True)
        worker.start()
        if not dealt.wait(60) or table.ready_at is None:
            raise RuntimeError("the client did not reach the table")
        run.steps["login"] = conn.login_at - run.launched
        run.steps["520"] = table.ready_at - run.launched
        run.cpu = table.cpu_at_ready
        if server_cpu is not None and table.server_cpu_at_ready is not None:
            run.server_cpu = table.server_cpu_at_ready - server_cpu
        if games:
            end = time.monotonic() + 60 * games
            while not finished.wait(1.0):
                if client.poll() is not None:
                    raise RuntimeError("the client ended in game %d (%s)" % (
                        len(played), played[-1] if played else "none dealt"))
                if time.monotonic() > end:
                    raise RuntimeError("the games did not end")
            return run
        time.sleep(args.settle)
        pid = windows_process(os.environ.get("WINEPREFIX", ""))
        if pid:
            run.memory = memory_of(pid)
            if memory:
                run.by_mapping = private_by_mapping(pid, os.path.dirname(prog))
                run.report = read_report(report_path)
        return run
    finally:
        stop_client(client, table, listener)


def sample_memory(run, games, report_path, sample):
    """After a game: the memory, and with --memory the program's report and
    the memory by mapping."""
    pid = windows_process(os.environ.get("WINEPREFIX", ""))
    if pid:
        run.games.append((games, memory_of(pid),
                          read_report(report_path) if report_path else None,
                          private_by_mapping(pid, sample) if report_path else None))


def wine_said(path, text=None, lines=10):
    """The end of what Wine printed for a program, to go with its failure."""
    if text is None:
        try:
            with open(path, "rb") as f:
                text = f.read()
        except OSError:
            return ""
    said = text.decode("gbk", "replace").splitlines()[-lines:]
    return ("; Wine said:\n  " + "\n  ".join(said)) if said else "; Wine said nothing"


def floor_run(args, exe, memory=False):
    """Wine's floor: the trivial windowed program, measured as the client is."""
    os.makedirs(BENCH_DIR, exist_ok=True)
    ready = os.path.join(BENCH_DIR, "floor-ready")
    if os.path.exists(ready):
        os.remove(ready)
    run = Run()
    run.launched = now()
    output = os.path.join(BENCH_DIR, "floor-wine.txt")
    with open(output, "wb") as out:
        program = subprocess.Popen([WINE_RUN, exe, wine_path(ready)], cwd=BENCH_DIR,
                                   stdout=out, stderr=subprocess.STDOUT)
    name = os.path.basename(exe).lower().encode()
    try:
        end = time.monotonic() + 60
        while not os.path.exists(ready):
            if time.monotonic() > end or program.poll() is not None:
                raise RuntimeError("the floor program did not show its window (%s)%s" % (
                    "it ended with %s" % program.returncode if program.poll() is not None
                    else "it still runs", wine_said(output)))
            time.sleep(0.02)
        run.steps["520"] = now() - run.launched
        time.sleep(args.settle)
        pid = windows_process(os.environ.get("WINEPREFIX", ""), name)
        if pid:
            run.memory = memory_of(pid)
            if memory:
                run.by_mapping = private_by_mapping(pid, None)
        return run
    finally:
        program.terminate()
        try:
            program.wait(10)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
        pid = windows_process(os.environ.get("WINEPREFIX", ""), name)
        if pid:
            os.kill(pid, 9)


def stop_client(client, table, listener):
    """Ends a launched client, its Windows process, the table's connection and the listener."""
    client.terminate()
    try:
        client.wait(10)
    except subprocess.TimeoutExpired:
        client.kill()
        client.wait()
    # The Windows process outlives its launcher when the launcher is stopped.
    pid = windows_process(os.environ.get("WINEPREFIX", ""))
    if pid:
        os.kill(pid, 9)
    if table is not None:
        table.conn.close()
    listener.close()


LOADED = re.compile(r"^(\d+\.\d+):[0-9a-f]+:trace:loaddll:\S+ Loaded L\"([^\"]+)\"")
WINDOW = re.compile(r"^(\d+\.\d+):[0-9a-f]+:trace:win:WIN_CreateWindowEx \S* L\"([^\"]*)\"")


def read_trace(client, run):
    for raw in client.stderr:
        line = raw.decode("latin-1")
        m = LOADED.match(line)
        if m:
            run.trace.append((float(m[1]) - run.launched, "load " + m[2].rsplit("\\", 1)[-1]))
            continue
        m = WINDOW.match(line)
        if m:
            # The framework's own classes carry the module and styles in their names.
            name = m[2].split(":")[0] if m[2].startswith("ZAfx:") else m[2] or "(no class)"
            run.trace.append((float(m[1]) - run.launched, "window " + name))


def seconds(value):
    return "%.2f s" % value if value is not None else "unknown"


def mb(kib):
    return "%.1f MB" % (kib / 1024.0)


def run_quietly(table):
    try:
        table.run()
    except (ClientGone, OSError, EOFError, TimeoutError, ValueError):
        pass


def print_trace(run):
    """The traced launch: each library and window made, with its time, and the
    server's steps between them; windows of one class in a row show once."""
    events = sorted(run.trace + [(t, "server: " + step) for step, t in run.steps.items()])
    print("traced launch (times from the launch; tracing slows it):")
    i = 0
    while i < len(events):
        t, what = events[i]
        n = 1
        while i + n < len(events) and events[i + n][1] == what and what.startswith("window"):
            n += 1
        print("  %6.3f s  %s%s" % (t, what, " x%d" % n if n > 1 else ""))
        i += n


def print_mapping(label, by_mapping):
    dirty = sum(v[0] for v in by_mapping.values())
    clean = sum(v[1] for v in by_mapping.values())
    print("%s: private memory by mapping, %s (dirty %s, clean %s):" % (
        label, mb(dirty + clean), mb(dirty), mb(clean)))
    for what, (d, c) in sorted(by_mapping.items(), key=lambda kv: -sum(kv[1])):
        if d + c >= 256:
            print("  %8s  (dirty %6.1f, clean %5.1f)  %s" % (mb(d + c), d / 1024.0, c / 1024.0,
                                                            what))


REPORTED = ("table pictures", "card faces", "buffers")


def print_report(label, report):
    """The program's own owners: its pictures and buffers line by line, then
    the heaps, threads, objects and the largest modules."""
    if report is None:
        print("%s: the program wrote no memory report (ZENDRAL_MEMORY_FILE not supported?)" %
              label)
        return
    by_owner = collections.OrderedDict()
    for owner, what, size, count in report:
        # Reports of older builds gave a heap's bytes in use on a line of their own.
        if owner == "heaps" and what.endswith(" in use"):
            continue
        by_owner.setdefault(owner, []).append((what, size, count))
    own = sum(size for owner in REPORTED for _, size, _ in by_owner.get(owner, []))
    print("%s: memory by owner as the program counts it (pictures, faces and buffers "
          "%s):" % (label, mb(own / 1024.0)))
    for owner, rows in by_owner.items():
        if owner == "modules":
            continue
        total = sum(size for _, size, _ in rows)
        print("  %-15s %9s" % (owner, mb(total / 1024.0) if total else ""))
        shown = sorted(rows, key=lambda r: -r[1])
        small = [r for r in shown if owner == "table pictures" and 0 < r[1] < 64 * 1024]
        for what, size, count in shown:
            if (what, size, count) in small:
                continue
            print("      %9s  %s%s" % (mb(size / 1024.0) if size else "", what,
                                       " (%d)" % count if count > 1 or not size else ""))
        if small:
            print("      %9s  %d smaller pictures" % (mb(sum(r[1] for r in small) / 1024.0),
                                                      len(small)))
    modules = sorted(by_owner.get("modules", []), key=lambda r: -r[1])
    print("  modules: %d loaded, images of %s; the largest: %s" % (
        len(modules), mb(sum(r[1] for r in modules) / 1024.0),
        ", ".join("%s %.1f" % (w, s / 1048576.0) for w, s, _ in modules[:8])))


def print_growth(first, last):
    """What the program's own owners hold more after the last game than after the first."""
    def totals(report):
        out = collections.Counter()
        for owner, what, size, count in report:
            if owner != "modules":
                out[owner] += size
        return out
    a, b = totals(first), totals(last)
    changed = [(owner, (b[owner] - a[owner]) / 1048576.0) for owner in b | a
               if b[owner] != a[owner]]
    print("  by owner, after the last game against the first: " + (", ".join(
        "%s %+.2f MB" % kv for kv in sorted(changed, key=lambda kv: -abs(kv[1]))) or "no change"))
    names = lambda report: {(o, w) for o, w, _, _ in report if o not in ("modules", "heaps")}
    new = sorted(w for o, w in names(last) - names(first))
    if new:
        print("  kept only after the last: " + ", ".join(new))


def print_mapping_growth(first, last):
    """The mappings whose private memory changed by 256 KiB or more from after
    the first game to after the last, dirty and clean apart."""
    changed = []
    for what in set(first) | set(last):
        a, b = first.get(what, [0, 0]), last.get(what, [0, 0])
        dirty, clean = b[0] - a[0], b[1] - a[1]
        if abs(dirty) + abs(clean) >= 256:
            changed.append((what, dirty, clean))
    print("  by mapping, after the last game against the first: " + (", ".join(
        "%s %+.1f MB (dirty %+.1f, clean %+.1f)" % (w, (d + c) / 1024.0, d / 1024.0, c / 1024.0)
        for w, d, c in sorted(changed, key=lambda r: -abs(r[1] + r[2]))) or "no change"))


# The program's key in a sample's registry file, with the folder it names.
REG_ZENDRAL_PATH = re.compile(
    r'\[HKEY_CURRENT_USER\\Software\\[^\]]*\\zendral\]\s*"Path"="([^"]*)\\\\zendral"')


def register(sample, name):
    """Imports one of the sample's registry files with the sample's own folder
    in it: a copied sample's files still name the folder it was made in."""
    path = os.path.join(sample, name)
    if not os.path.exists(path):
        return
    with open(path, encoding="latin-1") as f:
        text = f.read()
    with open(os.path.join(sample, "registry.reg"), encoding="latin-1") as f:
        made = REG_ZENDRAL_PATH.search(f.read())
    if made:
        here = wine_path(os.path.abspath(sample)).replace("\\", "\\\\")
        text = text.replace(made.group(1), here)
    os.makedirs(BENCH_DIR, exist_ok=True)
    rewritten = os.path.join(BENCH_DIR, "import-" + name)
    with open(rewritten, "w", encoding="latin-1") as f:
        f.write(text)
    done = subprocess.run([WINE_RUN, "regedit", "/S", wine_path(rewritten)],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if done.returncode:
        raise RuntimeError("regedit did not import %s: it ended with %d%s" % (
            rewritten, done.returncode, wine_said(None, done.stdout)))


def median_line(what, values, goal=""):
    if not values:
        return
    print("  %s: median %.1f MB%s, min %.1f, max %.1f" % (
        what, statistics.median(values), goal, min(values), max(values)))


def print_summary(labels, rounds):
    """Per sample: time, processor time, memory and memory above the floor of
    the same round; then the floor."""
    floors = [r[FLOOR].memory.private / 1024.0 for r in rounds if r[FLOOR].memory]
    for label in labels:
        runs = [r[label] for r in rounds]
        print("%s:" % label)
        times = [r.steps["520"] for r in runs]
        print("  launch to 520: median %.3f s (goal < 0.6 s), min %.3f, max %.3f" % (
            statistics.median(times), min(times), max(times)))
        for who, cpus in (("the program", [r.cpu for r in runs if r.cpu is not None]),
                          ("the wineserver",
                           [r.server_cpu for r in runs if r.server_cpu is not None])):
            if cpus:
                print("  processor time of %s up to 520: median %.2f s, min %.2f, max %.2f" % (
                    who, statistics.median(cpus), min(cpus), max(cpus)))
        median_line("private memory at the table", [r.memory.private / 1024.0 for r in runs
                                                     if r.memory], " (goal < 40 MB)")
        median_line("of it dirty", [r.memory.dirty / 1024.0 for r in runs if r.memory])
        above = [(r[label].memory.private - r[FLOOR].memory.private) / 1024.0 for r in rounds
                 if r[label].memory and r[FLOOR].memory]
        median_line("above the floor of its round", above)
        if floors and above:
            print("  ratio to the floor: %.1f" % (
                statistics.median(r[label].memory.private / r[FLOOR].memory.private
                                  for r in rounds if r[label].memory and r[FLOOR].memory)))
    median_line("the floor (%s)" % FLOOR, floors)
    median_line("the floor's dirty part",
                [r[FLOOR].memory.dirty / 1024.0 for r in rounds if r[FLOOR].memory])


def labels_of(samples):
    """Short names for the samples: their folders' names, numbered when alike."""
    names = [os.path.basename(os.path.normpath(s)) for s in samples]
    if len(set(names)) < len(names):
        names = ["%d:%s" % (i + 1, n) for i, n in enumerate(names)]
    return names


def bench(args):
    samples = [os.path.abspath(s) for s in args.sample or
               [os.path.join(ROOT, "build", "win64", "sample")]]
    labels = labels_of(samples)
    prefix = os.environ.get("WINEPREFIX", "")
    print("prefix %s (%s); samples: %s; floor %s" % (
        prefix, os.environ.get("ZENDRAL_BENCH_PREFIX", "the session's, reused"),
        ", ".join("%s = %s" % kv for kv in zip(labels, samples)), args.floor), flush=True)
    # Pages of files written a moment ago (a sample just built or copied)
    # count as dirty until they reach the disk: they are written out first.
    os.sync()
    rules = RulesProbe()
    rounds = []
    order = labels + [FLOOR]
    try:
        for i in range(args.runs + 1):
            last = i == args.runs
            turn = order[i % len(order):] + order[:i % len(order)]
            got = {}
            load = os.getloadavg()
            for label in turn:
                if label == FLOOR:
                    run = floor_run(args, args.floor, memory=args.memory and last)
                else:
                    sample = samples[labels.index(label)]
                    register(sample, "registry.reg")
                    register(sample, "controls-removed.reg" if args.no_controls
                             else "controls.reg")
                    run = one_run(args, os.path.join(sample, "zendral"), rules,
                                  memory=args.memory and last, label=label)
                got[label] = run
            name = "warm-up" if i == 0 else "round %d" % i
            print("%s (load %.1f %.1f %.1f):" % ((name,) + load), flush=True)
            for label in turn:
                run = got[label]
                memory = ("private memory %s (dirty %s)" % (mb(run.memory.private),
                                                            mb(run.memory.dirty))
                          if run.memory else "private memory unknown")
                if label == FLOOR:
                    print("  %-12s shown %.3f s, %s" % (label, run.steps["520"], memory))
                else:
                    print("  %-12s launch to 520 %.3f s (%s; processor time: the program's %s, "
                          "the wineserver's %s), %s" % (
                              label, run.steps["520"],
                              ", ".join("%s %.3f" % (s, run.steps[s]) for s in STEPS),
                              seconds(run.cpu), seconds(run.server_cpu), memory), flush=True)
            if i:
                rounds.append(got)
        if args.steps:
            print_trace(one_run(args, os.path.join(samples[0], "zendral"), rules, trace=True))
        game_runs = {}
        for label, sample in zip(labels, samples) if args.games else ():
            register(sample, "controls-removed.reg" if args.no_controls else "controls.reg")
            game_runs[label] = one_run(args, os.path.join(sample, "zendral"), rules,
                                       memory=args.memory, games=args.games, label=label)
    finally:
        rules.close()
        # The prefix is the tests' too: they expect the controls unregistered.
        for sample in samples:
            register(sample, "controls-removed.reg")
    print("summary over %d rounds (load now %.1f %.1f %.1f):" % ((len(rounds),) +
                                                                 os.getloadavg()))
    if rounds:
        print_summary(labels, rounds)
    for label, run in game_runs.items():
        marks = ", ".join("after %d game%s %s (dirty %s)" % (
            n, "s" if n > 1 else "", mb(m.private), mb(m.dirty)) for n, m, _, _ in run.games)
        grown = ""
        if len(run.games) == 2:
            first, end = run.games[0][1], run.games[1][1]
            grown = "; grown %.1f MB (goal within 2 MB), of it dirty %.1f MB" % (
                (end.private - first.private) / 1024.0, (end.dirty - first.dirty) / 1024.0)
        print("%s at the practice table for %d games: %s%s" % (label, args.games, marks, grown))
        if len(run.games) == 2 and run.games[0][2] and run.games[1][2]:
            print_growth(run.games[0][2], run.games[1][2])
        if len(run.games) == 2 and run.games[0][3] and run.games[1][3]:
            print_mapping_growth(run.games[0][3], run.games[1][3])
    if args.memory and rounds:
        last = rounds[-1]
        for label in labels + [FLOOR]:
            if last[label].by_mapping:
                print_mapping(label, last[label].by_mapping)
            if label != FLOOR:
                print_report(label, last[label].report)


def in_fresh_session(args):
    """Runs the bench again inside a Wine session on its own prefix: the named
    one (kept), or a fresh one made for this run (removed afterwards)."""
    if args.prefix:
        prefix = os.path.abspath(args.prefix)
        state = "named, %s" % ("reused" if os.path.exists(os.path.join(prefix, "system.reg"))
                               else "made now")
    else:
        prefix = os.path.join(BENCH_DIR, "prefix-%d" % os.getpid())
        shutil.rmtree(prefix, ignore_errors=True)
        state = "fresh, made for this run"
    env = dict(os.environ, ZENDRAL_WINEPREFIX=prefix, ZENDRAL_BENCH_PREFIX=state)
    try:
        return subprocess.call([WINE_SESSION, sys.executable, os.path.abspath(__file__)] +
                               sys.argv[1:], env=env)
    finally:
        if not args.prefix:
            shutil.rmtree(prefix, ignore_errors=True)
            if os.path.exists(prefix + ".lock"):
                os.remove(prefix + ".lock")


def one_bench_at_a_time():
    """Holds the bench's lock for the rest of the run: the floor's ready mark
    and the memory reports are files of build/win64/bench/, so a second bench
    waits for the first."""
    os.makedirs(BENCH_DIR, exist_ok=True)
    lock = open(os.path.join(BENCH_DIR, "bench.lock"), "w")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        print("waiting for the other bench", flush=True)
        fcntl.flock(lock, fcntl.LOCK_EX)
    return lock


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sample", action="append",
                    help="a sample installation (again for more; default build/win64/sample)")
    ap.add_argument("--prefix", help="a named Wine prefix, made when missing and kept")
    ap.add_argument("--floor", default=os.path.join(ROOT, "build", "win64", "bin",
                                                    "floor_window.exe"),
                    help="the trivial windowed program measured as the floor")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--settle", type=float, default=4.0,
                    help="seconds at the table before measuring")
    ap.add_argument("--no-controls", action="store_true",
                    help="leave the hosted controls unregistered (no chat pane or avatars)")
    ap.add_argument("--steps", action="store_true",
                    help="one more, traced launch: the libraries and windows")
    ap.add_argument("--memory", action="store_true",
                    help="the last round's memory by mapping and by the program's owners")
    ap.add_argument("--games", type=int, default=0,
                    help="one more run per sample through N games: memory after the first "
                         "and after the last")
    args = ap.parse_args()
    if not os.path.exists(args.floor):
        sys.exit("no floor program at %s: build the win64 preset" % args.floor)
    if not os.environ.get("ZENDRAL_WINE_SESSION"):
        sys.exit(in_fresh_session(args))
    if args.prefix and os.path.abspath(args.prefix) != os.environ.get("WINEPREFIX"):
        sys.exit("--prefix names another prefix than this session's")
    lock = one_bench_at_a_time()
    try:
        bench(args)
    finally:
        lock.close()


if __name__ == "__main__":
    main()
