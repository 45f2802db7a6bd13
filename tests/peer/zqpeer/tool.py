"""A console test tool under Wine (tools/wine-run.sh): commands go in on its
standard input, and a thread queues the lines it prints."""

import os
import queue
import subprocess
import threading
from typing import Optional, Sequence


def repo_root() -> str:
    return os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(
        os.path.abspath(__file__)))))


class ToolProcess:
    def __init__(self, exe: Optional[str], env_var: str, name: str, args: Sequence[str] = (),
                 encoding: str = "latin-1", exit_wait: float = 20.0,
                 stderr_path: Optional[str] = None):
        root = repo_root()
        self.exe = exe or os.environ.get(env_var) or os.path.join(
            root, "build", "win64", "bin", name)
        self.wine_run = os.path.join(root, "tools", "wine-run.sh")
        self.args = list(args)
        self.encoding = encoding
        self.exit_wait = exit_wait
        self.exit_code = None
        self.stderr_path = stderr_path  # Wine's own messages, else dropped
        self.proc = None
        self._queue: "queue.Queue[Optional[str]]" = queue.Queue()

    def __enter__(self):
        err = open(self.stderr_path, "wb") if self.stderr_path else subprocess.DEVNULL
        try:
            self.proc = subprocess.Popen([self.wine_run, self.exe] + self.args,
                                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=err)
        finally:
            if self.stderr_path:
                err.close()
        threading.Thread(target=self._read, daemon=True).start()
        return self

    def __exit__(self, *exc):
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        try:
            self.exit_code = self.proc.wait(self.exit_wait)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.exit_code = self.proc.wait()
        self.proc.stdout.close()

    def _read(self):
        for raw in self.proc.stdout:
            self._queue.put(raw.decode("latin-1").rstrip("\r\n"))
        self._queue.put(None)

    def write_line(self, line: str) -> None:
        self.proc.stdin.write((line + "\n").encode(self.encoding))
        self.proc.stdin.flush()

    def next_line(self, timeout: float) -> Optional[str]:
        """The next printed line; None once the tool has ended. Raises
        queue.Empty when nothing came within the timeout."""
        return self._queue.get(timeout=timeout)
