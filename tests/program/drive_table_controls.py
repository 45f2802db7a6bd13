"""zendral.exe with our hosted controls registered, against the practice table:
what the program hands its advertisement, avatar and chat controls, read from
the calls the controls record (ZENDRAL_CONTROL_RECORD) and from the program.

CASE "answered": the practice table sends an advertisement record for the
chat pane's banner slot, then takes a seat offline, back, onto trust play and
off it. The chat pane's advertisement control shows the record (its text and
slot as the record has them, the own names in its caption) only after it
answered the challenge and got its owner window and key; the seat's avatar
control gets the status pictures in order; the login answer names nobody, so
the table shows the nicknames of the chat room's list (a screenshot); the
chat control's own row carries the login answer's code page.
CASE "wrong_answer": the advertisement controls answer the challenge wrongly
(ZENDRAL_AD_ANSWER_WRONGLY): neither gets an owner window or a key, and the
server's record shows nowhere.

    drive_table_controls.py BUILD-BIN WORK-FOLDER CASE"""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from drive_client import ProgramRun, program_files, shot_folder, wine_path  # noqa: E402
from drive_mouse_game import png_rows  # noqa: E402
from failed_run import run  # noqa: E402
from zqpeer import framework  # noqa: E402
from zqpeer.game import NAMES  # noqa: E402
from zqpeer.practice import advert_message  # noqa: E402

BIN = WORK = ""
# The chat pane's advertisement key, which names its banner slot, and the
# frame's (table/frame/ad_keys.h).
CHAT_AD_KEY, FRAME_AD_KEY = 0x00012002, 0x00120001
AD_ID = 31
AD_TEXTS = ("http://ads.test/banner.png", "http://ads.test/go", "%1 (%2)")
OWN, OWN_NICK = "player0", "Player0"
# The chat room's other users the control lists; dave is not in the room.
ROOM = [("bob", "Bobby", 900), ("carol", "CarolAnneW", 1200)]
LOGIN_CODE_PAGE = 936  # what the practice table's login answer carries
AD_LOG = re.compile(r"【广告】MainFrm\(\d+\) dwLength:(\d+), nControls:(\d+)$")
DEADLINE = 90


def read_record(path):
    """The recorded calls as (control, call) pairs, in order."""
    try:
        with open(path, "rb") as f:
            text = f.read().decode("gbk", "replace")
    except OSError:
        return []
    out = []
    for line in text.splitlines():
        tag, _, call = line.partition(" ")
        out.append((tag, call))
    return out


def calls_of(record, tag):
    return [call for t, call in record if t == tag]


def control_with(record, prefix, call):
    """The control (by its record tag) that received that call."""
    return next((t for t, c in record if t.startswith(prefix) and c == call), None)


def pictures(calls):
    """The status pictures an avatar control was given, by their corner colour
    ("none" when cleared); one given again in a row counts once."""
    out = []
    for call in calls:
        if not call.startswith("10:"):
            continue
        picture = call[3:] if call == "10:none" else call.rsplit(",", 1)[1]
        if not out or out[-1] != picture:
            out.append(picture)
    return out


def white_extent(rows, top, left, right):
    """The horizontal extent of white text in 16 rows from top, between left and right."""
    xs = [x for row in rows[top:top + 16] for x in range(max(left, 0), min(right, len(row) // 4))
          if all(v >= 250 for v in row[4 * x:4 * x + 3])]
    return (max(xs) - min(xs) + 1) if xs else 0


class ControlsRun(unittest.TestCase):
    answer_wrongly = False

    @classmethod
    def setUpClass(cls):
        assert os.environ.get("ZENDRAL_SAMPLE_CONTROLS"), "no controls to register"
        cls.record_path = os.path.join(WORK, "controls-record.txt")
        if os.path.exists(cls.record_path):
            os.remove(cls.record_path)
        env = {"ZENDRAL_CONTROL_RECORD": wine_path(cls.record_path),
               "ZENDRAL_CHAT_ROOM": "|".join("%s:%s:%d" % u for u in ROOM),
               "ZENDRAL_BOX_RECORD": "1"}
        if cls.answer_wrongly:
            env["ZENDRAL_AD_ANSWER_WRONGLY"] = "1"
        seat_name = NAMES[1]  # the seat at the own player's right (the own seat is 0)

        def before_game(table, number):
            if number:
                return
            table.send(advert_message(CHAT_AD_KEY, AD_ID, image=AD_TEXTS[0], link=AD_TEXTS[1],
                                      caption=AD_TEXTS[2], banner=(3, 4)))
            table.send(framework.player_offline(seat_name), framework.player_back(seat_name),
                       framework.trust_state(True, 1, 0, 3, seat_name),
                       framework.trust_state(True, 0, 0, 3, seat_name))

        cls.run_ = ProgramRun(BIN, WORK, controls=True, client_env=env, seed=3, games=1,
                              trust_all=True, delay=0.3, pause=1.0, shown_names=False,
                              before_game=before_game)
        with cls.run_ as run:
            try:
                cls.observe(run)
            except BaseException as e:
                raise AssertionError("%s\n-- client log:\n%s" % (e, run.log_tail())) from e
        cls.record = read_record(cls.record_path)

    @classmethod
    def observe(cls, run):
        # The frame dispatches the record once the table sent it: its log line.
        assert run.wait(lambda: cls.ad_line(run) is not None, DEADLINE), "no advertisement arrived"
        cls.dispatched = cls.ad_line(run)

    @staticmethod
    def ad_line(run):
        try:
            with open(run.log, "rb") as f:
                lines = f.read().decode("gbk", "replace").splitlines()
        except OSError:
            return None
        for line in lines:
            m = AD_LOG.search(line)
            if m:
                return int(m[1]), int(m[2])
        return None

    def ad_controls(self):
        return sorted({t for t, _ in self.record if t.startswith("ZQAdCtrl#")})

    def test_both_advertisement_controls_were_challenged_first(self):
        controls = self.ad_controls()
        self.assertEqual(2, len(controls), self.record)  # the frame's and the chat pane's
        for tag in controls:
            self.assertEqual(["7", "8"], calls_of(self.record, tag)[:2], tag)


class Answered(ControlsRun):
    @classmethod
    def observe(cls, run):
        super().observe(run)

        def seat_pictures():
            record = read_record(cls.record_path)
            return pictures(calls_of(record, control_with(record, "ZQAvatar#", "8:" + NAMES[1])))

        # The seat's four status pictures after its first, then the table's
        # names, as the program shows them.
        assert run.wait(lambda: len(seat_pictures()) >= 5, DEADLINE), seat_pictures()
        run.find_players()
        want = ["Bobby", "CarolAnneW", "", OWN_NICK]
        assert run.wait(lambda: cls.names(run) == want, DEADLINE), cls.names(run)
        cls.shown = cls.names(run)
        cls.seats = {slot: [int(v) for v in run.driver.ask("seat %d" % slot).split()[1:]]
                     for slot in (1, 2)}
        # The names are in the records before the table's next paint shows them:
        # the picture is taken again until both seats' texts are there.
        cls.shot = os.path.join(shot_folder(BIN, "table_controls"), "names.png")

        def names_shown():
            assert run.driver.ask("shot " + wine_path(cls.shot)) == "shot ok"
            cls.extents = cls.name_extents(png_rows(cls.shot))
            return cls.extents[1] > 0 and cls.extents[0] > 2 * cls.extents[1]

        run.wait(names_shown, DEADLINE, step=0.5)

    @classmethod
    def name_extents(cls, rows):
        """The white text's width at the partner's seat and at the left seat."""
        px, py, lx, ly = cls.seats[1]
        partner = white_extent(rows, ly, lx + 70 - 150, lx + 70 + 150)
        px, py, lx, ly = cls.seats[2]
        return partner, white_extent(rows, ly + 122, px, px + 240)

    @staticmethod
    def names(run):
        got = run.driver.ask("names").split()[1:]
        return [bytes.fromhex(h).decode("gbk") if h != "-" else "" for h in got]

    def test_record_reaches_the_chat_panes_control_after_it_answered_the_challenge(self):
        tag = control_with(self.record, "ZQAdCtrl#", "3:%d" % CHAT_AD_KEY)
        self.assertIsNotNone(tag, self.record)
        calls = calls_of(self.record, tag)
        shown = "9:%d,%s,%s,%s (%s),3,4" % (AD_ID, AD_TEXTS[0], AD_TEXTS[1], OWN, OWN_NICK)
        self.assertIn(shown, calls)
        # Challenged, answered, given its owner and key (its slot), asked for the
        # slot: only then shown.
        order = [calls.index(c) for c in ("7", "8", "5", "3:%d" % CHAT_AD_KEY, "2", shown)]
        self.assertEqual(sorted(order), order, calls)
        self.assertEqual((1, 1), (self.dispatched[1], calls.count(shown)))

    def test_the_frames_control_holds_key_one_and_is_shown_nothing(self):
        tag = control_with(self.record, "ZQAdCtrl#", "3:%d" % FRAME_AD_KEY)
        self.assertIsNotNone(tag, self.record)
        self.assertEqual(["7", "8", "5", "3:%d" % FRAME_AD_KEY], calls_of(self.record, tag))

    def test_offline_back_trust_and_trust_end_change_the_seats_picture_in_order(self):
        seat = control_with(self.record, "ZQAvatar#", "8:" + NAMES[1])
        got = pictures(calls_of(self.record, seat))
        # From the first picture: offline, back (cleared), trust, trust ended.
        first = next(i for i, p in enumerate(got) if p != "none")
        offline, back, trust, untrust = got[first:first + 4]
        self.assertEqual(("none", "none"), (back, untrust), got)
        self.assertNotEqual(offline, trust, got)
        # No other seat went offline.
        for user in (OWN, NAMES[2], NAMES[3]):
            other = control_with(self.record, "ZQAvatar#", "8:" + user)
            self.assertNotIn(offline, pictures(calls_of(self.record, other)), user)

    def test_the_tables_names_come_from_the_chat_rooms_list(self):
        self.assertEqual(["Bobby", "CarolAnneW", "", OWN_NICK], self.shown)
        # The partner's seat shows its nickname before "[carol]"; the left seat,
        # whom the list does not know, only " [dave]": the first is far wider.
        partner, left = self.name_extents(png_rows(self.shot))
        self.assertGreater(left, 0)
        self.assertGreater(partner, 2 * left, (partner, left))

    def test_the_chat_controls_own_row_carries_the_login_answers_code_page(self):
        rows = [c for t, c in self.record if t.startswith("ZQChatEx#") and c.startswith("47:")]
        self.assertEqual(1, len(rows), self.record)
        self.assertEqual(str(LOGIN_CODE_PAGE), rows[0].split(",")[1])


class WrongAnswer(ControlsRun):
    answer_wrongly = True

    def test_a_wrong_answer_leaves_the_controls_without_owner_key_or_anything_shown(self):
        for tag in self.ad_controls():
            self.assertEqual(["7", "8"], calls_of(self.record, tag), tag)
        self.assertEqual(0, self.dispatched[1])


CASES = {"answered": Answered, "wrong_answer": WrongAnswer}

if __name__ == "__main__":
    BIN, WORK = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(WORK, exist_ok=True)
    run(WORK, lambda: program_files(WORK),
        suite=unittest.defaultTestLoader.loadTestsFromTestCase(CASES[sys.argv[3]]))
