"""An HTTP relay server for the client's relay tunnel: the download channel is a
GET whose response body is the game server's byte stream, the upload channel a
POST whose body is the client's, both tied together by the relay's serial.

Each GET is answered by the next entry of `plan` (the last one repeats):
    "ok"                      200 with a SERIALNO, then the game server's stream
    "continue"                100, then as "ok"
    "no-serial"               200 without a SERIALNO
    ("redirect", loc, route)  302 with Location loc and Redirect-Route route
                              (route None: no such header)
    ("status", code)          that status and nothing else
The game server is the one the GET names (SERVERIP, SERVERPORT)."""

import itertools
import socket
import struct
import threading
import urllib.parse
from dataclasses import dataclass
from typing import Dict, List

from .loopback import LoopbackServer


@dataclass
class RelayRequest:
    method: str
    target: str
    headers: Dict[str, str]  # names in lower case
    head: bytes  # the request's header block as it came

    @property
    def query(self) -> Dict[str, str]:
        parsed = urllib.parse.urlsplit(self.target)
        return dict(urllib.parse.parse_qsl(parsed.query, keep_blank_values=True))


def decode_server(query: Dict[str, str]):
    """The game server a GET names: SERVERIP is the address's wire bytes read
    as a little-endian word, SERVERPORT the port's wire bytes likewise."""
    ip = socket.inet_ntoa(struct.pack("<I", int(query["SERVERIP"])))
    (port,) = struct.unpack(">H", struct.pack("<H", int(query["SERVERPORT"])))
    return ip, port


def read_head(sock: socket.socket) -> bytes:
    head = b""
    while not head.endswith(b"\r\n\r\n") and not head.endswith(b"\n\n"):
        ch = sock.recv(1)
        if not ch:
            raise EOFError("closed in the header")
        head += ch
        if len(head) > 65536:
            raise ValueError("header too long")
    return head


def parse_head(head: bytes) -> RelayRequest:
    lines = head.decode("latin-1").replace("\r\n", "\n").split("\n")
    method, target, _ = lines[0].split(" ", 2)
    headers = {}
    for line in lines[1:]:
        if ":" in line:
            k, v = line.split(":", 1)
            headers[k.strip().lower()] = v.strip()
    return RelayRequest(method, target, headers, head)


class RelayServer(LoopbackServer):
    def __init__(self, plan=("ok",), serial: str = "S-4711"):
        super().__init__()
        self.plan = list(plan)
        self.serial = serial
        self.requests: List[RelayRequest] = []
        self.errors: List[BaseException] = []
        self._gets = itertools.count()
        self._sessions: Dict[str, socket.socket] = {}
        self._lock = threading.Lock()
        self._socks: List[socket.socket] = []

    def __exit__(self, *exc):
        super().__exit__(*exc)
        for s in self._socks:
            try:
                s.close()
            except OSError:
                pass

    def gets(self) -> List[RelayRequest]:
        return [r for r in self.requests if r.method == "GET"]

    def posts(self) -> List[RelayRequest]:
        return [r for r in self.requests if r.method == "POST"]

    def _accepted(self, c: socket.socket):
        self._socks.append(c)

    def _client(self, c: socket.socket):
        try:
            req = parse_head(read_head(c))
            with self._lock:
                self.requests.append(req)
            if req.method == "GET":
                self._download(c, req)
            elif req.method == "POST":
                self._upload(c, req)
        except (EOFError, OSError):
            pass
        except BaseException as e:  # reported to the test
            self.errors.append(e)

    def _answer(self):
        n = next(self._gets)
        return self.plan[min(n, len(self.plan) - 1)]

    def _download(self, c: socket.socket, req: RelayRequest):
        answer = self._answer()
        if isinstance(answer, tuple) and answer[0] == "redirect":
            _, location, route = answer
            head = "HTTP/1.0 302 Found\r\nLocation: %s\r\n" % location
            if route is not None:
                head += "Redirect-Route: %s\r\n" % route
            c.sendall((head + "\r\n").encode("latin-1"))
            return
        if isinstance(answer, tuple) and answer[0] == "status":
            c.sendall(b"HTTP/1.0 %d Nope\r\n\r\n" % answer[1])
            return
        if answer == "no-serial":
            c.sendall(b"HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n")
            return
        if answer == "continue":
            c.sendall(b"HTTP/1.0 100 Continue\r\n\r\n")
        game = socket.create_connection(decode_server(req.query), timeout=5)
        game.settimeout(None)
        self._socks.append(game)
        with self._lock:
            self._sessions[self.serial] = game
        c.sendall(("HTTP/1.0 200 OK\r\nSERIALNO: %s\r\nContent-Type: application/octet-stream"
                   "\r\n\r\n" % self.serial).encode("latin-1"))
        self._pipe(game, c)

    def _upload(self, c: socket.socket, req: RelayRequest):
        with self._lock:
            game = self._sessions.get(req.headers.get("serialno", ""))
        if game is None:
            return
        self._pipe(c, game)

    @staticmethod
    def _pipe(src: socket.socket, dst: socket.socket):
        while True:
            data = src.recv(65536)
            if not data:
                try:
                    dst.shutdown(socket.SHUT_WR)
                except OSError:
                    pass
                return
            dst.sendall(data)
