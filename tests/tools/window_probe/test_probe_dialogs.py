"""window_probe's dialog commands end to end under Wine: each command answers
the lines its protocol promises, and the boxes end by their countdowns."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "peer"))

from zqpeer.tool import ToolProcess  # noqa: E402

HWND = re.compile(r"^hwnd 0x[0-9A-F]+$")
SHOWN = re.compile(r"^shown 0x[0-9A-F]+$")


class ProbeDialogs(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.probe = ToolProcess(None, "ZQ_WINDOW_PROBE", "window_probe.exe", encoding="gbk")
        cls.probe.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.probe.write_line("quit")
        cls.probe.__exit__(None, None, None)

    def ask(self, line, timeout=30.0):
        self.probe.write_line(line)
        return self.probe.next_line(timeout)

    def test_dialog_answers_its_window_and_destroy_takes_it(self):
        answer = self.ask("dialog 300 200 BorderWidth=4 CaptionHeight=20 Resize=1")
        self.assertRegex(answer, HWND)
        self.assertEqual("ok", self.ask("destroy " + answer.split()[1]))

    def test_dialog_without_size_is_an_error(self):
        self.assertTrue(self.ask("dialog x").startswith("error"))

    def test_msgbox_is_shown_then_counts_down_to_its_default(self):
        self.assertRegex(self.ask("msgbox 124 1 继续吗？\\n第二行"), SHOWN)
        self.assertEqual("result 7", self.probe.next_line(30))

    def test_inputbox_countdown_gives_no_answer(self):
        self.assertRegex(self.ask("inputbox 101 1 name?"), SHOWN)
        self.assertEqual("result 2", self.probe.next_line(30))
        self.assertEqual("answer -", self.probe.next_line(30))

    def test_plainbox_counts_down_too(self):
        self.assertRegex(self.ask("plainbox 0 1 plain"), SHOWN)
        self.assertEqual("result 1", self.probe.next_line(30))

    def test_about_and_wait_answer_their_windows(self):
        self.assertRegex(self.ask("about"), HWND)
        self.assertRegex(self.ask("wait 正在与游戏服务器连接..."), HWND)


if __name__ == "__main__":
    unittest.main()
