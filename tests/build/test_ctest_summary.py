#!/usr/bin/env python3
"""The run's summary of failed tests over CTest logs as --repeat until-pass:2
and the stress run write them.

    test_ctest_summary.py SOURCE_ROOT
"""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = None

# One run with a second chance: a test that passed on its second run, one that
# failed both, one that timed out inside a case, a Python test with a failure,
# and a test that passed at once.
SECOND_CHANCE_LOG = """\
Test project /build/win64
    Start 1: game_view_test
1/5 Test #1: game_view_test ...................***Failed    9.10 sec
[ RUN      ] GameView.TributeCard
[  FAILED  ] GameView.TributeCard (12 ms)

    Start 1: game_view_test
    Test #1: game_view_test ...................   Passed    8.90 sec
    Start 2: afx_win_test
2/5 Test #2: afx_win_test .....................***Failed    1.00 sec
[  FAILED  ] Wnd.Create (3 ms)

    Start 2: afx_win_test
    Test #2: afx_win_test .....................***Failed    1.00 sec
[  FAILED  ] Wnd.Create (3 ms)

    Start 3: menu_test
3/5 Test #3: menu_test ........................***Timeout 300.00 sec
[ RUN      ] Menu.Opens

    Start 3: menu_test
    Test #3: menu_test ........................   Passed    2.00 sec
    Start 4: program.keys
4/5 Test #4: program.keys .....................***Failed    5.00 sec
FAIL: test_keys (__main__.Keys.test_keys)

    Start 4: program.keys
    Test #4: program.keys .....................***Failed    5.00 sec
FAIL: test_keys (__main__.Keys.test_keys)

    Start 5: clock_test
5/5 Test #5: clock_test .......................   Passed    1.00 sec

60% tests passed, 2 tests failed out of 5
"""

# A stress run without a second chance: one failure.
STRESS_LOG = """\
    Start 1: game_view_test
1/2 Test #1: game_view_test ...................***Failed    9.10 sec
[  FAILED  ] GameView.ReadyCountdown (2 ms)
    Start 2: clock_test
2/2 Test #2: clock_test .......................   Passed    1.00 sec
"""

# A whole-program test whose failed runs kept their traces, once in each run.
KEPT_LOG = """\
    Start 1: program.controls_answered
1/1 Test #1: program.controls_answered ........***Failed   61.00 sec
failed run kept in /build/win64/tests/program/controls_answered/failed-1
ERROR: setUpClass (__main__.Answered)

    Start 1: program.controls_answered
    Test #1: program.controls_answered ........***Failed   62.00 sec
failed run kept in /build/win64/tests/program/controls_answered/failed-2
ERROR: setUpClass (__main__.Answered)
"""

PASSING_LOG = """\
    Start 1: clock_test
1/1 Test #1: clock_test .......................   Passed    1.00 sec

100% tests passed, 0 tests failed out of 1
"""


class Summary(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def summarise(self, *logs):
        paths = []
        for i, text in enumerate(logs):
            path = os.path.join(self.dir.name, "run-%d.log" % i)
            with open(path, "w") as f:
                f.write(text)
            paths.append(path)
        p = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "ctest_summary.py"),
                            *paths], capture_output=True, text=True)
        return p.returncode, p.stdout.splitlines()

    def test_each_first_run_failure_is_named_flaky_or_failed_with_its_cases(self):
        rc, lines = self.summarise(SECOND_CHANCE_LOG)
        self.assertEqual([
            "  game_view_test: Failed (flaky: passed on its second run): GameView.TributeCard",
            "  afx_win_test: Failed (both runs): Wnd.Create",
            "  menu_test: Timeout (flaky: passed on its second run): Menu.Opens (unfinished)",
            "  program.keys: Failed (both runs): Keys.test_keys",
            "  2 failed, 2 flaky (failed once, then passed)",
        ], lines)
        self.assertEqual(4, rc)

    def test_stress_logs_count_the_runs_a_test_failed_in(self):
        rc, lines = self.summarise(STRESS_LOG, PASSING_LOG, STRESS_LOG)
        self.assertEqual([
            "  game_view_test: Failed in 2 of 3 logs: GameView.ReadyCountdown",
            "  1 failed, 0 flaky (failed once, then passed)",
        ], lines)
        self.assertEqual(1, rc)

    def test_the_folders_a_failed_run_kept_are_named_under_its_test(self):
        rc, lines = self.summarise(KEPT_LOG)
        self.assertEqual([
            "  program.controls_answered: Failed (both runs): Answered.setUpClass",
            "    kept: /build/win64/tests/program/controls_answered/failed-1",
            "    kept: /build/win64/tests/program/controls_answered/failed-2",
            "  1 failed, 0 flaky (failed once, then passed)",
        ], lines)
        self.assertEqual(1, rc)

    def test_a_passing_run_prints_nothing(self):
        self.assertEqual((0, []), self.summarise(PASSING_LOG))


if __name__ == "__main__":
    ROOT = sys.argv.pop(1)
    unittest.main()
