#!/usr/bin/env python3
"""Files that a run wrote into the source tree, outside its build tree.

    tree_writes.py snapshot ROOT LIST   writes the list of what is there now
    tree_writes.py check ROOT LIST      names what is there now and was not in
                                        LIST; exit 1 when anything is

What counts: every file outside ROOT/build/ that git does not hold as it is,
untracked, ignored (a picture under .gitignore's *.png too) or changed. What was
already there before the run (a developer's own work) is not blamed on it.
"""
import subprocess
import sys


def outside_build(root):
    out = subprocess.run(
        ["git", "-C", root, "status", "--porcelain=v1", "-z", "--ignored=matching",
         "--untracked-files=all"],
        check=True, stdout=subprocess.PIPE).stdout.decode("utf-8", "replace")
    paths = set()
    entries = iter(out.split("\0"))
    for entry in entries:
        if not entry:
            continue
        status, path = entry[:2], entry[3:]
        if status[0] in "RC":
            next(entries, None)  # a rename's or copy's source follows it
        if not (path == "build" or path.startswith("build/")):
            paths.add(path)
    return paths


def main(argv):
    if len(argv) != 4 or argv[1] not in ("snapshot", "check"):
        sys.stderr.write(__doc__)
        return 2
    command, root, listing = argv[1:]
    now = outside_build(root)
    if command == "snapshot":
        with open(listing, "w", encoding="utf-8") as f:
            f.writelines(p + "\n" for p in sorted(now))
        return 0
    with open(listing, encoding="utf-8") as f:
        before = {line.rstrip("\n") for line in f}
    written = sorted(now - before)
    for path in written:
        print("  " + path)
    return 1 if written else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
