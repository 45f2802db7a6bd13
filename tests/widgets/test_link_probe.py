"""window_probe's hyperlink static: `link TEXT...` shows a CZQLinkStatic and
lists the links it recorded, `click N` clicks one; only absolute http and https
addresses reach the (recorded) shell."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "peer"))
from zqpeer.tool import ToolProcess  # noqa: E402


class WindowProbe(ToolProcess):
    def __init__(self):
        super().__init__(None, "ZQ_WINDOW_PROBE", "window_probe.exe", encoding="gbk")

    def command(self, line: str, last: str, timeout: float = 30.0):
        """Sends one command; its answer lines up to one starting with `last`."""
        self.write_line(line)
        lines = []
        while True:
            got = self.next_line(timeout)
            if got is None:
                raise EOFError("window_probe ended")
            lines.append(got)
            if got.startswith(last):
                return lines

    def link(self, text: str):
        """The links recorded for the text (the hwnd line left off)."""
        return self.command("link " + text, "hwnd ")[:-1]

    def click(self, n: int) -> str:
        return self.command("click %d" % n, ("open ", "refused"))[-1]


def gbk(s: str) -> str:
    """A text as the probe prints it back (its bytes read as latin-1)."""
    return s.encode("gbk").decode("latin-1")


class LinkProbeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.probe = WindowProbe().__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.probe.write_line("quit")
        cls.probe.__exit__(None, None, None)

    def test_anchor_and_bare_addresses_open_as_absolute_http(self):
        self.assertEqual(["link 1 www.x.cn/a", "link 2 https://y.cn"],
                         self.probe.link('see <A href="www.x.cn/a">here</a>, https://y.cn'))
        self.assertEqual("open http://www.x.cn/a", self.probe.click(1))
        self.assertEqual("open https://y.cn", self.probe.click(2))

    def test_address_without_host_refused(self):
        self.assertEqual(["link 1 http://"], self.probe.link('<A href="http://">none</a>'))
        self.assertEqual("refused", self.probe.click(1))

    def test_other_schemes_are_plain_text(self):
        for text in ('<A href="javascript:alert(1)">x</a>', '<A href="file:///c:/x">x</a>',
                     'run calc.exe', '\\\\host\\share'):
            with self.subTest(text=text):
                self.assertEqual([], self.probe.link(text))
                self.assertEqual("refused", self.probe.click(1))

    def test_anchor_open_at_the_very_end(self):
        self.assertEqual([], self.probe.link('x<A href="'))
        self.assertEqual([], self.probe.link('<A href="'))
        self.assertEqual("refused", self.probe.click(1))

    def test_no_such_link_refused(self):
        self.probe.link("www.x.cn")
        self.assertEqual("refused", self.probe.click(2))
        self.assertEqual("refused", self.probe.click(0))

    def test_long_address_cut_between_characters(self):
        address = "http://a/" + "x" * 245 + "中中"
        lines = self.probe.link('<A href="%s">长</a>' % address)
        self.assertEqual(["link 1 " + "http://a/" + "x" * 245], lines)
        self.assertEqual("open http://a/" + "x" * 245, self.probe.click(1))

    def test_chinese_in_address_percent_encoded(self):
        self.assertEqual(["link 1 " + gbk("http://x.cn/中")],
                         self.probe.link('<A href="http://x.cn/中">中文</a>'))
        self.assertEqual("open http://x.cn/%D6%D0", self.probe.click(1))


if __name__ == "__main__":
    unittest.main()
