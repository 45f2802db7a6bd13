"""The desktop's top-level windows as window_probe's "toplevel" lists them:
(visible, title, static texts) of each, for a test that looks at which
windows another program shows; and the record of every show and activation
of another program's windows ("showrecord")."""

import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "peer"))

from zqpeer.tool import ToolProcess  # noqa: E402


class WindowProbe(ToolProcess):
    def __init__(self, bin_dir):
        super().__init__(os.path.join(bin_dir, "window_probe.exe"), "ZQ_WINDOW_PROBE",
                         "window_probe.exe", encoding="gbk")

    def windows(self):
        """(visible, title, texts) of each top-level window; texts has the
        static children's texts with "|" between them."""
        return [(visible, title, texts) for _, visible, title, texts in self.windows_by_handle()]

    def windows_by_handle(self):
        """(handle, visible, title, texts) of each top-level window."""
        self.write_line("toplevel")
        found = []
        while True:
            # The first answer waits for Wine to bring the probe up.
            line = self.next_line(90)
            if line is None:
                raise RuntimeError("window_probe ended")
            line = line.encode("latin-1").decode("gbk", "replace")
            if line == "end":
                return found
            if not line.startswith("top "):
                continue
            head, _, texts = line.partition(" text=")
            _, handle, visible, title = head.split(" ", 3)
            found.append((handle, visible == "visible=1", title[len("title="):], texts))

    def record_shows(self):
        """Sets the probe's hook: from now on a program started with
        ZQ_SHOW_RECORD naming a file appends each show and activation of its
        top-level windows there (see read_shows)."""
        self.write_line("showrecord")
        answer = self.next_line(90)
        if answer != "ok":
            raise RuntimeError("window_probe showrecord: %r" % answer)


def read_shows(path):
    """The record of a program started with ZQ_SHOW_RECORD=path, in order:
    (event, handle, title), the event one of WM_SHOWWINDOW, SWP_SHOWWINDOW,
    WM_NCACTIVATE and WM_ACTIVATE."""
    if not os.path.exists(path):
        return []
    with open(path, "rb") as f:
        lines = f.read().decode("gbk", "replace").splitlines()
    found = []
    for line in lines:
        event, handle, title = line.split(" ", 2)
        found.append((event, handle, title[len("title="):]))
    return found


def shown_with_text(windows, text):
    """How many of the windows are visible with `text` in one of their statics."""
    return sum(1 for visible, _, texts in windows if visible and text in texts.split("|"))
