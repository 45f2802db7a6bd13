"""Which tests failed in one or more CTest console logs (ctest --output-on-failure),
and which of their cases: GoogleTest's "[  FAILED  ]" cases, unittest's FAIL and
ERROR entries, or, for a program that timed out or crashed, the case it was in.

    tools/ctest_summary.py LOG...

Prints one line a failed test ("NAME: how [(both runs) | (flaky: passed on
its second run)] [in K of N logs]: CASE, CASE"; both runs when --repeat
until-pass ran it again and it failed again, flaky when the second run passed),
under it the folders where its failed runs kept their traces ("kept: PATH", from
the test's own "failed run kept in PATH" lines), then a count of each; nothing
when every test passed. The exit code is the
number of tests that failed at least once (at most 100)."""

import collections
import re
import sys

# A run's line; a second run under --repeat has no "K/N" before it.
STATUS = re.compile(r"^\s*(?:\d+/\d+ )?Test\s+#\d+: (\S+) \.*\s*(\*{3}\S+|Passed|\S.*?)\s+[\d.]+ sec")
START = re.compile(r"^\s*Start\s+\d+: ")
GTEST_FAILED = re.compile(r"^\[  FAILED  \] (\S+\.\S+)(?: \(\d+ ms\))?$")
GTEST_RUN = re.compile(r"^\[ RUN      \] (\S+)$")
GTEST_DONE = re.compile(r"^\[ {7}(?:OK|FAILED|SKIPPED) \] (\S+)")
UNITTEST = re.compile(r"^(?:FAIL|ERROR): (\S+) \(([^)]+)\)")
KEPT = re.compile(r"failed run kept in (\S.*)$")


def failures(path):
    """{test: (how, [cases], attempts that failed, passed at last, [kept folders])} of one log."""
    found = {}
    kept = collections.defaultdict(list)
    passed = set()
    name = how = None
    block = []

    def close():
        if name is None:
            return
        cases = []
        running = None
        for line in block:
            m = KEPT.search(line)
            if m and m[1] not in kept[name]:
                kept[name].append(m[1])
            m = GTEST_FAILED.match(line)
            if m and m[1] not in cases:
                cases.append(m[1])
            m = GTEST_RUN.match(line)
            if m:
                running = m[1]
            m = GTEST_DONE.match(line)
            if m and m[1] == running:
                running = None
            m = UNITTEST.match(line)
            if m:
                where = m[2].split(".")
                if where[-1] == m[1]:  # newer unittest names the method there too
                    where.pop()
                case = "%s.%s" % (where[-1], m[1])
                if case not in cases:
                    cases.append(case)
        if running and running not in cases:
            cases.append(running + " (unfinished)")
        earlier = found.get(name, (None, [], 0, False))
        found[name] = (how, earlier[1] + [c for c in cases if c not in earlier[1]], earlier[2] + 1,
                       False)

    with open(path, encoding="utf-8", errors="replace") as f:
        for raw in f:
            line = raw.rstrip("\n")
            m = STATUS.match(line)
            if m or START.match(line):
                close()
                name = None
                block = []
            if m and m[2] != "Passed":
                name, how = m[1], m[2].lstrip("*")
                passed.discard(name)
            elif m:
                passed.add(m[1])
            elif name is not None:
                block.append(line)
    close()
    # A test whose last run passed after a failed one.
    return {name: (how, cases, attempts, name in passed, kept[name])
            for name, (how, cases, attempts, _) in found.items()}


def main(paths):
    per_test = collections.OrderedDict()
    for path in paths:
        for name, (how, cases, attempts, recovered, kept) in failures(path).items():
            seen = per_test.setdefault(name, [0, [], [], 0, True, []])
            seen[5] += [k for k in kept if k not in seen[5]]
            seen[0] += 1
            seen[3] = max(seen[3], attempts)
            seen[4] = seen[4] and recovered
            if how not in seen[1]:
                seen[1].append(how)
            seen[2] += [c for c in cases if c not in seen[2]]
    flaky = 0
    for name, (count, hows, cases, attempts, recovered, kept) in per_test.items():
        times = " in %d of %d logs" % (count, len(paths)) if len(paths) > 1 else ""
        if recovered:
            flaky += 1
            again = " (flaky: passed on its second run)"
        else:
            again = " (both runs)" if attempts > 1 else ""
        print("  %s: %s%s%s%s" % (name, "/".join(hows), again, times,
                                ": " + ", ".join(cases) if cases else ""))
        for folder in kept:
            print("    kept: %s" % folder)
    if per_test:
        print("  %d failed, %d flaky (failed once, then passed)" % (len(per_test) - flaky, flaky))
    return min(len(per_test), 100)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
