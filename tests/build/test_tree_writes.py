#!/usr/bin/env python3
"""The check that tests write only into the build tree, on a repository of its own.

    test_tree_writes.py SOURCE_ROOT
"""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = None


class TreeWrites(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.repo = self.dir.name
        self.git("init", "-q")
        self.write(".gitignore", "/build/\n*.png\n__pycache__/\n")
        self.write("src/a.cpp", "int a;\n")
        self.git("add", "-A")
        self.git("-c", "user.name=t", "-c", "user.email=t@t", "commit", "-qm", "start")
        self.write("notes.txt", "a developer's own file, there before the run\n")
        os.makedirs(os.path.join(self.repo, "build"))
        self.listing = os.path.join(self.repo, "build", "tree-before.txt")
        self.assertEqual(0, self.run_check("snapshot").returncode)

    def tearDown(self):
        self.dir.cleanup()

    def git(self, *args):
        subprocess.run(["git", "-C", self.repo, *args], check=True)

    def write(self, name, text):
        path = os.path.join(self.repo, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def run_check(self, command="check"):
        return subprocess.run(
            [sys.executable, os.path.join(ROOT, "tools", "tree_writes.py"), command, self.repo,
             self.listing], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def test_writes_inside_the_build_tree_and_earlier_files_pass(self):
        self.write("build/win64/shots/deal.png", "picture")
        self.write("notes.txt", "changed by the developer, still not the run's")
        p = self.run_check()
        self.assertEqual(0, p.returncode, p.stdout + p.stderr)
        self.assertEqual("", p.stdout)

    def test_each_kind_of_write_outside_fails_and_is_named(self):
        # What is written, and how the check names it: an ignored folder as a whole.
        cases = [
            ("game_view_deal.png", "game_view_deal.png"),
            ("tests/peer/__pycache__/server.cpython-311.pyc", "tests/peer/__pycache__/"),
            ("tests/out.txt", "tests/out.txt"),
            ("src/a.cpp", "src/a.cpp"),
        ]
        for written, _ in cases:
            self.write(written, "written by a test")
        p = self.run_check()
        self.assertEqual(1, p.returncode, p.stderr)
        named = [line.strip() for line in p.stdout.splitlines()]
        self.assertEqual(sorted(name for _, name in cases), named)


if __name__ == "__main__":
    ROOT = sys.argv.pop(1)
    unittest.main()
