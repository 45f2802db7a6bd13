"""The practice server's game: four seats, the client at one of them, the other
three (and the client's seat while it is on trust play) playing the first hint
the project's own rules give, or passing. It deals, runs tribute and return
tribute, the results and the next game with the messages of the scripted games
(zqpeer.game), and checks what the client plays."""

import os
import random
import struct
import subprocess
import sys
import time
from typing import Callable, Dict, List, Optional, Sequence, Tuple

from . import codec, framework, game
from .game import NAMES, NO_NEXT, RANKS, SUITS
from .tool import repo_root

# Room attributes: set 2, turn 30 s, settle 20 s, ready 30 s, tribute and other
# phases 15 s, first play 30 s.
ATTRIBUTES = "2, 0, 30, 1, 0, 0, 0, 0, 20, 30, 0, 0, 0, 15, 0, 30"
TURN, SETTLE, READY, COMMON, FIRST = 30, 20, 30, 15, 30
TRUST_MOST = 3
ACE = 12


# ---- cards ---------------------------------------------------------------------------

def face(v: int) -> str:
    k = v % 54
    if k == 52:
        return "SJ"
    if k == 53:
        return "BJ"
    return SUITS[k // 13] + RANKS[k % 13]


def color_what(v: int) -> Tuple[int, int]:
    k = v % 54
    return (k // 13, k % 13) if k < 52 else (k, k)


def parse_face(text: str) -> Tuple[int, int]:
    if text in ("SJ", "BJ"):
        k = 52 if text == "SJ" else 53
        return k, k
    # "?" is a part a wild card's role leaves open.
    return (SUITS.index(text[0]) if text[0] != "?" else 255,
            RANKS.index(text[1]) if text[1] != "?" else 255)


def strength(v: int, level: int) -> int:
    """Order of single cards: 2 .. A, the level rank, small joker, big joker."""
    color, what = color_what(v)
    if color >= 52:
        return 100 + color
    return 50 if what == level else what


def is_wild(v: int, level: int) -> bool:
    return color_what(v) == (2, level)


def card_record(v: int, role: Optional[Tuple[int, int]] = None) -> bytes:
    """The 12-byte record of a played card; a wild card may stand for another."""
    color, what = color_what(v)
    hun, rc, rw = (1, role[0], role[1]) if role else (0, 255, 255)
    return bytes([255, color, what, 0, 0, 0, 1, v, hun, rc, rw, 0])


def record_text(rec: bytes) -> str:
    """A played record in the rules probe's notation ("h7>s4" for a wild card's role)."""
    text = face(rec[7])
    if rec[8] and rec[10] != 255:
        text += ">" + (("SJ", "BJ")[rec[10] - 52] if rec[10] in (52, 53) else
                       # A role that leaves the suit open reads back with any suit.
                       ("s" if rec[9] > 3 else SUITS[rec[9]]) +
                       ("?" if rec[10] > 12 else RANKS[rec[10]]))
    return text


class Deck:
    @staticmethod
    def deal(rng: random.Random) -> List[List[int]]:
        cards = list(range(108))
        rng.shuffle(cards)
        return [sorted(cards[i * 27:(i + 1) * 27]) for i in range(4)]


# ---- the project's rules -------------------------------------------------------------

def find_rules_probe() -> List[str]:
    """The command that runs the rules probe: $ZQ_RULES_PROBE, else the native
    build, else the Windows build under Wine."""
    root = repo_root()
    exe = os.environ.get("ZQ_RULES_PROBE")
    native = os.path.join(root, "build", "host", "bin", "rules_probe")
    win = os.path.join(root, "build", "win64", "bin", "rules_probe.exe")
    if not exe:
        exe = native if os.path.exists(native) else win
    if exe.endswith(".exe"):
        return [os.path.join(root, "tools", "wine-run.sh"), exe]
    return [exe]


class RulesProbe:
    """tests/tools/rules_probe behind a pipe: recognition and the hint search."""

    def __init__(self, command: Optional[Sequence[str]] = None):
        self.proc = subprocess.Popen(list(command or find_rules_probe()), stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)

    def close(self) -> None:
        if self.proc.poll() is None:
            self.proc.stdin.close()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc.stdout.close()

    def _ask(self, line: str) -> str:
        self.proc.stdin.write((line + "\n").encode("ascii"))
        self.proc.stdin.flush()
        got = self.proc.stdout.readline().decode("ascii").rstrip("\r\n")
        if not got:
            raise EOFError("rules_probe ended")
        if got.startswith("error"):
            raise ValueError("rules_probe: %s (for %r)" % (got, line))
        return got

    def type(self, level: int, cards: Sequence[str]) -> int:
        return int(self._ask("type %s %s" % (RANKS[level], " ".join(cards))).split()[0])

    def hints(self, level: int, last: Sequence[str], hand: Sequence[str]) -> List[List[str]]:
        n = int(self._ask("hints %s | %s | %s" % (RANKS[level], " ".join(last) or "-",
                                                   " ".join(hand))))
        out = []
        for _ in range(n):
            out.append(self.proc.stdout.readline().decode("ascii").split()[1:])
        return out


# ---- one table -----------------------------------------------------------------------

class ClientGone(Exception):
    pass


# ---- advertisements ----------------------------------------------------------------

AD_NOTIFY = 0x205


def advert_message(slot: int, ad_id: int, image: str = "", link: str = "", page: str = "",
                   caption: str = "", banner: Tuple[int, int] = (0, 0), page_mode: int = 0,
                   seconds: int = 0, size: Tuple[int, int] = (0, 0)) -> codec.Message:
    """The server's advertisement record for an ad slot: numbers, then the four
    texts (banner image, banner link, page address, banner caption) back to back."""
    texts = [t.encode("gbk") for t in (image, link, page, caption)]
    body = struct.pack("<IIIIIIBBBB", slot, ad_id, banner[0] | banner[1] << 16,
                       page_mode << 16 | seconds, 0, size[0] << 16 | size[1],
                       *(len(t) for t in texts))
    return codec.Message(AD_NOTIFY, body + b"".join(texts))


class PracticeTable:
    """The server's side of one client: the login, then `games` whole games."""

    def __init__(self, conn, rules: RulesProbe, seed: int = 1, games: int = 1,
                 trust_all: bool = False, delay: float = 0.3, pause: float = 2.5,
                 say: Callable[[str], None] = lambda s: None,
                 before_game: Optional[Callable[["PracticeTable", int], None]] = None,
                 before_close: Optional[Callable[["PracticeTable"], None]] = None,
                 refuse_login: bool = False, shown_names: bool = True,
                 after_move: Optional[Callable[["PracticeTable"], None]] = None):
        self.conn = conn
        self.rules = rules
        self.rng = random.Random(seed)
        self.games = games
        self.trust_all = trust_all
        self.delay = delay
        self.pause = pause
        self.say = say
        self.before_game = before_game
        self.before_close = before_close
        # The login answered with a refusal: the client cannot enter the channel.
        self.refuse_login = refuse_login
        # False: the login answer gives no shown names (the client takes them
        # from its chat room's list).
        self.shown_names = shown_names
        # Called after each play or pass is sent, before the next seat moves: a
        # test can read the client's state while the table holds still.
        self.after_move = after_move
        self.inbox: List[codec.Message] = []
        self.client = 0
        self.name = NAMES[0]
        self.trust = False
        self.trust_used = 0
        self.levels = [0, 0]  # by team (seat % 2)
        self.banker = 0
        self.places: List[int] = []  # seats in the order they went out
        self.last_places: List[int] = []
        self.hands: List[List[int]] = [[], [], [], []]
        self.phase = 1
        self.spectator = False
        self.leading = False
        self.refused = 0  # plays of the client that the server refused
        self.results: List[List[int]] = []  # places by seat of each finished game

    # -- messages
    def send(self, *msgs: codec.Message) -> None:
        for m in msgs:
            self.conn.write(m.encode())

    def _pump(self, timeout: float) -> None:
        try:
            msg = self.conn.read_message(max(0.0, timeout))
        except TimeoutError:
            return
        except (EOFError, OSError):
            raise ClientGone()
        if msg.msg_id == framework.KEEPALIVE:
            return
        if msg.msg_id == game.TRUST:
            self._on_trust(msg)
            return
        self.inbox.append(msg)

    def sleep(self, seconds: float) -> None:
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return
            self._pump(left)

    def wait_for(self, ids: Sequence[int], timeout: float,
                 stop: Callable[[], bool] = lambda: False) -> Optional[codec.Message]:
        """The first message of the client with one of `ids` (others are dropped),
        or None after the timeout or once `stop` holds."""
        end = time.monotonic() + timeout
        while True:
            while self.inbox:
                m = self.inbox.pop(0)
                if m.msg_id in ids:
                    return m
            if stop() or time.monotonic() >= end:
                return None
            self._pump(min(0.2, end - time.monotonic()))

    # -- trust
    def _on_trust(self, msg: codec.Message) -> None:
        if len(msg.body) < 4:
            return
        (kind,) = struct.unpack_from("<I", msg.body)
        if kind == 0:
            self.trust = False
        elif kind in (1, 2):
            self.trust = True
            self.trust_used = min(self.trust_used + 1, 255)
        else:
            return
        self.say("client trust %s" % ("on" if self.trust else "off"))
        self.send(framework.trust_state(True, kind, self.trust_used, TRUST_MOST, self.name))

    def drop(self) -> None:
        """Goes away as a server whose connection is lost: the socket closes at
        once, and the table's run ends as the connection's end does."""
        self.say("connection dropped")
        self.conn.close(abrupt=True)
        raise ConnectionAbortedError("the table dropped the connection")

    def server_plays(self, seat: int) -> bool:
        return seat != self.client or self.trust_all or self.trust or self.spectator

    # -- the channel
    def enter(self) -> bool:
        """The login and its answer; False when the table refused it."""
        login = framework.LoginRequest.decode(self.conn.read_message(60))
        if self.refuse_login:
            self.say("client %s refused" % login.user)
            self.send(framework.login_reply(framework.REFUSED))
            return False
        # A spectator (seats 4..7) follows the seat it watches, which the server plays.
        self.spectator = login.seat >= 4
        self.client = login.seat if not self.spectator else login.seat - 4
        self.name = login.user
        self.say("client %s at seat %d" % (self.name, self.client))
        own = NAMES[self.client] if self.spectator else self.name
        players = game.players(self.client, own)
        if not self.shown_names:
            for p in players:
                p.shown = ""
        self.send(framework.login_reply(players=players, attributes=ATTRIBUTES))
        if self.wait_for([framework.CLIENT_READY], 60) is None:
            raise TimeoutError("the client never said it was ready")
        self.send(game.initialize(over=TURN, settle=SETTLE, ready=READY, common=COMMON,
                                  first=FIRST), framework.leave_rule(1))
        if self.spectator:
            self.send(game.game_show())
        return True

    def run(self) -> None:
        if not self.enter():
            return
        for number in range(self.games):
            if self.before_game:
                self.before_game(self, number)
            self.play_game(number)
        self.sleep(self.pause)
        if self.before_close:
            self.before_close(self)
        self.send(framework.game_over_close())
        self.say("done")

    # -- one game
    @property
    def level(self) -> int:
        return self.levels[self.banker % 2]

    def seat_levels(self) -> List[int]:
        return [self.levels[s % 2] for s in range(4)]

    def play_game(self, number: int) -> None:
        self.say("game %d level %s banker %d" % (number + 1, RANKS[self.level], self.banker))
        self.phase = 1
        if not self.trust_all and not self.spectator:
            self.wait_continue()
        # The room's times for this game (whatever came before).
        self.send(game.initialize(over=TURN, settle=SETTLE, ready=READY, common=COMMON,
                                  first=FIRST))
        for seat in range(4):
            self.send(game.continue_(seat, self.seat_levels(), self.banker))
        self.hands = Deck.deal(self.rng)
        self.places = []
        # The deal's last message gives the first trick's leader the turn.
        self.leading = True
        leader = self.tribute_and_deal(number)
        if self.spectator:
            recs = b"".join(card_record(v) for v in self.hands[self.client])
            self.send(codec.Message(game.WATCH_CARDS, struct.pack(
                "<BBxx", self.client, len(self.hands[self.client])) + recs))
        if (self.trust_all or self.trust) and not self.spectator:
            self.send(framework.trust_state(True, 1, self.trust_used, TRUST_MOST, self.name))
        self.play_tricks(leader)
        self.finish()

    def wait_continue(self) -> None:
        """The client's continue; its ready countdown sends it at the latest."""
        if self.wait_for([game.CONTINUE], READY + 30, stop=lambda: self.trust) is None \
                and not self.trust:
            raise TimeoutError("the client never continued")

    def deal_message(self, banker: int) -> codec.Message:
        """The deal of the client's seat (a spectator gets the watched hand
        after the tribute instead: the banker alone)."""
        vs = self.hands[self.client] if not self.spectator else []
        return codec.Message(game.INITCARD, struct.pack("<iiI", len(vs), banker, 0) + bytes(vs))

    # -- tribute
    def tribute_and_deal(self, number: int) -> int:
        """Deals; between games runs the tribute. The seat that leads."""
        if not number:
            self.send(self.deal_message(self.banker), game.schedule(5, self.banker))
            self.phase = 5
            self.sleep(self.pause)
            return self.banker
        first = self.last_places[0]
        winners = first % 2
        double = self.last_places[1] % 2 == winners
        givers = [s for s in self.last_places[2:]] if double else [self.last_places[3]]
        receivers = [first, self.last_places[1]] if double else [first]
        big_jokers = sum(1 for s in givers for v in self.hands[s] if v % 54 == 53)
        if big_jokers >= 2:
            self.send(game.kanggong(givers[0], givers[-1] if double else (givers[0] + 2) % 4))
            self.send(self.deal_message(first), game.schedule(5, first))
            self.say("tribute resisted")
            self.sleep(self.pause)
            return first
        self.send(game.schedule(3, game.packed(len(givers), *givers)),
                  self.deal_message(first))
        self.phase = 3
        self.sleep(self.pause)
        given: Dict[int, int] = {}
        for g in givers:
            given[g] = self.take_tribute(g)
            c, w = color_what(given[g])
            self.send(codec.Message(game.SHANGGONG, struct.pack("<BxBBB11x", g, c, w, given[g])))
        order = sorted(givers, key=lambda s: -strength(given[s], self.level))
        pairs = list(zip(order, receivers))
        self.send(game.schedule(4, game.packed(len(receivers), *receivers)),
                  self.result_message(game.SHANGGONG_RESULT, [(g, r, given[g]) for g, r in pairs]))
        for g, r in pairs:
            self.hands[g].remove(given[g])
            self.hands[r].append(given[g])
        self.phase = 4
        self.sleep(self.pause)
        back: Dict[int, int] = {}
        for g, r in pairs:
            back[r] = self.take_return(r)
            c, w = color_what(back[r])
            self.send(codec.Message(game.HUANGONG, struct.pack("<BxBBB11x", r, c, w, back[r])))
        self.send(self.result_message(game.HUANGONG_RESULT, [(r, g, back[r]) for g, r in pairs]))
        for g, r in pairs:
            self.hands[r].remove(back[r])
            self.hands[g].append(back[r])
        leader = order[0]
        self.send(game.schedule(5, leader))
        self.phase = 5
        self.say("tribute %s" % ", ".join("%d->%d %s" % (g, r, face(given[g])) for g, r in pairs))
        self.sleep(self.pause)
        return leader

    @staticmethod
    def result_message(msg_id: int, entries) -> codec.Message:
        body = struct.pack("<i", len(entries))
        for src, dst, v in entries:
            c, w = color_what(v)
            body += struct.pack("<BBBBI", src, dst, c, w, v)
        return codec.Message(msg_id, body)

    def largest(self, seat: int) -> int:
        cards = [v for v in self.hands[seat] if not is_wild(v, self.level)] or self.hands[seat]
        return max(cards, key=lambda v: strength(v, self.level))

    def take_tribute(self, seat: int) -> int:
        best = self.largest(seat)
        if self.server_plays(seat):
            return best
        while True:
            msg = self.wait_for([game.SHANGGONG], COMMON + 30, stop=lambda: self.trust)
            if msg is None:
                return best
            v = msg.body[4] if len(msg.body) >= 5 else -1
            if v in self.hands[seat] and strength(v, self.level) == strength(best, self.level) \
                    and not is_wild(v, self.level):
                return v
            self.refused += 1
            self.send(codec.Message(game.SHANGGONG | codec.HAS_RESULT, b"", 0))

    def take_return(self, seat: int) -> int:
        small = [v for v in self.hands[seat] if color_what(v)[1] <= 8 and v % 54 < 52]
        weakest = min(small or self.hands[seat], key=lambda v: strength(v, self.level))
        if self.server_plays(seat):
            return weakest
        while True:
            msg = self.wait_for([game.HUANGONG], COMMON + 30, stop=lambda: self.trust)
            if msg is None:
                return weakest
            v = msg.body[4] if len(msg.body) >= 5 else -1
            if v in self.hands[seat] and color_what(v)[1] <= 8:
                return v
            self.refused += 1
            self.send(codec.Message(game.HUANGONG | codec.HAS_RESULT, b"", 0))

    # -- play
    def next_seat(self, seat: int) -> int:
        for i in range(1, 5):
            s = (seat + i) % 4
            if s not in self.places:
                return s
        return seat

    def over(self) -> bool:
        teams = [s % 2 for s in self.places]
        return len(self.places) >= 3 or (len(teams) >= 2 and teams.count(teams[0]) == 2)

    def texts(self, seat: int) -> List[str]:
        return [face(v) for v in sorted(self.hands[seat],
                                        key=lambda v: (strength(v, self.level), v))]

    def bot_play(self, seat: int, last: List[bytes]) -> List[bytes]:
        """The first hint, as records of the seat's own cards; [] to pass."""
        if last:
            hints = self.rules.hints(self.level, [record_text(r) for r in last], self.texts(seat))
            if not hints:
                return []
        else:
            hints = [self.lead(seat)]
        pool = list(self.hands[seat])
        out = []
        for token in hints[0]:
            own, _, role = token.partition(">")
            want = parse_face(own)
            v = next(v for v in pool if color_what(v) == want)
            pool.remove(v)
            out.append(card_record(v, parse_face(role) if role else None))
        return out

    def lead(self, seat: int) -> List[str]:
        """A lead (the hint search answers plays only): every card of the weakest
        rank that is neither wild nor a joker, when that makes a hand, else the
        weakest single card."""
        cards = [v for v in self.hands[seat] if not is_wild(v, self.level) and v % 54 < 52]
        if not cards:
            return [self.texts(seat)[0]]
        low = min(cards, key=lambda v: strength(v, self.level))
        group = [face(v) for v in cards if color_what(v)[1] == color_what(low)[1]]
        if len(group) > 1 and self.rules.type(self.level, group) != 0:
            return group
        return [face(low)]

    def client_play(self, last: List[bytes]) -> Optional[List[bytes]]:
        """The client's play ([] a pass), or None once the server plays for it."""
        while True:
            msg = self.wait_for([game.TAKEOUT, game.PASS], TURN + 60, stop=lambda: self.trust)
            if msg is None:
                if self.trust:
                    return None
                raise TimeoutError("the client never played")
            if msg.msg_id == game.PASS:
                if last:
                    return []
                self.refused += 1
                self.send(codec.Message(game.TAKEOUT_ERROR, struct.pack("<I", 1)))
                continue
            recs = self.records_of(msg.body)
            if recs is not None and self.legal(recs, last):
                return recs
            self.refused += 1
            self.send(codec.Message(game.TAKEOUT_ERROR, struct.pack("<I", 1)))

    def records_of(self, body: bytes) -> Optional[List[bytes]]:
        if len(body) < 28:
            return None
        seat, n = struct.unpack_from("<Ii", body)
        if seat != self.client or n <= 0 or len(body) < 28 + 12 * n:
            return None
        recs = [body[28 + 12 * i:40 + 12 * i] for i in range(n)]
        vals = [r[7] for r in recs]
        pool = list(self.hands[self.client])
        for v in vals:
            if v not in pool:
                return None
            pool.remove(v)
        return recs

    def legal(self, recs: List[bytes], last: List[bytes]) -> bool:
        texts = [record_text(r) for r in recs]
        if not last:
            return self.rules.type(self.level, texts) != 0
        faces = [t.split(">")[0] for t in texts]
        hints = self.rules.hints(self.level, [record_text(r) for r in last], faces)
        return any(len(h) == len(recs) for h in hints)

    def play_tricks(self, leader: int) -> None:
        self.phase = 7
        cur, last, last_seat, passes = leader, [], leader, 0
        while True:
            lead = [] if last_seat == cur else last
            # Who plays is decided after the pause, which takes in the client's
            # trust changes, and nothing is taken in between the decision and the
            # move: a client that sees its trust answered sees every move before.
            self.sleep(self.delay)
            if self.server_plays(cur):
                recs = self.bot_play(cur, lead)
            else:
                recs = self.client_play(lead)
                if recs is None:
                    recs = self.bot_play(cur, lead)
            if recs:
                for r in recs:
                    self.hands[cur].remove(r[7])
                out = not self.hands[cur]
                if out:
                    self.places.append(cur)
                nxt = NO_NEXT if self.over() else self.next_seat(cur)
                msgs = [game.play(cur, "", nxt, last=out, raw_records=b"".join(recs))]
                if out:
                    msgs.append(game.place(cur, len(self.places)))
                if nxt == NO_NEXT:
                    self.send(*msgs)
                    self.moved()
                    return
                cur, last, last_seat, passes = nxt, recs, cur, 0
                self.hand_over(cur, last_seat, *msgs)
                continue
            passes += 1
            active = 4 - len(self.places)
            if last_seat not in self.places and passes == active - 1:
                # Everybody passed: the last player leads a new trick.
                msgs = [game.pass_(cur, last_seat)]
                cur, last, passes = last_seat, [], 0
            elif last_seat in self.places and passes == active:
                # The last player went out: its partner takes the lead (or the next seat).
                to = (last_seat + 2) % 4
                if to in self.places:
                    to = self.next_seat(last_seat)
                # The partner's lead first: when the pass hands over the turn, the
                # client knows it leads (its automatic pass must not answer a lead).
                msgs = [codec.Message(game.JIEFENG, struct.pack("<HH", last_seat, to)),
                        game.pass_(cur, to)]
                cur, last, last_seat, passes = to, [], to, 0
            else:
                msgs = [game.pass_(cur, self.next_seat(cur))]
                cur = self.next_seat(cur)
            self.hand_over(cur, last_seat, *msgs)

    def hand_over(self, cur: int, last_seat: int, *msgs: codec.Message) -> None:
        """Sends what gives `cur` the turn. Whether it leads is set before: the
        client acts on the messages, and the test on what the client shows, while
        this thread may not have run again yet."""
        self.leading = last_seat == cur
        self.send(*msgs)
        self.moved()

    def moved(self) -> None:
        if self.after_move:
            self.after_move(self)

    # -- the end of a game
    def finish(self) -> None:
        rest = sorted((s for s in range(4) if s not in self.places),
                      key=lambda s: len(self.hands[s]))
        places_order = self.places + rest
        by_seat = [0] * 4
        for i, s in enumerate(places_order):
            by_seat[s] = i + 1
        first = places_order[0]
        partner = by_seat[(first + 2) % 4]
        gain = {2: 3, 3: 2, 4: 1}[partner]
        scores = [10 * gain if s % 2 == first % 2 else -10 * gain for s in range(4)]
        self.send(game.game_result(by_seat, scores))
        third, last = places_order[2], places_order[3]
        lv, tv = self.hands[last], (self.hands[third] if third not in self.places else [])
        self.send(codec.Message(game.GAMEOVER_CARDS, struct.pack("<BBBB", last, third, len(lv),
                                                                 len(tv)) + bytes(lv + tv)))
        self.levels[first % 2] = min(ACE, self.levels[first % 2] + gain)
        self.banker = first
        self.last_places = places_order
        self.results.append(by_seat)
        self.phase = 9
        self.say("result %s" % " ".join(str(p) for p in by_seat))
