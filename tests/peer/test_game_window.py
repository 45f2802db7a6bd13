"""The scripted games of test_game.py with the real table view: table_host.exe
--window shows the table in a window on the display while the scripted server
plays the other three seats. Screenshots at the deal, during a trick, at the
tribute and at the result panel go to ZQ_SHOT_DIR (the build tree); pixel
probes on the generated theme check that the right picture is at the right place
(every theme picture has a colour of its own, read 4 pixels inside its corner)."""

import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import test_game  # noqa: E402
from test_game import GameRun, ScriptedGame  # noqa: E402
from zqpeer.host import WAIT, TableHost  # noqa: E402

# The colours of the generated theme (tools/art/table_theme_art.py): red and
# green by kind, blue 8 + 2 x the picture's load index.
PICTURE = {
    "clock": (236, 236, 8 + 2 * 21),
    "takeout": (226, 140, 8 + 2 * 22),
    "takeout_disable": (120, 120, 8 + 2 * 24),
    "CanntTake": (226, 140, 8 + 2 * 31),
    "loser": (60, 40, 8 + 2 * 33),
    "shanggong_disable": (120, 120, 8 + 2 * 42),
    "buchu": (210, 40, 8 + 2 * 53),
    "continue": (226, 140, 8 + 2 * 48),
}
SHOT_DIR = os.environ.get("ZQ_SHOT_DIR") or os.path.join(
    os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "build",
    "win64", "shots", "table_window")


class WindowHost(TableHost):
    """table_host --window, with screenshots and probes at the scripted points."""

    def __init__(self, values, folder, test, prefix):
        super().__init__(["--window"] + list(values), folder)
        self.t = test
        self.prefix = prefix
        self.shots = []
        self.done = set()

    # ---- what the window shows ------------------------------------------------------
    def rect(self, *what):
        self.command("rect " + " ".join(str(w) for w in what))
        for line in reversed(self.lines[:self._pos]):
            if line.startswith("rect "):
                return [int(v) for v in line.split()[1:]]
        raise AssertionError("no rect line")

    def pixel(self, x, y):
        self.command("pixel %d %d" % (x, y))
        for line in reversed(self.lines[:self._pos]):
            if line.startswith("pixel "):
                return tuple(int(v) for v in line.split()[1:])
        raise AssertionError("no pixel line")

    def probe(self, name, x, y):
        got = self.pixel(x, y)
        self.t.assertEqual(PICTURE[name], got, "%s expected at (%d, %d)" % (name, x, y))

    def wait_for_picture(self, name, x, y, seconds=60.0):
        """Until the picture shows at (x, y); the deadline only catches a hang."""
        end = time.monotonic() + seconds
        while self.pixel(x, y) != PICTURE[name] and time.monotonic() < end:
            time.sleep(0.1)

    def probe_rect(self, name, *what):
        left, top, right, bottom = self.rect(*what)
        self.t.assertLess(left, right, "%s: %r is empty" % (name, what))
        self.probe(name, left + 4, top + 4)

    def shot(self, name):
        os.makedirs(SHOT_DIR, exist_ok=True)
        path = os.path.join(SHOT_DIR, "%s_%s.png" % (self.prefix, name))
        if os.path.exists(path):
            os.remove(path)
        from zqpeer.wine import wine_path
        self.command("shot " + wine_path(path))
        self.t.assertTrue(os.path.getsize(path) > 1000, path)
        self.shots.append(path)

    def once(self, key):
        if key in self.done:
            return False
        self.done.add(key)
        return True

    # ---- the scripted points -----------------------------------------------------------
    def expect(self, pattern, timeout=WAIT):
        m = super().expect(pattern, timeout)
        # The probes' own lines must not carry the script past lines it still expects.
        pos = self._pos
        self.hook(pattern)
        self._pos = pos
        return m

    def hook(self, pattern):
        if pattern == r"view SetHandCards 6 .*" and self.once("deal"):
            self.shot("deal")
            # The own hand's cards where the layout puts the hand: a card face, not felt.
            left, top, right, bottom = self.rect("hand")
            r, g, b = self.pixel(left + 40, bottom - 20)
            self.t.assertTrue(min(r, g, b) > 150 or max(r, g, b) < 90 or r > g + 40,
                              "no card at the hand: %r" % ((r, g, b),))
        elif pattern == r"view SetButtonState 3 1" and self.once("trick"):
            self.wait_state(r"schedule 7 cur 3 .*")
            self.shot("trick")
            self.probe_rect("CanntTake", "button", 3)
            self.probe_rect("clock", "clock", 3)
        elif pattern == r"view StartTimer 103 500" and self.once("result"):
            self.wait_state(r"schedule 9 .*")
            # The result panel shows once its timer fired and the view drew it.
            self.wait_for_picture("loser", 150 + 4, 210 + 4)
            self.shot("result")
            self.probe("loser", 150 + 4, 210 + 4)
            self.probe_rect_continue()

    def probe_rect_continue(self):
        # Centred below the panel: the continue button 320 below the panel's top.
        self.probe("continue", 500 - 60 + 4, 210 + 320 + 4)

    def command(self, line, timeout=WAIT):
        if line == "select c3 d3" and self.once("takeout"):
            pos = self._pos
            self.probe_rect("takeout_disable", "button", 0)
            self._pos = pos
            super().command(line, timeout)
            pos = self._pos
            self.probe_rect("takeout", "button", 0)
            self._pos = pos
            return
        if line == "tribute sA" and self.once("tribute"):
            pos = self._pos
            self.shot("tribute")
            self.probe_rect("shanggong_disable", "button", 4)
            self._pos = pos
        super().command(line, timeout)


class WindowGame(ScriptedGame):
    def play_window(self, seat, role, prefix):
        hosts = []
        original = test_game.TableHost

        def make(values, folder):
            h = WindowHost(values, folder, self, prefix)
            hosts.append(h)
            return h

        test_game.TableHost = make
        try:
            self.play(seat, role)
        finally:
            test_game.TableHost = original
        return hosts[0]

    def test_seat1_two_games_in_a_window_with_screenshots(self):
        host = self.play_window(1, "tribute", "seat1")
        names = [os.path.basename(p) for p in host.shots]
        self.assertEqual(["seat1_deal.png", "seat1_trick.png", "seat1_result.png",
                          "seat1_tribute.png"], names)

    def test_seat2_two_games_in_a_window(self):
        host = self.play_window(2, "return", "seat2")
        self.assertIn("seat2_result.png", [os.path.basename(p) for p in host.shots])


if __name__ == "__main__":
    unittest.main(defaultTest=["WindowGame.test_seat1_two_games_in_a_window_with_screenshots",
                               "WindowGame.test_seat2_two_games_in_a_window"])
