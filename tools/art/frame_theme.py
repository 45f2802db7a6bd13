#!/usr/bin/env python3
"""Draws the sample theme of the skinned game frame and the help dialog.

    frame_theme.py OUTDIR      writes the images into OUTDIR/Theme/ and merges the
                               sections [Frame] and [ZQDLG_help] into OUTDIR/Zendral.thm
                               (drawn before by dialog_theme.py), then OUTDIR/frame_theme.stamp
    frame_theme.py --list      the image files, relative to OUTDIR

Every image has its own size and colour, so a pixel read of a window tells which
image was drawn where. The shaped corners keep magenta outside their rounding:
the corner's outermost pixel is the key of its region.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib  # noqa: E402
import skin_buttons  # noqa: E402

MAGENTA = (255, 0, 255)
CORNER_RADIUS = 8

# name: (width, height, colour, shaped corner or None)
FRAME = {
    'frame00.bmp': (40, 30, (20, 60, 120), 'topleft'),
    'frame01.bmp': (8, 30, (30, 80, 150), None),
    'frame02.bmp': (44, 30, (40, 100, 170), 'topright'),
    'frame10.bmp': (6, 10, (150, 40, 40), None),
    'frame12.bmp': (7, 10, (40, 150, 40), None),
    'frame20.bmp': (12, 8, (150, 150, 40), 'bottomleft'),
    'frame21.bmp': (3, 8, (40, 150, 150), None),
    'frame22.bmp': (14, 9, (150, 40, 150), 'bottomright'),
    'frame00NA.bmp': (40, 30, (90, 90, 90), 'topleft'),
    'frame01NA.bmp': (8, 30, (110, 110, 110), None),
    'frame02NA.bmp': (44, 30, (130, 130, 130), 'topright'),
    'splitter.bmp': (5, 40, (100, 60, 20), None),
}

# The help dialog's template, whose close button's text its strip carries.
HELP_DIALOG = 29735

# Four-frame strips: name: (frame width, height, colour, what the frames carry).
# The caption buttons carry the usual glyphs, the custom, set-up and help buttons
# a letter or symbol of their own (at a size of its own where given); the help
# dialog's button its caption.
STRIPS = {
    'framebt1.bmp': (18, 16, (230, 120, 20), ('glyph', '友')),
    'framebt2.bmp': (19, 16, (20, 200, 120), ('glyph', '商')),
    'framesetup.bmp': (20, 16, (120, 20, 230), ('glyph', '\u2699', 15)),
    'framehelp.bmp': (21, 16, (20, 120, 230), ('glyph', '?')),
    'framemin.bmp': (22, 16, (230, 230, 20), ('glyph', 'minimise')),
    'framemax.bmp': (23, 16, (20, 230, 230), ('glyph', 'maximise')),
    'framerestore.bmp': (23, 16, (230, 20, 120), ('glyph', 'restore')),
    'frameclose.bmp': (24, 16, (230, 20, 20), ('glyph', 'close')),
    'helpok.bmp': (66, 22, (60, 200, 90), ('dialog', HELP_DIALOG, 'IDOK')),
}
PRESSED_DARK = 0.6

# The help dialog's scroll bar skin: nine cells of 15 x 15 in three state rows
# (normal, hot, pressed); each part its own colour.
SCROLL_CELL = 15
SCROLL_PARTS = [(200, 40, 40), (40, 200, 40), (40, 40, 200), (200, 200, 40),
                (200, 40, 200), (40, 200, 200), (120, 60, 20), (20, 60, 120), (90, 90, 90)]

# The help picture: higher than the dialog, in bands of 100 rows.
HELP_WIDTH = 300
HELP_HEIGHT = 600
HELP_BANDS = [(250, 220, 200), (200, 250, 220), (220, 200, 250), (250, 250, 200), (200, 250, 250),
              (250, 200, 250)]

IMAGES = (['Theme/' + n for n in sorted(list(FRAME) + list(STRIPS))] +
          ['Theme/Scroll.bmp', 'Theme/help/helppic.bmp'])


hexcolour = artlib.theme_colour


THEME = [
    ('Frame', [
        ('CanNotChangeWidth', '0'),
        ('AnomalyFrame', '1'),
        ('AnomalyFrameBottom', '1'),
        ('SplitterFile', 'splitter.bmp'),
    ] + [(n[:-4], n) for n in sorted(FRAME) if n.startswith('frame')] + [
        ('framesysbt_1', 'framebt1.bmp'),
        ('framesysbtTips_1', '好友'),
        ('framesysbt_2', 'framebt2.bmp'),
        ('framesysbtTips_2', '商城'),
        ('framesetup', 'framesetup.bmp'),
        ('framehelp', 'framehelp.bmp'),
        ('framemin', 'framemin.bmp'),
        ('framemax', 'framemax.bmp'),
        ('framerestore', '1, framerestore.bmp'),
        ('frameclose', 'frameclose.bmp'),
        ('SysBtnRight', '6'),
        ('SysBtnTop', '3'),
        ('SysmenuStyle', '1,10,5,39,34'),
        ('TitleColor', '0xFFFFFF'),
        ('TitleHeight', '30'),
        ('ShowTitleIcon', '1'),
    ]),
    ('ZQDLG_help', [
        ('HelpType', '0'),
        ('HelpBmp', 'help\\helppic.bmp'),
        ('IDOK', 'helpok.bmp'),
        ('DetailURLColor', '0x00FFFF'),
        ('WedWidth', '780'),
        ('WebHeight', '550'),
    ]),
]


def outside_corner(x, y, w, h, r, corner):
    cx = r - 0.5 if 'left' in corner else w - r - 0.5
    cy = r - 0.5 if 'top' in corner else h - r - 0.5
    if ('left' in corner and x >= r) or ('right' in corner and x < w - r):
        return False
    if ('top' in corner and y >= r) or ('bottom' in corner and y < h - r):
        return False
    return (x - cx) ** 2 + (y - cy) ** 2 > (r - 0.25) ** 2


def frame_image(w, h, colour, corner):
    img = artlib.Image(w, h, colour)
    if corner:
        r = min(CORNER_RADIUS, w, h)
        for y in range(h):
            for x in range(w):
                if outside_corner(x, y, w, h, r, corner):
                    img.set(x, y, MAGENTA)
    return img


def scroll_skin():
    c = SCROLL_CELL
    img = artlib.Image(9 * c, 3 * c, (0, 0, 0))
    for row, f in enumerate((1.0, 1.2, 0.6)):
        for n, colour in enumerate(SCROLL_PARTS):
            img.fill_rect(n * c, row * c, (n + 1) * c, (row + 1) * c, artlib.shade(colour, f))
    return img


def help_picture():
    img = artlib.Image(HELP_WIDTH, HELP_HEIGHT, HELP_BANDS[0])
    for n, colour in enumerate(HELP_BANDS):
        img.fill_rect(0, n * 100, HELP_WIDTH, (n + 1) * 100, colour)
    return img


def merge_theme(path):
    """Replaces our sections in the theme file, keeping every other section."""
    with open(path, 'rb') as f:
        text = f.read().decode('gbk')
    ours = {s.lower() for s, _ in THEME}
    kept, skip = [], False
    for line in text.splitlines():
        stripped = line.strip()
        if stripped.startswith('[') and stripped.endswith(']'):
            skip = stripped[1:-1].lower() in ours
        if not skip:
            kept.append(line)
    while kept and not kept[-1].strip():
        kept.pop()
    kept.append('')
    for section, keys in THEME:
        kept.append('[%s]' % section)
        kept += ['%s=%s' % kv for kv in keys]
        kept.append('')
    artlib.write_file(path, '\r\n'.join(kept).encode('gbk'))


def main():
    out = sys.argv[1]
    folder = os.path.join(out, 'Theme')
    os.makedirs(os.path.join(folder, 'help'), exist_ok=True)
    for name, (w, h, colour, corner) in FRAME.items():
        artlib.write_file(os.path.join(folder, name), artlib.bmp_bytes(frame_image(w, h, colour, corner), 24))
    for name, (fw, h, colour, carried) in STRIPS.items():
        artlib.write_file(os.path.join(folder, name),
                          artlib.bmp_bytes(skin_buttons.carried_strip(fw, h, colour, carried,
                                                                 PRESSED_DARK), 24))
    artlib.write_file(os.path.join(folder, 'Scroll.bmp'), artlib.bmp_bytes(scroll_skin(), 24))
    artlib.write_file(os.path.join(folder, 'help', 'helppic.bmp'), artlib.bmp_bytes(help_picture(), 24))
    merge_theme(os.path.join(out, 'Zendral.thm'))
    artlib.write_file(os.path.join(out, 'frame_theme.stamp'), b'drawn\n')


if __name__ == '__main__':
    if len(sys.argv) == 2 and sys.argv[1] == '--list':
        print(';'.join(IMAGES))
    else:
        artlib.run(main)
