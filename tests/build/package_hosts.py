#!/usr/bin/env python3
"""Fails when a tracked file names a package host (an archive, mirror or registry).

    package_hosts.py SOURCE_ROOT

Set-up takes its package sources from the machine's own apt configuration, so no
address of one belongs in the repository. Reserved names (.example, .invalid,
.test, localhost) are fine: tests use them for made-up sources.
"""
import re
import subprocess
import sys

# Domains that serve packages: distributions, language registries, vendors' apt
# repositories. Written as patterns so that this file names none of them.
PACKAGE_DOMAINS = [
    r"debian\.(org|net)", r"ubuntu\.com", r"launchpad(content)?\.net", r"kali\.org",
    r"fedoraproject\.org", r"centos\.org", r"opensuse\.org", r"archlinux\.org",
    r"alpinelinux\.org", r"msys2\.org", r"sourceforge\.(net|io)",
    r"pypi\.(org|python\.org)", r"pythonhosted\.org", r"npmjs\.(org|com)", r"yarnpkg\.com",
    r"crates\.io", r"golang\.org", r"rubygems\.org", r"maven\.(org|apache\.org)",
    r"nuget\.org", r"packagist\.org", r"cpan\.org", r"r-project\.org", r"anaconda\.(org|com)",
    r"cloud\.google\.com", r"nodesource\.com", r"docker\.com",
]
# The first label of a host that serves packages whatever its domain.
PACKAGE_LABELS = r"(mirrors?|archive|packages|pkgs?|repos?|registry|snapshot|ftp|apt|deb|dl)"
RESERVED = re.compile(r"(^|\.)(example|invalid|test|localhost)$|^localhost$")

HOST = re.compile(r"\b((?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\.)+[a-z]{2,})\b", re.I)
DOMAIN = re.compile(r"(^|\.)(" + "|".join(PACKAGE_DOMAINS) + r")$", re.I)
URL_HOST = re.compile(r"\b[a-z][a-z0-9+.-]*://(?:[^/\s@]*@)?([^/\s:\"'<>\]]+)", re.I)
LABEL = re.compile(r"^" + PACKAGE_LABELS + r"[0-9]*\.", re.I)
# An apt entry with a real address, in either form.
APT_ENTRY = re.compile(
    r"^\s*(deb|deb-src)\s+(\[[^\]]*\]\s+)?[a-z+]+://([^/\s]+)|^\s*URIs:\s*[a-z+]+://([^/\s]+)",
    re.I | re.M)


def findings(text):
    """Yields (line number, host) for each package host the text names."""
    for number, line in enumerate(text.splitlines(), 1):
        hosts = set()
        for m in HOST.finditer(line):
            if DOMAIN.search(m.group(1)) and not RESERVED.search(m.group(1).lower()):
                hosts.add(m.group(1).lower())
        for m in URL_HOST.finditer(line):
            host = m.group(1).lower()
            if LABEL.match(host) and not RESERVED.search(host):
                hosts.add(host)
        for m in APT_ENTRY.finditer(line):
            host = (m.group(3) or m.group(4)).lower().split(":")[0]
            if not RESERVED.search(host):
                hosts.add(host)
        for host in sorted(hosts):
            yield number, host


def tracked_files(root):
    out = subprocess.run(["git", "-C", root, "ls-files", "-z"], check=True,
                         stdout=subprocess.PIPE).stdout
    return [p for p in out.decode("utf-8", "surrogateescape").split("\0") if p]


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = argv[1]
    try:
        files = tracked_files(root)
    except (OSError, subprocess.CalledProcessError) as e:
        print("package_hosts: %s is no git checkout (%s): nothing to check" % (root, e))
        return 77
    bad = 0
    for path in files:
        try:
            with open("%s/%s" % (root, path), "rb") as f:
                data = f.read()
        except OSError:
            continue  # a deleted, not yet committed file
        if b"\0" in data[:8192]:
            continue  # binary
        for number, host in findings(data.decode("utf-8", "replace")):
            print("%s:%d: names the package host %s" % (path, number, host))
            bad += 1
    print("package_hosts: %d tracked files, %d package hosts named" % (len(files), bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
