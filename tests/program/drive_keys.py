"""zendral.exe at the practice table driven by its keys: each key of the table's
accelerator table pressed through the system's input at the program's window
does what its command does (Alt+H the other sort order, Alt+C the window's
picture as a JPEG in a snapshot folder it makes, with its path in the chat
pane, Alt+S ready; the other keys leave the table as it is); then the server
plays the game for the seat (without trust play) to its result, and the
result panel's exit button says good-bye (514) and closes the program without
asking anything.

    drive_keys.py BUILD-BIN WORK-FOLDER"""

import os
import re
import shutil
import struct
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from drive_client import (PHASE_PLAY, ROOT, STATE_WAIT, WINE_RUN, ProgramRun,  # noqa: E402
                          RecordingTable, program_files, shot_folder)
from failed_run import run  # noqa: E402
from run_game import register, wine_path  # noqa: E402
from zqpeer import codec, framework, game  # noqa: E402
from zqpeer.practice import ClientGone  # noqa: E402

BIN = WORK = ""
SEED = 7
SETTINGS_KEY = r"HKCU\Software\Brennolux\Game\Zendral\Settings"
SHOT_LINE = "截图文件保存在:"
# (modifier, key, what the table shows of it), in the ready phase and, once the
# cards are dealt (the deal sets the sort order afresh), during the play.
KEYS = [
    ("alt", "O", "nothing"),
    ("alt", "R", "nothing"),
    ("-", "0x70", "nothing"),      # F1
    ("shift", "0x70", "nothing"),  # Shift+F1
    ("alt", "C", "screenshot"),
    ("alt", "S", "ready"),
    ("alt", "H", "sort order"),
]


class SeenConnection:
    """The server's connection, keeping the id of every message the client sends."""

    def __init__(self, conn):
        self.conn = conn
        self.seen = []

    def read_message(self, timeout):
        msg = self.conn.read_message(timeout)
        self.seen.append(msg.msg_id)
        return msg

    def __getattr__(self, name):
        return getattr(self.conn, name)


class KeysTable(RecordingTable):
    """The server plays the client's seat with the others, without telling it
    trust play, in a room that lets a player leave after a game (so the result
    panel has its exit button); it records every message id the client sends
    and, after the game's result, waits for the client's good-bye."""

    def __init__(self, conn, *a, **kw):
        super().__init__(SeenConnection(conn), *a, **kw)

    def send(self, *msgs):
        super().send(*(self.allowing_exit(m) for m in msgs))

    @staticmethod
    def allowing_exit(msg):
        if msg.msg_id != game.INITIALIZE:
            return msg
        body = bytearray(msg.body)
        struct.pack_into("<I", body, 8, 1)  # the room's leave switch
        return codec.Message(msg.msg_id, bytes(body))

    def server_plays(self, seat):
        return True

    @property
    def seen(self):
        return self.conn.seen

    @property
    def bye(self):
        return framework.BYE in self.conn.seen

    def run(self):
        try:
            self.enter()
            self.play_game(0)
            end = time.monotonic() + 120
            while not self.bye and time.monotonic() < end:
                self._pump(0.2)
        except ClientGone:
            pass
        self.finished = True


class KeysRun(ProgramRun):
    def __enter__(self):
        # A fresh profile for what the keys change: the default snapshot folder
        # (which must not exist yet) and the default sort order.
        for value in ("SnapshotPath", "SortMode"):
            subprocess.call([WINE_RUN, "reg", "delete", SETTINGS_KEY, "/v", value, "/f"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(os.path.join(self.sample, "zendral", "snapshot"), ignore_errors=True)
        os.environ["ZENDRAL_BOX_RECORD"] = "1"  # a question box would be a log line
        # The chat pane's control, registered for this run only: the build's own
        # sample names the controls, here at this sample's folder.
        os.makedirs(self.work, exist_ok=True)
        built = os.path.join(os.path.dirname(self.bin), "sample")
        for name in ("controls.reg", "controls-removed.reg"):
            with open(os.path.join(built, name), "rb") as f:
                text = f.read()
            text = text.replace(reg_path(os.path.join(built, "zendral")),
                                reg_path(os.path.join(self.sample, "zendral")))
            with open(os.path.join(self.work, name), "wb") as f:
                f.write(text)
        register(self.work, "controls.reg")
        return super().__enter__()

    def __exit__(self, *exc):
        try:
            super().__exit__(*exc)
        finally:
            register(self.work, "controls-removed.reg")

    def _serve(self, conn):
        self.table = KeysTable(conn, self.rules, **self.table_kw)
        self.table.run()


def reg_path(folder: str) -> bytes:
    """A folder as a .reg file writes it: its Windows path with doubled backslashes."""
    return wine_path(folder).replace("\\", "\\\\").encode("latin-1")


def sort_mode():
    got = subprocess.run([WINE_RUN, "reg", "query", SETTINGS_KEY, "/v", "SortMode"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.decode(
                             "latin-1")
    m = re.search(r"SortMode\s+REG_DWORD\s+0x([0-9a-fA-F]+)", got)
    return int(m[1], 16) if m else None


def chat_line(driver) -> str:
    """The chat pane's last line, in the program's code page."""
    return driver.ask("chat")[len("chat "):].encode("latin-1").decode("gbk", "replace")


def unix_path(win: str) -> str:
    assert win.startswith("Z:"), win
    return win[2:].replace("\\", "/")


class ProgramKeys(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.effects = {}
        with KeysRun(BIN, WORK, seed=SEED, games=1, delay=0.3, pause=0.5) as run:
            try:
                cls.drive(run)
            except BaseException as e:
                run.driver.ask("shot " + wine_path(os.path.join(shot_folder(BIN, "keys"),
                                                                 "failure.png")))
                raise AssertionError("%s\n-- client log:\n%s" % (e, run.log_tail())) from e
        cls.sort_after = sort_mode()

    @classmethod
    def drive(cls, run):
        d, e = run.driver, cls.effects
        run.find_players()
        assert run.wait(lambda: d.seek("start") is not None, STATE_WAIT), "the start button never showed"
        table = run.table
        for modifier, key, what in KEYS:
            sent = len(table.seen)
            d.ask("key %s %s" % (key, modifier))
            if what == "screenshot":
                assert run.wait(lambda: SHOT_LINE in chat_line(d), STATE_WAIT), "no chat line"
                e["chat"] = chat_line(d)
            elif what == "ready":
                assert run.wait(lambda: game.CONTINUE in table.seen, STATE_WAIT), "no ready"
                e["start hidden"] = run.wait(lambda: d.seek("start") is None, STATE_WAIT)
                e["log at the ready"] = run.log_tail(400)
                assert run.wait(lambda: table.phase == PHASE_PLAY, STATE_WAIT), "no deal"
            elif what == "sort order":
                # Seen in the profile the program writes at its end.
                assert d.ask("alive 30000") == "alive 1"
            else:
                # The key's command has come and gone once the program answers again.
                assert d.ask("alive 30000") == "alive 1"
                e.setdefault("sent by the other keys", []).extend(
                    v for v in table.seen[sent:] if v != framework.KEEPALIVE)
        e["ready before the countdown"] = [v for v in table.seen if v == game.CONTINUE]
        # The server plays the game to its result; the panel's exit button ends it.
        assert run.wait(lambda: table.results, 600), "the game never ended"
        assert run.wait(lambda: d.seek("exit") is not None, STATE_WAIT), "no exit button"
        d.press_picture("exit")
        assert run.wait(lambda: table.bye, STATE_WAIT), "no good-bye"
        assert run.wait(lambda: run.client.poll() is not None, STATE_WAIT), "the program stayed"
        e["after the result"] = [v for v in table.seen if v != framework.KEEPALIVE]
        e["log"] = run.log_tail(400)

    def test_alt_c_writes_the_windows_jpeg_into_the_folder_it_made_and_says_where(self):
        line = self.effects["chat"]
        # The line as the chat control keeps it: its look first, then the text.
        self.assertIn(SHOT_LINE, line)
        path = unix_path(line[line.index(SHOT_LINE) + len(SHOT_LINE):])
        folder = os.path.dirname(path)
        self.assertEqual(os.path.join(WORK, "sample", "zendral", "snapshot"), folder)
        self.assertRegex(os.path.basename(path),
                         r"^\d{4}年\d{2}月\d{2}日\d{2}时\d{2}分\d{2}秒\d{3}\.jpg$")
        with open(path, "rb") as f:
            self.assertEqual(b"\xff\xd8\xff", f.read(3))

    def test_alt_s_is_the_ready_and_alt_h_the_other_sort_order(self):
        self.assertEqual([game.CONTINUE], self.effects["ready before the countdown"])
        self.assertTrue(self.effects["start hidden"])
        # The key's ready, not the countdown's at its end.
        self.assertNotIn("【发送OverTime】", self.effects["log at the ready"])
        # The default order is 1; the program stores the one it ends with.
        self.assertEqual(0, self.sort_after)

    def test_the_other_keys_send_nothing(self):
        self.assertEqual([], self.effects["sent by the other keys"])

    def test_the_exit_button_says_good_bye_and_closes_without_a_question(self):
        sent = self.effects["after the result"]
        self.assertIn(framework.BYE, sent)
        self.assertNotIn(framework.LEAVE_REQUEST, sent)
        self.assertNotIn("box id=", self.effects["log"])
        # The click's close, not the result countdown's at its end.
        self.assertNotIn("【发送OverTime】", self.effects["log"])


if __name__ == "__main__":
    BIN, WORK = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(WORK, exist_ok=True)
    run(WORK, lambda: program_files(WORK), argv=sys.argv[:1])
