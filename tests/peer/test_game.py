"""Whole games against the scripted game server: tests/tools/table_host.exe
(the game document at a table without windows) at one seat under Wine, the
server playing the other three seats. Every socket is on 127.0.0.1."""

import os
import queue
import shutil
import struct
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from zqpeer import codec, framework, game, wine  # noqa: E402
from zqpeer.game import NAMES, NO_NEXT  # noqa: E402
from zqpeer.host import TableHost, hex_of, launch_values  # noqa: E402
from zqpeer.proxies import Microsocks, free_port  # noqa: E402
from zqpeer.server import GamePeer  # noqa: E402

# Room attributes: set 2, turn 30 s, ready 30 s, tribute and other phases 6 s,
# first play 30 s.
ATTRIBUTES = "2, 0, 30, 1, 0, 0, 0, 0, 20, 30, 0, 0, 0, 6, 0, 30"
COMMON = 6


class Table:
    """The server's side of one connection, driven from the test's thread."""

    def __init__(self, conn, seat: int):
        self.conn = conn
        self.c = seat  # the client's seat
        self.s1, self.s2, self.s3 = (seat + 1) % 4, (seat + 2) % 4, (seat + 3) % 4

    def send(self, *msgs: codec.Message) -> None:
        for m in msgs:
            self.conn.write(m.encode())

    def read(self, msg_id: int, timeout: float = 60.0) -> codec.Message:
        msg = self.conn.read_message(timeout)
        while msg.msg_id == framework.KEEPALIVE and msg_id != framework.KEEPALIVE:
            msg = self.conn.read_message(timeout)
        if msg.msg_id != msg_id:
            raise AssertionError("expected %X from the client, got %X %s" %
                                 (msg_id, msg.msg_id, msg.body.hex()))
        return msg


def serve_to_queue():
    """A scenario that hands its connection to the test and waits for it."""
    conns: "queue.Queue" = queue.Queue()
    done = threading.Event()

    def scenario(conn):
        conns.put(conn)
        done.wait(600)

    return scenario, conns, done


class GameRun:
    """Two whole games and the start of a third for the client at `seat`."""

    def __init__(self, test: unittest.TestCase, seat: int, role: str):
        self.t = test
        self.seat = seat
        self.role = role  # "tribute": the client gives it; "return": the client gives it back
        self.name = NAMES[seat]

    def run(self, host: TableHost, table: Table) -> None:
        self.h, self.tb = host, table
        self.enter()
        self.first_game()
        self.second_game()
        self.third_game_start()

    def check_sent(self, msg: codec.Message, expected: bytes) -> None:
        self.t.assertEqual(hex_of(expected), hex_of(msg.encode()))

    # ---- the channel -----------------------------------------------------------------
    def enter(self):
        tb, h = self.tb, self.h
        login = framework.LoginRequest.decode(tb.conn.read_message(30))
        self.t.assertEqual(self.name, login.user)
        self.t.assertEqual(self.seat, login.seat)
        tb.send(framework.login_reply(players=game.players(self.seat, self.name),
                                      attributes=ATTRIBUTES))
        h.expect(r"started seat %d" % self.seat, 60)
        tb.read(framework.CLIENT_READY)
        tb.send(game.initialize(over=30, settle=20, ready=30, common=COMMON, first=30),
                framework.leave_rule(1))
        h.expect(r"view SetSchedule 1")

    def continue_all(self, levels, banker):
        for seat in range(4):
            self.tb.send(game.continue_(seat, levels, banker))

    # ---- game 1: deal, first lead, plays and passes, a bomb, players going out -------
    def first_game(self):
        tb, h, c = self.tb, self.h, self.seat
        s1, s2, s3 = tb.s1, tb.s2, tb.s3
        h.command("continue")
        self.check_sent(tb.read(game.CONTINUE), game.continue_bytes(c, 1))
        self.continue_all((0, 0, 0, 0), c)
        tb.send(game.deal("c3 d3 c8 cK dK BJ", c), game.schedule(5, c))
        h.expect(r"view SetHandCards 6 .*")
        h.expect(r"view SetSchedule 7")  # two seconds after the deal
        # The client leads a pair.
        h.wait_state(r"schedule 7 cur 3 .*")
        h.command("select c3 d3")
        h.command("play")
        out = tb.read(game.TAKEOUT)
        self.t.assertEqual(hex_of(struct.pack("<IIII", game.TAKEOUT, 28 + 24, c, 2) + bytes(20)),
                           hex_of(out.encode()[:36]))
        self.t.assertEqual(sorted(game.values("c3 d3")), sorted(game.record_values(out.body, 28, 2)))
        tb.send(game.play(c, "", s1, raw_records=out.body[28:]))
        tb.send(game.play(s1, "c5 d5", s2), game.pass_(s2, s3), game.play(s3, "c7 d7 h7 s7", c))
        # Nothing beats the bomb: the client passes.
        h.expect(r"view SetButtonState 3 1")
        h.expect(r"frame TableEffect 炸弹 .*".encode("gbk").decode("latin-1"))
        h.wait_state(r"schedule 7 cur 3 .*")
        h.command("pass")
        self.check_sent(tb.read(game.PASS), game.pass_bytes(c))
        tb.send(game.pass_(c, s1), game.pass_(s1, s2), game.pass_(s2, s3))
        # The bomb's player goes out first.
        tb.send(game.play(s3, "c9", c, last=True), game.place(s3, 1))
        h.expect(r"view SetSchedule 8")
        h.wait_state(r"schedule 8 cur 3 .*")
        h.command("select BJ")
        h.command("play")
        out = tb.read(game.TAKEOUT)
        self.t.assertEqual([game.value("BJ")], game.record_values(out.body, 28, 1))
        tb.send(game.play(c, "BJ", s1), game.pass_(s1, s2), game.pass_(s2, c))
        h.wait_state(r"schedule 7 cur 3 last 3 .*")
        h.command("select cK dK")
        h.command("play")
        tb.read(game.TAKEOUT)
        tb.send(game.play(c, "cK dK", s1), game.pass_(s1, s2), game.pass_(s2, c))
        h.wait_state(r"schedule 7 cur 3 last 3 .* hand c8")
        h.command("select c8")
        h.command("play")
        tb.read(game.TAKEOUT)
        tb.send(game.play(c, "c8", s1, last=True), game.place(c, 2))
        tb.send(game.pass_(s1, s2), game.play(s2, "dA", s1, last=True), game.place(s2, 3))
        places = [0] * 4
        for seat, where in ((s3, 1), (c, 2), (s2, 3), (s1, 4)):
            places[seat] = where
        scores = [30 if places[s] in (1, 4) else -30 for s in range(4)]
        tb.send(game.game_result(places, scores))
        # The remaining hands come late: the countdown of the last play runs out.
        self.check_sent(tb.read(game.OVERTIME, COMMON + 10), game.overtime_bytes(c))
        tb.send(game.gameover_cards(s1, s2, "c4 c6", ""))
        h.expect(r"view SetSchedule 9")
        h.expect(r"view StartTimer 103 500")
        h.wait_state(r"schedule 9 .*")
        h.command("continue")
        sent = tb.read(game.CONTINUE)
        self.check_sent(sent, game.continue_bytes(c, 1))
        self.t.assertEqual(48, len(sent.encode()))
        self.t.assertEqual(0x24, sent_length(sent))

    # ---- game 2: tribute, return tribute, trust play, a player offline and back -----
    def second_game(self):
        tb, h, c = self.tb, self.h, self.seat
        s1, s2, s3 = tb.s1, tb.s2, tb.s3
        tb.send(game.initialize(over=30, settle=20, ready=30, common=30, first=30))
        giver, receiver = (c, s3) if self.role == "tribute" else (s1, c)
        self.continue_all((1, 0, 1, 0) if c % 2 else (0, 1, 0, 1), s3)
        tb.send(game.schedule(3, game.packed(1, giver)))  # within two seconds of the fourth
        tb.send(game.deal("sA c4 d6 c9 dT hJ", s3))
        h.expect(r"view SetSchedule 3")
        if self.role == "tribute":
            h.wait_state(r"schedule 3 .* hand sA .*")
            h.command("tribute sA")
            self.check_sent(tb.read(game.SHANGGONG),
                            game.tribute_bytes(game.SHANGGONG, c, "sA"))
            tribute = "sA"
        else:
            tribute = "dA"
        tb.send(game.tribute_card(game.SHANGGONG, giver, tribute),
                game.schedule(4, game.packed(1, receiver)),
                game.tribute_result(game.SHANGGONG_RESULT, [(giver, receiver, tribute)]))
        h.expect(r"view SetSchedule 4")
        if self.role == "return":
            h.wait_state(r"schedule 4 .*")
            h.command("return c4")
            self.check_sent(tb.read(game.HUANGONG),
                            game.tribute_bytes(game.HUANGONG, c, "c4"))
            back = "c4"
        else:
            back = "c2"
        tb.send(game.tribute_card(game.HUANGONG, receiver, back),
                game.tribute_result(game.HUANGONG_RESULT, [(receiver, giver, back)]),
                game.schedule(5, c))
        h.expect(r"view CardTransfer .*")
        h.expect(r"view SetSchedule 7")  # two seconds after the tribute result
        # Trust play: the server plays for the client meanwhile.
        h.wait_state(r"schedule 7 cur 3 .*")
        h.command("trust on")
        self.check_sent(tb.read(game.TRUST), game.trust_bytes(1, self.name))
        tb.send(framework.trust_state(True, 1, 1, 3, self.name))
        tb.send(game.play(c, "c9", s1))
        tb.send(framework.player_offline(NAMES[s2]), framework.player_back(NAMES[s2]))
        tb.send(framework.trust_state(True, 2, 1, 3, NAMES[s1]))
        h.expect(r"view InvalidateRobotMark %d" % side_of(s1, c))
        h.wait_state(r"schedule 7 cur 0 last 3 trust 1 .*")
        h.command("trust off")
        self.check_sent(tb.read(game.TRUST), game.trust_bytes(0, self.name))
        tb.send(framework.trust_state(True, 0, 1, 3, self.name))
        # The others go out; the client is last.
        tb.send(game.play(s1, "cA", s2, last=True), game.place(s1, 1),
                game.play(s2, "d2", s3, last=True), game.place(s2, 2),
                game.play(s3, "s2", c, last=True), game.place(s3, 3))
        places = [0] * 4
        for seat, where in ((s1, 1), (s2, 2), (s3, 3), (c, 4)):
            places[seat] = where
        tb.send(game.game_result(places, [10, -10, 10, -10]),
                game.gameover_cards(c, s3, "d6 dT", ""))
        h.expect(r"view SetSchedule 9")
        h.wait_state(r"schedule 9 cur .* trust 0 .*")
        h.command("continue")
        self.check_sent(tb.read(game.CONTINUE), game.continue_bytes(c, 1))

    # ---- game 3: the tribute is resisted ----------------------------------------------------
    def third_game_start(self):
        tb, h, c = self.tb, self.h, self.seat
        self.continue_all((1, 1, 1, 1), tb.s1)
        tb.send(game.kanggong(c, tb.s2))
        h.expect(("view GameMessage " + "抗贡成功!").encode("gbk").decode("latin-1"))
        tb.send(game.deal("c3 c4", tb.s1), game.schedule(5, tb.s1))
        h.expect(r"view SetSchedule 7")
        h.command("quit")
        h.expect(r"bye")


def side_of(seat: int, own: int) -> int:
    return (seat - own + 3) % 4


def sent_length(msg: codec.Message) -> int:
    return struct.unpack_from("<I", msg.encode(), 4)[0]


class ScriptedGame(unittest.TestCase):
    def setUp(self):
        wine.clear_proxy()
        self.folder = tempfile.mkdtemp(prefix="zendral_table_")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def play(self, seat: int, role: str):
        scenario, conns, done = serve_to_queue()
        with GamePeer(scenario) as peer:
            self.game_port = peer.port
            values = launch_values(seat + 1, NAMES[seat], peer.port)
            try:
                with TableHost(values, self.folder) as host:
                    conn = conns.get(timeout=60)
                    try:
                        GameRun(self, seat, role).run(host, Table(conn, seat))
                    except TimeoutError:
                        host.drain(0.5)
                        raise AssertionError("the client sent nothing; last lines:\n" +
                                             "\n".join(host.lines[-60:]))
                self.assertEqual(0, host.exit_code)
                self.assertEqual([], peer.errors)
            finally:
                done.set()
        return host

    def test_seat2_two_games_receiving_tribute_and_returning_it(self):
        host = self.play(2, "return")
        self.assertIn("50015 15 00 05 00 04 00 00 00 02 00 FF 00", host.sent())

    def test_seat1_two_games_giving_tribute(self):
        host = self.play(1, "tribute")
        self.assertIn("200B 0B 20 00 00 04 00 00 00 01 00 00 00", host.sent())

    def test_seat3_two_games_through_a_socks5_proxy(self):
        with Microsocks("zquser", "zqpass") as proxy:
            wine.set_proxy("127.0.0.1", proxy.port, 5, "zquser", "zqpass")
            try:
                host = self.play(3, "return")
                with open(os.path.join(proxy.dir, "log.txt"), "rb") as f:
                    proxy_log = f.read().decode("latin-1")
            finally:
                wine.clear_proxy()
        # The proxy made the connection to the game server.
        self.assertIn(":%d" % self.game_port, proxy_log)
        cont = [s for s in host.sent() if s.startswith("80050000 ")]
        self.assertTrue(cont)
        self.assertEqual(48, len(cont[0].split()) - 1)

    def test_server_alive_probe_is_answered(self):
        scenario, conns, done = serve_to_queue()
        with GamePeer(scenario) as peer:
            try:
                with TableHost(launch_values(1, NAMES[0], peer.port), self.folder) as host:
                    tb = Table(conns.get(timeout=60), 0)
                    framework.LoginRequest.decode(tb.conn.read_message(30))
                    tb.send(framework.login_reply(players=game.players(0, NAMES[0]),
                                                  attributes=ATTRIBUTES))
                    tb.read(framework.CLIENT_READY, 60)
                    tb.send(game.alive())
                    reply = tb.read(game.ALIVE_REPLY)
                    self.assertEqual("41 00 05 80 00 00 00 00 01 00 00 00", hex_of(reply.encode()))
                    host.command("quit")
            finally:
                done.set()

    def test_spectator_follows_the_watched_seat(self):
        scenario, conns, done = serve_to_queue()
        with GamePeer(scenario) as peer:
            try:
                # Seat 6 from the lobby: a spectator of seat 1.
                with TableHost(launch_values(6, "zoe", peer.port), self.folder) as host:
                    tb = Table(conns.get(timeout=60), 1)
                    login = framework.LoginRequest.decode(tb.conn.read_message(30))
                    self.assertEqual(5, login.seat)
                    tb.send(framework.login_reply(players=game.players(1, NAMES[1]),
                                                  attributes=ATTRIBUTES))
                    host.expect(r"started seat 1 watching", 60)
                    tb.read(framework.CLIENT_READY)
                    tb.send(game.game_show())
                    host.expect(r"frame ShowForPlay .*")
                    tb.send(game.watch_cards(1, "c3 d4 s5"))
                    host.expect(r"view SetHandCards 3 .*")
                    tb.send(game.diy_cards(NAMES[1], ["c9 d9 s9 h9"], "c3 d4", []))
                    tb.send(game.watchable(1, 0))
                    tb.send(game.play(1, "c3", 2))
                    host.expect(r"view RemoveCards 1 c3")
                    host.wait_state(r"schedule 7 cur 0 .*")
                    host.command("quit")
                    # A spectator only logs in and says it is ready.
                    self.assertEqual(["200", "208"], [s.split()[0] for s in host.sent()])
            finally:
                done.set()


if __name__ == "__main__":
    unittest.main()
