"""The client's cost per game message under Wine: zendral.exe from the sample
installation at the practice table gets the seeded message storm
(zqpeer/storm.py) as fast as it answers: batches of 200 messages, the last of
each an alive request, the next batch sent once every alive request so far is
answered. Counted at the client: messages a second, and where each message's
time goes, as the client measures it with ZENDRAL_COST_FILE set (socket,
inflate, document, log line, repaint of the table view; "other" is what is
left of the wall time: Wine's message loop and the rest), with the processor
time of the program and the prefix's wineserver per message.

    tools/wine-session.sh python3 tests/program/storm_bench.py \\
        [--sample build/win64/sample] [--runs 3] [--count 10000] [--seed S]

The first 600 messages of each run warm up and are not counted. Goal: 1,000 messages
a second or more. The figures are measured, never asserted."""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from startup_bench import (ROOT, WINE_RUN, cpu_seconds, register, run_quietly,  # noqa: E402
                           stop_client, table_listener, windows_process, wineserver_process)
from zqpeer import game  # noqa: E402
from zqpeer.practice import PracticeTable, RulesProbe  # noqa: E402
from zqpeer.server import Connection  # noqa: E402
from zqpeer.storm import Storm  # noqa: E402

BATCH = 200
WARM_UP = 3  # batches: the client has written its totals once by then
KINDS = ("socket", "inflate", "document", "log", "repaint")


def read_costs(path):
    """The client's totals: {"messages": n, kind: (nanoseconds, stretches)}."""
    try:
        with open(path) as f:
            lines = f.read().split("\n")
    except OSError:
        return None
    out = {}
    for line in lines:
        parts = line.split()
        if len(parts) == 2 and parts[0] == "messages":
            out["messages"] = int(parts[1])
        elif len(parts) == 3 and parts[0] in KINDS:
            out[parts[0]] = (int(parts[1]), int(parts[2]))
    return out if "messages" in out and all(k in out for k in KINDS) else None


class StormTable(PracticeTable):
    """The practice table that, at the first game, runs the measured storm
    instead of dealing, then reports and stops."""

    def __init__(self, *a, count, seed, cost_path, done, result, **kw):
        super().__init__(*a, **kw)
        self.count = count
        self.storm_seed = seed
        self.cost_path = cost_path
        self.done = done
        self.result = result

    def play_game(self, number):
        try:
            self.result.update(self.measure())
        finally:
            self.done.set()
        raise EOFError("measured")

    def batches(self):
        storm = Storm(self.storm_seed)
        left = self.count + WARM_UP * BATCH
        while left > 0:
            msgs = storm.take(min(BATCH, left) - 1) + [game.alive()]
            left -= len(msgs)
            yield b"".join(m.encode() for m in msgs), sum(m.msg_id == game.ALIVE for m in msgs)

    def answered(self, wanted, timeout=120):
        end = time.monotonic() + timeout
        while self.replies < wanted:
            m = self.wait_for([game.ALIVE_REPLY], end - time.monotonic())
            if m is None:
                raise TimeoutError("%d alive requests answered of %d" % (self.replies, wanted))
            self.replies += 1

    def measure(self):
        prefix = os.environ.get("WINEPREFIX", "")
        pid, server = windows_process(prefix), wineserver_process(prefix)
        batches = list(self.batches())
        self.replies = asked = sent = 0
        start = None
        for i, (data, alive) in enumerate(batches):
            if i == WARM_UP:
                start = (time.monotonic(), read_costs(self.cost_path), cpu_seconds(pid),
                         cpu_seconds(server) if server else None, sent)
            self.conn.write(data)
            asked += alive
            sent += BATCH
            self.answered(asked)
        end = (time.monotonic(), read_costs(self.cost_path), cpu_seconds(pid),
               cpu_seconds(server) if server else None, sent)
        return {"start": start, "end": end}


def one_run(args, prog, rules):
    listener, values = table_listener()
    folder = tempfile.mkdtemp(prefix="storm_bench_")
    cost_path = os.path.join(folder, "costs.txt")
    env = dict(os.environ, ZENDRAL_BOX_RECORD="1",
               ZENDRAL_COST_FILE="Z:" + cost_path.replace("/", "\\"))
    client = subprocess.Popen([WINE_RUN, os.path.join(prog, "zendral.exe")] + values, cwd=prog,
                              env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    done, result = threading.Event(), {}
    table = None
    try:
        sock, _ = listener.accept()
        table = StormTable(Connection(sock), rules, games=1, trust_all=True, count=args.count,
                           seed=args.seed, cost_path=cost_path, done=done, result=result)
        worker = threading.Thread(target=lambda: run_quietly(table), daemon=True)
        worker.start()
        if not done.wait(600) or "end" not in result:
            raise RuntimeError("the storm did not finish")
        return result
    finally:
        stop_client(client, table, listener)
        shutil.rmtree(folder, ignore_errors=True)


def report(label, result):
    """One line of the run, and its figures for the summary."""
    t0, c0, p0, s0, n0 = result["start"]
    t1, c1, p1, s1, n1 = result["end"]
    sent = n1 - n0
    seconds = t1 - t0
    rate = sent / seconds
    line = "%s: %d messages in %.2f s, %.0f a second" % (label, sent, seconds, rate)
    figures = {"rate": rate, "wall": seconds * 1e6 / sent}
    if c0 and c1 and c1["messages"] > c0["messages"]:
        counted = c1["messages"] - c0["messages"]
        parts = []
        spent = 0.0
        for kind in KINDS:
            us = (c1[kind][0] - c0[kind][0]) / 1e3 / counted
            figures[kind] = us
            spent += us
            parts.append("%s %.0f" % (kind, us))
        figures["other"] = figures["wall"] - spent
        lines = (c1["log"][1] - c0["log"][1]) / counted
        paints = (c1["repaint"][1] - c0["repaint"][1]) / counted
        figures["lines"] = lines
        figures["line_us"] = figures["log"] / lines if lines else 0.0
        socket_calls = (c1["socket"][1] - c0["socket"][1]) / counted
        line += "; microseconds a message: %s, other %.0f (of %.0f); a message takes %.2f " \
                "socket stretches, %.2f log lines and %.3f repaints" % (
                    ", ".join(parts), figures["other"], figures["wall"], socket_calls, lines,
                    paints)
    else:
        line += "; the client wrote no costs (ZENDRAL_COST_FILE not supported?)"
    if p0 is not None and p1 is not None:
        figures["cpu"] = (p1 - p0) * 1e6 / sent
        line += "; processor time a message: the program's %.0f us" % figures["cpu"]
        if s0 is not None and s1 is not None:
            figures["server_cpu"] = (s1 - s0) * 1e6 / sent
            line += ", the wineserver's %.0f us" % figures["server_cpu"]
    print(line, flush=True)
    return figures


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sample", default=os.path.join(ROOT, "build", "win64", "sample"))
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--count", type=int, default=10000, help="messages counted in each run")
    ap.add_argument("--seed", type=int, default=20261219)
    args = ap.parse_args()
    if not os.environ.get("ZENDRAL_WINE_SESSION"):
        sys.exit("run inside tools/wine-session.sh")
    sample = os.path.abspath(args.sample)
    prog = os.path.join(sample, "zendral")
    register(sample, "registry.reg")
    rules = RulesProbe()
    runs = []
    try:
        for i in range(args.runs):
            runs.append(report("run %d" % (i + 1), one_run(args, prog, rules)))
    finally:
        rules.close()
    print("median %.0f messages a second (goal >= 1000), min %.0f, max %.0f" % (
        statistics.median(r["rate"] for r in runs), min(r["rate"] for r in runs),
        max(r["rate"] for r in runs)))
    timed = [r for r in runs if "log" in r]
    if timed:
        print("median microseconds a message: " + ", ".join(
            "%s %.0f" % (k, statistics.median(r[k] for r in timed))
            for k in KINDS + ("other", "wall")))
        line_us = statistics.median(r["line_us"] for r in timed)
        lines = statistics.median(r["lines"] for r in timed)
        if line_us:
            print("the log alone: %.2f lines a message at %.0f us a line, %.0f us a message: "
                  "at most %.0f messages a second" % (lines, line_us, lines * line_us,
                                                     1e6 / (lines * line_us)))


if __name__ == "__main__":
    main()
