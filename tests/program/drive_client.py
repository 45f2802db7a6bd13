"""The whole program under test from outside: the sample installation, the
fake lobby, zendral.exe at seat 0 against a practice table that runs in this
process (so the test knows the seat's hand and what the server recorded), and
tests/tools/client_driver, which posts mouse messages to the real table view,
reads its pixels from the screen and its player records from its memory."""

import os
import queue
import re
import subprocess
import sys
import threading
import time
from typing import Dict, List, Optional, Sequence, Tuple

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "peer"))
sys.path.insert(0, os.path.join(ROOT, "tools"))
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))

from failed_run import END_PICTURE, keep_failure, shoot_display  # noqa: E402
from run_game import stop, wine_path  # noqa: E402
from table_theme_art import PICTURES, colour  # noqa: E402
from zqpeer.practice import (PracticeTable, RulesProbe, color_what, face, is_wild,  # noqa: E402
                             parse_face, record_text, strength)
from zqpeer.server import GamePeer  # noqa: E402
from zqpeer.tool import ToolProcess  # noqa: E402

WINE_RUN = os.path.join(ROOT, "tools", "wine-run.sh")


def program_files(work: str) -> Dict[str, str]:
    """What a failed run of a ProgramRun in `work` keeps beside Wine's outputs:
    the program's log and the records the run's programs wrote."""
    files = {"CZQZendrallog.txt": os.path.join(work, "sample", "zendral", "CZQZendrallog.txt")}
    for name in os.listdir(work) if os.path.isdir(work) else ():
        if name.endswith(".txt") and not name.endswith("-wine.txt"):
            files[name] = os.path.join(work, name)
    return files


def shot_folder(bin_dir: str, case: str) -> str:
    """The case's folder in the build tree's one folder of test pictures: "shots"
    beside the test programs' folder, where the C++ tests put theirs."""
    path = os.path.join(os.path.dirname(os.path.abspath(bin_dir)), "shots", case)
    os.makedirs(path, exist_ok=True)
    return path
OWN = "player0"
HAND, TABLE = 41, 40  # what the client's arrays hold
PHASE_PLAY = 7
# How long a wait for the program or the table may take before it counts as a
# hang: generous, since a loaded machine runs Wine's windows slowly.
STATE_WAIT = 60


def picture(name: str) -> Tuple[int, int, int]:
    """The colour that tells the sample theme's picture `name` on the screen."""
    for i, (file, _w, _h, _label, kind) in enumerate(PICTURES):
        if file.rsplit(".", 1)[0] == name:
            return colour(i, kind)
    raise KeyError(name)


# ---- the practice table, with a record of the seat's plays ----------------------------

class RecordingTable(PracticeTable):
    """A practice table that records, in order, each play of the client's seat
    with who made it ("client", or "trust" when the server played it) and the
    trust switches; `asked` counts the turns the server waited for the client."""

    def __init__(self, *a, **kw):
        super().__init__(*a, **kw)
        self.record: List[Tuple[str, str]] = []
        self.asked = 0
        self.waiting: Optional[List[bytes]] = None  # the play to beat while waiting
        self.finished = False  # the table closed after its last game
        self.giving: Optional[str] = None  # "tribute" or "return" while the client owes it

    def run(self):
        super().run()
        self.finished = True

    def client_play(self, last):
        self.asked += 1
        self.waiting = list(last)
        try:
            recs = super().client_play(last)
        finally:
            self.waiting = None
        if recs is not None:
            self.record.append(("client", " ".join(record_text(r) for r in recs) or "pass"))
        return recs

    def bot_play(self, seat, last):
        recs = super().bot_play(seat, last)
        if seat == self.client:
            self.record.append(("trust", " ".join(record_text(r) for r in recs) or "pass"))
        return recs

    def take_tribute(self, seat):
        return self._take("tribute", seat, super().take_tribute)

    def take_return(self, seat):
        return self._take("return", seat, super().take_return)

    def _take(self, what, seat, take):
        mine = seat == self.client and not self.server_plays(seat)
        self.giving = what if mine else None
        try:
            v = take(seat)
        finally:
            self.giving = None
        if mine:
            self.record.append((what, face(v)))
        return v

    def _on_trust(self, msg):
        before = self.trust
        super()._on_trust(msg)
        if self.trust != before:
            self.record.append(("switch", "on" if self.trust else "off"))

    def plays(self, source: str) -> List[str]:
        return [what for who, what in self.record if who == source]


# ---- the driver -----------------------------------------------------------------------

class ClientDriver(ToolProcess):
    def __init__(self, bin_dir: str, stderr_path: Optional[str] = None):
        super().__init__(os.path.join(bin_dir, "client_driver.exe"), "", "client_driver.exe",
                         stderr_path=stderr_path)
        self.lock = threading.Lock()  # the storm's checks run on the server's thread
        self.started = time.monotonic()
        self.transcript: List[str] = []  # every question and answer, with its time

    def answer(self, line: str, timeout: float = 60) -> Optional[str]:
        """The driver's answer as it comes, errors too; None once it ended."""
        with self.lock:
            self.note("> " + line)
            self.write_line(line)
            try:
                got = self.next_line(timeout)
            except queue.Empty:
                self.note("(no answer in %g s)" % timeout)
                raise
            self.note("< %s" % got)
        return got

    def ask(self, line: str, timeout: float = 60) -> str:
        got = self.answer(line, timeout)
        if got is None:
            raise EOFError("client_driver ended at %r" % line)
        if got.startswith("error"):
            raise AssertionError("client_driver: %s (for %r)" % (got, line))
        return got

    def note(self, line: str) -> None:
        self.transcript.append("%8.2f %s" % (time.monotonic() - self.started, line))

    def numbers(self, line: str) -> List[int]:
        return [int(v) for v in self.ask(line).split()[1:]]

    def seek(self, name: str) -> Optional[Tuple[int, int]]:
        got = self.ask("seek %d %d %d" % picture(name))
        return None if got == "none" else tuple(int(v) for v in got.split()[1:])

    def press_picture(self, name: str) -> None:
        """Clicks inside a picture found on the screen (its first pixel is near its
        top-left corner)."""
        at = self.seek(name)
        if at is None:
            raise AssertionError("no %s on the screen" % name)
        self.ask("click %d %d" % (at[0] + 10, at[1] + 10))

    def counts(self) -> Tuple[List[int], List[int], List[int], List[int]]:
        n = self.numbers("counts")
        return n[0:4], n[4:8], n[8:12], n[12:16]


# ---- the program ----------------------------------------------------------------------

class ProgramRun:
    """zendral.exe from a sample installation at seat 0, against a practice table
    served from this process; the driver attached to its table view. With
    `controls` our hosted controls are registered for the run (their classes
    from $ZENDRAL_SAMPLE_CONTROLS) and taken away after it; `client_env` adds
    to the program's environment; `table_class` serves the table."""

    def __init__(self, bin_dir: str, work: str, controls: bool = False,
                 client_env: Optional[Dict[str, str]] = None,
                 table_class: type = RecordingTable, **table_kw):
        self.bin = bin_dir
        self.work = work
        self.controls = controls
        self.client_env = dict(client_env or {})
        self.table_class = table_class
        self.table_kw = table_kw
        self.table: Optional[RecordingTable] = None
        self.procs: List[subprocess.Popen] = []
        self.client: Optional[subprocess.Popen] = None
        self.driver: Optional[ClientDriver] = None
        self.rules: Optional[RulesProbe] = None
        self.peer: Optional[GamePeer] = None
        self.sample = os.path.join(work, "sample")
        self.log = os.path.join(self.sample, "zendral", "CZQZendrallog.txt")
        # Wine's output of each program, kept for a failed run.
        self.outputs = {name: os.path.join(work, name + "-wine.txt")
                        for name in ("client", "lobby", "driver")}

    def __enter__(self):
        os.makedirs(self.work, exist_ok=True)
        try:
            self._start()
        except BaseException as e:
            self.__exit__(type(e), e, e.__traceback__)
            raise
        return self

    def _start(self) -> None:
        install_env = dict(os.environ)
        if not self.controls:
            install_env.pop("ZENDRAL_SAMPLE_CONTROLS", None)
        subprocess.check_call([os.path.join(ROOT, "tools", "sample-install.sh"), self.bin,
                               self.sample], stdout=subprocess.DEVNULL, env=install_env)
        subprocess.check_call([WINE_RUN, "regedit", "/S",
                               wine_path(os.path.join(self.sample, "registry.reg"))])
        if self.controls:
            subprocess.check_call([WINE_RUN, "regedit", "/S",
                                   wine_path(os.path.join(self.sample, "controls.reg"))])
        self.rules = RulesProbe()
        self.peer = GamePeer(self._serve)
        self.peer.__enter__()
        prog = os.path.join(self.sample, "zendral")
        with open(self.outputs["lobby"], "wb") as out:
            lobby = subprocess.Popen([WINE_RUN, os.path.join(self.bin, "fake_lobby.exe"),
                                      "ZendralDriveReady",
                                      wine_path(os.path.join(self.work, "lobby.txt")), "--room"],
                                     stdout=out, stderr=subprocess.STDOUT)
        self.procs.append(lobby)
        values = ["1", OWN, OWN.capitalize(), "room1", "7", "login-text", "127.0.0.1",
                  str(self.peer.port), "-", "127.0.0.1", "1", "L2", "100"]
        # Wine's errors only: its other channels cost time on every call.
        env = dict(os.environ, WINEDEBUG="-all,err+all", **self.client_env)
        with open(self.outputs["client"], "wb") as out:
            self.client = subprocess.Popen([WINE_RUN, os.path.join(prog, "zendral.exe")] + values,
                                           cwd=prog, stdout=out, stderr=subprocess.STDOUT, env=env)
        self.procs.append(self.client)
        self.driver = ClientDriver(self.bin, self.outputs["driver"])
        self.driver.__enter__()
        self.size = self._attach()

    def _attach(self) -> Tuple[int, int]:
        """The table view's client size, once the program shows it; a program
        that ended first fails at once with its exit code."""
        end = time.monotonic() + STATE_WAIT
        while True:
            got = self.driver.answer("attach 1000", 30)
            if got is None:
                raise EOFError("client_driver ended at its attach")
            m = re.fullmatch(r"view \S+ (\d+) (\d+) pid \d+", got)
            if m:
                return int(m[1]), int(m[2])
            code = self.client.poll()
            if code is not None:
                raise AssertionError("the program ended with exit code %d before it showed its "
                                     "table" % code)
            if time.monotonic() > end:
                raise AssertionError("no table view within %d s: %s" % (STATE_WAIT, got))

    def __exit__(self, exc_type, exc, tb):
        if exc_type is not None:
            self.keep_failure("%s: %s" % (exc_type.__name__, exc))
        shoot_display(os.path.join(self.work, END_PICTURE))
        if self.driver:
            try:
                self.driver.write_line("quit")
            except OSError:
                pass
            self.driver.__exit__(exc_type, exc, tb)
            # The driver's questions and answers, for a case that fails after the run.
            with open(os.path.join(self.work, "driver.txt"), "w", encoding="utf-8") as f:
                f.write("\n".join(self.driver.transcript) + "\n")
        for p in reversed(self.procs):
            stop(p)
        if self.peer:
            self.peer.stop()
        if self.rules:
            self.rules.close()
        if self.controls:
            # The prefix is the other tests' too: they expect the controls unregistered.
            subprocess.check_call([WINE_RUN, "regedit", "/S", wine_path(
                os.path.join(self.sample, "controls-removed.reg"))])

    def keep_failure(self, reason: str) -> str:
        """The run's traces in a folder of the build tree, while its programs
        still run: the display as it is now, the log, Wine's outputs, the
        driver's lines."""
        files = {name + "-wine.txt": path for name, path in self.outputs.items()}
        files["CZQZendrallog.txt"] = self.log
        texts = {"driver.txt": "\n".join(self.driver.transcript) + "\n" if self.driver else ""}
        if self.client is not None:
            code = self.client.poll()
            texts["client-state.txt"] = ("running\n" if code is None
                                         else "ended with exit code %d\n" % code)
        return keep_failure(self.work, reason, files=files, texts=texts)

    def _serve(self, conn):
        self.table = self.table_class(conn, self.rules, **self.table_kw)
        self.table.run()

    def wait(self, what, timeout: float, step: float = 0.1) -> bool:
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if self.peer.errors:
                raise AssertionError("the practice server failed: %r" % self.peer.errors)
            if what():
                return True
            time.sleep(step)
        return False

    def close_table(self) -> None:
        """Waits until the practice table has closed the game by itself."""
        assert self.wait(lambda: self.table is not None and self.table.finished, STATE_WAIT), \
            "the practice table never closed"

    def find_players(self) -> None:
        """The player records, once the channel entry filled them."""
        end = time.monotonic() + 60
        while True:
            try:
                self.driver.ask("players " + OWN)
                return
            except AssertionError:
                if time.monotonic() > end:
                    raise
                time.sleep(0.5)

    def log_tail(self, n: int = 30) -> str:
        try:
            with open(self.log, "rb") as f:
                return "\n".join(f.read().decode("gbk", "replace").splitlines()[-n:])
        except OSError:
            return "(no log)"


# ---- the person at the mouse ----------------------------------------------------------

class MousePlayer:
    """Plays the seat with the mouse: the start button, each turn's cards and
    the play button, or the pass button; its own rules probe chooses (the first hint without a wild
    card, or the weakest rank when leading)."""

    def __init__(self, run: ProgramRun, shots: str):
        self.run = run
        self.d = run.driver
        self.shots = shots
        self.rules = RulesProbe()
        self.turns = 0  # turns played by the mouse
        self.meant: List[str] = []  # what each turn meant to play, as the record writes it
        self.meant_gifts: List[str] = []  # the tribute and return cards meant
        self.shot_names: Dict[str, str] = {}

    def close(self) -> None:
        self.rules.close()

    def shot(self, name: str) -> str:
        path = os.path.join(self.shots, name + ".png")
        self.d.ask("shot " + wine_path(path))
        self.shot_names[name] = path
        return path

    # -- what to play
    def choose(self, t: RecordingTable, last: Sequence[bytes]) -> List[int]:
        """Server values of the cards to play, [] to pass."""
        seat = t.client
        hand = t.texts(seat)
        if last:
            hints = self.rules.hints(t.level, [record_text(r) for r in last], hand)
            hints = [h for h in hints if not any(">" in c for c in h)]
            if not hints:
                return []
            want = hints[0]
        else:
            cards = [v for v in t.hands[seat] if not is_wild(v, t.level) and v % 54 < 52]
            if not cards:
                return [min(t.hands[seat], key=lambda v: strength(v, t.level))]
            low = min(cards, key=lambda v: strength(v, t.level))
            group = [v for v in cards if color_what(v)[1] == color_what(low)[1]]
            if len(group) > 1 and self.rules.type(t.level, [face(v) for v in group]):
                return group
            return [low]
        pool = list(t.hands[seat])
        out = []
        for token in want:
            face_want = parse_face(token)
            v = next(v for v in pool if color_what(v) == face_want)
            pool.remove(v)
            out.append(v)
        return out

    # -- one turn
    def buttons_shown(self) -> bool:
        return any(self.d.seek(n) for n in ("takeout", "takeout_disable", "pass",
                                            "pass_disable", "CanntTake"))

    def play_turn(self, t: RecordingTable, last: Sequence[bytes], shoot: bool) -> None:
        asked = t.asked
        moved = lambda: t.asked != asked or t.waiting is None  # noqa: E731
        assert self.run.wait(lambda: moved() or self.buttons_shown(), STATE_WAIT), \
            "the play buttons never showed"
        if moved():
            return  # the client answered by itself (its automatic pass)
        values = self.choose(t, last)
        self.meant.append(" ".join(face(v) for v in values) or "pass")
        print("turn %d: %s after %s" % (self.turns + 1, self.meant[-1],
                                        " ".join(record_text(r) for r in last) or "nothing"),
              file=sys.stderr, flush=True)
        self.d.ask("hand %d %d %s" % (t.level, PHASE_PLAY,
                                      " ".join(str(v) for v in t.hands[t.client])))
        if values:
            self.d.ask("select " + " ".join(str(v) for v in values))
            # The play button lights up once the selection is a play.
            assert self.run.wait(lambda: self.d.seek("takeout") is not None, STATE_WAIT), \
                "the play button stayed dark for %r" % values
            if shoot:
                self.shot("selected")
            self.d.ask("press takeout")
        elif self.d.seek("CanntTake"):
            self.d.press_picture("CanntTake")
        else:
            self.d.ask("press pass")
        self.turns += 1
        assert self.run.wait(moved, STATE_WAIT), "the server never got the turn's play"

    def give(self, t: RecordingTable, what: str) -> None:
        """The tribute (the strongest card that is not wild) or the return (the
        weakest of rank 10 or below): the card, then its button."""
        button = "shanggong" if what == "tribute" else "huangong"
        assert self.run.wait(lambda: self.d.seek(button + "_disable") is not None,
                             STATE_WAIT), \
            "no %s button" % what
        seat = t.client
        if what == "tribute":
            card = t.largest(seat)
        else:
            small = [v for v in t.hands[seat] if color_what(v)[1] <= 8 and v % 54 < 52]
            card = min(small or t.hands[seat], key=lambda v: strength(v, t.level))
        self.meant_gifts.append(face(card))
        phase = 3 if what == "tribute" else 4
        self.d.ask("hand %d %d %s" % (t.level, phase, " ".join(str(v) for v in t.hands[seat])))
        self.d.ask("select %d" % card)
        assert self.run.wait(lambda: self.d.seek(button) is not None, STATE_WAIT), \
            "the %s button stayed dark" % what
        self.shot(what)
        self.d.press_picture(button)
        assert self.run.wait(lambda: t.giving != what, STATE_WAIT), \
            "the server never got the " + what

    def start(self) -> None:
        """The start button of the first game, once the table shows it."""
        assert self.run.wait(lambda: self.d.seek("start") is not None, 60), \
            "the start button never showed"
        self.shot("start")
        self.d.press_picture("start")

    def play_game(self, trust_after: int = -1, trust_plays: int = 2, games: int = 1,
                  timeout: float = 600) -> None:
        """Plays until the table has `games` results (the continue button between
        them, the tribute and return by mouse); after `trust_after` turns by the
        mouse, trust play goes on with the trust button until the server played
        `trust_plays` turns for the seat, then off with the button on the hand."""
        t = self.run.table
        end = time.monotonic() + timeout
        trusted = untrusted = False
        shot_deal = False
        continued = 1
        while len(t.results) < games:
            assert time.monotonic() < end, "the games never ended"
            if len(t.results) == continued:
                time.sleep(1.5)
                self.shot("result-%d" % continued)
                assert self.run.wait(lambda: self.d.seek("continue") is not None, STATE_WAIT), \
                    "no continue button"
                self.d.press_picture("continue")
                continued += 1
                continue
            if t.giving:
                self.give(t, t.giving)
                continue
            if self.run.peer.errors:
                raise AssertionError("the practice server failed: %r" % self.run.peer.errors)
            if not shot_deal and t.phase == PHASE_PLAY:
                time.sleep(1.0)
                self.shot("deal")
                shot_deal = True
            if trusted and not untrusted and len(t.plays("trust")) >= trust_plays:
                if t.hands[t.client]:
                    # The shot wants both: the mark may come a paint after the button.
                    assert self.run.wait(lambda: self.d.seek("detrust") is not None and
                                         self.d.seek("trusting") is not None, STATE_WAIT), \
                        "no trust-off button and trust mark on the table"
                    self.shot("trusting")
                    self.d.press_picture("detrust")
                    assert self.run.wait(lambda: not t.trust, STATE_WAIT), "trust never went off"
                untrusted = True
            last = t.waiting
            if last is not None and not t.trust:
                if self.turns == trust_after and not trusted:
                    assert self.run.wait(lambda: self.d.seek("trust") is not None, STATE_WAIT), \
                        "no trust button"
                    self.d.press_picture("trust")
                    assert self.run.wait(lambda: t.trust, STATE_WAIT), "trust never went on"
                    trusted = True
                    continue
                self.play_turn(t, last, shoot=self.turns == 0)
                continue
            time.sleep(0.1)
        time.sleep(1.5)
        self.shot("result")
