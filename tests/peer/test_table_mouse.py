"""The table host's mouse: clicks at the view's client size go through its
layout, hit test and dispatcher, against the scripted game server."""

import os
import re
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from test_game import ATTRIBUTES, COMMON, Table, serve_to_queue  # noqa: E402
from zqpeer import framework, game, wine  # noqa: E402
from zqpeer.game import NAMES  # noqa: E402
from zqpeer.host import TableHost, launch_values  # noqa: E402
from zqpeer.server import GamePeer  # noqa: E402


class TableMouse(unittest.TestCase):
    def setUp(self):
        wine.clear_proxy()
        self.folder = tempfile.mkdtemp(prefix="zendral_mouse_")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def rect(self, host, what):
        host.command("rect " + what)
        for line in reversed(host.lines[:host._pos]):
            m = re.fullmatch(r"rect (-?\d+) (-?\d+) (-?\d+) (-?\d+)", line)
            if m:
                return [int(v) for v in m.groups()]
        raise AssertionError("no rect line")

    @staticmethod
    def act(host, line, *patterns):
        """A command and what it prints before its "ok", in that order."""
        host.write_line(line)
        for p in patterns:
            host.expect(p)
        host.expect(r"ok " + re.escape(line))

    def test_clicks_select_a_card_and_arrange_it(self):
        scenario, conns, done = serve_to_queue()
        with GamePeer(scenario) as peer:
            try:
                with TableHost(launch_values(1, NAMES[0], peer.port), self.folder) as host:
                    tb = Table(conns.get(timeout=60), 0)
                    framework.LoginRequest.decode(tb.conn.read_message(30))
                    tb.send(framework.login_reply(players=game.players(0, NAMES[0]),
                                                  attributes=ATTRIBUTES))
                    host.expect(r"started seat 0", 60)
                    tb.read(framework.CLIENT_READY)
                    tb.send(game.initialize(over=30, settle=20, ready=30, common=COMMON,
                                            first=30))
                    host.command("size 1300 800")
                    tb.send(game.deal("c3 d3 c8 cK dK BJ", 0), game.schedule(5, 0))
                    host.expect(r"view SetHandCards 6 .*")
                    host.expect(r"view SetSchedule 7", 20)
                    host.wait_state(r"schedule 7 cur 3 .*")
                    left, top, right, bottom = self.rect(host, "hand")
                    self.assertLess(left, right)
                    self.assertLessEqual(bottom, 800)
                    # The lowest card of the first column, near its bottom edge.
                    self.act(host, "down %d %d" % (left + 5, bottom - 10), r"view Capture")
                    self.act(host, "up %d %d" % (left + 5, bottom - 10), r"view ReleaseCapture")
                    # The arrange button puts the selected card in a column of its own.
                    a = self.rect(host, "button 6")
                    mid = ((a[0] + a[2]) // 2, (a[1] + a[3]) // 2)
                    self.act(host, "down %d %d" % mid)
                    self.act(host, "up %d %d" % mid, r"sent 50042 .*", r"sound File .*\.wav")
                    report = [s for s in host.sent() if s.startswith("50042 ")][-1].split()[1:]
                    # One card arranged on its own: one ordinary column.
                    self.assertEqual(["01", "00"], report[32:34])
                    self.assertEqual(36 + 1 + 6, len(report))
                    host.write_line("rect bogus")
                    host.expect(r"error rect bogus name")
                    host.command("quit")
            finally:
                done.set()


if __name__ == "__main__":
    unittest.main()
