"""What zendral.exe leaves for the crash reporter, with the reporter switched
on (the sample's LangRsc.ini): the run-state file's milestones and the report
of a channel entry that fails.

CASE "closed": a game the practice table plays to its end; the program leaves
by itself. The run-state file, read as the program left it just before it
removed it, holds the start's eight lines, then "SocketClose=1",
"MainFrameClose=1" and "ExitInstance=1", in this order.
CASE "lost": the practice table drops the connection during the game; the
program notes it and leaves, the file holding the same milestones in order.
CASE "entry_reported": the table refuses the login; the report server
(zqpeer/crix.py) receives the failed entry's event; no fallback file.
CASE "entry_fallback": the report server refuses the report; the fallback file
holds the event's line.
CASE "entry_seat_twice": the table's login answer puts two players on one seat;
the channel entry closes the connection and shows its internal-error box 3005
(recorded), not the connection's refusal 29914, and sends no report.

    test_run_state.py BUILD-BIN WORK-FOLDER CASE"""

import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from drive_client import OWN, ProgramRun, RecordingTable, stop, wine_path  # noqa: E402
from failed_run import WINE_ERRORS, run, wine_output  # noqa: E402
from zqpeer import crix, framework, game  # noqa: E402
from zqpeer.practice import ATTRIBUTES, ClientGone, PracticeTable  # noqa: E402
from zqpeer.server import GamePeer  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WINE_RUN = os.path.join(ROOT, "tools", "wine-run.sh")
BIN = WORK = ""
START_LINES = ["[CRIX]", "StartTime=", "UserName=" + OWN, "Watch=0", "Schedule=1",
               "SocketClose=0", "MainFrameClose=0", "ExitInstance=0"]
MILESTONES = ["SocketClose=1", "MainFrameClose=1", "ExitInstance=1"]
EVENT = (0, "game start", "can not enter channel,Vorl 617", "can not enter channel")
EXIT_WAIT = 240


class DroppingTable(RecordingTable):
    """Goes away after a few plays of the game: the connection is lost."""
    PLAYS = 6

    def __init__(self, *a, **kw):
        super().__init__(*a, **kw)
        self.played = 0

    def bot_play(self, seat, last):
        self.played += 1
        if self.played > self.PLAYS:
            self.drop()
        return super().bot_play(seat, last)


class RunStateMilestones(unittest.TestCase):
    table_class = RecordingTable

    @classmethod
    def setUpClass(cls):
        run = ProgramRun(BIN, WORK, client_env={"ZENDRAL_BOX_RECORD": "1"},
                         table_class=cls.table_class, seed=7, games=1, trust_all=True,
                         delay=0.05, pause=0.5)
        with run:
            cls.path = os.path.join(run.sample, "zendral", OWN + ".txt")
            # Held open from the start: the program removes the file at its end,
            # and the held file still reads as it left it.
            with open(cls.path, "rb") as held:
                try:
                    cls.rc = run.client.wait(EXIT_WAIT)
                except subprocess.TimeoutExpired:
                    raise AssertionError("the program never left:\n" + run.log_tail())
                cls.lines = held.read().decode("gbk").splitlines()
            cls.errors = list(run.peer.errors)
            cls.log = run.log_tail(60)

    def test_the_file_holds_the_start_then_the_close_milestones_in_order(self):
        self.assertEqual([], self.errors)
        self.assertEqual(0, self.rc, self.log)
        self.assertEqual(len(START_LINES) + len(MILESTONES), len(self.lines), self.lines)
        for want, got in zip(START_LINES, self.lines):
            self.assertTrue(got.startswith(want), (want, got))
        self.assertEqual(MILESTONES, self.lines[len(START_LINES):])

    def test_the_normal_end_removed_the_file(self):
        self.assertFalse(os.path.exists(self.path))


class Closed(RunStateMilestones):
    pass


class Lost(RunStateMilestones):
    table_class = DroppingTable

    def test_the_program_noted_the_lost_connection(self):
        self.assertIn("box id=2990", self.log)


class SeatTwiceTable(PracticeTable):
    """Answers the login with the partner's seat given to the client's left-hand
    neighbour too: two players on one seat, none on another."""

    def send(self, *msgs):
        for m in msgs:
            if m.msg_id == framework.LOGIN_REPLY and m.result == framework.ACCEPTED:
                players = game.players(self.client, self.name)
                players[(self.client + 2) % 4].seat = (self.client + 1) % 4
                m = framework.login_reply(players=players, attributes=ATTRIBUTES)
            super().send(m)

    def run(self):
        try:
            super().run()
        except ClientGone:
            self.say("client left after the login answer")


class StartUpEndsAtTheEntry(unittest.TestCase):
    """The sample with the report server in its LangRsc.ini; a table whose
    login answer ends the start-up."""
    refuse_report = False

    @staticmethod
    def table(conn):
        return PracticeTable(conn, None, refuse_login=True)

    @classmethod
    def setUpClass(cls):
        sample = os.path.join(WORK, "sample")
        install_env = dict(os.environ)
        install_env.pop("ZENDRAL_SAMPLE_CONTROLS", None)
        subprocess.check_call([os.path.join(ROOT, "tools", "sample-install.sh"), BIN, sample],
                              stdout=subprocess.DEVNULL, env=install_env)
        subprocess.check_call([WINE_RUN, "regedit", "/S",
                               wine_path(os.path.join(sample, "registry.reg"))])
        prog = os.path.join(sample, "zendral")
        cls.fallback = os.path.join(prog, OWN + "_crix.txt")
        peer = GamePeer(lambda conn: cls.table(conn).run())
        with crix.ReportServer(refuse=cls.refuse_report) as reports, peer:
            with open(os.path.join(sample, "share", "LangRsc.ini"), "ab") as ini:
                ini.write(b"Server=127.0.0.1:%d\r\n" % reports.port)
            values = ["1", OWN, OWN.capitalize(), "room1", "7", "login-text", "127.0.0.1",
                      str(peer.port), "-", "127.0.0.1", "1", "L2", "100"]
            with wine_output(WORK, "client") as out:
                client = subprocess.Popen([WINE_RUN, os.path.join(prog, "zendral.exe")] + values,
                                          cwd=prog, stdout=out, stderr=subprocess.STDOUT,
                                          env=dict(os.environ, ZENDRAL_BOX_RECORD="1",
                                                   **WINE_ERRORS))
            try:
                cls.rc = client.wait(EXIT_WAIT)
            finally:
                stop(client)
            cls.reports = list(reports.reports)
            cls.report_errors = list(reports.errors)
            cls.peer_errors = list(peer.errors)
        with open(os.path.join(prog, "CZQZendrallog.txt"), "rb") as f:
            cls.log = f.read().decode("gbk", "replace")

    def fallback_lines(self):
        if not os.path.exists(self.fallback):
            return []
        with open(self.fallback, "rb") as f:
            return f.read().decode("gbk").splitlines()

    def test_the_start_up_ended_with_a_failure_code(self):
        self.assertEqual([], self.peer_errors)
        self.assertEqual(1, self.rc)


class FailedEntry(StartUpEndsAtTheEntry):
    """A table that refuses the login."""

    def test_the_reporter_got_the_failed_entrys_event(self):
        self.assertEqual([], self.report_errors)
        self.assertEqual(1, len(self.reports), self.reports)
        kind, fields = self.reports[0]
        self.assertEqual(crix.KIND_LOG, kind)
        self.assertEqual(("K_ZDL", OWN), (fields[crix.TAG_PROJECT], fields[crix.TAG_USER]))
        self.assertEqual(EVENT, (fields[crix.TAG_LEVEL], fields[crix.TAG_CATEGORY],
                                 fields[crix.TAG_DETAILS], fields[crix.TAG_TITLE]))


class EntryReported(FailedEntry):
    def test_no_fallback_file_is_written(self):
        self.assertEqual([], self.fallback_lines())


class EntryFallback(FailedEntry):
    refuse_report = True

    def test_the_refused_event_is_in_the_fallback_file(self):
        self.assertEqual(["%d:%s:%s:%s" % EVENT], self.fallback_lines())


class EntrySeatTwice(StartUpEndsAtTheEntry):
    table = staticmethod(lambda conn: SeatTwiceTable(conn, None))

    def test_the_channel_entry_shows_its_internal_error(self):
        boxes = re.findall(r"box id=(\d+) style=(0x[0-9a-f]+) seconds=(\d+)", self.log)
        self.assertEqual([("3005", "0x10", "10")], boxes, self.log)

    def test_no_event_is_reported(self):
        self.assertEqual([], self.report_errors)
        self.assertEqual([], self.reports)
        self.assertFalse(os.path.exists(self.fallback))


CASES = {"closed": Closed, "lost": Lost, "entry_reported": EntryReported,
         "entry_fallback": EntryFallback, "entry_seat_twice": EntrySeatTwice}

if __name__ == "__main__":
    BIN, WORK = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(WORK, exist_ok=True)
    run(WORK, lambda: {"CZQZendrallog.txt": os.path.join(WORK, "sample", "zendral",
                                                         "CZQZendrallog.txt")},
        suite=unittest.defaultTestLoader.loadTestsFromTestCase(CASES[sys.argv[3]]))
