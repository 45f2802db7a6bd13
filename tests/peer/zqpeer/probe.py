"""The client side: net_probe.exe under Wine, one command per line. Lines the
probe prints on its own ("msg ...", "closed CODE", "box ID") are collected in
`events`; each command returns its own answer line."""

from typing import List, Optional

from .tool import ToolProcess

ANSWERS = ("connected", "entered", "sent", "reply ", "error ", "ok", "closed")


class NetProbe(ToolProcess):
    def __init__(self, exe: Optional[str] = None):
        super().__init__(exe, "ZQ_NET_PROBE", "net_probe.exe")
        self.events: List[str] = []

    def _next(self, timeout: float) -> str:
        line = self.next_line(timeout)
        if line is None:
            raise EOFError("net_probe ended")
        return line

    def command(self, line: str, timeout: float = 60.0) -> str:
        """Sends one command and returns its answer; other lines go to events.
        "closed CODE" from the close hook is an event, "closed" alone the answer."""
        self.write_line(line)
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
