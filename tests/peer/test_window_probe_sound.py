"""window_probe's clock, floating text, effect and voice commands, driven as a
peer drives them: tests/tools/window_probe.exe under Wine."""

import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from zqpeer.tool import ToolProcess  # noqa: E402


class Probe(ToolProcess):
    def __init__(self):
        super().__init__(None, "ZQ_WINDOW_PROBE", "window_probe.exe", encoding="gbk")

    def ask(self, line: str, timeout: float = 20.0) -> str:
        self.write_line(line)
        return self.next_line(timeout)

    def lines_until(self, last: str, timeout: float = 20.0):
        out = []
        while True:
            line = self.next_line(timeout)
            out.append(line)
            if line == last or line is None:
                return out


class WindowProbeSoundTest(unittest.TestCase):
    def test_clock_three_seconds_one_end_sound_then_one_command(self):
        with Probe() as p:
            self.assertTrue(p.ask("clock 3 20").startswith("hwnd 0x"))
            self.assertEqual(["sound 177", "command 1057"], p.lines_until("command 1057"))
            self.assertEqual("ok", p.ask("stopclock"))

    def test_clock_stopped_before_zero_sends_nothing(self):
        with Probe() as p:
            self.assertTrue(p.ask("clock 2 20").startswith("hwnd 0x"))
            self.assertEqual("ok", p.ask("stopclock"))
            # The next answer comes first: nothing of the stopped clock is printed.
            self.assertTrue(p.ask("clock 1 0").startswith("hwnd 0x"))
            self.assertEqual(["sound 177", "command 1057"], p.lines_until("command 1057"))

    def test_float_twelve_at_once_eleven_accepted_twelfth_refused(self):
        with Probe() as p:
            answers = [p.ask("float notice %d" % i) for i in range(12)]
            self.assertEqual(["accepted"] * 11 + ["refused"], answers)

    def test_wave_ten_rapid_plays_nine_and_drops_the_tenth(self):
        with Probe() as p:
            answers = [p.ask("wave 189") for _ in range(10)]
            self.assertEqual([answers[0]] * 9, answers[:9])
            self.assertRegex(answers[0], r"^play -?\d+_189$")
            self.assertEqual("dropped", answers[9])
            self.assertEqual("ok", p.ask("waveend"))
            self.assertEqual(answers[0], p.ask("wave 189"))

    def test_voice_swaps_away_from_the_last_voice(self):
        exe = os.environ.get("ZQ_WINDOW_PROBE") or os.path.join(
            os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
            "build", "win64", "bin", "window_probe.exe")
        folder = os.path.dirname(exe)
        sound = os.path.join(folder, "sound")
        ini = os.path.join(folder, "sound.ini")
        # The build's sample sounds lie there too: set aside, put back after.
        kept = [(path, path + ".kept") for path in (sound, ini) if os.path.exists(path)]
        for path, aside in kept:
            os.replace(path, aside)
        try:
            os.makedirs(os.path.join(sound, "男"), exist_ok=True)
            for name in ("a.wav", "b.wav"):
                with open(os.path.join(sound, "男", name), "wb") as f:
                    f.write(b"x")
            with open(ini, "w") as f:
                f.write("[39]\nMALE=a.wav,b.wav\n[40]\nMALE=a.wav\n")
            with Probe() as p:
                first = p.ask("voice 0 39 1")
                self.assertTrue(first.endswith("\\a.wav"), first)
                self.assertTrue(p.ask("voice 0 39 1").endswith("\\b.wav"))
                self.assertTrue(p.ask("voice 0 39 2").endswith("\\a.wav"))
                self.assertTrue(p.ask("voice 0 39 2").endswith("\\b.wav"))
                self.assertTrue(p.ask("voice 2 40 1").endswith("\\a.wav"))
                self.assertEqual("none", p.ask("voice 2 40 1"))
        finally:
            shutil.rmtree(sound, ignore_errors=True)
            if os.path.exists(ini):
                os.remove(ini)
            for path, aside in kept:
                os.replace(aside, path)


if __name__ == "__main__":
    unittest.main()
