"""zendral.exe from the sample at seat 0 against a practice table served here,
with the browser library and the music library recording (pages do not render
and no sound plays under Wine here):
- the table's initial update, inside start-up and before the ready message,
  logs its line and asks the music library to play the background music over
  and over, with no setup dialog ever opened;
- before the first game the server pushes a page (message 585); the program
  shows it in its popup, and when the page closes itself by script (the
  recording WebBrowser control's window.close(), played through
  tests/tools/client_driver) the popup hides. The table holds the game until
  those checks are done; the program then plays it out on trust and leaves.

    drive_notice_and_music.py BUILD-BIN WORK-FOLDER"""

import ctypes
import ctypes.util
import os
import re
import select
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from drive_client import ProgramRun, program_files  # noqa: E402
from failed_run import run  # noqa: E402
from run_game import wine_path  # noqa: E402
from zqpeer import framework  # noqa: E402

BIN = WORK = ""
NOTICE_TITLE = "News"
NOTICE_URL = "http://127.0.0.1:9/closes-itself.html"
POPUP_TITLE = "温馨提示 - " + NOTICE_TITLE
READY_LINE = "start-up: ready sent"

IN_MODIFY, IN_CLOSE_WRITE, IN_MOVED_TO, IN_CREATE = 0x2, 0x8, 0x80, 0x100


def wait_for_text(path: str, text: str, timeout: float) -> bool:
    """Waits until the file holds the text: woken by each change of its folder
    (inotify), never by a clock; False at the deadline."""
    libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
    fd = libc.inotify_init1(os.O_NONBLOCK)
    assert fd >= 0, ctypes.get_errno()
    try:
        mask = IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE
        assert libc.inotify_add_watch(fd, os.path.dirname(path).encode(), mask) >= 0
        end = time.monotonic() + timeout
        while True:
            try:
                with open(path, "rb") as f:
                    if text.encode("gbk") in f.read():
                        return True
            except FileNotFoundError:
                pass
            left = end - time.monotonic()
            if left <= 0:
                return False
            if select.select([fd], [], [], left)[0]:
                os.read(fd, 65536)
    finally:
        os.close(fd)


def log_messages(path: str):
    """The log's messages, without the date, time, process and line number."""
    with open(path, "rb") as f:
        text = f.read().decode("gbk", "replace")
    return [line.split(" ", 3)[3] if line.count(" ") >= 3 else line
            for line in text.splitlines()]


def index_of(lines, pattern: str) -> int:
    for i, line in enumerate(lines):
        if re.search(pattern, line):
            return i
    raise AssertionError("no line matching %r" % pattern)


class NoticeAndMusic(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.makedirs(WORK, exist_ok=True)
        music = os.path.join(WORK, "music.txt")
        if os.path.exists(music):
            os.remove(music)
        checked = threading.Event()

        def push_page(table, number):
            # Before the first game: the page, then the game waits for the checks.
            if number == 0:
                table.send(framework.web_notice(NOTICE_TITLE, NOTICE_URL, 420, 320))
                checked.wait(120)

        env = {"ZENDRAL_BROWSER_RECORD": "1", "ZENDRAL_MUSIC_RECORD": wine_path(music),
               "ZENDRAL_BOX_RECORD": "1"}
        run = ProgramRun(BIN, WORK, client_env=env, trust_all=True, games=1, delay=0.05, pause=1.0,
                         before_game=push_page)
        with run:
            try:
                cls.shown = wait_for_text(run.log, "web notice shown", 90)
                cls.before = run.driver.ask("page")
                cls.closed = run.driver.ask("closepage")
                cls.after = run.driver.ask("page")
            finally:
                checked.set()
            run.close_table()
            try:
                cls.exit_code = run.client.wait(60)
            except Exception:  # noqa: BLE001 - the check below names it
                cls.exit_code = None
            cls.log_tail = run.log_tail(60)
        cls.messages = log_messages(run.log)
        with open(music, "rb") as f:
            cls.music = f.read().decode("gbk", "replace").splitlines()

    # ---- the pushed page
    @staticmethod
    def popup(line: str):
        """(visible, title) from the driver's page answer."""
        m = re.fullmatch(r"page visible=([01]) title=(.*)", line)
        assert m, line
        return m[1] == "1", m[2].encode("latin-1").decode("gbk")

    def test_the_pushed_page_shows_in_its_popup(self):
        self.assertTrue(self.shown, self.log_tail)
        self.assertEqual((True, POPUP_TITLE), self.popup(self.before))

    def test_a_page_that_closes_itself_by_script_hides_its_popup(self):
        self.assertEqual("closed 1", self.closed)
        self.assertEqual((False, POPUP_TITLE), self.popup(self.after))

    # ---- the music
    def test_the_initial_update_asks_the_music_library_for_the_music_first(self):
        plays = [line for line in self.music if line.startswith("play ")]
        self.assertEqual("init", self.music[0], self.music)
        self.assertTrue(plays, self.music)
        self.assertRegex(plays[0], r"^play .*\\sound\\bgm\.mp3 1$")

    def test_the_music_starts_inside_start_up_after_the_views_line(self):
        view = index_of(self.messages, r"^GameView\(\d+\), usernname:player0 , m_bSound:1$")
        music = index_of(self.messages, r"m_strMusicFile:.*\\sound\\bgm\.mp3$")
        ready = index_of(self.messages, re.escape(READY_LINE))
        self.assertLess(view, music)
        self.assertLess(music, ready)
        self.assertFalse([m for m in self.messages if "【设置】" in m], "no setup dialog was opened")

    def test_the_program_leaves_by_itself(self):
        self.assertEqual(0, self.exit_code, self.log_tail)


if __name__ == "__main__":
    BIN, WORK = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    run(WORK, lambda: program_files(WORK),
        suite=unittest.defaultTestLoader.loadTestsFromTestCase(NoticeAndMusic))
