#!/usr/bin/env python3
"""Set-up's source step in a temporary apt folder, and the package-host check.

    test_setup_sources.py SOURCE_ROOT
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = None

# The machine's sources as a copied folder would hold them: one-line lists and
# deb822 files, with entries the step must skip (comments, disabled stanzas,
# addresses that have source entries already, a repeated line).
SOURCES_LIST = """\
# deb http://old.example/debian bookworm main
deb http://one.example/debian bookworm main contrib
deb [arch=amd64 signed-by=/usr/share/keyrings/one.gpg] http://one.example/extra bookworm main
deb http://covered.example/debian bookworm main
deb-src http://covered.example/debian bookworm main
deb http://one.example/debian trixie main
"""
REPEATED_LIST = """\
deb http://one.example/debian bookworm main contrib
"""
DEBIAN_SOURCES = """\
# The release and its updates.
Types: deb
URIs: http://mirror.example/debian/
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb deb-src
URIs: http://both.example/debian
Suites: bookworm
Components: main

Enabled: no
Types: deb
URIs: http://off.example/debian
Suites: bookworm
Components: main

Types: deb
URIs: http://mirror.example/security
 http://half.example/security
Suites: bookworm-security
Components: main
"""
HALF_SOURCES = """\
Types: deb-src
URIs: http://half.example/security
Suites: bookworm-security
Components: main
"""

HEADER = "# Written by Zendral's tools/setup.sh: source entries for the machine's own apt sources.\n"
EXPECTED_SOURCES = HEADER + """\
Types: deb-src
URIs: http://mirror.example/debian/
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://mirror.example/security
Suites: bookworm-security
Components: main
"""
EXPECTED_LIST = HEADER + """\
deb-src http://one.example/debian bookworm main contrib
deb-src [arch=amd64 signed-by=/usr/share/keyrings/one.gpg] http://one.example/extra bookworm main
deb-src http://one.example/debian trixie main
"""


def slurp(path):
    with open(path) as f:
        return f.read()


def source_pairs(apt):
    """Every (address, suite) that some source entry in the folder covers."""
    pairs = []
    files = [os.path.join(apt, "sources.list")]
    listd = os.path.join(apt, "sources.list.d")
    files += sorted(os.path.join(listd, f) for f in os.listdir(listd))
    for path in files:
        if not os.path.isfile(path):
            continue
        text = slurp(path)
        if path.endswith(".list"):
            for line in text.splitlines():
                m = re.match(r"deb-src\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)", line)
                if m:
                    pairs.append((m.group(2).rstrip("/"), m.group(3)))
        elif path.endswith(".sources"):
            for stanza in re.split(r"\n\s*\n", text):
                fields, key = {}, None
                for line in stanza.splitlines():
                    if line.startswith("#"):
                        continue
                    if line[:1].isspace() and key:
                        fields[key] += " " + line.strip()
                    elif ":" in line:
                        key, value = line.split(":", 1)
                        key = key.lower()
                        fields[key] = value.strip()
                if "deb-src" in fields.get("types", "").split() and fields.get("enabled") != "no":
                    for uri in fields.get("uris", "").split():
                        for suite in fields.get("suites", "").split():
                            pairs.append((uri.rstrip("/"), suite))
    return pairs


class SourceStep(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="zendral-apt-")
        self.apt = os.path.join(self.tmp, "etc-apt")
        os.makedirs(os.path.join(self.apt, "sources.list.d"))
        self.write("sources.list", SOURCES_LIST)
        self.write("sources.list.d/repeated.list", REPEATED_LIST)
        self.write("sources.list.d/debian.sources", DEBIAN_SOURCES)
        self.write("sources.list.d/half.sources", HALF_SOURCES)
        self.write("sources.list.d/ignored.list.disabled", "deb http://ignored.example/ x main\n")

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def write(self, name, text):
        with open(os.path.join(self.apt, name), "w") as f:
            f.write(text)

    def read(self, name):
        path = os.path.join(self.apt, "sources.list.d", name)
        return slurp(path) if os.path.exists(path) else None

    def run_step(self, suite="bookworm"):
        return subprocess.run([os.path.join(ROOT, "tools/apt-sources.sh"), self.apt, suite],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def snapshot(self):
        listd = os.path.join(self.apt, "sources.list.d")
        return {f: self.read(f) for f in sorted(os.listdir(listd))}

    def test_BothForms_GetSourceEntriesForUncoveredAddresses(self):
        r = self.run_step()
        self.assertEqual(2, r.returncode, r.stderr)
        self.assertEqual(EXPECTED_SOURCES, self.read("zendral-src.sources"))
        self.assertEqual(EXPECTED_LIST, self.read("zendral-src.list"))

    def test_AfterTheStep_NoAddressAndSuiteHasTwoSourceEntries(self):
        self.run_step()
        pairs = source_pairs(self.apt)
        twice = sorted({p for p in pairs if pairs.count(p) > 1})
        self.assertEqual([], twice)
        self.assertIn(("http://half.example/security", "bookworm-security"), pairs)
        self.assertNotIn("off.example", self.read("zendral-src.sources"))

    def test_SecondRun_ChangesNothing(self):
        self.assertEqual(2, self.run_step().returncode)
        before = self.snapshot()
        r = self.run_step()
        self.assertEqual(0, r.returncode, r.stderr)
        self.assertEqual("", r.stdout)
        self.assertEqual(before, self.snapshot())

    def test_StaleOwnFile_IsRewritten(self):
        self.write("sources.list.d/zendral-src.sources",
                   "Types: deb-src\nURIs: http://gone.example/debian\nSuites: bookworm\n")
        self.assertEqual(2, self.run_step().returncode)
        self.assertEqual(EXPECTED_SOURCES, self.read("zendral-src.sources"))

    def test_MachineCoversEverything_OwnFilesGo(self):
        self.run_step()
        self.write("sources.list.d/debian.sources", DEBIAN_SOURCES.replace("Types: deb\n", "Types: deb deb-src\n"))
        self.write("sources.list", "\n".join(
            l + "\n" + l.replace("deb ", "deb-src ", 1) for l in SOURCES_LIST.splitlines()
            if l.startswith("deb ")) + "\n")
        self.assertEqual(2, self.run_step().returncode)
        self.assertIsNone(self.read("zendral-src.sources"))
        self.assertIsNone(self.read("zendral-src.list"))
        self.assertEqual(0, self.run_step().returncode)

    def test_NoSourceForTheSuite_StopsAndSaysWhatItNeeds(self):
        r = self.run_step(suite="forky")
        self.assertEqual(1, r.returncode)
        self.assertIn("'forky'", r.stderr)
        self.assertIn("JsonCpp", r.stderr)
        self.assertIsNone(self.read("zendral-src.sources"))
        self.assertIsNone(self.read("zendral-src.list"))

    def test_EmptyFolder_StopsAndSaysWhatItNeeds(self):
        shutil.rmtree(self.apt)
        os.makedirs(os.path.join(self.apt, "sources.list.d"))
        r = self.run_step()
        self.assertEqual(1, r.returncode)
        self.assertIn("'bookworm'", r.stderr)


class PackageHostCheck(unittest.TestCase):
    """The check of the tracked files finds a planted address and passes a clean tree."""

    # Assembled here so that this file names no host itself.
    ARCHIVE = ".".join(["deb", "debian", "org"])
    REGISTRY = ".".join(["pypi", "org"])
    MIRROR = ".".join(["mirror", "other", "net"])

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="zendral-hosts-")
        subprocess.run(["git", "init", "-q", self.tmp], check=True)

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def check(self, text):
        with open(os.path.join(self.tmp, "f.sh"), "w") as f:
            f.write(text)
        subprocess.run(["git", "-C", self.tmp, "add", "f.sh"], check=True)
        return subprocess.run([sys.executable, os.path.join(ROOT, "tests/build/package_hosts.py"),
                               self.tmp], stdout=subprocess.PIPE, text=True)

    def test_Cases(self):
        cases = [
            ("URIs: http://%s/debian\n" % self.ARCHIVE, 1),
            ("deb [arch=amd64] http://%s/debian bookworm main\n" % self.ARCHIVE, 1),
            ("# see %s for the release\n" % self.ARCHIVE, 1),
            ("pip install --index-url https://%s/simple x\n" % self.REGISTRY, 1),
            ("deb http://10.1.2.3:3142/debian bookworm main\n", 1),
            ("curl https://%s/x.tar\n" % self.MIRROR, 1),
            ("deb http://mirror.example/debian bookworm main\n", 0),
            ("URIs: http://localhost:3142/debian\n", 0),
            ("http://www.example.com/zendral/help/index.htm\n", 0),
            ("GET http://10.0.0.6:8000/default.asp\n", 0),
        ]
        for text, rc in cases:
            with self.subTest(text=text):
                r = self.check(text)
                self.assertEqual(rc, r.returncode, r.stdout)


if __name__ == "__main__":
    ROOT = sys.argv.pop(1)
    unittest.main()
