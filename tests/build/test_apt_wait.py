#!/usr/bin/env python3
"""Set-up's wait for the package manager, on lock files of the test's own.

    test_apt_wait.py SOURCE_ROOT
"""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = None

# A process that holds a write lock on a file as dpkg does (fcntl), says so,
# and lets it go when its input closes.
HOLDER = """
import fcntl, sys
f = open(sys.argv[1], "w")
fcntl.lockf(f, fcntl.LOCK_EX)
print("held", flush=True)
sys.stdin.read()
"""


class AptWait(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.lock = os.path.join(self.dir.name, "lock-frontend")
        open(self.lock, "w").close()
        self.script = os.path.join(ROOT, "tools", "apt-wait.sh")

    def tearDown(self):
        self.dir.cleanup()

    def hold(self):
        holder = subprocess.Popen([sys.executable, "-c", HOLDER, self.lock],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.assertEqual("held\n", holder.stdout.readline())
        self.addCleanup(holder.wait)
        self.addCleanup(holder.stdin.close)
        return holder

    def run_wait(self, bound, *locks):
        env = dict(os.environ, ZENDRAL_APT_WAIT_SECONDS=str(bound))
        return subprocess.Popen([self.script, *locks], env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)

    def test_free_locks_return_at_once_without_a_word(self):
        missing = os.path.join(self.dir.name, "no-such-lock")
        p = self.run_wait(60, self.lock, missing)
        out, err = p.communicate(timeout=60)
        self.assertEqual(0, p.returncode, err)
        self.assertEqual("", out)

    def test_a_held_lock_is_waited_for_and_said_once(self):
        holder = self.hold()
        p = self.run_wait(600, self.lock)
        # The first line says it waits and for whom; only then is the lock freed.
        line = p.stdout.readline()
        self.assertIn("waiting for another package installation", line)
        self.assertIn("%s (process %d)" % (self.lock, holder.pid), line)
        holder.stdin.close()
        holder.wait(timeout=60)
        out, err = p.communicate(timeout=60)
        self.assertEqual(0, p.returncode, err)
        self.assertNotIn("waiting", out)
        self.assertIn("the package manager is free after", out)

    def test_the_bound_ends_the_wait_with_the_holder_named(self):
        holder = self.hold()
        p = self.run_wait(0, self.lock)
        out, err = p.communicate(timeout=60)
        self.assertEqual(1, p.returncode)
        self.assertIn("still busy after 0 s", err)
        self.assertIn("process %d" % holder.pid, err)


if __name__ == "__main__":
    ROOT = sys.argv.pop(1)
    unittest.main()
