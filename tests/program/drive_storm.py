"""A message storm at the whole program: zendral.exe at the practice table gets
thousands of game messages in a seeded random order (zqpeer/storm.py:
well-formed ones out of phase, truncated ones, wrong seats, counts and
indices at and past their bounds). After every batch the process must still
run and answer, and the hand and table counts of its four player records
(read from its memory) must lie within the arrays; then a normal game is dealt
and must reach its result with those counts following the server's: after
every play and pass the server holds its next move until the client's hand
counts are the server's. The seed is printed first and again on a failure.

    drive_storm.py BUILD-BIN WORK-FOLDER
ZQ_STORM_SEED picks the seed (default a fixed one), ZQ_STORM_COUNT the size."""

import os
import sys
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from drive_client import HAND, TABLE, ProgramRun, program_files  # noqa: E402
from failed_run import run  # noqa: E402
from zqpeer.storm import send_storm  # noqa: E402

BIN = WORK = ""


class ProgramStorm(unittest.TestCase):
    def test_storm_leaves_the_program_running_in_bounds_and_a_game_still_finishes(self):
        seed = int(os.environ.get("ZQ_STORM_SEED", "20261219"))
        count = int(os.environ.get("ZQ_STORM_COUNT", "3000"))
        print("storm seed %d, %d messages" % (seed, count), file=sys.stderr, flush=True)
        self.batches = 0
        self.seen = []  # counts after each batch
        stormed, released, attached = threading.Event(), threading.Event(), threading.Event()
        holder = {}

        def check():
            # On the server's thread, between two batches; the storm may begin
            # before the driver has attached to the program.
            if not attached.wait(120):
                raise TimeoutError("the driver never attached")
            run = holder["run"]
            self.assertEqual("alive 1", run.driver.ask("alive 30000"),
                             "the program stopped answering after batch %d" % self.batches)
            self.check_counts(run)
            self.batches += 1

        def before_game(table, number):
            if number == 0:
                send_storm(table, seed, count, check)
                stormed.set()

        def after_move(table):
            # On the server's thread, which holds the next move meanwhile: the
            # client has the move once its hands are the server's, by side (the
            # own last).
            if not stormed.is_set():
                return
            run = holder["run"]
            expected = [len(table.hands[(s + table.client + 1) % 4]) for s in range(4)]
            seen = []
            followed = run.wait(lambda: seen.append(self.check_counts(run)) or
                                seen[-1] == expected, 60)
            compared.append((expected, seen[-1]))
            if not followed:
                mismatch.append("move %d: the client's hands %r, the server's %r" % (
                    len(compared), seen[-1], expected))

        def before_close(table):
            # The server keeps the table until the test has read the end.
            if not released.wait(60):
                raise TimeoutError("the test never read the end of the game")

        compared, mismatch = [], []
        run = None
        try:
            with ProgramRun(BIN, WORK, seed=seed, games=1, trust_all=True, delay=0.25,
                            pause=1.5, before_game=before_game, after_move=after_move,
                            before_close=before_close) as run:
                holder["run"] = run
                attached.set()
                run.find_players()
                self.assertTrue(run.wait(stormed.is_set, 300), "the storm never ended")
                self.assertGreaterEqual(self.batches, count // 100)
                # The game after the storm: dealt, played by the server for the seat
                # (trust), to its result, the counts in bounds and the server's after
                # every move.
                self.assertTrue(run.wait(lambda: bool(run.table.results), 600),
                                "the game never ended")
                self.assertEqual("alive 1", run.driver.ask("alive 30000"))
                self.assertEqual([], mismatch)
                self.assertGreater(len(compared), 20, "too few moves compared")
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
    run(WORK, lambda: program_files(WORK), argv=sys.argv[:1])
