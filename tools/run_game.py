"""One game of the program against the practice server, inside a Wine session
(tools/run.sh starts it). The registry values of the sample installation are
imported, the practice server listens on a free loopback port, the fake lobby
holds the room record, and zendral.exe starts at seat 0 with the lobby's
thirteen launch values (or, with --launch mapping, with the name of the
lobby's launch mapping). Headless, the server plays the seat too, message
boxes go into the program's log instead of the screen, and screenshots of the
display go to the output folder after the deal, during play and at the
result. When the server has ended the game the program leaves by itself; the
run waits for that. Whatever is still running at the deadline is stopped by
its process id.

The console gets a line a step (server up, client started, dealt, result,
screenshots, done) and, on a failure, the end of the program's log; every line
of the server and the client (Wine's own messages among them) goes to
OUT/run.txt, or with --verbose to the console as well."""

import argparse
import os
import queue
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WINE_RUN = os.path.join(ROOT, "tools", "wine-run.sh")


class Console:
    """Step lines for the person running it; every line into the transcript."""

    def __init__(self, transcript, verbose):
        self.file = open(transcript, "w", encoding="utf-8", errors="replace")
        self.verbose = verbose
        # Seconds count from tools/run.sh's start when it set the time.
        self.started = float(os.environ.get("ZENDRAL_RUN_STARTED") or time.time())

    def step(self, line):
        print("run: %3.0f s  %s" % (time.time() - self.started, line), flush=True)
        self.note(line)

    def note(self, line):
        self.file.write(line + "\n")
        self.file.flush()
        if self.verbose:
            print(line, flush=True)


console = None


def say(line):
    console.note(line)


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
    return path if rc == 0 else None


def zendral_processes():
    """Process ids of zendral.exe under this run's Wine prefix."""
    prefix = os.environ.get("WINEPREFIX", "")
    found = []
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
        # The launcher became the program: its first argument is the program's file.
        program = cmd.split(b"\0")[0].lower()
        if program.endswith(b"zendral.exe") and ("WINEPREFIX=" + prefix).encode() in env:
            found.append(int(pid))
    return found


def wait_for_line(path, text, deadline):
    while time.time() < deadline:
        if os.path.exists(path):
            with open(path, "rb") as f:
                if text.encode() in f.read():
                    return True
        time.sleep(0.1)
    return False


def stop(proc):
    if proc and proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def register(sample, name):
    path = os.path.join(sample, name)
    if os.path.exists(path):
        subprocess.check_call([WINE_RUN, "regedit", "/S", wine_path(path)])


def log_tail(path, lines=30):
    with open(path, "rb") as f:
        return f.read().decode("gbk", "replace").splitlines()[-lines:]


def main():
    global console
    ap = argparse.ArgumentParser()
    ap.add_argument("--sample", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--shots", default=None, help="the screenshots' folder (default: --out)")
    ap.add_argument("--games", type=int, default=1)
    ap.add_argument("--seconds", type=float, default=600)
    ap.add_argument("--play", action="store_true", help="the player plays the seat")
    ap.add_argument("--lobby",
                    default=os.path.join(ROOT, "build", "win64", "bin", "fake_lobby.exe"))
    ap.add_argument("--launch", choices=("values", "values14", "mapping"), default="values",
                    help="the lobby's thirteen values on the command line, the fourteen with the "
                         "hidden-start flag (off), or its named mapping")
    ap.add_argument("--delay", type=float, default=None, help="the server's seconds before a play")
    ap.add_argument("--drop", action="store_true",
                    help="stop the server a few seconds after the deal: the connection is lost")
    ap.add_argument("--controls", action="store_true",
                    help="register the sample's hosted controls for the run (chat, avatars)")
    ap.add_argument("--verbose", action="store_true",
                    help="every line of the server and the client on the console too")
    args = ap.parse_args()
    sys.stdout.reconfigure(encoding="utf-8", errors="replace")
    args.sample = os.path.abspath(args.sample)
    args.out = os.path.abspath(args.out)
    deadline = time.time() + args.seconds
    args.shots = os.path.abspath(args.shots or args.out)
    os.makedirs(args.out, exist_ok=True)
    os.makedirs(args.shots, exist_ok=True)
    console = Console(os.path.join(args.out, "run.txt"), args.verbose)
    prog = os.path.join(args.sample, "zendral")
    log = os.path.join(prog, "CZQZendrallog.txt")
    if os.path.exists(log):
        os.remove(log)
    register(args.sample, "registry.reg")
    if args.controls:
        register(args.sample, "controls.reg")

    lines = queue.Queue()
    server_cmd = [sys.executable, "-u", os.path.join(ROOT, "tests", "peer", "practice_server.py"),
                  "--port", "0", "--games", str(args.games)]
    if not args.play:
        server_cmd.append("--trust-all")
    if args.delay is not None:
        server_cmd += ["--delay", str(args.delay)]
    procs = []
    server = subprocess.Popen(server_cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    procs.append(server)
    threading.Thread(target=reader, args=(server, "server", lines), daemon=True).start()
    port = None
    rc = 1
    shots = []
    try:
        while port is None and time.time() < deadline:
            tag, line = lines.get(timeout=max(0.1, deadline - time.time()))
            if line is None:
                raise RuntimeError("the practice server ended")
            say("%s %s" % (tag, line))
            if line.startswith("port "):
                port = int(line.split()[1])
        console.step("practice server up on port %d" % port)
        report = os.path.join(args.out, "lobby.txt")
        if os.path.exists(report):
            os.remove(report)
        lobby_cmd = [WINE_RUN, args.lobby, "ZendralRunReady", wine_path(report), "--room"]
        mapping = "ZendralRunLaunch%d" % os.getpid()
        if args.launch == "mapping":
            lobby_cmd += ["--launch", mapping, "practice:%d" % port]
        lobby = subprocess.Popen(lobby_cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        procs.append(lobby)
        if args.launch == "mapping":
            values = [mapping]
            # The client reads the mapping at once: the lobby must have made it.
            if not wait_for_line(report, "ready window=", deadline):
                raise RuntimeError("the fake lobby did not start")
        else:
            values = ["1", "player0", "Player0", "room1", "7", "login-text", "127.0.0.1",
                      str(port), "-", "127.0.0.1", "1", "L2", "100"]
            if args.launch == "values14":
                values.append("0")
        env = dict(os.environ)
        if not args.play:
            env["ZENDRAL_BOX_RECORD"] = "1"
        run_state = os.path.join(prog, "player0.txt")
        if os.path.exists(run_state):
            os.remove(run_state)
        client = subprocess.Popen([WINE_RUN, os.path.join(prog, "zendral.exe")] + values, cwd=prog,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
        procs.append(client)
        threading.Thread(target=reader, args=(client, "client", lines), daemon=True).start()
        say("client started at seat 0 (%s), server port %d" % (args.launch, port))
        console.step("client started at seat 0 with the lobby's %s" % (
            "launch mapping" if args.launch == "mapping" else "launch values"))
        pending = []  # (due time, shot name)
        done = False
        results = 0
        server_gone = False
        while time.time() < deadline:
            now = time.time()
            for due, name in [p for p in pending if p[0] <= now]:
                pending.remove((due, name))
                if name == "drop":
                    say("server stopped: the connection is lost")
                    console.step("server stopped: the connection is lost")
                    stop(server)
                else:
                    path = shot(args.shots, name)
                    if path:
                        shots.append(path)
            if done and not pending:
                break
            try:
                tag, line = lines.get(timeout=0.2)
            except queue.Empty:
                if client.poll() is not None and not pending:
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
                if results == 0:
                    say("run-state file %s" % (
                        "present" if os.path.exists(run_state) else "absent"))
                console.step("dealt: game %d" % (results + 1))
                pending += [(time.time() + 4, "deal-%d" % (results + 1)),
                            (time.time() + 15, "play-%d" % (results + 1))]
                if args.drop:
                    pending = [p for p in pending if p[1].startswith("deal")]
                    pending.append((time.time() + 5, "drop"))
            elif line.startswith("result"):
                results += 1
                console.step("result of game %d: places by seat %s" % (results, line[7:]))
                pending = [p for p in pending if not p[1].startswith("play")]
                pending.append((time.time() + 1.5, "result-%d" % results))
            elif line == "done" or line.startswith("error") or line == "client gone":
                if line.startswith("error"):
                    console.step("practice server: " + line)
                done = True
        say("games finished %d of %d" % (results, args.games))
        # The server has ended the game: the client leaves by itself.
        try:
            client.wait(max(0.1, deadline - time.time()))
            say("client ended by itself with %d" % client.returncode)
        except subprocess.TimeoutExpired:
            say("client still running at the deadline: stopped")
            console.step("the program was still running at the deadline: stopped")
            stop(client)
        played = results >= args.games or args.drop
        ended = client.returncode == 0 and played and (server_gone or done)
        rc = 0 if ended else 1
        say("run-state file %s" % ("left" if os.path.exists(run_state) else "gone"))
        left = len(zendral_processes())
        say("zendral processes left %d" % left)
        if shots:
            console.step("screenshots: " + " ".join(os.path.relpath(p) for p in shots))
        if ended:
            console.step("done: %d of %d games played, the program left by itself" % (
                results, args.games))
        else:
            console.step("failed: %d of %d games played, the program's exit code %s" % (
                results, args.games, client.returncode))
    except (RuntimeError, queue.Empty) as e:
        console.step("failed: %s" % (e or "no word from the practice server"))
    finally:
        for p in reversed(procs):
            stop(p)
        if args.controls:
            # The prefix may be the tests' too: they expect the controls unregistered.
            register(args.sample, "controls-removed.reg")
    if os.path.exists(log):
        say("== " + log)
        for line in log_tail(log, 10 ** 6):
            say(line)
        if rc:
            print("\n".join(log_tail(log)), flush=True)
        console.step("the program's log: " + os.path.relpath(log))
    console.step("every line of the server and the client: " + os.path.relpath(console.file.name))
    return rc


if __name__ == "__main__":
    sys.exit(main())
