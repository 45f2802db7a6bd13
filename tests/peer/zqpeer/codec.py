"""Message records on the wire: little-endian id, length, result word when bit 31
of the id is set, then the body. Bit 30 marks a compressed body: the inflated
length as a 32-bit word followed by a zlib stream."""

import struct
import zlib
from dataclasses import dataclass
from typing import List, Optional

HAS_RESULT = 0x80000000
COMPRESSED = 0x40000000
GAME_ENDED = 0xFFFFFFFF
TRANSFORM = 352
PORT_RELAY = 1635

# The block that stands for the client's built-in transform (its digest is on
# the client's trusted list).
LCG_BLOCK = b"ZQ transport transform: byte ^= state >> 24; state = state * 1664525 + 1013904223"


@dataclass
class Message:
    msg_id: int
    body: bytes = b""
    result: Optional[int] = None

    @property
    def has_result(self) -> bool:
        return bool(self.msg_id & HAS_RESULT)

    def encode(self) -> bytes:
        head = struct.pack("<II", self.msg_id, len(self.body))
        if self.has_result:
            head += struct.pack("<I", self.result or 0)
        return head + self.body


def header_size(msg_id: int) -> int:
    return 12 if msg_id & HAS_RESULT else 8


def compressed(msg_id: int, body: bytes, result: Optional[int] = None,
               announced: Optional[int] = None) -> Message:
    """A compressed message; `announced` overrides the inflated-length word."""
    length = len(body) if announced is None else announced
    return Message(msg_id | COMPRESSED, struct.pack("<I", length) + zlib.compress(body), result)


def inflate(msg: Message) -> Message:
    if msg.msg_id == GAME_ENDED or not msg.msg_id & COMPRESSED:
        return msg
    (length,) = struct.unpack_from("<I", msg.body)
    body = zlib.decompress(msg.body[4:])
    if len(body) != length:
        raise ValueError("inflated length %d, announced %d" % (len(body), length))
    return Message(msg.msg_id & ~COMPRESSED, body, msg.result)


def transform_message(send_state: int, recv_state: int, send_block: bytes = LCG_BLOCK,
                      recv_block: bytes = LCG_BLOCK) -> Message:
    """Message 352: the client's initial send and receive states and the blocks."""
    body = struct.pack("<IIII", send_state, recv_state, len(send_block), len(recv_block))
    return Message(TRANSFORM, body + send_block + recv_block)


def relay_header(port: int, word: int = 0) -> bytes:
    return Message(PORT_RELAY, struct.pack("<II", port, word)).encode()


class Lcg:
    """The built-in transform: each byte is combined with the top byte of the
    state, which then steps on. The same call encodes and decodes."""

    def __init__(self, state: int):
        self.state = state & 0xFFFFFFFF

    def apply(self, data: bytes) -> bytes:
        out = bytearray(data)
        s = self.state
        for i in range(len(out)):
            out[i] ^= s >> 24
            s = (s * 1664525 + 1013904223) & 0xFFFFFFFF
        self.state = s
        return bytes(out)


class FrameDecoder:
    """Splits a byte stream into messages, whatever the segmentation."""

    def __init__(self):
        self._buf = bytearray()

    def feed(self, data: bytes) -> List[Message]:
        self._buf += data
        out = []
        while len(self._buf) >= 8:
            msg_id, length = struct.unpack_from("<II", self._buf)
            hs = header_size(msg_id)
            if len(self._buf) < hs + length:
                break
            result = struct.unpack_from("<I", self._buf, 8)[0] if hs == 12 else None
            out.append(Message(msg_id, bytes(self._buf[hs:hs + length]), result))
            del self._buf[:hs + length]
        return out

    @property
    def pending(self) -> bytes:
        return bytes(self._buf)
