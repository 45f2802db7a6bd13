"""zendral.exe plays one whole game: installed from the build as a sample,
started with the lobby's launch values at seat 0 against the practice server,
which plays every seat (trust play). The run must reach the result, and the
ready message must leave only after the game's handlers were registered (the
server deals only after it).

    test_program.py BUILD-BIN WORK-FOLDER"""

import os
import subprocess
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BIN = WORK = ""

# The document's start, where it registers the game's handlers, and the
# start-up's line after the ready message was sent.
HANDLERS_LINE = "[Start]"
READY_LINE = "start-up: ready sent"


class ProgramGame(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        sample = os.path.join(WORK, "sample")
        subprocess.check_call([os.path.join(ROOT, "tools", "sample-install.sh"), BIN, sample],
                              stdout=subprocess.DEVNULL)
        proc = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "run_game.py"),
                               "--sample", sample, "--out", os.path.join(WORK, "run"),
                               "--seconds", "200", "--lobby", os.path.join(BIN, "fake_lobby.exe")],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=280)
        cls.rc = proc.returncode
        cls.out = proc.stdout.decode("utf-8", "replace").splitlines()

    def index_of(self, text):
        for i, line in enumerate(self.out):
            if text in line:
                return i
        self.fail("no line with %r in:\n%s" % (text, "\n".join(self.out[-40:])))

    def test_game_reaches_its_result(self):
        self.assertEqual(self.rc, 0, "\n".join(self.out[-40:]))
        self.index_of("server client player0 at seat 0")
        self.index_of("server result ")
        self.index_of("games finished 1 of 1")

    def test_ready_is_sent_after_the_handlers(self):
        self.assertLess(self.index_of(HANDLERS_LINE), self.index_of(READY_LINE))

    def test_the_log_shows_the_deal_and_the_result(self):
        self.index_of("本局结果")

    def test_screenshots_of_the_table_are_written(self):
        for name in ("deal-1", "result-1"):
            path = os.path.join(WORK, "run", name + ".png")
            self.assertTrue(os.path.getsize(path) > 1000, path)


if __name__ == "__main__":
    BIN, WORK = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
