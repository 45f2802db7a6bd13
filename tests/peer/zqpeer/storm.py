"""A message storm for the client at the table: thousands of game messages in a
seeded random order - well-formed ones out of phase, truncated ones, wrong
seats, counts and indices at and past their bounds. The same seed gives the same
storm, so a failure is replayed from its seed."""

import random
import struct
from typing import Callable, List, Optional

from . import codec, game

# The game's own messages (the connection's framework messages are not in it:
# several of them end the game on purpose).
HAND, TABLE, TRIBUTE = 41, 40, 2  # entries the client's arrays hold
SEATS = (0, 1, 2, 3, 4, 5, 127, 128, 254, 255, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF)
COUNTS = (0, 1, 2, 26, 27, 28, 39, 40, 41, 42, 100, 255, 256, 0x7FFFFFFF, 0x80000000,
          0xFFFFFFFF)
PHASES = (0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 255, -1, 0x7FFFFFFF)


class Storm:
    def __init__(self, seed: int):
        self.rng = random.Random(seed)

    # -- pieces
    def seat(self) -> int:
        return self.rng.choice(SEATS) if self.rng.random() < 0.4 else self.rng.randrange(4)

    def count(self) -> int:
        return self.rng.choice(COUNTS)

    def u32(self, v: int) -> bytes:
        return struct.pack("<I", v & 0xFFFFFFFF)

    def card(self) -> int:
        return self.rng.choice((0, 1, 52, 53, 54, 107, 108, 200, 255)) \
            if self.rng.random() < 0.2 else self.rng.randrange(108)

    def record(self) -> bytes:
        v = self.card()
        color, what = (v % 54 // 13, v % 54 % 13) if v % 54 < 52 else (v % 54, v % 54)
        if self.rng.random() < 0.1:
            color, what = self.rng.choice((4, 52, 53, 255)), self.rng.choice((13, 52, 53, 255))
        hun = self.rng.random() < 0.2
        rc, rw = (self.rng.randrange(256), self.rng.randrange(256)) if hun else (255, 255)
        return bytes([self.rng.randrange(256), color, what, self.rng.randrange(2), 0,
                      self.rng.randrange(2), 1, v & 0xFF, int(hun), rc, rw,
                      self.rng.randrange(256)])

    def cards(self, n: int) -> bytes:
        return bytes(self.card() & 0xFF for _ in range(n))

    def records(self, n: int) -> bytes:
        return b"".join(self.record() for _ in range(n))

    def body_entries(self, announced: int) -> int:
        """How many entries actually follow a count: mostly the count, cut to a
        sane size, sometimes fewer or more."""
        real = min(announced & 0xFFFFFFFF, 60)
        r = self.rng.random()
        if r < 0.2:
            return max(0, real - self.rng.randint(1, 3))
        if r < 0.3:
            return real + self.rng.randint(1, 3)
        return real

    # -- whole messages
    def messages(self) -> List[Callable[[], codec.Message]]:
        return [self.deal, self.play, self.pass_, self.schedule, self.continue_, self.initialize,
                self.tribute_card, self.tribute_result, self.seat_pair, self.place,
                self.game_result, self.gameover_cards, self.watch_cards, self.partner_cards,
                self.watchable, self.player_states, self.takeout_error, self.prop_list,
                self.use_prop, self.diy_cards, self.small]

    def deal(self) -> codec.Message:
        n = self.count()
        return codec.Message(game.INITCARD, self.u32(n) + self.u32(self.seat()) + self.u32(0) +
                             self.cards(self.body_entries(n)))

    def play(self) -> codec.Message:
        n = self.count()
        head = struct.pack("<IIB7xB3xII", self.seat() & 0xFFFFFFFF, n & 0xFFFFFFFF,
                           self.rng.choice((0, 0, 1, 2, 3, 5, 6, 7, 255)),
                           self.seat() & 0xFF, self.rng.randrange(2), 0)
        return codec.Message(game.TAKEOUT, head + self.records(self.body_entries(n)))

    def pass_(self) -> codec.Message:
        return codec.Message(game.PASS, struct.pack("<HBx", self.seat() & 0xFFFF,
                                                    self.seat() & 0xFF))

    def schedule(self) -> codec.Message:
        data = self.rng.choice((self.seat(), game.packed(self.rng.randrange(4), self.seat() & 0xFF,
                                                        self.seat() & 0xFF), -1))
        return codec.Message(game.SCHEDULE, struct.pack("<iI", self.rng.choice(PHASES),
                                                        data & 0xFFFFFFFF))

    def continue_(self) -> codec.Message:
        levels = [self.rng.choice((0, 5, 12, 13, 255, -1)) & 0xFFFFFFFF for _ in range(4)]
        body = struct.pack("<II4III", self.seat() & 0xFFFFFFFF, self.rng.randrange(2), *levels, 0,
                           self.seat() & 0xFFFFFFFF)
        return codec.Message(game.CONTINUE, body, self.rng.randrange(2))

    def initialize(self) -> codec.Message:
        t = lambda: self.rng.choice((0, 1, 15, 30, 99, 100, 0xFFFF))  # noqa: E731
        # The room never allows leaving here: the result's time-out would close
        # the table on purpose.
        body = struct.pack("<HHHHIIHH4iH", self.rng.choice((0, 12, 13, 0xFFFF)), 0, t(), t(),
                           0, 0, t(), t(), 0, 0, 0, 0, t())
        return codec.Message(game.INITIALIZE, body)

    def tribute_card(self) -> codec.Message:
        msg_id = self.rng.choice((game.SHANGGONG, game.HUANGONG))
        v = self.card()
        return codec.Message(msg_id, struct.pack("<BxBBB11x", self.seat() & 0xFF,
                                                 self.rng.randrange(256), self.rng.randrange(256),
                                                 v & 0xFF))

    def tribute_result(self) -> codec.Message:
        msg_id = self.rng.choice((game.SHANGGONG_RESULT, game.HUANGONG_RESULT))
        n = self.rng.choice((0, 1, 2, 3, 4, 255, -1, 0x7FFFFFFF))
        body = struct.pack("<i", n)
        for _ in range(self.body_entries(n if n >= 0 else 0)):
            body += struct.pack("<BBBBI", self.seat() & 0xFF, self.seat() & 0xFF,
                                self.rng.randrange(256), self.rng.randrange(256), self.card())
        return codec.Message(msg_id, body)

    def seat_pair(self) -> codec.Message:
        msg_id = self.rng.choice((game.JIEFENG, game.KANGGONG))
        return codec.Message(msg_id, struct.pack("<HH", self.seat() & 0xFFFF, self.seat() & 0xFFFF))

    def place(self) -> codec.Message:
        return codec.Message(game.PLACE_RESULT, struct.pack("<BBxx", self.seat() & 0xFF,
                                                            self.rng.choice((0, 1, 4, 5, 255))))

    def game_result(self) -> codec.Message:
        places = [self.rng.choice((0, 1, 2, 3, 4, 5, 255)) for _ in range(4)]
        scores = [self.rng.randint(-2 ** 31, 2 ** 31 - 1) for _ in range(4)]
        # No "pass A" either, for the same reason.
        body = struct.pack("<4B12x4iIIi4i", *places, *scores, 0, 0,
                           self.rng.randint(-100, 100), 0, 0, 0, 0)
        return codec.Message(game.GAME_RESULT, body)

    def gameover_cards(self) -> codec.Message:
        a, b = self.rng.choice((0, 1, 27, 28, 41, 255)), self.rng.choice((0, 1, 27, 28, 255))
        body = struct.pack("<BBBB", self.seat() & 0xFF, self.seat() & 0xFF, a, b)
        return codec.Message(game.GAMEOVER_CARDS, body + self.cards(self.body_entries(a + b)))

    def watch_cards(self) -> codec.Message:
        n = self.rng.choice((0, 1, 27, 40, 41, 42, 255))
        return codec.Message(game.WATCH_CARDS, struct.pack("<BBxx", self.seat() & 0xFF, n) +
                             self.records(self.body_entries(n)))

    def partner_cards(self) -> codec.Message:
        n = self.count()
        return codec.Message(game.PARTNER_CARDS, self.u32(self.seat()) + self.u32(n) +
                             self.cards(self.body_entries(n)))

    def watchable(self) -> codec.Message:
        return codec.Message(game.WATCHABLE, struct.pack("<HxxI", self.seat() & 0xFFFF,
                                                         self.rng.randrange(3)))

    def player_states(self) -> codec.Message:
        n = self.count()
        body = bytes(4) + self.u32(n)
        for _ in range(self.body_entries(n) if n < 64 else self.rng.randrange(3)):
            body += game.NAMES[self.rng.randrange(4)].encode().ljust(20, b"\0") + \
                self.u32(self.rng.randrange(256))
        return codec.Message(game.PLAYER_STATES, body, 1)

    def takeout_error(self) -> codec.Message:
        return codec.Message(game.TAKEOUT_ERROR, self.u32(self.rng.choice((0, 1, 2, 255))))

    def prop_list(self) -> codec.Message:
        items, effects = self.count(), self.count()
        body = game.NAMES[0].encode().ljust(20, b"\0") + self.u32(items) + self.u32(effects)
        body += bytes(self.rng.randrange(0, 80))
        return codec.Message(0x80050050, body, self.rng.randrange(2))

    def use_prop(self) -> codec.Message:
        body = game.NAMES[0].encode().ljust(20, b"\0") + struct.pack(
            "<IIIIII", self.rng.randrange(5), self.rng.randrange(4), self.count() & 0xFFFFFFFF,
            self.rng.randrange(4), self.count() & 0xFFFFFFFF, self.rng.randrange(2))
        body += bytes(self.rng.randrange(0, 48))
        return codec.Message(0x80050051, body, self.rng.randrange(2))

    def diy_cards(self) -> codec.Message:
        left, mid, right = (self.rng.choice((0, 1, 5, 27, 28, 255, 0xFFFF)) for _ in range(3))
        body = game.NAMES[self.rng.randrange(4)].encode().ljust(20, b"\0")
        body += struct.pack("<HHHxx", left, mid, right)
        for _ in range(self.rng.randrange(8)):
            n = self.rng.choice((0, 1, 3, 27, 255))
            body += bytes([n]) + self.cards(min(n, self.rng.randrange(30)))
        return codec.Message(game.DIY_CARDS, body)

    def small(self) -> codec.Message:
        """The ones with little or nothing in them."""
        msg_id = self.rng.choice((game.GAME_SHOW, game.ROOM_TEXT, game.ALIVE, 0x20F, 0x20E, 0x217,
                                  0x245, 0x201E, 0x80002028, 0x80002031, 0x80050061, 0x80050052))
        body = bytes(self.rng.randrange(0, 90))
        if msg_id == game.ROOM_TEXT:
            body = "牌桌".encode("gbk") * self.rng.randrange(0, 40)  # without its zero at times
        return codec.Message(msg_id, body, 1 if msg_id & codec.HAS_RESULT else None)

    # -- the storm
    def cut(self, m: codec.Message) -> codec.Message:
        """A truncated copy: the header says what is there, the body stops early."""
        if not m.body:
            return m
        return codec.Message(m.msg_id, m.body[:self.rng.randrange(len(m.body))], m.result)

    def next_message(self) -> codec.Message:
        m = self.rng.choice(self.messages())()
        if self.rng.random() < 0.25:
            m = self.cut(m)
        return m

    def take(self, n: int) -> List[codec.Message]:
        return [self.next_message() for _ in range(n)]


def send_storm(table, seed: int, count: int, check: Optional[Callable[[], None]] = None) -> int:
    """Sends the storm to a practice table in batches of 100, reading (and
    dropping) what the client says in between; now and then it waits long
    enough for the client's two-second timers to run on what the storm left.
    `check` runs after every batch. The number of messages sent."""
    sent = 0
    for msg in Storm(seed).take(count):
        table.send(msg)
        sent += 1
        if sent % 100 == 0:
            table.sleep(2.2 if sent % 500 == 0 else 0.02)
            if check:
                check()
    table.sleep(1.0)
    if check:
        check()
    return sent
