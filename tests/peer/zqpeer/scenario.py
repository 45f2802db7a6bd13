"""Steps of a scenario, played in order on one accepted connection. A step gets
the connection (server.Connection) and may read from it or write to it.

A scenario can also be written as JSON: a list of objects with a "step" name and
the step's arguments, e.g. [{"step": "send", "id": 301, "body": "0102"},
{"step": "expect", "id": 300}, {"step": "reply", "id": 2147484416, "result": 1}].
"""

import time
from dataclasses import dataclass, field
from typing import List, Optional

from . import codec


class Step:
    def run(self, conn) -> None:
        raise NotImplementedError


@dataclass
class Send(Step):
    """A message, written whole or in pieces of `split` bytes `delay` seconds apart."""
    message: codec.Message
    split: Optional[int] = None
    delay: float = 0.0

    def run(self, conn):
        conn.write(self.message.encode(), self.split, self.delay)


@dataclass
class Raw(Step):
    """Bytes as they are (several messages in one segment, broken records)."""
    data: bytes
    split: Optional[int] = None
    delay: float = 0.0

    def run(self, conn):
        conn.write(self.data, self.split, self.delay)


@dataclass
class Expect(Step):
    """Reads the next message; its id must match when one is given."""
    msg_id: Optional[int] = None
    timeout: float = 10.0

    def run(self, conn):
        msg = conn.read_message(self.timeout)
        if self.msg_id is not None and msg.msg_id != self.msg_id:
            raise AssertionError("expected id %X, got %X" % (self.msg_id, msg.msg_id))


@dataclass
class Reply(Step):
    """Reads a request and answers with its id, bit 31 set, and a result word."""
    result: int = 1
    body: bytes = b""
    compress: bool = False
    timeout: float = 10.0

    def run(self, conn):
        req = conn.read_message(self.timeout)
        msg_id = req.msg_id | codec.HAS_RESULT
        msg = (codec.compressed(msg_id, self.body, self.result) if self.compress
               else codec.Message(msg_id, self.body, self.result))
        conn.write(msg.encode())


@dataclass
class InstallTransform(Step):
    """Sends 352; everything after it is transformed both ways. `then` is sent in
    the same segment, so it already waits in the client's socket when 352 is handled."""
    send_state: int
    recv_state: int
    send_block: bytes = codec.LCG_BLOCK
    recv_block: bytes = codec.LCG_BLOCK
    then: List[codec.Message] = field(default_factory=list)

    def run(self, conn):
        first = codec.transform_message(self.send_state, self.recv_state, self.send_block,
                                        self.recv_block).encode()
        # The client encodes what it sends with its send state: that is ours to undo.
        conn.start_transform(outgoing=self.recv_state, incoming=self.send_state)
        rest = b"".join(m.encode() for m in self.then)
        conn.write_plain_then_transformed(first, rest)


@dataclass
class Stall(Step):
    """Keeps the connection open without answering, reading what comes."""
    seconds: float

    def run(self, conn):
        conn.drain(self.seconds)


@dataclass
class Close(Step):
    """Ends the connection; abrupt sends a reset instead of a normal close."""
    abrupt: bool = False

    def run(self, conn):
        conn.close(self.abrupt)


@dataclass
class Pause(Step):
    seconds: float

    def run(self, conn):
        time.sleep(self.seconds)


def from_json(items) -> List[Step]:
    """Steps from parsed JSON (see the module text)."""
    steps: List[Step] = []
    for it in items:
        kind = it["step"]
        body = bytes.fromhex(it.get("body", ""))
        if kind == "send":
            msg = (codec.compressed(it["id"], body, it.get("result")) if it.get("compress")
                   else codec.Message(it["id"], body, it.get("result")))
            steps.append(Send(msg, it.get("split"), it.get("delay", 0.0)))
        elif kind == "raw":
            steps.append(Raw(bytes.fromhex(it["hex"]), it.get("split"), it.get("delay", 0.0)))
        elif kind == "expect":
            steps.append(Expect(it.get("id"), it.get("timeout", 10.0)))
        elif kind == "reply":
            steps.append(Reply(it.get("result", 1), body, it.get("compress", False)))
        elif kind == "transform":
            steps.append(InstallTransform(it["send_state"], it["recv_state"]))
        elif kind == "stall":
            steps.append(Stall(it["seconds"]))
        elif kind == "pause":
            steps.append(Pause(it["seconds"]))
        elif kind == "close":
            steps.append(Close(it.get("abrupt", False)))
        else:
            raise ValueError("unknown step %r" % kind)
    return steps
