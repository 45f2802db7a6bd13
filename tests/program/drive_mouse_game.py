"""zendral.exe plays a whole game with the mouse: the sample installation, the
fake lobby, the program at seat 0 against the practice table; the start
button begins the game, every turn of the seat is mouse messages to the real
table view (cards, then the play button, or the pass button), trust play goes
on with its button for a stretch and off with the button on the hand. The
practice table's record must show the seat's plays made by the client outside
the stretch, as the cards the mouse clicked, and by the server inside it;
screenshots of the view land in the work folder and are checked by pixels.

    drive_mouse_game.py BUILD-BIN WORK-FOLDER
ZQ_DEAL_SEED picks the deal (default a fixed one)."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from drive_client import MousePlayer, ProgramRun, picture, program_files, shot_folder  # noqa: E402
from failed_run import run  # noqa: E402

BIN = WORK = ""
SEED = int(os.environ.get("ZQ_DEAL_SEED", "5"))  # the deals
GAMES = 2  # the second with its tribute


def png_rows(path: str):
    """The RGB rows of a PNG that ZQPNG.dll wrote (8-bit RGBA, no interlace)."""
    import struct
    import zlib
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if tag == b"IHDR":
            w, h, depth, kind = struct.unpack(">IIBB", body[:10])
            assert (depth, kind) == (8, 6), (depth, kind)
        elif tag == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride, prev, rows = zlib.decompress(idat), w * 4, bytearray(w * 4), []
    for row in range(h):
        line = raw[row * (stride + 1):(row + 1) * (stride + 1)]
        kind, cur = line[0], bytearray(line[1:])
        if kind == 2:
            cur = bytearray((x + y) & 0xFF for x, y in zip(cur, prev))
        elif kind:
            for i in range(stride):
                a = cur[i - 4] if i >= 4 else 0
                b = prev[i]
                if kind == 1:
                    cur[i] = (cur[i] + a) & 0xFF
                elif kind == 3:
                    cur[i] = (cur[i] + (a + b) // 2) & 0xFF
                else:
                    c = prev[i - 4] if i >= 4 else 0
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) \
                        & 0xFF
        rows.append(cur)
        prev = cur
    return rows


def find_colour(path: str, rgb) -> bool:
    """The colour is somewhere in the picture."""
    want = bytes(rgb) + b"\xff"
    return any(want in bytes(row) and any(row[i:i + 4] == want for i in range(0, len(row), 4))
               for row in png_rows(path))


class MouseGame(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.run_ = ProgramRun(BIN, WORK, seed=SEED, games=GAMES, delay=0.15, pause=1.5)
        with cls.run_ as run:
            player = MousePlayer(run, shot_folder(BIN, "mouse_game"))
            try:
                run.find_players()
                player.start()
                player.play_game(trust_after=2, trust_plays=2, games=GAMES)
                run.close_table()
                cls.errors = list(run.peer.errors)
                cls.table = run.table
                cls.shots = dict(player.shot_names)
                cls.turns = player.turns
                cls.meant = list(player.meant)
                cls.meant_gifts = list(player.meant_gifts)
                print("record %r" % run.table.record, file=sys.stderr)
            except BaseException as e:
                player.shot("failure")
                raise AssertionError("%s\n-- client log:\n%s" % (e, run.log_tail())) from e
            finally:
                player.close()

    def test_the_game_reaches_its_result_with_no_refused_play(self):
        self.assertEqual(GAMES, len(self.table.results))
        for places in self.table.results:
            self.assertEqual([1, 2, 3, 4], sorted(places))
        self.assertEqual(0, self.table.refused)
        self.assertEqual([], self.errors)

    def test_the_seat_plays_by_mouse_outside_the_trust_stretch_only(self):
        record = [(who, what) for who, what in self.table.record
                  if who in ("client", "trust", "switch")]
        kinds = [who for who, _ in record]
        self.assertIn(("switch", "on"), record)
        on = record.index(("switch", "on"))
        self.assertIn(("switch", "off"), record[on:])
        off = on + record[on:].index(("switch", "off"))
        self.assertEqual(["client"] * on, kinds[:on], record)
        self.assertGreaterEqual(on, 2)
        self.assertEqual(["trust"] * (off - on - 1), kinds[on + 1:off], record)
        self.assertGreaterEqual(off - on - 1, 2, record)
        self.assertEqual(["client"] * (len(kinds) - off - 1), kinds[off + 1:], record)
        # Played with the mouse after the stretch too, unless the hand ran out in it.
        self.assertTrue(kinds[off + 1:] or not self.table.hands[self.table.client])

    def test_every_mouse_turn_reached_the_server_as_the_cards_it_clicked(self):
        plays = self.table.plays("client")
        self.assertTrue(any(p != "pass" for p in plays), plays)
        # The clicks reached the very cards the layout placed there; the client's
        # own automatic passes (three cards or fewer against a bigger play) come
        # in between.
        meant = [sorted(m.split()) for m in self.meant]
        got = [sorted(p.split()) for p in plays]
        i = 0
        for play in got:
            if i < len(meant) and play == meant[i]:
                i += 1
            else:
                self.assertEqual(["pass"], play, (self.meant, plays))
        self.assertEqual(len(meant), i, (self.meant, plays))

    def test_the_tribute_and_return_cards_are_the_ones_the_mouse_clicked(self):
        gifts = [what for who, what in self.table.record if who in ("tribute", "return")]
        self.assertEqual(self.meant_gifts, gifts)

    def test_screenshots_show_the_lit_play_button_and_the_trust_state(self):
        for name in ("start", "deal", "selected", "trusting", "result"):
            self.assertGreater(os.path.getsize(self.shots[name]), 1000, name)
        # The first game's start button; the play button lit for the selection;
        # trust play shows its mark and the button that ends it.
        self.assertTrue(find_colour(self.shots["start"], picture("start")))
        self.assertTrue(find_colour(self.shots["selected"], picture("takeout")))
        for gift, button in (("tribute", "shanggong"), ("return", "huangong")):
            if gift in self.shots:  # the button lit for the one card chosen
                self.assertTrue(find_colour(self.shots[gift], picture(button)), gift)
        for name in ("trusting", "detrust"):
            self.assertTrue(find_colour(self.shots["trusting"], picture(name)),
                            name)


if __name__ == "__main__":
    BIN, WORK = sys.argv[1], sys.argv[2]
    run(WORK, lambda: program_files(WORK), argv=sys.argv[:1])
