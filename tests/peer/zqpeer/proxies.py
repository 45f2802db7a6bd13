"""The proxies other programs use, from Debian: microsocks (SOCKS5 with user name
and password), danted (SOCKS4 and SOCKS5 without authentication) and tinyproxy
(an HTTP proxy with CONNECT and Basic authentication), each started on a free
loopback port with its own files in a temporary folder."""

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


class Tinyproxy(_Daemon):
    """connect_ports: None lets CONNECT reach any port; a list limits it to those
    (so [443] refuses CONNECT to a game server with 403)."""

    def __init__(self, user: str = "", password: str = "", connect_ports=None):
        super().__init__()
        self.user, self.password, self.connect_ports = user, password, connect_ports

    def log(self) -> str:
        try:
            with open(os.path.join(self.dir, "tinyproxy.log"), encoding="latin-1") as f:
                return f.read()
        except OSError:
            return ""

    def command(self):
        conf = os.path.join(self.dir, "tinyproxy.conf")
        lines = ["Port %d" % self.port, "Listen 127.0.0.1", "Timeout 60", "MaxClients 20",
                 "Allow 127.0.0.1", "DisableViaHeader Yes", "LogLevel Info",
                 "LogFile \"%s\"" % os.path.join(self.dir, "tinyproxy.log"),
                 "PidFile \"%s\"" % os.path.join(self.dir, "tinyproxy.pid")]
        if self.user:
            lines.append("BasicAuth %s %s" % (self.user, self.password))
        for port in self.connect_ports or []:
            lines.append("ConnectPort %d" % port)
        with open(conf, "w") as f:
            f.write("\n".join(lines) + "\n")
        return ["tinyproxy", "-d", "-c", conf]
