"""The framework-level protocol every game of the lobby shares, as the server
speaks it: the login's answer and the framework messages, as message builders
and as steps a scenario can use. A scripted game builds on these."""

import struct
from dataclasses import dataclass, field
from typing import List, Optional

from . import codec
from .scenario import Step

LOGIN = 512
LOGIN_REPLY = 0x80000200
KEEPALIVE = 513
BYE = 514
FORCE_EXIT = 515
CLIENT_READY = 520
LEAVE_REQUEST = 538
REGISTER_PROCESS = 417
SERVER_NOTICE = 549
PLAYER_OFFLINE = 553
PLAYER_BACK = 554
CAN_LEAVE = 557
SERVER_QUESTION = 560
LOCAL_ADDRESS = 561
SERVER_MSGBOX = 564
USER_RECORD = 580
WEB_NOTICE = 585
PLAYER_LEFT = 0x80000202
GAME_OVER_CLOSE = 0x80000219
TRUST_EXIT = 0x8000021A
TRUST_STATE = 0x8000021B
LEAVE_RULE = 0x8000021C
QUESTION_ANSWER = 0x80000230
LOCAL_ADDRESS_REPLY = 0x80000231
WEALTH_RESULT = 0x80000233
GAME_ENDED = codec.GAME_ENDED

ACCEPTED, ILLEGAL_USER, REFUSED = 1, 4, 2


def name_field(name: str, size: int = 20) -> bytes:
    raw = name.encode("gbk")
    return raw[:size].ljust(size, b"\0")


@dataclass
class Player:
    seat: int
    user: str
    shown: str
    value: int = 0  # the per-seat value (gender)
    name_code_page: int = 0

    def encode(self) -> bytes:
        return (struct.pack("<I", self.seat | self.name_code_page << 16) + name_field(self.user) +
                name_field(self.shown) + struct.pack("<I", self.value))


def four_players(own: str = "me", own_seat: int = 0) -> List[Player]:
    """Four players at seats 0..3, the own player at own_seat."""
    out = []
    for seat in range(4):
        user = own if seat == own_seat else "p%d" % seat
        out.append(Player(seat, user, user.upper(), seat % 2))
    return out


def login_reply(result: int = ACCEPTED, players: Optional[List[Player]] = None,
                attributes: str = "", code_page: int = 936) -> codec.Message:
    if result != ACCEPTED:
        return codec.Message(LOGIN_REPLY, b"", result)
    players = four_players() if players is None else players
    attr = attributes.encode("gbk")
    body = struct.pack("<HH", len(players), code_page)
    body += b"".join(p.encode() for p in players)
    body += struct.pack("<I", len(attr)) + attr
    return codec.Message(LOGIN_REPLY, body, result)


@dataclass
class LoginRequest:
    user: str
    login_text: bytes
    room: str
    login_no: int
    seat: int
    raw: bytes

    @staticmethod
    def decode(msg: codec.Message) -> "LoginRequest":
        b = msg.body
        if msg.msg_id != LOGIN or len(b) != 108:
            raise ValueError("not a login: id %X, %d bytes" % (msg.msg_id, len(b)))

        def text(raw: bytes) -> str:
            return raw.split(b"\0", 1)[0].decode("gbk")

        login_no, seat = struct.unpack_from("<HH", b, 100)
        return LoginRequest(text(b[0:20]), b[20:60].split(b"\0", 1)[0], text(b[60:100]),
                            login_no, seat, b)


@dataclass
class AnswerLogin(Step):
    """Reads the login and answers it; the request is kept in `requests`."""
    reply: codec.Message = field(default_factory=login_reply)
    requests: List[LoginRequest] = field(default_factory=list)

    def run(self, conn):
        self.requests.append(LoginRequest.decode(conn.read_message()))
        conn.write(self.reply.encode())


# ---- framework messages


def player_offline(name: str) -> codec.Message:
    return codec.Message(PLAYER_OFFLINE, name_field(name))


def player_back(name: str) -> codec.Message:
    return codec.Message(PLAYER_BACK, name_field(name))


def game_ended(reason: int, name: str) -> codec.Message:
    return codec.Message(GAME_ENDED, name_field(name), reason)


def player_left(name: str) -> codec.Message:
    return codec.Message(PLAYER_LEFT, name_field(name), 0)


def game_over_close() -> codec.Message:
    return codec.Message(GAME_OVER_CLOSE, b"", 0)


def can_leave(value: int) -> codec.Message:
    return codec.Message(CAN_LEAVE, struct.pack("<I", value))


def leave_rule(flags: int) -> codec.Message:
    return codec.Message(LEAVE_RULE, b"", flags)


def local_address() -> codec.Message:
    return codec.Message(LOCAL_ADDRESS)


def question(question_id: int, text: str, style: int = 1, seconds: int = 0,
             wants_answer: bool = False) -> codec.Message:
    body = struct.pack("<IIiI", question_id, style, seconds, int(wants_answer))
    return codec.Message(SERVER_QUESTION, body + text.encode("gbk") + b"\0")


def message_box(text: str = "", text_id: int = 0, style: int = 0, seconds: int = 0) -> codec.Message:
    body = struct.pack("<IIi", text_id, style, seconds)
    if not text_id:
        body += text.encode("gbk") + b"\0"
    return codec.Message(SERVER_MSGBOX, body)


def notice(text: str = "", text_id: int = 0, style: int = 0, answer: int = 1, link: str = "",
           link_flag: int = -1, close: bool = False, end: bool = False,
           code_page: Optional[int] = None) -> codec.Message:
    texts = b""
    if text_id == 0:
        texts += text.encode("gbk") + b"\0"
    texts += link.encode("latin-1") + b"\0"
    position = len(texts) if code_page is not None else 0xFFFF
    body = struct.pack("<iIiiIII", text_id, style, answer, link_flag, int(close), int(end),
                       position) + texts
    if code_page is not None:
        body += struct.pack("<I", code_page)
    return codec.Message(SERVER_NOTICE, body)


def web_notice(title: str, url: str, width: int = 400, height: int = 300) -> codec.Message:
    body = name_field(title, 128) + url.encode("latin-1")[:511].ljust(512, b"\0")
    return codec.Message(WEB_NOTICE, body + struct.pack("<ii", width, height))


def trust_state(accepted: bool, kind: int, used: int, most: int, name: str) -> codec.Message:
    body = struct.pack("<HBB", kind, used, most) + name_field(name)
    return codec.Message(TRUST_STATE, body, 1 if accepted else 0)


def trust_exit(allowed: bool, name: str) -> codec.Message:
    return codec.Message(TRUST_EXIT, name_field(name), 1 if allowed else 0)


def wealth_result(rows, show: bool = True) -> codec.Message:
    """rows: (name, score, change) triples."""
    body = b"".join(name_field(n) + struct.pack("<Ii", s, c) for n, s, c in rows)
    return codec.Message(WEALTH_RESULT, body, 1 if show else 0)


def decode_question_answer(msg: codec.Message):
    """(question id, button, text or None) of an answer 0x80000230."""
    if msg.msg_id != QUESTION_ANSWER:
        raise ValueError("not an answer: %X" % msg.msg_id)
    qid, button = struct.unpack_from("<Ii", msg.body)
    text = msg.body[8:].split(b"\0", 1)[0].decode("gbk") if len(msg.body) > 8 else None
    return qid, button, text


def decode_local_address(msg: codec.Message):
    """(dotted address, port) of an answer 0x80000231."""
    if msg.msg_id != LOCAL_ADDRESS_REPLY or len(msg.body) != 8:
        raise ValueError("not a local address: %X" % msg.msg_id)
    addr = ".".join(str(b) for b in msg.body[:4])
    (port,) = struct.unpack(">H", msg.body[4:6])
    return addr, port
