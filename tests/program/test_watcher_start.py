"""zendral.exe started by the lobby as a spectator: while the server has not
yet shown it the game, its main window stays hidden behind the wait window
"正在读取游戏进程数据..." and its title ends with "（旁观）"; it is never shown
or activated during start-up, not even for a moment; the game show brings the
window up and the wait window goes. The practice server holds its game show
until the windows were looked at; window_probe lists the desktop's top-level
windows and records every show and activation of the program's windows as it
happens.

    test_watcher_start.py BUILD-BIN WORK-FOLDER"""

import os
import socket
import subprocess
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from failed_run import END_PICTURE, WINE_ERRORS, run, shoot_display, wine_output  # noqa: E402
from top_windows import WindowProbe, read_shows  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "peer"))

from zqpeer import game  # noqa: E402
from zqpeer.practice import ClientGone, PracticeTable, RulesProbe  # noqa: E402
from zqpeer.server import Connection  # noqa: E402

BIN = WORK = ""
WINE_RUN = os.path.join(ROOT, "tools", "wine-run.sh")
WAIT_TEXT = "正在读取游戏进程数据..."
SPECTATOR_MARK = "（旁观）"
SPECTATOR_SEAT = "5"  # the lobby's seats 5..8 watch seats 1..4


def wine_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class HeldShowTable(PracticeTable):
    """The practice table, with its game show held until released."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.show_due = threading.Event()
        self.show_held = threading.Event()

    def send(self, *msgs):
        for m in msgs:
            if m.msg_id == game.GAME_SHOW:
                self.show_held.set()
                self.show_due.wait(120)
            super().send(m)


class Server:
    def __init__(self):
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)
        self.port = self.listener.getsockname()[1]
        self.table = None
        self.ready = threading.Event()
        self.lines = []
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        sock, _ = self.listener.accept()
        conn = Connection(sock)
        rules = RulesProbe()
        self.table = HeldShowTable(conn, rules, seed=7, games=1, trust_all=True, delay=0.2,
                                   say=self.lines.append)
        self.ready.set()
        try:
            self.table.run()
        except (ClientGone, TimeoutError, ValueError, AssertionError, OSError) as e:
            self.lines.append("ended: %r" % e)
        finally:
            conn.close()
            rules.close()

    def close(self):
        if self.table:
            self.table.show_due.set()
        self.listener.close()


def stop(proc):
    if proc and proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


class SpectatorStart(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        sample = os.path.join(WORK, "sample")
        subprocess.check_call([os.path.join(ROOT, "tools", "sample-install.sh"), BIN, sample],
                              stdout=subprocess.DEVNULL)
        subprocess.check_call([WINE_RUN, "regedit", "/S",
                               wine_path(os.path.join(sample, "registry.reg"))])
        cls.server = Server()
        cls.procs = []
        os.makedirs(WORK, exist_ok=True)
        cls.record = os.path.join(WORK, "shows.txt")
        if os.path.exists(cls.record):
            os.remove(cls.record)
        cls.hidden = cls.shown = None
        cls.shows_held = cls.shows_after = []
        cls.probe = WindowProbe(BIN).__enter__()
        try:
            # Set before the program starts: its first window is recorded too.
            cls.probe.record_shows()
            with wine_output(WORK, "lobby") as out:
                cls.procs.append(subprocess.Popen(
                    [WINE_RUN, os.path.join(BIN, "fake_lobby.exe"), "ZendralSpectatorReady",
                     wine_path(os.path.join(WORK, "lobby.txt")), "--room"],
                    stdout=out, stderr=subprocess.STDOUT))
            prog = os.path.join(sample, "zendral")
            values = [SPECTATOR_SEAT, "watcher", "Watcher", "room1", "7", "login-text",
                      "127.0.0.1", str(cls.server.port), "-", "127.0.0.1", "1", "L2", "100"]
            env = dict(os.environ, ZQ_SHOW_RECORD=wine_path(cls.record), **WINE_ERRORS)
            with wine_output(WORK, "client") as out:
                cls.client = subprocess.Popen(
                    [WINE_RUN, os.path.join(prog, "zendral.exe")] + values, cwd=prog, env=env,
                    stdout=out, stderr=subprocess.STDOUT)
            cls.procs.append(cls.client)
            cls.hidden = cls.look_while_held()
            # The show waits for the client's ready, its start-up's last step:
            # every show of the start-up is in the record by now.
            cls.shows_held = read_shows(cls.record)
            cls.server.table.show_due.set()
            cls.shown = cls.look_until(lambda ws: any(
                v and t.endswith(SPECTATOR_MARK) for _, v, t, _ in ws), 60)
            cls.shows_after = read_shows(cls.record)
        finally:
            shoot_display(os.path.join(WORK, END_PICTURE))
            cls.probe.__exit__(None, None, None)
            cls.server.close()
            for p in reversed(cls.procs):
                stop(p)

    @classmethod
    def look_until(cls, done, seconds):
        deadline = time.time() + seconds
        windows = []
        while time.time() < deadline:
            windows = cls.probe.windows_by_handle()
            if done(windows):
                break
            time.sleep(0.3)
        return windows

    @classmethod
    def look_while_held(cls):
        """The windows once the server holds its show and start-up has titled the frame."""
        if not cls.server.ready.wait(120) or not cls.server.table.show_held.wait(120):
            return []
        return cls.look_until(lambda ws: any(t.endswith(SPECTATOR_MARK) for _, _, t, _ in ws), 60)

    def main_windows(self, windows):
        return [(v, t) for _, v, t, _ in windows if t.startswith("Zendral ")]

    def main_handle(self):
        handles = [h for h, _, t, _ in self.shown if t.startswith("Zendral ")]
        self.assertEqual(1, len(handles), self.shown)
        return handles[0]

    def test_before_the_show_the_main_window_is_hidden_and_titled_as_a_spectators(self):
        frames = self.main_windows(self.hidden)
        self.assertEqual([(False, "Zendral room1 Watcher[watcher]" + SPECTATOR_MARK)], frames,
                         "\n".join(self.server.lines))

    def test_the_start_up_never_shows_or_activates_the_main_window(self):
        handle = self.main_handle()
        self.assertEqual([], [(e, t) for e, h, t in self.shows_held if h == handle],
                         self.shows_held)

    def test_before_the_show_the_wait_window_is_shown_with_its_text(self):
        self.assertIn(True, [v for _, v, _, texts in self.hidden if WAIT_TEXT in texts.split("|")],
                      self.hidden)

    def test_the_game_show_brings_the_window_up_and_the_wait_window_goes(self):
        self.assertIn((True, "Zendral room1 Watcher[watcher]" + SPECTATOR_MARK),
                      self.main_windows(self.shown))
        self.assertNotIn(True,
                         [v for _, v, _, texts in self.shown if WAIT_TEXT in texts.split("|")])

    def test_the_game_show_is_the_main_windows_first_show(self):
        handle = self.main_handle()
        shows = [e for e, h, _ in self.shows_after[len(self.shows_held):] if h == handle]
        self.assertTrue(set(shows) & {"WM_SHOWWINDOW", "SWP_SHOWWINDOW"}, self.shows_after)


if __name__ == "__main__":
    BIN, WORK = sys.argv[1], sys.argv[2]
    run(WORK, lambda: {"CZQZendrallog.txt": os.path.join(WORK, "sample", "zendral",
                                                         "CZQZendrallog.txt"),
                       "shows.txt": os.path.join(WORK, "shows.txt")},
        argv=sys.argv[:1])
