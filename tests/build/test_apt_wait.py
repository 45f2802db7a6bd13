#!/usr/bin/env python3
"""Set-up's wait for the package manager: on lock files of the test's own, and on
dpkg's own lock held as another installation holds it (as root).

    test_apt_wait.py SOURCE_ROOT
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = None
DPKG_LOCK = "/var/lib/dpkg/lock-frontend"


def privileged_prefix():
    """How set-up reaches root: nothing as root, sudo where it asks no password."""
    if os.geteuid() == 0:
        return []
    if shutil.which("sudo") and subprocess.run(["sudo", "-n", "true"],
                                               capture_output=True).returncode == 0:
        return ["sudo", "-n"]
    return None

# A process that holds a write lock on a file as dpkg does (fcntl), says so,
# and lets it go when its input closes.
HOLDER = """
import fcntl, sys
f = open(sys.argv[1], "a")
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

    def hold(self, lock=None, prefix=()):
        holder = subprocess.Popen([*prefix, sys.executable, "-c", HOLDER, lock or self.lock],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.assertEqual("held\n", holder.stdout.readline())
        self.addCleanup(holder.stdout.close)
        self.addCleanup(holder.wait)
        self.addCleanup(holder.stdin.close)
        return holder

    def run_wait(self, bound, *locks, prefix=()):
        # As set-up runs it: through env, so that sudo keeps the bound.
        command = [*prefix, "env", "ZENDRAL_APT_WAIT_SECONDS=%d" % bound, self.script, *locks]
        return subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                text=True)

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

    def test_a_lock_it_may_not_open_is_not_taken_for_free(self):
        os.chmod(self.lock, 0)
        prefix = []
        if os.geteuid() == 0:
            # Root opens anything: probe as a plain user, as set-up without sudo would.
            if not shutil.which("setpriv"):
                self.skipTest("setpriv is needed to probe as a plain user")
            os.chmod(self.dir.name, 0o755)
            prefix = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
        p = self.run_wait(60, self.lock, prefix=prefix)
        out, err = p.communicate(timeout=60)
        self.assertEqual(2, p.returncode, out + err)
        self.assertIn("cannot open %s" % self.lock, err)
        self.assertEqual("", out)

    def test_dpkgs_own_lock_held_by_another_installation_is_waited_for(self):
        prefix = privileged_prefix()
        if prefix is None:
            self.skipTest("holding dpkg's lock as an installation does needs root or sudo "
                          "without a password")
        if not os.path.exists(DPKG_LOCK):
            self.skipTest("this machine has no %s" % DPKG_LOCK)
        holder = self.hold(DPKG_LOCK, prefix)
        p = self.run_wait(600, prefix=prefix)  # the default locks, as set-up probes them
        line = p.stdout.readline()
        self.assertIn("waiting for another package installation", line)
        self.assertIn(DPKG_LOCK + " (process ", line)
        holder.stdin.close()
        holder.wait(timeout=60)
        out, err = p.communicate(timeout=60)
        self.assertEqual(0, p.returncode, err)
        self.assertIn("the package manager is free after", out)


if __name__ == "__main__":
    ROOT = sys.argv.pop(1)
    unittest.main()
