"""zendral.exe at seat 0 from the lobby's thirteen values: the notice
"正在与游戏服务器连接..." stands once while the connection is made, and no
window with it is left while the login waits for its answer or at the table.
The lobby's SOCKS proxy (a scripted one, set in the registry) holds its answer
while the connection is made; the practice server holds the login's answer;
window_probe lists the desktop's top-level windows at each hold and once the
server has the ready message 520.

    test_login_notice.py BUILD-BIN WORK-FOLDER"""

import os
import signal
import socket
import subprocess
import sys
import threading
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "peer"))
sys.path.insert(0, os.path.join(ROOT, "tools"))

from failed_run import END_PICTURE, WINE_ERRORS, run, shoot_display, wine_output  # noqa: E402
from run_game import stop, wine_path  # noqa: E402
from top_windows import WindowProbe, shown_with_text  # noqa: E402
from zqpeer import framework, wine  # noqa: E402
from zqpeer.practice import ClientGone, PracticeTable, RulesProbe  # noqa: E402
from zqpeer.server import Connection  # noqa: E402
from zqpeer.socks import SocksProxy  # noqa: E402

BIN = WORK = ""
WINE_RUN = os.path.join(ROOT, "tools", "wine-run.sh")
CONNECTING = "正在与游戏服务器连接..."
READING_PLAYERS = "正在读取游戏者信息..."
HOLD = 120  # seconds a hold lasts at most: a loaded machine brings Wine up slowly


class Hold:
    """A point where a peer stops until the test has looked: `reached` once it
    is there, and it goes on at `release`."""

    def __init__(self):
        self.reached = threading.Event()
        self.due = threading.Event()

    def stop_here(self, *_):
        self.reached.set()
        self.due.wait(HOLD)

    def release(self):
        self.due.set()


class HeldLoginTable(PracticeTable):
    """The practice table with its login answer held, noting the ready message."""

    def __init__(self, *args, login_hold, ready, **kwargs):
        super().__init__(*args, **kwargs)
        self.login_hold = login_hold
        self.ready = ready

    def send(self, *msgs):
        for m in msgs:
            if m.msg_id == framework.LOGIN_REPLY:
                self.login_hold.stop_here()
            super().send(m)

    def wait_for(self, ids, timeout, stop=lambda: False):
        m = super().wait_for(ids, timeout, stop)
        if m is not None and m.msg_id == framework.CLIENT_READY:
            self.ready.set()
        return m


def end_program(client):
    """Stops the program: its launcher, then the Windows process, which
    outlives a stopped launcher."""
    stop(client)
    prefix = ("WINEPREFIX=" + os.environ.get("WINEPREFIX", "")).encode()
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                program = f.read().split(b"\0")[0].lower()
            with open("/proc/%s/environ" % pid, "rb") as f:
                env = f.read().split(b"\0")
            if program.endswith(b"zendral.exe") and prefix in env:
                os.kill(int(pid), signal.SIGKILL)
        except OSError:
            pass


class Server:
    def __init__(self, login_hold, ready):
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)
        self.listener.settimeout(HOLD)
        self.port = self.listener.getsockname()[1]
        self.login_hold = login_hold
        self.ready = ready
        self.lines = []
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        try:
            sock, _ = self.listener.accept()
        except OSError as e:
            self.lines.append("no client: %r" % e)
            return
        conn = Connection(sock)
        rules = RulesProbe()
        try:
            HeldLoginTable(conn, rules, login_hold=self.login_hold, ready=self.ready,
                           say=self.lines.append).run()
        except (ClientGone, TimeoutError, ValueError, OSError) as e:
            self.lines.append("ended: %r" % e)
        finally:
            conn.close()
            rules.close()


class LoginNotice(unittest.TestCase):
    # (moment, the hold that marks it, visible windows with the connecting text)
    MOMENTS = (("the connection is made", "connect", 1),
               ("the login waits for its answer", "login", 0),
               ("the server has the ready message", "ready", 0))

    @classmethod
    def setUpClass(cls):
        sample = os.path.join(WORK, "sample")
        subprocess.check_call([os.path.join(ROOT, "tools", "sample-install.sh"), BIN, sample],
                              stdout=subprocess.DEVNULL)
        subprocess.check_call([WINE_RUN, "regedit", "/S",
                               wine_path(os.path.join(sample, "registry.reg"))])
        holds = {"connect": Hold(), "login": Hold()}
        ready = threading.Event()
        cls.server = Server(holds["login"], ready)
        cls.seen = {}
        cls.client = None
        with SocksProxy(hold=holds["connect"].stop_here) as proxy, \
                WindowProbe(BIN) as probe:
            wine.set_proxy("127.0.0.1", proxy.port, 4)
            try:
                probe.windows()  # the probe is up before the program starts
                prog = os.path.join(sample, "zendral")
                values = ["1", "player0", "Player0", "room1", "7", "login-text", "127.0.0.1",
                          str(cls.server.port), "-", "127.0.0.1", "1", "L2", "100"]
                with wine_output(WORK, "client") as out:
                    cls.client = subprocess.Popen(
                        [WINE_RUN, os.path.join(prog, "zendral.exe")] + values, cwd=prog,
                        stdout=out, stderr=subprocess.STDOUT, env=dict(os.environ, **WINE_ERRORS))
                for _, name, _count in cls.MOMENTS:
                    reached = holds[name].reached if name in holds else ready
                    if not reached.wait(HOLD):
                        break
                    cls.seen[name] = probe.windows()
                    if name in holds:
                        holds[name].release()
            finally:
                shoot_display(os.path.join(WORK, END_PICTURE))
                for hold in holds.values():
                    hold.release()
                end_program(cls.client)
                wine.clear_proxy()
                cls.server.listener.close()

    def test_the_connecting_notice_stands_once_and_only_while_the_connection_is_made(self):
        for moment, name, count in self.MOMENTS:
            with self.subTest(moment):
                self.assertIn(name, self.seen, "\n".join(self.server.lines))
                self.assertEqual(count, shown_with_text(self.seen[name], CONNECTING),
                                 self.seen[name])

    def test_no_notice_is_left_during_the_login_wait(self):
        for text in (CONNECTING, READING_PLAYERS):
            with self.subTest(text):
                self.assertEqual(0, shown_with_text(self.seen.get("login", []), text))


if __name__ == "__main__":
    BIN, WORK = sys.argv[1], sys.argv[2]
    run(WORK, lambda: {"CZQZendrallog.txt": os.path.join(WORK, "sample", "zendral",
                                                         "CZQZendrallog.txt")},
        argv=sys.argv[:1])
