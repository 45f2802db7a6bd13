"""The art's texts and fonts: captions read out of resource scripts (escapes, the
access key dropped, a missing string or control a clear error) and the Chinese
font found on the machine, or a clear stop when there is none."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
ART = os.path.join(ROOT, 'tools', 'art')
sys.path.insert(0, ART)

import artlib  # noqa: E402
import rctext  # noqa: E402

SCRIPT = '''// texts
#pragma code_page(65001)
STRINGTABLE
BEGIN
  // a comment line
  100 "确定(&O)"
  101 "他说""好""\\n再见"
  102, "A&&B"
END

7 DIALOGEX 0, 0, 100, 50
STYLE DS_SETFONT | WS_POPUP
FONT 9, "宋体"
BEGIN
  LTEXT "提示", IDC_STATIC, 1, 1, 40, 8
  DEFPUSHBUTTON "确认(&O)", IDOK, 1, 20, 45, 14
  CONTROL "取消", 1152, "Button", BS_OWNERDRAW | WS_TABSTOP, 50, 20, 45, 14
END
'''


class ResourceTexts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        cls.rc = os.path.join(cls.dir.name, 'texts.rc')
        with open(cls.rc, 'w', encoding='utf-8') as f:
            f.write(SCRIPT)

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def test_strings_resolve_doubled_quotes_and_escapes(self):
        self.assertEqual({100: '确定(&O)', 101: '他说"好"\n再见', 102: 'A&&B'},
                         rctext.strings(self.rc))

    def test_dialog_controls_by_their_written_ids(self):
        texts = rctext.dialog_texts(self.rc, 7)
        self.assertEqual('确认(&O)', texts['IDOK'])
        self.assertEqual('取消', texts['1152'])

    def test_captions_drop_the_access_key(self):
        cases = [('确定(&O)', '确定'), ('关闭(&C)', '关闭'), ('取消', '取消'), ('A&&B', 'A&B'),
                 ('&Retry', 'Retry')]
        for text, shown in cases:
            self.assertEqual(shown, rctext.caption(text), text)

    def test_missing_texts_are_named_in_the_error(self):
        cases = [(lambda: rctext.string(999, self.rc), 'string 999'),
                 (lambda: rctext.dialog_text(self.rc, 7, 'IDCANCEL'), 'no text for IDCANCEL'),
                 (lambda: rctext.dialog_text(self.rc, 8, 'IDOK'), 'dialog 8'),
                 (lambda: rctext.strings(self.rc + '.missing'), 'cannot read')]
        for call, words in cases:
            with self.assertRaises(rctext.ResourceTextError) as cm:
                call()
            self.assertIn(words, str(cm.exception))

    def test_a_generator_stops_with_one_line_on_a_missing_text(self):
        # A dialog template id no script holds: the run ends with its message, no trace.
        code = ('import sys; sys.path.insert(0, %r); import artlib, rctext; '
                'artlib.run(lambda: rctext.dialog_text(rctext.DIALOGS_RC, 99999, "IDOK"))' % ART)
        done = subprocess.run([sys.executable, '-B', '-c', code], stderr=subprocess.PIPE,
                              stdout=subprocess.DEVNULL)
        self.assertEqual(1, done.returncode)
        lines = done.stderr.decode().strip().splitlines()
        self.assertEqual(1, len(lines), lines)
        self.assertIn('dialog 99999', lines[0])


class ChineseFont(unittest.TestCase):
    def setUp(self):
        self.saved = (artlib.CJK_CANDIDATES, artlib._cjk_font, os.environ.get('PATH'))
        artlib._cjk_font = None

    def tearDown(self):
        artlib.CJK_CANDIDATES, artlib._cjk_font, path = self.saved
        os.environ['PATH'] = path

    @unittest.skipUnless(shutil.which('fc-list'), 'no fontconfig here')
    def test_without_the_known_files_fontconfig_names_one(self):
        artlib.CJK_CANDIDATES = [os.path.join(ROOT, 'no-such-font.ttc')]
        found = artlib.cjk_font()
        self.assertTrue(os.path.isfile(found), found)

    def test_without_any_the_stop_names_the_package(self):
        artlib.CJK_CANDIDATES = [os.path.join(ROOT, 'no-such-font.ttc')]
        with tempfile.TemporaryDirectory() as empty:
            os.environ['PATH'] = empty  # no fc-list
            with self.assertRaises(artlib.FontMissing) as cm:
                artlib.cjk_font()
        self.assertIn('fonts-wqy-microhei', str(cm.exception))


if __name__ == '__main__':
    unittest.main()
