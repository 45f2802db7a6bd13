"""A loopback game server: listens on 127.0.0.1 with a port the system picks and
plays a scenario on each connection it accepts, recording what the client sent.

    python3 -m zqpeer.server scenario.json   # prints "port N", serves one client
"""

import json
import select
import socket
import struct
import sys
import threading
import time
from typing import Callable, List, Optional, Sequence

from . import codec
from .scenario import Step, from_json


class Connection:
    def __init__(self, sock: socket.socket):
        self.sock = sock
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.decoder = codec.FrameDecoder()
        self.received: List[codec.Message] = []  # every whole message, in order
        self.raw = bytearray()  # every byte as it came off the wire
        self._queue: List[codec.Message] = []
        self._out: Optional[codec.Lcg] = None
        self._in: Optional[codec.Lcg] = None
        self.closed = False

    # -- transform
    def start_transform(self, outgoing: int, incoming: int) -> None:
        self._pending_out = codec.Lcg(outgoing)
        self._in = codec.Lcg(incoming)

    def write_plain_then_transformed(self, plain: bytes, rest: bytes) -> None:
        self._out = self._pending_out
        self.sock.sendall(plain + self._out.apply(rest))

    # -- writing
    def write(self, data: bytes, split: Optional[int] = None, delay: float = 0.0) -> None:
        if self._out:
            data = self._out.apply(data)
        if not split:
            self.sock.sendall(data)
            return
        for i in range(0, len(data), split):
            self.sock.sendall(data[i:i + split])
            if delay:
                time.sleep(delay)

    # -- reading
    def _pull(self, timeout: float) -> bool:
        ready, _, _ = select.select([self.sock], [], [], timeout)
        if not ready:
            return False
        data = self.sock.recv(65536)
        if not data:
            raise EOFError("client closed")
        self.raw += data
        if self._in:
            data = self._in.apply(data)
        msgs = self.decoder.feed(data)
        self.received += msgs
        self._queue += msgs
        return True

    def read_message(self, timeout: float = 10.0) -> codec.Message:
        end = time.monotonic() + timeout
        while not self._queue:
            left = end - time.monotonic()
            if left <= 0 or not self._pull(left):
                raise TimeoutError("no message from the client")
        return self._queue.pop(0)

    def drain(self, seconds: float) -> None:
        end = time.monotonic() + seconds
        try:
            while time.monotonic() < end:
                self._pull(max(0.0, end - time.monotonic()))
        except EOFError:
            pass

    def close(self, abrupt: bool = False) -> None:
        if self.closed:
            return
        if abrupt:
            self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.sock.close()
        self.closed = True


class GamePeer:
    """Serves `scenario` (a list of steps, or a function of the connection) to
    each client; `connections` keeps them for the test to inspect."""

    def __init__(self, scenario, host: str = "127.0.0.1"):
        self.scenario = scenario
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.bind((host, 0))
        self.listener.listen(8)
        self.port = self.listener.getsockname()[1]
        self.connections: List[Connection] = []
        self.errors: List[BaseException] = []
        self.done = threading.Event()
        self._stop = False
        self._thread = threading.Thread(target=self._serve, daemon=True)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    def stop(self) -> None:
        self._stop = True
        self._thread.join(15)
        self.listener.close()
        for c in self.connections:
            c.close()

    def _serve(self) -> None:
        while not self._stop:
            ready, _, _ = select.select([self.listener], [], [], 0.1)
            if not ready:
                continue
            sock, _ = self.listener.accept()
            conn = Connection(sock)
            self.connections.append(conn)
            try:
                if callable(self.scenario):
                    self.scenario(conn)
                else:
                    for step in self.scenario:
                        step.run(conn)
                # Stay until the client goes, so nothing sent is cut short.
                conn.drain(1.0)
            except (EOFError, OSError):
                pass
            except BaseException as e:  # reported to the test
                self.errors.append(e)
            finally:
                conn.close()
                self.done.set()


def main(argv: Sequence[str]) -> int:
    with open(argv[1], encoding="utf-8") as f:
        steps = from_json(json.load(f))
    with GamePeer(steps) as peer:
        print("port %d" % peer.port, flush=True)
        peer.done.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
