#!/usr/bin/env python3
"""A whole-program test's failed case keeps its traces: tests/program/failed_run.py
run on a small test script, once failing and once passing.

    test_failed_run.py SOURCE_ROOT
"""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = None

# A whole-program test in miniature: Wine's output and a log in its work
# folder, one case that passes and one that fails when told to.
SCRIPT = """
import os, sys, unittest
sys.path.insert(0, sys.argv[1])
from failed_run import run
WORK, FAIL = sys.argv[2], sys.argv[3] == "fail"
class Case(unittest.TestCase):
    def test_passes(self):
        pass
    def test_may_fail(self):
        self.assertFalse(FAIL, "told to fail")
with open(os.path.join(WORK, "client-wine.txt"), "w") as f:
    f.write("0024:err:module:something\\n")
with open(os.path.join(WORK, "program.log"), "w") as f:
    f.write("EndLog\\n")
run(WORK, lambda: {"CZQZendrallog.txt": os.path.join(WORK, "program.log"),
                   "missing.txt": os.path.join(WORK, "none-such.txt")}, argv=sys.argv[:1])
"""


class FailedRun(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.script = os.path.join(self.dir.name, "case.py")
        with open(self.script, "w") as f:
            f.write(SCRIPT)

    def run_case(self, how):
        env = dict(os.environ)
        env.pop("DISPLAY", None)  # no display to picture here
        return subprocess.run([sys.executable, "-B", self.script,
                               os.path.join(ROOT, "tests", "program"), self.dir.name, how],
                              capture_output=True, text=True, env=env)

    def kept(self):
        return [n for n in os.listdir(self.dir.name) if n.startswith("failed-")]

    def test_a_failed_case_keeps_its_files_and_says_where(self):
        done = self.run_case("fail")
        self.assertEqual(1, done.returncode, done.stderr)
        kept = self.kept()
        self.assertEqual(1, len(kept), os.listdir(self.dir.name))
        folder = os.path.join(self.dir.name, kept[0])
        self.assertIn("failed run kept in " + folder, done.stderr.splitlines())
        names = sorted(os.listdir(folder))
        self.assertEqual(["CZQZendrallog.txt", "README.txt", "client-wine.txt", "processes.txt"],
                         names)
        with open(os.path.join(folder, "README.txt")) as f:
            notes = f.read()
        self.assertIn("test_may_fail", notes)
        self.assertIn("display.png: no display", notes)
        self.assertIn("missing.txt: not kept", notes)
        with open(os.path.join(folder, "client-wine.txt")) as f:
            self.assertEqual("0024:err:module:something\n", f.read())

    def test_a_run_whose_cases_pass_keeps_nothing(self):
        done = self.run_case("pass")
        self.assertEqual(0, done.returncode, done.stderr)
        self.assertEqual([], self.kept())
        self.assertNotIn("failed run kept in", done.stderr)


if __name__ == "__main__":
    ROOT = sys.argv.pop(1)
    unittest.main()
