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

# Four-frame strips: name: (frame width, height, normal colour); the hover,
# pressed and disabled frames are lighter, darker and grey.
STRIPS = {
    'titleclose.bmp': (16, 14, (200, 40, 40)),
    'titlemax.bmp': (17, 14, (200, 160, 20)),
    'titlerestore.bmp': (18, 14, (20, 160, 200)),
    'dlgbutton.bmp': (60, 22, (84, 142, 214)),
    'btn_ok.bmp': (64, 24, (60, 180, 60)),
    'btn_cancel.bmp': (62, 24, (180, 60, 60)),
    'btn_yes.bmp': (63, 24, (60, 160, 180)),
    'btn_no.bmp': (61, 24, (180, 140, 60)),
    'btn_setup_ok.bmp': (65, 23, (40, 170, 110)),
    'btn_setup_cancel.bmp': (66, 23, (170, 90, 40)),
}

# Strips that carry their button's text in every frame instead of the white mark.
LABELS = {'btn_setup_ok.bmp': '确认', 'btn_setup_cancel.bmp': '取消'}

# 64 x 64 icons: a disc of one colour with a white mark.
ICONS = {
    'hand.ico': (220, 30, 30),
    'question.ico': (30, 90, 220),
    'exclamation.ico': (230, 200, 20),
    'asterisk.ico': (20, 200, 200),
    'wait.ico': (240, 140, 20),
}

IMAGES = sorted(list(BACKGROUNDS) + list(STRIPS) + list(ICONS))


def hexcolour(rgb):
    return '0x%02X%02X%02X' % rgb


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


def shade(rgb, f):
    return tuple(max(0, min(255, int(round(c * f)))) for c in rgb)


def strip(fw, h, colour, mark=True):
    frames = [colour, shade(colour, 1.25), shade(colour, 0.7), (128, 128, 128)]
    img = artlib.Image(fw * 4, h, colour)
    for n, c in enumerate(frames):
        img.fill_rect(n * fw, 0, (n + 1) * fw, h, c)
        # A white mark in the middle of each frame: one row, a third of the width.
        if mark:
            img.fill_rect(n * fw + fw // 3, h // 2, n * fw + 2 * fw // 3, h // 2 + 1, WHITE)
    return img


def labelled(img, fw, h, text):
    commands = ["push graphic-context font '%s' font-size 12 fill '#ffffff' stroke none "
                "text-anchor middle text %d,%d %s pop graphic-context" % (
                    artlib.CJK, n * fw + fw // 2, h // 2 + 4, artlib.mvg_text(text))
                for n in range(4)]
    return artlib.draw(img, commands)


def icon(colour, size=64):
    rgba = bytearray(size * size * 4)
    c = (size - 1) / 2.0
    for y in range(size):
        for x in range(size):
            d2 = (x - c) ** 2 + (y - c) ** 2
            i = (y * size + x) * 4
            if d2 <= (size / 2.0 - 1) ** 2:
                rgb = WHITE if abs(x - c) < 3 and 12 < y < size - 12 else colour
                rgba[i:i + 4] = bytes(rgb) + b'\xff'
    return artlib.ico_bytes([(size, bytes(rgba))])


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
    for name, (fw, h, colour) in STRIPS.items():
        img = strip(fw, h, colour, name not in LABELS)
        if name in LABELS:
            img = labelled(img, fw, h, LABELS[name])
        artlib.write_file(os.path.join(folder, name), artlib.bmp_bytes(img, 24))
    for name, colour in ICONS.items():
        artlib.write_file(os.path.join(folder, name), icon(colour))
    artlib.write_file(os.path.join(out, 'Zendral.thm'), theme_text())


if __name__ == '__main__':
    if len(sys.argv) == 2 and sys.argv[1] == '--list':
        print(';'.join('Theme/' + n for n in IMAGES))
    else:
        main()
