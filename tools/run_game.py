"""One game of the program against the practice server, inside a Wine session
(tools/run.sh starts it). The registry values of the sample installation are
imported, the practice server listens on a free loopback port, the fake lobby
holds the room record, and zendral.exe starts at seat 0 with the lobby's
launch values. Headless, the server plays the seat too and screenshots of the
display go to the output folder after the deal, during play and at the
result. Everything started here is stopped by its process id at the end or
at the deadline."""

import argparse
import os
import queue
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WINE_RUN = os.path.join(ROOT, "tools", "wine-run.sh")


def say(line):
    print(line, flush=True)


def wine_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def reader(proc, tag, lines):
    for raw in proc.stdout:
        line = raw.decode("gbk", "replace").rstrip("\r\n")
        lines.put((tag, line))
    lines.put((tag, None))


def shot(out, name):
    path = os.path.join(out, name + ".png")
    rc = subprocess.call(["import", "-window", "root", path],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    say("shot %s %s" % (path, "ok" if rc == 0 else "failed"))


def stop(proc):
    if proc and proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sample", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--games", type=int, default=1)
    ap.add_argument("--seconds", type=float, default=240)
    ap.add_argument("--play", action="store_true", help="the player plays the seat")
    ap.add_argument("--lobby", default=os.path.join(ROOT, "build", "win64", "bin", "fake_lobby.exe"))
    args = ap.parse_args()
    sys.stdout.reconfigure(encoding="utf-8", errors="replace")
    args.sample = os.path.abspath(args.sample)
    args.out = os.path.abspath(args.out)
    deadline = time.time() + args.seconds
    os.makedirs(args.out, exist_ok=True)
    prog = os.path.join(args.sample, "zendral")
    log = os.path.join(prog, "CZQZendrallog.txt")
    if os.path.exists(log):
        os.remove(log)
    subprocess.check_call([WINE_RUN, "regedit", "/S", wine_path(os.path.join(args.sample, "registry.reg"))])

    lines = queue.Queue()
    server_cmd = [sys.executable, "-u", os.path.join(ROOT, "tests", "peer", "practice_server.py"),
                  "--port", "0", "--games", str(args.games)]
    if not args.play:
        server_cmd.append("--trust-all")
    procs = []
    server = subprocess.Popen(server_cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    procs.append(server)
    threading.Thread(target=reader, args=(server, "server", lines), daemon=True).start()
    port = None
    rc = 1
    try:
        while port is None and time.time() < deadline:
            tag, line = lines.get(timeout=max(0.1, deadline - time.time()))
            if line is None:
                raise RuntimeError("the practice server ended")
            say("%s %s" % (tag, line))
            if line.startswith("port "):
                port = int(line.split()[1])
        report = os.path.join(args.out, "lobby.txt")
        lobby = subprocess.Popen([WINE_RUN, args.lobby, "ZendralRunReady", wine_path(report),
                                  "--room"],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        procs.append(lobby)
        values = ["1", "player0", "Player0", "room1", "7", "login-text", "127.0.0.1", str(port),
                  "-", "127.0.0.1", "1", "L2", "100"]
        client = subprocess.Popen([WINE_RUN, os.path.join(prog, "zendral.exe")] + values, cwd=prog,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        procs.append(client)
        threading.Thread(target=reader, args=(client, "client", lines), daemon=True).start()
        say("client started at seat 0, server port %d" % port)
        pending = []  # (due time, shot name)
        done = False
        results = 0
        server_gone = False
        while time.time() < deadline:
            now = time.time()
            for due, name in [p for p in pending if p[0] <= now]:
                shot(args.out, name)
                pending.remove((due, name))
            if done and not pending:
                break
            try:
                tag, line = lines.get(timeout=0.2)
            except queue.Empty:
                if client.poll() is not None and not pending:
                    say("client ended with %d" % client.returncode)
                    break
                continue
            if line is None:
                if tag == "server":
                    server_gone = True
                    done = True
                continue
            say("%s %s" % (tag, line))
            if tag != "server":
                continue
            if line.startswith("game "):
                pending += [(time.time() + 4, "deal-%d" % (results + 1)),
                            (time.time() + 15, "play-%d" % (results + 1))]
            elif line.startswith("result"):
                results += 1
                pending = [p for p in pending if not p[1].startswith("play")]
                pending.append((time.time() + 1.5, "result-%d" % results))
            elif line == "done" or line.startswith("error") or line == "client gone":
                done = True
        rc = 0 if results >= args.games and (server_gone or done) else 1
        say("games finished %d of %d" % (results, args.games))
        # The server has closed the connection: give the client a moment to go by itself.
        try:
            client.wait(min(5.0, max(0.1, deadline - time.time())))
            say("client ended with %d" % client.returncode)
        except subprocess.TimeoutExpired:
            say("client still running: stopped")
    finally:
        for p in reversed(procs):
            stop(p)
    if os.path.exists(log):
        say("== " + log)
        with open(log, "rb") as f:
            sys.stdout.write(f.read().decode("gbk", "replace"))
    return rc


if __name__ == "__main__":
    sys.exit(main())
