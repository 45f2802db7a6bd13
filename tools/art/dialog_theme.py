#!/usr/bin/env python3
"""Draws the sample theme of the skinned dialogs and writes its theme file.

    dialog_theme.py OUTDIR     writes OUTDIR/Zendral.thm (code page 936) and the
                               images it names into OUTDIR/Theme/

Every image has its own size and colours, so a pixel read of a window tells
which image was drawn where. Backgrounds keep magenta (255, 0, 255) outside
their rounded corners: the pixel at (0, 0) is the key of the shaped region.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib  # noqa: E402
import skin_buttons  # noqa: E402

MAGENTA = (255, 0, 255)
WHITE = (255, 255, 255)
CORNER_RADIUS = 6
RIM = 2

# name: (size, rim, caption band, body); the cells are a third of the size.
BACKGROUNDS = {
    'dialogBK.bmp': (96, (10, 30, 80), (30, 70, 140), (50, 110, 190)),
    'dialogBKNA.bmp': (96, (60, 60, 60), (100, 100, 100), (140, 140, 140)),
    'msgboxBK.bmp': (90, (10, 70, 40), (30, 120, 70), (70, 160, 100)),
    'aboutBK.bmp': (102, (90, 40, 10), (150, 80, 30), (200, 130, 70)),
    'waitBK.bmp': (84, (60, 20, 90), (100, 50, 150), (150, 100, 200)),
    'setupBK.bmp': (93, (20, 60, 50), (40, 110, 90), (70, 150, 120)),
}

# The setup dialog's template, whose buttons' texts its strips carry.
SETUP_DIALOG = 155

# Four-frame strips: name: (frame width, height, normal colour, what the frames
# carry); the hover, pressed and disabled frames are lighter, darker and grey.
# A push button carries its caption: a string of the resource library, or the
# text its dialog template gives it; a caption button its glyph. The message
# box sizes every button as its first one, so its strips share one size and
# differ by colour.
STRIPS = {
    'titleclose.bmp': (16, 14, (200, 40, 40), ('glyph', 'close')),
    'titlemax.bmp': (17, 14, (200, 160, 20), ('glyph', 'maximise')),
    'titlerestore.bmp': (18, 14, (20, 160, 200), ('glyph', 'restore')),
    'btn_ok.bmp': (64, 24, (60, 180, 60), ('string', 29700)),
    'btn_cancel.bmp': (64, 24, (180, 60, 60), ('string', 29706)),
    'btn_yes.bmp': (64, 24, (60, 160, 180), ('string', 29704)),
    'btn_no.bmp': (64, 24, (180, 140, 60), ('string', 29705)),
    'btn_abort.bmp': (64, 24, (190, 70, 140), ('string', 29701)),
    'btn_retry.bmp': (64, 24, (110, 90, 200), ('string', 29702)),
    'btn_ignore.bmp': (64, 24, (130, 130, 40), ('string', 29703)),
    'btn_setup_ok.bmp': (65, 23, (40, 170, 110), ('dialog', SETUP_DIALOG, 'IDOK')),
    'btn_setup_cancel.bmp': (66, 23, (170, 90, 40), ('dialog', SETUP_DIALOG, 'IDCANCEL')),
}

# The default strip of a button whose theme names none: it stands for any
# button, so it carries a plain white mark instead of a caption.
DEFAULT_STRIP = ('dlgbutton.bmp', 60, 22, (84, 142, 214))

# 64 x 64 icons: a disc of one colour with its own white glyph.
ICONS = {
    'hand.ico': ((220, 30, 30), 'stop'),
    'question.ico': ((30, 90, 220), '?'),
    'exclamation.ico': ((230, 200, 20), '!'),
    'asterisk.ico': ((20, 200, 200), 'i'),
    'wait.ico': ((240, 140, 20), 'hands'),
}

IMAGES = sorted(list(BACKGROUNDS) + list(STRIPS) + [DEFAULT_STRIP[0]] + list(ICONS))


hexcolour = artlib.theme_colour


# The theme file: the common section and the framework dialogs' own ones.
THEME = [
    ('ZQDLG', [
        ('backgrdbmp', 'dialogBK.bmp'),
        ('backgrdbmpNA', 'dialogBKNA.bmp'),
        ('AnomalyFrame', '1'),
        ('usetitlemax', '0'),
        ('ctrlcolor', hexcolour(BACKGROUNDS['dialogBK.bmp'][3])),
        ('ctrltextcolor', '0xFFFFFF'),
        ('BorderWidth', '4'),
        ('CaptionHeight', '20'),
        ('titlecolor', '0xFFFF00'),
        ('titlemax', 'titlemax.bmp'),
        ('titlerestore', '1, titlerestore.bmp'),
        ('titleclose', 'titleclose.bmp'),
        ('SysBtnRight', '6'),
        ('SysBtnTop', '3'),
    ]),
    ('ZQDLG_MsgBox', [
        ('backgrdbmp', 'msgboxBK.bmp'),
        ('ctrlcolor', hexcolour(BACKGROUNDS['msgboxBK.bmp'][3])),
        ('title', '提示信息'),
        ('ICONHAND', 'hand.ico'),
        ('ICONQUESTION', 'question.ico'),
        ('ICONEXCLAMATION', 'exclamation.ico'),
        ('ICONASTERISK', 'asterisk.ico'),
        ('IDI_EXCLAMATION', 'exclamation.ico'),
        ('IDOK', 'btn_ok.bmp'),
        ('IDCANCEL', 'btn_cancel.bmp'),
        ('IDYES', 'btn_yes.bmp'),
        ('IDNO', 'btn_no.bmp'),
        ('IDABORT', 'btn_abort.bmp'),
        ('IDRETRY', 'btn_retry.bmp'),
        ('IDIGNORE', 'btn_ignore.bmp'),
    ]),
    ('ZQDLG_About', [
        ('backgrdbmp', 'aboutBK.bmp'),
        ('ctrlcolor', hexcolour(BACKGROUNDS['aboutBK.bmp'][3])),
        ('IDOK', 'btn_ok.bmp'),
    ]),
    ('ZQDLG_Wait', [
        ('backgrdbmp', 'waitBK.bmp'),
        ('ctrlcolor', hexcolour(BACKGROUNDS['waitBK.bmp'][3])),
        ('Icon', 'wait.ico'),
        ('IDCANCEL', 'btn_cancel.bmp'),
    ]),
    ('ZQDLG_Setup', [
        ('backgrdbmp', 'setupBK.bmp'),
        ('ctrlcolor', hexcolour(BACKGROUNDS['setupBK.bmp'][3])),
        ('IDOK', 'btn_setup_ok.bmp'),
        ('IDCANCEL', 'btn_setup_cancel.bmp'),
    ]),
]


def outside_corner(x, y, w, h, r):
    """True for a pixel outside the rounded rectangle (0, 0, w, h) of radius r."""
    cx = r - 0.5 if x < r else (w - r - 0.5 if x >= w - r else None)
    cy = r - 0.5 if y < r else (h - r - 0.5 if y >= h - r else None)
    if cx is None or cy is None:
        return False
    return (x - cx) ** 2 + (y - cy) ** 2 > (r - 0.25) ** 2


def background(size, rim, band, body):
    img = artlib.Image(size, size, body)
    cell = size // 3
    img.fill_rect(0, 0, size, cell, band)
    for i in range(RIM):
        img.fill_rect(0, i, size, i + 1, rim)
        img.fill_rect(0, size - 1 - i, size, size - i, rim)
        img.fill_rect(i, 0, i + 1, size, rim)
        img.fill_rect(size - 1 - i, 0, size - i, size, rim)
    for y in range(size):
        for x in range(size):
            if outside_corner(x, y, size, size, CORNER_RADIUS):
                img.set(x, y, MAGENTA)
    return img


def mark_strip(fw, h, colour):
    frames = [colour, artlib.shade(colour, 1.25), artlib.shade(colour, 0.7), (128, 128, 128)]
    img = artlib.Image(fw * 4, h, colour)
    for n, c in enumerate(frames):
        img.fill_rect(n * fw, 0, (n + 1) * fw, h, c)
        # A white mark in the middle of each frame: one row, a third of the width.
        img.fill_rect(n * fw + fw // 3, h // 2, n * fw + 2 * fw // 3, h // 2 + 1, WHITE)
    return img


def strokes(colour, width, segments):
    """MVG lines of one colour and width with round ends; segments are (x0, y0, x1, y1)."""
    return "stroke '%s' stroke-width %s stroke-linecap round " % (colour, artlib.fmt(width)) + \
        ' '.join('line %s,%s %s,%s' % tuple(artlib.fmt(v) for v in seg) for seg in segments)


def icon_glyph(glyph, colour, size):
    """MVG commands of an icon's glyph, white with a darker edge so that it reads on
    a light disc too."""
    edge = artlib.rgb_hex(artlib.shade(colour, 0.45))
    c = size / 2.0
    if glyph == 'stop':
        a, b = size * 0.31, size * 0.69
        cross = [(a, a, b, b), (b, a, a, b)]
        return [strokes(edge, size * 0.17, cross), strokes('#ffffff', size * 0.11, cross)]
    if glyph == 'hands':
        return [strokes('#ffffff', size * 0.08, [(c, c, c, size * 0.22), (c, c, size * 0.72, c)])]
    font = artlib.font(artlib.SERIF_BOLD if glyph == 'i' else artlib.SANS_BOLD)
    return ["push graphic-context font '%s' font-size %s fill '#ffffff' stroke '%s' "
            "stroke-width %s text-anchor middle text %s,%s %s pop graphic-context" % (
                font, artlib.fmt(size * 0.7), edge, artlib.fmt(size / 40.0), artlib.fmt(c),
                artlib.fmt(c + size * 0.7 * artlib.CENTRE_DROP), artlib.mvg_text(glyph))]


def icon(colour, glyph, size=64):
    disc = "fill '%s' stroke none circle %s,%s %s,%s" % (
        artlib.rgb_hex(colour), artlib.fmt((size - 1) / 2.0), artlib.fmt((size - 1) / 2.0),
        artlib.fmt((size - 1) / 2.0), artlib.fmt(0.5))
    commands = [disc] + icon_glyph(glyph, colour, size)
    rgba = artlib.render_rgba(size, size, ['-draw', ' '.join(commands)])
    return artlib.ico_bytes([(size, rgba)])


def theme_text():
    lines = []
    for section, keys in THEME:
        lines.append('[%s]' % section)
        lines += ['%s=%s' % kv for kv in keys]
        lines.append('')
    return '\r\n'.join(lines).encode('gbk')


def main():
    out = sys.argv[1]
    folder = os.path.join(out, 'Theme')
    os.makedirs(folder, exist_ok=True)
    for name, (size, rim, band, body) in BACKGROUNDS.items():
        artlib.write_file(os.path.join(folder, name), artlib.bmp_bytes(background(size, rim, band, body), 24))
    for name, (fw, h, colour, carried) in STRIPS.items():
        artlib.write_file(os.path.join(folder, name),
                          artlib.bmp_bytes(skin_buttons.carried_strip(fw, h, colour, carried), 24))
    name, fw, h, colour = DEFAULT_STRIP
    artlib.write_file(os.path.join(folder, name), artlib.bmp_bytes(mark_strip(fw, h, colour), 24))
    for name, (colour, glyph) in ICONS.items():
        artlib.write_file(os.path.join(folder, name), icon(colour, glyph))
    artlib.write_file(os.path.join(out, 'Zendral.thm'), theme_text())


if __name__ == '__main__':
    if len(sys.argv) == 2 and sys.argv[1] == '--list':
        print(';'.join('Theme/' + n for n in IMAGES))
    else:
        artlib.run(main)
