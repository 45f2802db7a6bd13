"""Whole games against the practice server: tests/tools/table_host.exe (the game
document at a table of recording windows) at one seat under Wine, the server
playing the other three seats with the project's own hints. Every socket is on
127.0.0.1.

ZQ_STORM_SEED picks the storm's seed (default a fixed one); ZQ_STORM_COUNT its
size."""

import os
import re
import shutil
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from zqpeer import game, wine  # noqa: E402
from zqpeer.game import NAMES  # noqa: E402
from zqpeer.host import TableHost, launch_values  # noqa: E402
from zqpeer.practice import PracticeTable, RulesProbe, is_wild, parse_face, strength  # noqa: E402
from zqpeer.server import GamePeer  # noqa: E402
from zqpeer.storm import send_storm  # noqa: E402

HAND, TABLE = 41, 40  # what the document's arrays hold


def face_value(text: str) -> int:
    """A value with the face of `text` (which copy does not matter here)."""
    color, what = parse_face(text)
    return 52 + (color - 52) if color >= 52 else color * 13 + what


class Practice:
    """A practice server for one client, run on its own thread."""

    def __init__(self, test, seat: int, **kw):
        self.t = test
        self.seat = seat
        self.kw = kw
        self.table = None
        self.errors = []

    def __enter__(self):
        self.rules = RulesProbe()
        self.peer = GamePeer(self.scenario)
        self.peer.__enter__()
        return self

    def __exit__(self, *exc):
        self.peer.stop()
        self.rules.close()

    def scenario(self, conn):
        self.table = PracticeTable(conn, self.rules, **self.kw)
        self.table.run()

    def host(self, folder: str) -> TableHost:
        return TableHost(launch_values(self.seat + 1, NAMES[self.seat], self.peer.port), folder)


class PracticeGames(unittest.TestCase):
    def setUp(self):
        wine.clear_proxy()
        self.folder = tempfile.mkdtemp(prefix="zendral_practice_")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def wait_closed(self, host: TableHost, timeout: float) -> None:
        host.expect(r"closed", timeout)
        host.expect(r"bye", 30)

    def check_finished(self, practice: Practice, host: TableHost, games: int) -> None:
        self.assertEqual([], practice.peer.errors)
        self.assertEqual(games, len(practice.table.results))
        for places in practice.table.results:
            self.assertEqual([1, 2, 3, 4], sorted(places))
        self.assertEqual(0, practice.table.refused)
        self.assertEqual(0, host.exit_code)
        # The client saw each result.
        self.assertEqual(games, sum(1 for l in host.lines if l == "view SetSchedule 9"))

    def test_trusted_seat_plays_two_games_with_tribute_to_the_end(self):
        with Practice(self, 0, seed=7, games=2, trust_all=True, delay=0.02) as practice:
            with practice.host(self.folder) as host:
                self.wait_closed(host, 400)
            self.check_finished(practice, host, 2)
            # The second game began with a tribute, or its resistance.
            self.assertTrue(any(l.startswith("view SetSchedule 3") for l in host.lines) or
                            any("GameMessage" in l for l in host.lines))

    def test_player_playing_hints_finishes_two_games_and_a_stretch_on_trust(self):
        with Practice(self, 2, seed=11, games=2, delay=0.02) as practice:
            with practice.host(self.folder) as host:
                self.play_by_hints(practice, host, trust_in_game=2)
            self.check_finished(practice, host, 2)
            sent = [s.split()[0] for s in host.sent()]
            self.assertIn("50011", sent)  # plays
            self.assertIn("21B", sent)  # trust on and off

    def test_spectator_follows_a_whole_game_the_server_plays(self):
        with Practice(self, 1, seed=3, games=1, delay=0.02) as practice:
            # Seat 6 from the lobby: a spectator of seat 1.
            values = launch_values(6, "zoe", practice.peer.port)
            with TableHost(values, self.folder) as host:
                host.expect(r"started seat 1 watching", 60)
                host.expect(r"frame ShowForPlay .*", 30)
                self.wait_closed(host, 300)
            self.assertEqual([], practice.peer.errors)
            self.assertEqual(1, len(practice.table.results))
            # A spectator only logs in and says it is ready.
            self.assertEqual(["200", "208"], sorted(set(s.split()[0] for s in host.sent())))

    def test_message_storm_leaves_the_table_sound_and_a_trusted_game_still_finishes(self):
        self.storm_then_play(by_hints=False)

    def test_message_storm_then_the_player_plays_a_whole_game_by_hints(self):
        self.storm_then_play(by_hints=True, seed_offset=1)

    # -- the storm
    def storm_then_play(self, by_hints: bool, seed_offset: int = 0) -> None:
        """A seeded storm at the table, every side's counts checked between its
        batches, then a normal game to its result."""
        seed = int(os.environ.get("ZQ_STORM_SEED", "20261219")) + seed_offset
        count = int(os.environ.get("ZQ_STORM_COUNT", "3000"))
        print("storm seed %d, %d messages" % (seed, count), file=sys.stderr, flush=True)
        hosts, stormed = [], threading.Event()
        verified = threading.Event()

        def before_game(table, number):
            # On the server's thread, while the test's thread waits.
            if number:
                return
            send_storm(table, seed, count, lambda: self.check_counts(hosts[0]))
            stormed.set()

        def before_close(table):
            end = time.monotonic() + 120
            while not verified.is_set() and time.monotonic() < end:
                table.sleep(0.2)

        practice = Practice(self, 1 + seed_offset, seed=seed, games=1, trust_all=not by_hints,
                            delay=0.02, before_game=before_game, before_close=before_close)
        host = None
        try:
            with practice:
                with practice.host(self.folder) as host:
                    hosts.append(host)
                    end = time.monotonic() + 300
                    while not stormed.is_set() and not practice.peer.errors and \
                            time.monotonic() < end:
                        time.sleep(0.2)
                    self.assertEqual([], practice.peer.errors)
                    self.assertTrue(stormed.is_set(), "the storm never ended")
                    if by_hints:
                        verified.set()
                        self.play_by_hints(practice, host, trust_in_game=0)
                    else:
                        end = time.monotonic() + 300
                        while not practice.table.results and time.monotonic() < end:
                            self.check_counts(host)
                            time.sleep(0.5)
                        host.wait_state(r"schedule 9 .*", 30)
                        self.check_counts(host)
                        verified.set()
                        self.wait_closed(host, 60)
                self.assertEqual([], practice.peer.errors)
                self.assertEqual(1, len(practice.table.results))
                self.assertEqual(0, practice.table.refused)
                self.assertEqual(0, host.exit_code)
        except BaseException:
            self.report_storm(seed, practice, host)
            raise

    @staticmethod
    def report_storm(seed: int, practice: Practice, host) -> None:
        print("server errors %r" % practice.peer.errors, file=sys.stderr)
        if practice.table:
            print("server results %r" % practice.table.results, file=sys.stderr)
        if host is not None:
            try:
                host.drain(0.5)
            except EOFError:
                pass
            print("\n".join(host.lines[-40:]), file=sys.stderr)
            print("table_host exit code %s" % host.exit_code, file=sys.stderr)
        print("storm failed: seed %d (ZQ_STORM_SEED=%d)" % (seed, seed), file=sys.stderr,
              flush=True)

    # -- helpers
    def check_counts(self, host: TableHost) -> None:
        host.command("counts", 60)
        line = next(l for l in reversed(host.lines) if l.startswith("counts "))
        n = [int(x) for x in line.split()[1:]]
        for side in range(4):
            self.assertTrue(0 <= n[side] <= HAND, line)
            self.assertTrue(0 <= n[4 + side] <= TABLE, line)

    @staticmethod
    def set_trust(host: TableHost, on: bool) -> None:
        """Trust play on or off, and the server's answer to it: until then the
        server may still play the seat, or already does."""
        host.command("trust " + ("on" if on else "off"))
        host.wait_state(r".* trust %d hand.*" % on)

    def play_by_hints(self, practice: Practice, host: TableHost, trust_in_game: int) -> None:
        """Acts for the player from the table's state until the server closes."""
        trusted, untrusted, continued = False, False, -1
        end = time.monotonic() + 600
        while time.monotonic() < end:
            if host.has("closed"):
                host.expect(r"bye", 30)
                return
            try:
                st = host.state()
            except (EOFError, OSError):
                return  # the server closed the table: the host has ended
            m = re.fullmatch(r"schedule (-?\d+) cur (-?\d+) last (-?\d+) trust (\d) hand ?(.*)",
                             st)
            self.assertIsNotNone(m, st)
            phase, cur, trust, hand = int(m[1]), int(m[2]), int(m[4]), m[5].split()
            table = practice.table
            if table is None:
                time.sleep(0.3)
                continue
            games = len(table.results) + 1
            if phase in (7, 8) and cur == 3 and not trust:
                if games == trust_in_game and not trusted:
                    self.set_trust(host, True)
                    trusted = True
                    continue
                host.command("hint")
                picked = next(l for l in reversed(host.lines) if l.startswith("hint"))[5:]
                if not picked.strip() and table.leading:
                    # The hint search answers plays only: lead the weakest card.
                    low = min((c for c in hand if not is_wild(face_value(c), table.level)),
                              key=lambda c: strength(face_value(c), table.level),
                              default=hand[0])
                    host.command("select " + low)
                    picked = low
                if picked.strip():
                    host.command("play")
                else:
                    host.command("pass")
            elif phase == 7 and trust and trusted and not untrusted and table.places:
                self.set_trust(host, False)
                untrusted = True
            elif phase in (7, 8) and trust and not table.trust:
                # On trust by what the table was told before (a storm's player
                # states): the player takes the seat back.
                self.set_trust(host, False)
            elif phase in (1, 9) and table.phase in (1, 9) and continued != len(table.results):
                host.command("continue")
                continued = len(table.results)
            elif phase == 3 and hand:
                level = table.level
                best = max((c for c in hand if not is_wild(face_value(c), level)),
                           key=lambda c: strength(face_value(c), level), default=None)
                if best:
                    host.write_line("tribute " + best)
            elif phase == 4 and hand:
                small = [c for c in hand if c not in ("SJ", "BJ") and parse_face(c)[1] <= 8]
                if small:
                    host.write_line("return " + small[-1])
            time.sleep(0.3)
        self.fail("the games never ended")


if __name__ == "__main__":
    unittest.main()
