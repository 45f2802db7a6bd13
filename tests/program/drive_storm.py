"""A message storm at the whole program: zendral.exe at the practice table gets
thousands of game messages in a seeded random order (zqpeer/storm.py:
well-formed ones out of phase, truncated ones, wrong seats, counts and
indices at and past their bounds). After every batch the process must still
run and answer, and the hand and table counts of its four player records
(read from its memory) must lie within the arrays; then a normal game is dealt
and must reach its result with those counts following the server's. The seed
is printed first and again on a failure.

    drive_storm.py BUILD-BIN WORK-FOLDER
ZQ_STORM_SEED picks the seed (default a fixed one), ZQ_STORM_COUNT the size."""

import os
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from drive_client import HAND, TABLE, ProgramRun  # noqa: E402
from zqpeer.storm import send_storm  # noqa: E402

BIN = WORK = ""


class ProgramStorm(unittest.TestCase):
    def test_storm_leaves_the_program_running_in_bounds_and_a_game_still_finishes(self):
        seed = int(os.environ.get("ZQ_STORM_SEED", "20261219"))
        count = int(os.environ.get("ZQ_STORM_COUNT", "3000"))
        print("storm seed %d, %d messages" % (seed, count), file=sys.stderr, flush=True)
        self.batches = 0
        self.seen = []  # counts after each batch
        stormed, released = threading.Event(), threading.Event()
        holder = {}

        def check():
            # On the server's thread, between two batches.
            run = holder["run"]
            self.assertEqual("alive 1", run.driver.ask("alive 5000"),
                             "the program stopped answering after batch %d" % self.batches)
            self.check_counts(run)
            self.batches += 1

        def before_game(table, number):
            if number == 0:
                send_storm(table, seed, count, check)
                stormed.set()

        def before_close(table):
            # The server keeps the table until the test has read the end.
            end = time.monotonic() + 60
            while not released.is_set() and time.monotonic() < end:
                table.sleep(0.2)

        run = None
        try:
            with ProgramRun(BIN, WORK, seed=seed, games=1, trust_all=True, delay=0.25,
                            pause=1.5, before_game=before_game,
                            before_close=before_close) as run:
                holder["run"] = run
                run.find_players()
                self.assertTrue(run.wait(stormed.is_set, 300), "the storm never ended")
                self.assertGreaterEqual(self.batches, count // 100)
                # The game after the storm: dealt, played by the server for the seat
                # (trust), to its result, the counts in bounds all the way.
                dealt = lambda: run.table.phase == 7  # noqa: E731
                self.assertTrue(run.wait(dealt, 60), "no deal after the storm")
                end = time.monotonic() + 240
                table = run.table
                matched = False
                while not table.results:
                    self.assertTrue(time.monotonic() < end, "the game never ended")
                    self.assertEqual("alive 1", run.driver.ask("alive 5000"))
                    self.assertFalse(run.peer.errors, run.peer.errors)
                    # The program follows the server's hands, by side (the own last).
                    expected = [len(table.hands[(s + table.client + 1) % 4]) for s in range(4)]
                    hands = self.check_counts(run)
                    matched = matched or (hands == expected and expected != [0] * 4)
                    time.sleep(0.1)
                self.assertTrue(matched, "the hand counts never matched the server's")
                self.assertEqual("alive 1", run.driver.ask("alive 5000"))
                released.set()
                run.close_table()
            self.assertEqual([], run.peer.errors)
            self.assertEqual(1, len(run.table.results))
        except BaseException:
            if run is not None:
                print("-- client log:\n" + run.log_tail(), file=sys.stderr)
            print("storm failed: seed %d (ZQ_STORM_SEED=%d)" % (seed, seed), file=sys.stderr,
                  flush=True)
            raise

    def check_counts(self, run) -> list:
        hands, played, _, _ = run.driver.counts()
        self.seen.append((hands, played))
        for side in range(4):
            self.assertTrue(0 <= hands[side] <= HAND, "hands %r" % hands)
            self.assertTrue(0 <= played[side] <= TABLE, "played %r" % played)
        return hands


if __name__ == "__main__":
    BIN, WORK = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
