"""The client side of the scripted game: table_host.exe under Wine, the game
document with recording windows. Every line it prints is kept in order;
`expect` waits for a line further on than the last one expected, so the test
can follow the table step by step."""

import queue
import re
import time
from typing import List, Optional, Sequence

from .tool import ToolProcess
from .wine import wine_path

# How long the table may take for a line or a state it owes: only a hang takes
# longer, even on a loaded machine.
WAIT = 60.0


def launch_values(seat_one_based: int, user: str, port: int, host: str = "127.0.0.1",
                  hidden: Optional[int] = None) -> List[str]:
    """The 13 (or 14) values the lobby passes."""
    v = [str(seat_one_based), user, user.upper(), "room1", "7", "login-text", host, str(port),
         "-", "127.0.0.1", "1", "L2", "100"]
    if hidden is not None:
        v.append(str(hidden))
    return v


class TableHost(ToolProcess):
    def __init__(self, values: Sequence[str], folder: str, exe: Optional[str] = None):
        super().__init__(exe, "ZQ_TABLE_HOST", "table_host.exe",
                         ["--dir=" + wine_path(folder)] + list(values), encoding="gbk",
                         exit_wait=30.0)
        self.lines: List[str] = []
        self._pos = 0

    def _pull(self, timeout: float) -> bool:
        try:
            line = self.next_line(timeout)
        except queue.Empty:
            return False
        if line is None:
            raise EOFError("table_host ended; last lines:\n" + "\n".join(self.lines[-30:]))
        self.lines.append(line)
        return True

    def expect(self, pattern: str, timeout: float = WAIT) -> re.Match:
        """The first line after the last expected one that matches the pattern
        (a regular expression over the whole line); the position moves past it."""
        rx = re.compile(pattern)
        end = time.monotonic() + timeout
        while True:
            for i in range(self._pos, len(self.lines)):
                m = rx.fullmatch(self.lines[i])
                if m:
                    self._pos = i + 1
                    return m
            self._pos = max(self._pos, 0)
            left = end - time.monotonic()
            if left <= 0 or not self._pull(left):
                raise AssertionError("no line matching %r; last lines:\n%s" %
                                     (pattern, "\n".join(self.lines[-40:])))

    def drain(self, seconds: float) -> None:
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self._pull(max(0.0, end - time.monotonic()))

    def command(self, line: str, timeout: float = WAIT) -> None:
        self.write_line(line)
        m = self.expect(r"(ok|error) " + re.escape(line) + r"(.*)", timeout)
        if m.group(1) != "ok":
            raise AssertionError("command %r failed:%s" % (line, m.group(2)))

    def state(self) -> str:
        """The document's phase, turn, last player, trust flag and own hand:
        "schedule N cur S last S trust B hand CARDS"."""
        self.command("state")
        for line in reversed(self.lines[:self._pos]):
            if line.startswith("state "):
                return line[6:]
        raise AssertionError("no state line")

    def wait_state(self, pattern: str, timeout: float = WAIT) -> str:
        """Asks for the state until it matches: what the server sent has been
        handled by then."""
        rx = re.compile(pattern)
        end = time.monotonic() + timeout
        while True:
            st = self.state()
            if rx.fullmatch(st):
                return st
            if time.monotonic() > end:
                raise AssertionError("state %r never matched %r" % (st, pattern))
            time.sleep(0.1)

    def sent(self) -> List[str]:
        """Every message the client sent so far, as "ID HEX"."""
        return [l[5:] for l in self.lines if l.startswith("sent ")]

    def has(self, line: str) -> bool:
        return line in self.lines


def hex_of(data: bytes) -> str:
    return " ".join("%02X" % b for b in data)
