"""Start-up and memory of the whole program under Wine, from the sample
installation, set up as tools/run.sh has it (the hosted chat and avatar
controls registered, the table's music on): the time from launching
zendral.exe (with the lobby's thirteen values) to the ready message 520
arriving at the practice server, and the process's private memory at the
table a few seconds after the deal. The first launch warms Wine and the file
cache and is not counted.

    tools/wine-session.sh python3 tests/program/startup_bench.py \\
        [--sample build/win64/sample] [--runs 5] [--settle 4] [--no-controls] \\
        [--steps] [--memory]

Each run prints its steps as the server sees them (connected, login read,
520) and the processor time the program and the prefix's wineserver had used
by 520, which a loaded machine changes far less than the time itself; --steps adds one traced launch that lists the libraries Wine loads and
the windows the program makes, with their times from the launch; --memory
breaks the last run's private memory
down by mapping (the program's own allocations, each image, Wine's libraries,
fonts). Goals: under 0.6 s to 520, under 50 MB private memory. The figures are
measured, never asserted."""

import argparse
import collections
import os
import re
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
STEPS = ("connected", "login", "520")


def now():
    # Wine's debug timestamps count this clock (its tick count).
    return time.clock_gettime(time.CLOCK_MONOTONIC_RAW)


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


def private_kib(pid):
    """Private (clean and dirty) memory of a process, from the kernel's view."""
    total = 0
    with open("/proc/%d/smaps_rollup" % pid) as f:
        for line in f:
            if line.startswith(("Private_Clean:", "Private_Dirty:")):
                total += int(line.split()[1])
    return total


def private_by_mapping(pid, sample):
    """Private KiB of a process by what is mapped: anonymous memory (the
    program's heaps, bitmaps and stacks), each image of the sample, Wine's own
    libraries, fonts and the rest."""
    found = collections.Counter()
    what = "anonymous"
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            parts = line.split()
            if re.match(r"^[0-9a-f]+-[0-9a-f]+$", parts[0]):
                path = parts[5] if len(parts) > 5 else ""
                if not path or path.startswith("[") and path != "[heap]":
                    what = "anonymous"
                elif path == "[heap]":
                    what = "Wine's own heap"
                elif path.startswith(sample):
                    what = os.path.relpath(path, sample)
                elif "/wine/" in path:
                    what = "Wine: " + os.path.basename(path)
                elif "/fonts/" in path:
                    what = "fonts"
                else:
                    what = "other: " + os.path.basename(path)
            elif parts[0] in ("Private_Clean:", "Private_Dirty:"):
                found[what] += int(parts[1])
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


def windows_process(prefix):
    """The Wine process of zendral.exe: the launcher became the program, so its
    first argument is the program's file."""
    for pid, program in processes_of(prefix):
        if program.endswith(b"zendral.exe"):
            return pid
    return None


class Run:
    def __init__(self):
        self.launched = None
        self.steps = {}  # step name -> seconds from the launch
        self.kib = None
        self.by_mapping = None
        self.trace = []  # (seconds from the launch, library) when traced
        self.cpu = None  # the program's processor seconds at 520
        self.server_cpu = None  # the wineserver's from the launch to 520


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


def one_run(args, prog, rules, memory=False, trace=False):
    listener, values = table_listener()
    env = dict(os.environ, ZENDRAL_BOX_RECORD="1")
    if trace:
        # Wine's timestamps are its tick count: the same clock as now().
        env["WINEDEBUG"] = "+timestamp,+loaddll,+win"
    run = Run()
    server = wineserver_process(os.environ.get("WINEPREFIX", ""))
    server_cpu = cpu_seconds(server) if server else None
    run.launched = now()
    client = subprocess.Popen([WINE_RUN, os.path.join(prog, "zendral.exe")] + values, cwd=prog,
                              env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE if trace else subprocess.DEVNULL)
    if trace:
        threading.Thread(target=read_trace, args=(client, run), daemon=True).start()
    dealt = threading.Event()
    table = None
    try:
        sock, _ = listener.accept()
        run.steps["connected"] = now() - run.launched
        conn = TimedConnection(sock)

        def say(line):
            if line.startswith("game "):
                dealt.set()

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
        time.sleep(args.settle)
        pid = windows_process(os.environ.get("WINEPREFIX", ""))
        if pid:
            run.kib = private_kib(pid)
            if memory:
                run.by_mapping = private_by_mapping(pid, os.path.dirname(prog))
        return run
    finally:
        stop_client(client, table, listener)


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


def print_memory(by_mapping):
    total = sum(by_mapping.values())
    print("private memory of the last run by mapping (%.1f MB):" % (total / 1024.0))
    for what, kib in by_mapping.most_common():
        if kib >= 256:
            print("  %6.1f MB  %s" % (kib / 1024.0, what))


def register(sample, name):
    path = os.path.join(sample, name)
    if os.path.exists(path):
        subprocess.check_call([WINE_RUN, "regedit", "/S", "Z:" + path.replace("/", "\\")])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sample", default=os.path.join(ROOT, "build", "win64", "sample"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--settle", type=float, default=4.0,
                    help="seconds at the table before measuring")
    ap.add_argument("--no-controls", action="store_true",
                    help="leave the hosted controls unregistered (no chat pane or avatars)")
    ap.add_argument("--steps", action="store_true",
                    help="one more, traced launch: the libraries and windows")
    ap.add_argument("--memory", action="store_true", help="the last run's memory by mapping")
    args = ap.parse_args()
    if not os.environ.get("ZENDRAL_WINE_SESSION"):
        sys.exit("run inside tools/wine-session.sh")
    sample = os.path.abspath(args.sample)
    prog = os.path.join(sample, "zendral")
    register(sample, "registry.reg")
    if not args.no_controls:
        register(sample, "controls.reg")
    rules = RulesProbe()
    runs = []
    try:
        for i in range(args.runs + 1):
            run = one_run(args, prog, rules, memory=args.memory and i == args.runs)
            label = "warm-up" if i == 0 else "run %d" % i
            print("%s: launch to 520 %.3f s (%s; processor time: the program's %s, the "
                  "wineserver's %s), private memory at the table %s" % (
                      label, run.steps["520"],
                      ", ".join("%s %.3f" % (s, run.steps[s]) for s in STEPS),
                      seconds(run.cpu), seconds(run.server_cpu),
                      "%.1f MB" % (run.kib / 1024.0) if run.kib else "unknown"), flush=True)
            if i:
                runs.append(run)
        if args.steps:
            print_trace(one_run(args, prog, rules, trace=True))
    finally:
        rules.close()
        if not args.no_controls:
            # The prefix is the tests' too: they expect the controls unregistered.
            register(sample, "controls-removed.reg")
    times = [r.steps["520"] for r in runs]
    print("median launch to 520 %.3f s (goal < 0.6 s), min %.3f, max %.3f" % (
        statistics.median(times), min(times), max(times)))
    for who, cpus in (("the program", [r.cpu for r in runs if r.cpu is not None]),
                      ("the wineserver", [r.server_cpu for r in runs if r.server_cpu is not None])):
        if cpus:
            print("median processor time of %s up to 520 %.2f s, min %.2f, max %.2f" % (
                who, statistics.median(cpus), min(cpus), max(cpus)))
    print("median steps: " + ", ".join(
        "%s %.3f s" % (s, statistics.median(r.steps[s] for r in runs)) for s in STEPS))
    memories = [r.kib / 1024.0 for r in runs if r.kib]
    if memories:
        print("median private memory at the table %.1f MB (goal < 50 MB), min %.1f, max %.1f" % (
            statistics.median(memories), min(memories), max(memories)))
    if runs[-1].by_mapping:
        print_memory(runs[-1].by_mapping)


if __name__ == "__main__":
    main()
