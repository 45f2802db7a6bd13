"""A report server for the crash reporter (outside/crix/crix.h): listens on a
loopback port, reads each report (a head, tagged fields, an end field) and
answers it as taken, or refused when told to. The reports it read are kept,
each as (kind, {tag: value}) with texts decoded from UTF-8."""

import socket
import struct
import threading
from typing import Dict, List, Tuple, Union

KIND_CRASH, KIND_LOG = 1, 2
TAG_PROJECT, TAG_USER = 1, 4
TAG_LEVEL, TAG_CATEGORY, TAG_DETAILS, TAG_TITLE = 32, 33, 34, 35
TEXT_TAGS = {1, 2, 3, 4, 19, 33, 34, 35}
NUMBER_TAGS = {5: "<I", 16: "<I", 18: "<I", 32: "<i", 6: "<Q", 17: "<Q"}

Report = Tuple[int, Dict[int, Union[str, int, bytes]]]


def _read(conn: socket.socket, n: int) -> bytes:
    data = b""
    while len(data) < n:
        part = conn.recv(n - len(data))
        if not part:
            raise EOFError("the reporter closed the connection")
        data += part
    return data


def read_report(conn: socket.socket) -> Report:
    magic, version, kind = struct.unpack("<4sHH", _read(conn, 8))
    if magic != b"CRIX" or version != 1:
        raise ValueError("not a report: %r %d" % (magic, version))
    fields: Dict[int, Union[str, int, bytes]] = {}
    while True:
        tag, length = struct.unpack("<HI", _read(conn, 6))
        if tag == 0:
            return kind, fields
        raw = _read(conn, length)
        if tag in TEXT_TAGS:
            fields[tag] = raw.decode("utf-8")
        elif tag in NUMBER_TAGS:
            (fields[tag],) = struct.unpack(NUMBER_TAGS[tag], raw)
        else:
            fields[tag] = raw


class ReportServer:
    """Serves until stopped; `refuse` answers every report with a refusal."""

    def __init__(self, refuse: bool = False):
        self.refuse = refuse
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(4)
        self.listener.settimeout(0.2)
        self.port = self.listener.getsockname()[1]
        self.reports: List[Report] = []
        self.errors: List[BaseException] = []
        self.got = threading.Event()  # set at each report read
        self._stop = False
        self._thread = threading.Thread(target=self._serve, daemon=True)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._stop = True
        self._thread.join(10)
        self.listener.close()

    def _serve(self) -> None:
        while not self._stop:
            try:
                conn, _ = self.listener.accept()
            except socket.timeout:
                continue
            with conn:
                conn.settimeout(10)
                try:
                    self.reports.append(read_report(conn))
                    conn.sendall(b"CRIA" + struct.pack("<I", 1 if self.refuse else 0))
                except (EOFError, OSError, ValueError) as e:
                    self.errors.append(e)
                finally:
                    self.got.set()
