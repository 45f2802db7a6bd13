"""The client side: net_probe.exe under Wine, one command per line. Lines the
probe prints on its own ("msg ...", "closed CODE", "box ID") are collected in
`events`; each command returns its own answer line."""

import os
import queue
import subprocess
import threading
from typing import List, Optional

ANSWERS = ("connected", "entered", "sent", "reply ", "error ", "ok", "closed")


def _repo_root() -> str:
    return os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(
        os.path.abspath(__file__)))))


class NetProbe:
    def __init__(self, exe: Optional[str] = None):
        root = _repo_root()
        self.exe = exe or os.environ.get("ZQ_NET_PROBE") or os.path.join(
            root, "build", "win64", "bin", "net_probe.exe")
        self.wine_run = os.path.join(root, "tools", "wine-run.sh")
        self.events: List[str] = []
        self._lines: "queue.Queue[Optional[str]]" = queue.Queue()
        self.proc = None

    def __enter__(self):
        self.proc = subprocess.Popen([self.wine_run, self.exe], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        threading.Thread(target=self._read, daemon=True).start()
        return self

    def __exit__(self, *exc):
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        try:
            self.proc.wait(20)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.proc.stdout.close()

    def _read(self):
        for raw in self.proc.stdout:
            self._lines.put(raw.decode("latin-1").rstrip("\r\n"))
        self._lines.put(None)

    def _next(self, timeout: float) -> str:
        line = self._lines.get(timeout=timeout)
        if line is None:
            raise EOFError("net_probe ended")
        return line

    def command(self, line: str, timeout: float = 60.0) -> str:
        """Sends one command and returns its answer; other lines go to events.
        "closed CODE" from the close hook is an event, "closed" alone the answer."""
        self.proc.stdin.write((line + "\n").encode("latin-1"))
        self.proc.stdin.flush()
        while True:
            got = self._next(timeout)
            is_hook = got.startswith("closed ") or got.startswith("msg ") or got.startswith("box ")
            if not is_hook and got.startswith(ANSWERS):
                return got
            self.events.append(got)

    def wait_event(self, prefix: str, timeout: float = 10.0) -> str:
        """The first event starting with prefix, reading on as needed."""
        for i, e in enumerate(self.events):
            if e.startswith(prefix):
                return self.events.pop(i)
        while True:
            got = self._next(timeout)
            if got.startswith(prefix):
                return got
            self.events.append(got)

    def messages(self) -> List[str]:
        return [e for e in self.events if e.startswith("msg ")]
