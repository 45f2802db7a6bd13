"""A small SOCKS proxy for what the Debian proxies do not serve: SOCKS4a (the
proxy resolves the name) and scripted faults (a malformed reply)."""

import select
import socket
import struct

from .loopback import LoopbackServer


class SocksProxy(LoopbackServer):
    """fault: None (relay), "bad-reply" (answers a malformed reply); hold, when
    given, is called with each request before it is answered (a test holds the
    client's connection step there)."""

    def __init__(self, fault=None, hold=None):
        super().__init__()
        self.fault = fault
        self.hold = hold
        self.requests = []  # (version, host, port, user id) as asked

    @staticmethod
    def _exact(c, n):
        data = b""
        while len(data) < n:
            part = c.recv(n - len(data))
            if not part:
                raise EOFError
            data += part
        return data

    @staticmethod
    def _zstring(c):
        out = b""
        while True:
            ch = SocksProxy._exact(c, 1)
            if ch == b"\0":
                return out.decode("latin-1")
            out += ch

    def _client(self, c):
        try:
            ver = self._exact(c, 1)[0]
            if ver == 4:
                cmd, port = struct.unpack(">BH", self._exact(c, 3))
                ip = self._exact(c, 4)
                user = self._zstring(c)
                host = self._zstring(c) if ip[:3] == b"\0\0\0" and ip[3] else socket.inet_ntoa(ip)
                self.requests.append((4, host, port, user))
                if self.hold:
                    self.hold(self.requests[-1])
                if self.fault == "bad-reply":
                    c.sendall(b"\x00\x5b" + b"\0" * 6)
                    return
                up = socket.create_connection((host, port), timeout=5)
                c.sendall(b"\x00\x5a" + b"\0" * 6)
            else:
                n = self._exact(c, 1)[0]
                self._exact(c, n)
                if self.fault == "bad-reply":
                    c.sendall(b"\x05\x00")
                    self._exact(c, 4)
                    c.sendall(b"\x05\x00\x00\x09" + b"\0" * 6)  # no such address type
                    return
                raise EOFError  # only the fault is served for SOCKS5
            self._relay(c, up)
        except (EOFError, OSError):
            pass
        finally:
            c.close()

    def _relay(self, a, b):
        socks = [a, b]
        while True:
            ready, _, _ = select.select(socks, [], [], 10)
            if not ready:
                return
            for s in ready:
                data = s.recv(65536)
                if not data:
                    b.close()
                    return
                (b if s is a else a).sendall(data)
