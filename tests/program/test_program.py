"""zendral.exe as the lobby starts it, from the build's own sample installation.

    test_program.py BUILD-BIN WORK-FOLDER CASE

CASE "game": started with the lobby's thirteen values at seat 0 against the
practice server, which plays every seat (trust play). The run reaches the
result, the ready message leaves only after the game's handlers were
registered, and when the server ends the game the program leaves by itself
in the order of its shutdown, ending its log with the end line, removing its
run-state file and leaving no window, thread or process behind.
CASE "mapping": started with the name of the fake lobby's launch mapping;
plays its game and leaves the same way.
CASE "lost": started with the fourteen values (the hidden-start flag off); the
server goes away during the game; the program notes the
lost connection (its box recorded, not shown) and leaves the same way.
CASE "failed": start-ups without launch values, with a mapping no lobby
made, without the resource library and with one of another build show their
step's box (recorded, not shown) and end with a failure code and no main
window."""

import os
import re
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from failed_run import keep_failure, run  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BIN = WORK = SHOTS = ""  # SHOTS: the case's folder of the build tree's test pictures

# The document's start, where it registers the game's handlers, and the
# start-up's line after the ready message was sent.
HANDLERS_LINE = "[Start]"
READY_LINE = "start-up: ready sent"
END_LINE = "EndLog" + "-" * 26

# What the log shows from the server's end of the game to the process's end,
# in this order: the game-over notice answered, the main window gone, the
# application's shutdown, the connection closed and the log's end.
SHUTDOWN_SEQUENCE = [
    ("the server's game-over notice", r"box id=29934 "),
    ("owner-draw library ended", r"shutdown: owner-draw controls ended$"),
    ("run state marked", r"shutdown: run state ExitInstance=1$"),
    ("crash reporter ended", r"shutdown: crash reporter stopped$"),
    ("run-state file removed", r"shutdown: run-state file removed$"),
    ("browser library freed", r"shutdown: browser library freed$"),
    ("what the process still holds", r"shutdown: left windows="),
    ("the log's end", "^" + END_LINE + "$"),
]
# A connection lost during the game: its notice, then the same shutdown.
LOST_SEQUENCE = [("the lost connection's notice", r"box id=2990[0-9] ")] + SHUTDOWN_SEQUENCE[1:]
# What follows the box of a step that ends start-up early.
FAILED_SEQUENCE = [
    ("owner-draw library ended", r"shutdown: owner-draw controls ended$"),
    ("what the process still holds", r"shutdown: left windows="),
    ("the log's end", "^" + END_LINE + "$"),
]
# After the connection closed nothing of ours is left: no window at all and
# only the thread that runs the shutdown.
NOTHING_LEFT = re.compile(r"shutdown: left windows=0 threads=1 classes:$")

# The names a log line's "%s(%d)" may carry: the source names the windows and
# the application give their lines (never a file's name there), and the file
# names, without folders, of the parts that have no name of their own.
SOURCE_NAMES = {"Vorl", "TicketTransfer", "GameView", "SetupDlg", "MainFrm", "ShopDlg",
                "ResultExDlg", "BackbagDlg", "BuyDlg"}
FILE_SOURCE_FOLDERS = ("game", "game/rules", "framework/net")
SOURCES_OF_A_GAME = {"Vorl", "GameView", "MainFrm"}
FILE_SOURCES = {f for d in FILE_SOURCE_FOLDERS for f in os.listdir(os.path.join(ROOT, d))
                if f.endswith(".cpp")}
# A source and its line; the click lines write "OnLButtonDown" straight before
# it, and the chat pane's score lines also write "i(%d)", the index of the
# player they are about.
POSITION = re.compile(r"([A-Za-z_][\w.]*)\((\d+)\)")
CLICK_PREFIX = "OnLButtonDown"
CHAT_INDEX = "i"


# Only catches a hang: a game on a loaded machine takes minutes, and the run ends
# with the game and the program's own exit, long before.
RUN_DEADLINE = 600

# The lobby's thirteen launch values for player0 at seat 0 (no server on port 1).
VALUES = ["1", "player0", "Player0", "room1", "7", "login-text", "127.0.0.1", "1", "-",
          "127.0.0.1", "1", "L2", "100"]


def sample_folder():
    return os.path.join(os.path.dirname(BIN), "sample")


def log_messages(prog):
    """The log's messages, without the date, time, process and line number."""
    with open(os.path.join(prog, "CZQZendrallog.txt"), "rb") as f:
        text = f.read().decode("gbk", "replace")
    return [line.split(" ", 3)[3] if line.count(" ") >= 3 else line
            for line in text.splitlines()]


def steps_seen(messages, table):
    """The names of the table's steps in the order the log shows them."""
    seen = []
    for message in messages:
        for name, pattern in table:
            if re.search(pattern, message):
                seen.append(name)
    return seen


class ProgramRun:
    """One run of tools/run_game.py from the build's sample."""
    launch = "values"
    delay = None
    drop = False
    sequence = SHUTDOWN_SEQUENCE

    @classmethod
    def play(cls):
        cls.sample = sample_folder()
        cls.prog = os.path.join(cls.sample, "zendral")
        out = os.path.join(WORK, "run")
        cmd = [sys.executable, os.path.join(ROOT, "tools", "run_game.py"), "--sample", cls.sample,
               "--out", out, "--shots", SHOTS, "--seconds", str(RUN_DEADLINE), "--launch", cls.launch,
               "--lobby", os.path.join(BIN, "fake_lobby.exe"), "--verbose"]
        if cls.delay is not None:
            cmd += ["--delay", str(cls.delay)]
        if cls.drop:
            cmd.append("--drop")
        proc = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              timeout=RUN_DEADLINE + 60)
        cls.rc = proc.returncode
        cls.out = proc.stdout.decode("utf-8", "replace").splitlines()
        if cls.rc != 0:
            keep_failure(WORK, "run_game.py ended with %d" % cls.rc,
                         files={"run.txt": os.path.join(out, "run.txt"),
                                "CZQZendrallog.txt": os.path.join(cls.prog, "CZQZendrallog.txt")},
                         texts={"console.txt": "\n".join(cls.out) + "\n"})
        cls.shots = SHOTS
        cls.messages = log_messages(cls.prog)

    def index_of(self, text):
        for i, line in enumerate(self.out):
            if text in line:
                return i
        self.fail("no line with %r in:\n%s" % (text, "\n".join(self.out[-60:])))

    def test_client_leaves_by_itself_after_the_server_ended_the_game(self):
        self.assertEqual(self.rc, 0, "\n".join(self.out[-60:]))
        self.index_of("server client player0 at seat 0")
        self.assertLess(self.index_of("server stopped" if self.drop else "server done"),
                        self.index_of("client ended by itself with 0"))

    def test_shutdown_steps_come_in_order_and_the_log_ends_with_its_end_line(self):
        self.assertEqual([name for name, _ in self.sequence],
                         steps_seen(self.messages, self.sequence))
        self.assertEqual(END_LINE, self.messages[-1])

    def test_run_state_file_lives_from_start_up_to_the_normal_exit(self):
        self.assertLess(self.index_of("run-state file present"), self.index_of("run-state file gone"))
        self.assertFalse(os.path.exists(os.path.join(self.prog, "player0.txt")))

    def test_no_window_thread_or_process_is_left(self):
        left = [m for m in self.messages if "shutdown: left" in m]
        self.assertEqual(1, len(left), left)
        self.assertRegex(left[0], NOTHING_LEFT)
        self.index_of("zendral processes left 0")


class ProgramGame(ProgramRun, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.play()

    def test_game_reaches_its_result(self):
        self.index_of("server result ")
        self.index_of("games finished 1 of 1")

    def test_ready_is_sent_after_the_handlers(self):
        self.assertLess(self.messages.index(next(m for m in self.messages if HANDLERS_LINE in m)),
                        self.messages.index(next(m for m in self.messages if READY_LINE in m)))

    def test_every_log_line_names_its_source_and_line(self):
        seen = set()
        for m in self.messages:
            for name, _ in POSITION.findall(m):
                if name == CHAT_INDEX:
                    continue
                if name.startswith(CLICK_PREFIX):
                    name = name[len(CLICK_PREFIX):]
                self.assertIn(name, SOURCE_NAMES | FILE_SOURCES, m)
                seen.add(name)
        self.assertLessEqual(SOURCES_OF_A_GAME, seen)
        # The document's lines come from its files: a game always hears from it.
        self.assertTrue(any(n.startswith("zendral_doc") for n in seen), seen)

    def test_the_programs_own_lines_begin_with_the_applications_source(self):
        own = [m for m in self.messages if re.search(r"(start-up|shutdown): |box id=", m)]
        self.assertTrue(own)
        for m in own:
            self.assertRegex(m, r"^Vorl\(\d+\) ")

    def test_the_log_shows_the_result(self):
        self.assertTrue(any("本局结果" in m for m in self.messages))

    def test_screenshots_of_the_table_are_written(self):
        for name in ("deal-1", "result-1"):
            path = os.path.join(self.shots, name + ".png")
            self.assertTrue(os.path.getsize(path) > 1000, path)


class ProgramFromLobbyMapping(ProgramRun, unittest.TestCase):
    launch = "mapping"
    delay = 0.1

    @classmethod
    def setUpClass(cls):
        cls.play()

    def test_the_launch_record_came_from_the_mapping(self):
        self.index_of("client started at seat 0 (mapping)")
        self.index_of("games finished 1 of 1")
        self.assertTrue(any(READY_LINE in m for m in self.messages))


class ProgramConnectionLost(ProgramRun, unittest.TestCase):
    launch = "values14"
    drop = True
    sequence = LOST_SEQUENCE

    @classmethod
    def setUpClass(cls):
        cls.play()


class FailedStartUp(unittest.TestCase):
    """Start-ups that end at one of their steps, from a sample of their own."""

    # (case, launch values, the resource library in place of the sample's (None: the
    # sample's own, "": none at all), the step's box). The library's own checks
    # speak through the system's box: the skinned one needs that very library.
    CASES = [
        ("no launch values", [], None, r"box id=3013 style=0x10 seconds=10 answer=1 "),
        ("a mapping no lobby made", ["ZendralNoSuchLaunch"], None,
         r"box id=3013 style=0x10 seconds=10 answer=1 "),
        ("no resource library", VALUES, "",
         r"system box style=0x10 answer=1 text=Zendral_Res\.dll not found !$"),
        ("a resource library of another build", VALUES, "ZqFixBuild_Res.dll",
         r"system box style=0x10 answer=1 text=Incorrect version of Zendral_Res\.dll !$"),
    ]

    @classmethod
    def setUpClass(cls):
        sample = os.path.join(WORK, "sample")
        subprocess.check_call([os.path.join(ROOT, "tools", "sample-install.sh"), BIN, sample],
                              stdout=subprocess.DEVNULL)
        prog = os.path.join(sample, "zendral")
        wine_run = os.path.join(ROOT, "tools", "wine-run.sh")
        reg = "Z:" + os.path.join(sample, "registry.reg").replace("/", "\\")
        subprocess.check_call([wine_run, "regedit", "/S", reg])
        env = dict(os.environ, ZENDRAL_BOX_RECORD="1")
        cls.runs = {}
        for case, values, library, _ in cls.CASES:
            if library is not None:
                for name in os.listdir(prog):
                    if name.lower().startswith("zendral_res"):
                        os.remove(os.path.join(prog, name))
                if library:
                    shutil.copy(os.path.join(BIN, library), os.path.join(prog, "Zendral_Res.dll"))
            proc = subprocess.run([wine_run, os.path.join(prog, "zendral.exe")] + values,
                                  cwd=prog, env=env, stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, timeout=60)
            cls.runs[case] = (proc.returncode, log_messages(prog))
        shutil.rmtree(sample, ignore_errors=True)

    def test_box_then_shutdown_with_a_failure_code(self):
        for case, _, _, box in self.CASES:
            with self.subTest(case=case):
                rc, messages = self.runs[case]
                self.assertEqual(1, rc, "\n".join(messages))
                sequence = [("the step's box", box)] + FAILED_SEQUENCE
                self.assertEqual([name for name, _ in sequence], steps_seen(messages, sequence))
                self.assertEqual(END_LINE, messages[-1])

    def test_no_main_window_was_made(self):
        for case, _, _, _ in self.CASES:
            with self.subTest(case=case):
                _, messages = self.runs[case]
                self.assertFalse(any(READY_LINE in m for m in messages))
                left = [m for m in messages if "shutdown: left" in m]
                self.assertEqual(1, len(left), messages)
                self.assertRegex(left[0], NOTHING_LEFT)


CASES = {"game": ProgramGame, "mapping": ProgramFromLobbyMapping, "lost": ProgramConnectionLost,
         "failed": FailedStartUp}

if __name__ == "__main__":
    BIN, WORK = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    SHOTS = os.path.join(os.path.dirname(BIN), "shots", "program_" + sys.argv[3])
    os.makedirs(WORK, exist_ok=True)
    run(WORK, lambda: {"CZQZendrallog.txt": os.path.join(sample_folder(), "zendral",
                                                         "CZQZendrallog.txt"),
                       "run.txt": os.path.join(WORK, "run", "run.txt")},
        suite=unittest.defaultTestLoader.loadTestsFromTestCase(CASES[sys.argv[3]]))
