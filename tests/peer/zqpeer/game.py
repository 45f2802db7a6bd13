"""The game's own messages as the server speaks them, and a scripted game
server for four seats: the client under test sits at one seat, the server plays
the other three from a script.

Cards are written as the rules probe writes them: a suit letter (c d h s) and a
rank (2-9 T J Q K A), or SJ / BJ; a trailing "'" names the second deck's copy."""

import struct
from typing import List, Optional, Sequence

from . import codec, framework

# Incoming for the client (the server sends them).
CONTINUE = 0x80050000
INITIALIZE = 0x50001
INITCARD = 0x50002
TAKEOUT = 0x50011
TAKEOUT_ERROR = 0x50012
PASS = 0x50015
GAME_SHOW = 0x80050030
WATCHABLE = 0x50031
WATCH_CARDS = 0x50032
ROOM_TEXT = 0x206
GAME_RESULT = 0x50020
PLACE_RESULT = 0x50019
PLAYER_STATES = 0x8000022B
SCHEDULE = 0x50010
SHANGGONG = 0x50005
SHANGGONG_RESULT = 0x50006
HUANGONG = 0x50007
HUANGONG_RESULT = 0x50008
JIEFENG = 0x50014
KANGGONG = 0x50009
GAMEOVER_CARDS = 0x50021
ALIVE = 0x50041
PARTNER_CARDS = 0x50022
DIY_CARDS = 0x50042
# Requests only.
OVERTIME = 0x200B
TRUST = 0x21B
ALIVE_REPLY = 0x80050041

NAMES = ["alice", "bob", "carol", "dave"]
SUITS = "cdhs"
RANKS = "23456789TJQKA"
NO_NEXT = 255


def value(card: str) -> int:
    """The server value 0..107 of a card."""
    second = card.endswith("'")
    card = card.rstrip("'")
    if card == "SJ":
        v = 52
    elif card == "BJ":
        v = 53
    else:
        v = SUITS.index(card[0]) * 13 + RANKS.index(card[1])
    return v + (54 if second else 0)


def values(cards: str) -> List[int]:
    return [value(c) for c in cards.split()]


def record(v: int) -> bytes:
    """A card as the play messages carry it (12 bytes)."""
    k = v % 54
    color, what = (k // 13, k % 13) if k < 52 else (k, k)
    return bytes([255, color, what, 0, 0, 0, 1, v, 0, 255, 255, 0])


def records(cards: str) -> bytes:
    return b"".join(record(v) for v in values(cards))


def record_values(body: bytes, offset: int, count: int) -> List[int]:
    return [body[offset + 12 * i + 7] for i in range(count)]


# ---- the server's messages ----------------------------------------------------------

def continue_(seat: int, levels: Sequence[int] = (0, 0, 0, 0), banker: int = 0,
              watch: int = 1) -> codec.Message:
    body = struct.pack("<II4III", seat, watch, *levels, 0, banker)
    return codec.Message(CONTINUE, body, 0)


def initialize(over: int, settle: int, ready: int, common: int, first: int,
               allow_exit: int = 0, level: int = 0) -> codec.Message:
    body = struct.pack("<HHHHIIHH4iH", level, 0, settle, over, allow_exit, 0, ready, common,
                       0, 0, 0, 0, first)
    return codec.Message(INITIALIZE, body)


def deal(cards: str, banker: int) -> codec.Message:
    vs = values(cards)
    return codec.Message(INITCARD, struct.pack("<iiI", len(vs), banker, 0) + bytes(vs))


def schedule(phase: int, data: int) -> codec.Message:
    return codec.Message(SCHEDULE, struct.pack("<ii", phase, data))


def packed(count: int, seat1: int, seat2: int = 0) -> int:
    return count << 16 | seat2 << 8 | seat1


def play(seat: int, cards: str, next_seat: int, last: bool = False, notice: int = 0,
         raw_records: Optional[bytes] = None) -> codec.Message:
    recs = raw_records if raw_records is not None else (records(cards) if cards else b"")
    head = struct.pack("<IiB7xB3xII", seat, len(recs) // 12, notice, next_seat, int(last), 0)
    return codec.Message(TAKEOUT, head + recs)


def pass_(seat: int, next_seat: int) -> codec.Message:
    return codec.Message(PASS, struct.pack("<HBx", seat, next_seat))


def place(seat: int, where: int) -> codec.Message:
    return codec.Message(PLACE_RESULT, struct.pack("<BBxx", seat, where))


def game_result(places: Sequence[int], scores: Sequence[int], pass_a: int = 0) -> codec.Message:
    body = struct.pack("<4B12x4iIIi4i", *places, *scores, pass_a, 0, 0, 0, 0, 0, 0)
    return codec.Message(GAME_RESULT, body)


def gameover_cards(last_seat: int, third_seat: int, last: str, third: str) -> codec.Message:
    lv, tv = (values(last) if last else []), (values(third) if third else [])
    return codec.Message(GAMEOVER_CARDS,
                         struct.pack("<BBBB", last_seat, third_seat, len(lv), len(tv)) +
                         bytes(lv + tv))


def tribute_card(msg_id: int, seat: int, card: str) -> codec.Message:
    v = value(card)
    k = v % 54
    color, what = (k // 13, k % 13) if k < 52 else (k, k)
    return codec.Message(msg_id, struct.pack("<BxBBB11x", seat, color, what, v))


def tribute_result(msg_id: int, entries) -> codec.Message:
    """entries: (seat from, seat to, card) triples."""
    body = struct.pack("<i", len(entries))
    for src, dst, card in entries:
        v = value(card)
        k = v % 54
        color, what = (k // 13, k % 13) if k < 52 else (k, k)
        body += struct.pack("<BBBBI", src, dst, color, what, v)
    return codec.Message(msg_id, body)


def kanggong(seat1: int, seat2: int) -> codec.Message:
    return codec.Message(KANGGONG, struct.pack("<HH", seat1, seat2))


def game_show() -> codec.Message:
    return codec.Message(GAME_SHOW, b"", 1)


def watch_cards(seat: int, cards: str) -> codec.Message:
    recs = records(cards)
    return codec.Message(WATCH_CARDS, struct.pack("<BBxx", seat, len(recs) // 12) + recs)


def watchable(seat: int, allow: int) -> codec.Message:
    return codec.Message(WATCHABLE, struct.pack("<HxxI", seat, allow))


def diy_cards(name: str, left, mid: str, right) -> codec.Message:
    body = framework.name_field(name) + struct.pack("<HHHxx", len(left), len(mid.split()),
                                                    len(right))
    for col in left:
        body += bytes([len(col.split())]) + bytes(values(col))
    body += bytes(values(mid))
    for col in right:
        body += bytes([len(col.split())]) + bytes(values(col))
    return codec.Message(DIY_CARDS, body)


def alive() -> codec.Message:
    return codec.Message(ALIVE)


def players(client_seat: int, client_name: str) -> List[framework.Player]:
    out = []
    for seat in range(4):
        name = client_name if seat == client_seat else NAMES[seat]
        out.append(framework.Player(seat, name, name.upper(), seat % 2))
    return out


# ---- what the client sends -------------------------------------------------------------

def pass_bytes(seat: int) -> bytes:
    return struct.pack("<IIHBB", PASS, 4, seat, 0xFF, 0)


def overtime_bytes(seat: int) -> bytes:
    return struct.pack("<III", OVERTIME, 4, seat)


def continue_bytes(seat: int, watch: int) -> bytes:
    return struct.pack("<III II 16x I 8x", CONTINUE, 36, 0, seat, watch, 1)


def trust_bytes(kind: int, name: str) -> bytes:
    return struct.pack("<III", TRUST, 24, kind) + framework.name_field(name)


def tribute_bytes(msg_id: int, seat: int, card: str) -> bytes:
    return tribute_card(msg_id, seat, card).encode()
