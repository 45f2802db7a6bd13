"""Start-up and memory of the whole program under Wine, from the sample
installation: the time from launching zendral.exe (with the lobby's thirteen
values) to the ready message 520 arriving at the practice server, and the
process's private memory at the table a few seconds after the deal. The
first launch warms Wine and the file cache and is not counted.

    tools/wine-session.sh python3 tests/program/startup_bench.py \\
        [--sample build/win64/sample] [--runs 5] [--settle 4]

Goals: under 1 s to 520, under 60 MB private memory. Prints one line a run
and the medians; the figures are measured, never asserted."""

import argparse
import os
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


class TimedTable(PracticeTable):
    """The practice table noting when the ready message arrives."""

    ready_at = None

    def wait_for(self, ids, timeout, stop=lambda: False):
        m = super().wait_for(ids, timeout, stop)
        if m is not None and framework.CLIENT_READY in ids and self.ready_at is None:
            self.ready_at = time.monotonic()
        return m


def private_kib(pid):
    """Private (clean and dirty) memory of a process, from the kernel's view."""
    total = 0
    with open("/proc/%d/smaps_rollup" % pid) as f:
        for line in f:
            if line.startswith(("Private_Clean:", "Private_Dirty:")):
                total += int(line.split()[1])
    return total


def windows_process(prefix):
    """The Wine process of zendral.exe: the launcher became the program, so its
    first argument is the program's file."""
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
        if cmd.split(b"\0")[0].lower().endswith(b"zendral.exe") \
                and ("WINEPREFIX=" + prefix).encode() in env:
            return int(pid)
    return None


def one_run(args, prog, rules):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    listener.settimeout(30)
    port = listener.getsockname()[1]
    values = ["1", "player0", "Player0", "room1", "7", "login-text", "127.0.0.1", str(port), "-",
              "127.0.0.1", "1", "L2", "100"]
    env = dict(os.environ, ZENDRAL_BOX_RECORD="1")
    launched = time.monotonic()
    client = subprocess.Popen([WINE_RUN, os.path.join(prog, "zendral.exe")] + values, cwd=prog,
                              env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    dealt = threading.Event()
    table = None
    try:
        sock, _ = listener.accept()
        conn = Connection(sock)

        def say(line):
            if line.startswith("game "):
                dealt.set()

        table = TimedTable(conn, rules, games=1, trust_all=True, say=say)
        worker = threading.Thread(target=lambda: run_quietly(table), daemon=True)
        worker.start()
        if not dealt.wait(60) or table.ready_at is None:
            raise RuntimeError("the client did not reach the table")
        time.sleep(args.settle)
        pid = windows_process(os.environ.get("WINEPREFIX", ""))
        memory = private_kib(pid) if pid else None
        return table.ready_at - launched, memory
    finally:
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


def run_quietly(table):
    try:
        table.run()
    except (ClientGone, OSError, EOFError, TimeoutError, ValueError):
        pass


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sample", default=os.path.join(ROOT, "build", "win64", "sample"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--settle", type=float, default=4.0, help="seconds at the table before measuring")
    args = ap.parse_args()
    if not os.environ.get("ZENDRAL_WINE_SESSION"):
        sys.exit("run inside tools/wine-session.sh")
    sample = os.path.abspath(args.sample)
    prog = os.path.join(sample, "zendral")
    subprocess.check_call([WINE_RUN, "regedit", "/S",
                           "Z:" + os.path.join(sample, "registry.reg").replace("/", "\\")])
    rules = RulesProbe()
    times, memories = [], []
    try:
        for i in range(args.runs + 1):
            seconds, kib = one_run(args, prog, rules)
            label = "warm-up" if i == 0 else "run %d" % i
            print("%s: launch to 520 %.3f s, private memory at the table %s" % (
                label, seconds, "%.1f MB" % (kib / 1024.0) if kib else "unknown"), flush=True)
            if i == 0:
                continue
            times.append(seconds)
            if kib:
                memories.append(kib / 1024.0)
    finally:
        rules.close()
    print("median launch to 520 %.3f s (goal < 1 s), min %.3f, max %.3f" % (
        statistics.median(times), min(times), max(times)))
    if memories:
        print("median private memory at the table %.1f MB (goal < 60 MB)" % statistics.median(memories))


if __name__ == "__main__":
    main()
