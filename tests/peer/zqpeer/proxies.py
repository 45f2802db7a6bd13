"""The proxies other programs use, from Debian: microsocks (SOCKS5 with user name
and password) and danted (SOCKS4 and SOCKS5 without authentication), each
started on a free loopback port with its own files in a temporary folder."""

import os
import shutil
import socket
import subprocess
import tempfile
import time


def free_port() -> int:
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def _wait_listening(port: int, proc: subprocess.Popen, seconds: float = 10.0) -> None:
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if proc.poll() is not None:
            raise RuntimeError("proxy ended at start, code %s" % proc.returncode)
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            return
        except OSError:
            time.sleep(0.05)
    raise RuntimeError("proxy not listening on %d" % port)


class _Daemon:
    def __init__(self):
        self.port = free_port()
        self.dir = tempfile.mkdtemp(prefix="zqproxy_")
        self.proc = None

    def __enter__(self):
        self.proc = subprocess.Popen(self.command(), stdout=subprocess.DEVNULL,
                                     stderr=open(os.path.join(self.dir, "log.txt"), "wb"),
                                     stdin=subprocess.DEVNULL)
        _wait_listening(self.port, self.proc)
        return self

    def __exit__(self, *exc):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        shutil.rmtree(self.dir, ignore_errors=True)


class Microsocks(_Daemon):
    def __init__(self, user: str, password: str):
        super().__init__()
        self.user, self.password = user, password

    def command(self):
        return ["microsocks", "-i", "127.0.0.1", "-p", str(self.port), "-u", self.user,
                "-P", self.password]


class Danted(_Daemon):
    def command(self):
        conf = os.path.join(self.dir, "danted.conf")
        me = os.environ.get("USER") or "root"
        with open(conf, "w") as f:
            f.write("logoutput: stderr\n"
                    "internal: 127.0.0.1 port = %d\n"
                    "external: 127.0.0.1\n"
                    "socksmethod: none\n"
                    "clientmethod: none\n"
                    "user.privileged: %s\n"
                    "user.unprivileged: %s\n"
                    "client pass {\n  from: 127.0.0.0/8 to: 0.0.0.0/0\n}\n"
                    "socks pass {\n  from: 127.0.0.0/8 to: 0.0.0.0/0\n"
                    "  command: connect\n  protocol: tcp\n}\n" % (self.port, me, me))
        return ["danted", "-f", conf, "-N", "1", "-p", os.path.join(self.dir, "danted.pid")]
