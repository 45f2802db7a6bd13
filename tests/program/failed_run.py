"""What a failed whole-program run leaves behind to be understood afterwards:
a folder in the build tree with the client's log, Wine's output, the drivers'
lines, the Wine processes still running and a screenshot of the display at the
failure. The next run of the same test makes a folder of its own beside it.

    folder = keep_failure(work, "why", files={"name": path}, texts={"name": text})
    failed_run.run(work, lambda: {"name": path})  # the cases, kept on failure

The folder's path goes to the standard error stream on a line of its own,
"failed run kept in PATH", which the suite's summary repeats."""

import datetime
import os
import shutil
import subprocess
import sys
import unittest
from typing import Callable, Dict, Optional

KEPT_LINE = "failed run kept in "
# The display as a run left it, before its programs were stopped: the cases
# that fail afterwards are judged on what it showed.
END_PICTURE = "display-at-end.png"


def shoot_display(path: str) -> str:
    """The whole display as a PNG; what went wrong when it could not be taken."""
    if not os.environ.get("DISPLAY"):
        return "no display"
    try:
        done = subprocess.run(["import", "-window", "root", path], stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, timeout=30)
    except (OSError, subprocess.TimeoutExpired) as e:
        return str(e)
    return "" if done.returncode == 0 else done.stderr.decode("utf-8", "replace")


def _wine_processes() -> str:
    try:
        done = subprocess.run(["ps", "-eo", "pid,ppid,etimes,stat,args"], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, timeout=10)
    except (OSError, subprocess.TimeoutExpired) as e:
        return str(e)
    lines = done.stdout.decode("utf-8", "replace").splitlines()
    return "\n".join(lines[:1] + [l for l in lines[1:] if ".exe" in l or "wine" in l]) + "\n"


def keep_failure(work: str, reason: str, files: Optional[Dict[str, str]] = None,
                 texts: Optional[Dict[str, str]] = None) -> str:
    """Copies `files` (name in the folder → path; a missing one is noted) and
    writes `texts` into a new folder under `work`, with the display's picture
    and the running Wine processes; returns the folder."""
    stamp = datetime.datetime.now().strftime("%Y%m%d-%H%M%S-%f")
    folder = os.path.join(work, "failed-" + stamp)
    os.makedirs(folder, exist_ok=True)
    notes = ["reason: " + reason]
    problem = shoot_display(os.path.join(folder, "display.png"))
    if problem:
        notes.append("display.png: " + problem.strip())
    for name, path in (files or {}).items():
        try:
            shutil.copyfile(path, os.path.join(folder, name))
        except OSError as e:
            notes.append("%s: not kept (%s)" % (name, e))
    for name, text in (texts or {}).items():
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)
    with open(os.path.join(folder, "processes.txt"), "w", encoding="utf-8") as f:
        f.write(_wine_processes())
    with open(os.path.join(folder, "README.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(notes) + "\n")
    print(KEPT_LINE + folder, file=sys.stderr, flush=True)
    return folder


def wine_output(work: str, name: str):
    """A file in `work` for a program's output ("NAME-wine.txt"): Wine's own
    messages, kept for a failed run."""
    os.makedirs(work, exist_ok=True)
    return open(os.path.join(work, name + "-wine.txt"), "wb")


# Wine's errors only: its other channels cost time on every call.
WINE_ERRORS = {"WINEDEBUG": "-all,err+all"}


def run(work: str, files: Callable[[], Dict[str, str]], suite=None, argv=None) -> None:
    """Runs a whole-program test's cases (`suite`, else unittest's main) and
    exits with their result; when a case failed, what `files` names then
    (name in the folder → path) is kept with the display, before the next run
    of the test lays its sample out again. Wine's outputs in `work` are kept too."""
    if suite is not None:
        result = unittest.TextTestRunner(verbosity=2).run(suite)
    else:
        result = unittest.main(argv=argv, exit=False).result
    if not result.wasSuccessful():
        failed = [str(test) for test, _ in result.failures + result.errors]
        kept = {name: os.path.join(work, name) for name in sorted(os.listdir(work))
                if name.endswith("-wine.txt") or name == END_PICTURE} if os.path.isdir(work) else {}
        kept.update(files())
        keep_failure(work, "failed: " + ", ".join(failed), files=kept)
    sys.exit(0 if result.wasSuccessful() else 1)
