"""window_probe's frame and help commands under Wine: the frame's sizing modes
and hit codes, creation from the theme, custom caption buttons, and the lobby's
show/hide reaching only this process's skinned dialogs (two probes)."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "peer"))

from zqpeer.tool import ToolProcess  # noqa: E402

HWND = re.compile(r"^hwnd (0x[0-9A-F]+)$")
HTCAPTION, HTTOP, HTLEFT = 2, 12, 10


def start():
    probe = ToolProcess(None, "ZQ_WINDOW_PROBE", "window_probe.exe", encoding="gbk")
    probe.__enter__()
    return probe


def stop(probe):
    probe.write_line("quit")
    probe.__exit__(None, None, None)


class ProbeFrame(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.probe = start()
        cls.other = start()

    @classmethod
    def tearDownClass(cls):
        stop(cls.probe)
        stop(cls.other)

    def ask(self, line, probe=None, timeout=30.0):
        p = probe or self.probe
        p.write_line(line)
        return p.next_line(timeout)

    def window(self, line, probe=None):
        answer = self.ask(line, probe)
        m = HWND.match(answer)
        self.assertIsNotNone(m, answer)
        return m.group(1)

    def test_height_only_frame_drags_by_its_sides_and_does_not_maximise(self):
        self.window("frame 800 600 CanNotChangeWidth=1")
        self.assertEqual("hit %d" % HTCAPTION, self.ask("hit 0 300"))
        self.assertEqual("hit %d" % HTTOP, self.ask("hit 400 1"))
        self.assertEqual("state visible 1 zoomed 0 maxbox 0 buttons 6", self.ask("state"))
        self.assertEqual("state visible 1 zoomed 0 maxbox 0 buttons 6", self.ask("sys F030"))

    def test_top_strip_is_two_pixels_then_the_title_drags(self):
        self.window("frame 800 600")
        self.assertEqual("hit %d" % HTTOP, self.ask("hit 400 1"))
        self.assertEqual("hit %d" % HTCAPTION, self.ask("hit 400 2"))
        self.assertEqual("hit %d" % HTLEFT, self.ask("hit 0 300"))

    def test_missing_bottom_edge_fails_and_missing_close_does_not(self):
        self.assertEqual("error frame not created", self.ask("frame 800 600 frame21="))
        self.window("frame 800 600 frameclose=")
        self.assertEqual("state visible 1 zoomed 0 maxbox 1 buttons 6", self.ask("state"))

    def test_added_custom_button_answers_its_code(self):
        self.window("frame 800 600")
        answer = self.ask("button 3")
        m = re.match(r"^button 3 code 103 at (\d+) (\d+)$", answer)
        self.assertIsNotNone(m, answer)
        self.assertEqual("hit 103", self.ask("hit %s %s" % m.groups()))

    def test_lobby_hides_this_process_and_its_dialogs_only(self):
        mine = self.window("dialog 200 120")
        theirs = self.window("dialog 200 120", self.other)
        self.window("frame 800 600")
        self.assertEqual("lobby visible 1 hidden 0", self.ask("lobby 2"))
        self.assertEqual("visible 1", self.ask("visible " + mine))
        self.assertEqual("lobby visible 0 hidden 1", self.ask("lobby 0"))
        self.assertEqual("visible 0", self.ask("visible " + mine))
        self.assertEqual("visible 1", self.ask("visible " + theirs, self.other))
        self.assertEqual("lobby visible 1 hidden 0", self.ask("lobby 1"))
        self.assertEqual("visible 1", self.ask("visible " + mine))

    def test_help_kinds_answer_their_windows(self):
        self.window("help 0 https://help.example/detail")
        self.window("help 1")
        self.window("help 2 https://help.example/page")


if __name__ == "__main__":
    unittest.main()
