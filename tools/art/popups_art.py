"""The pictures of the popups around the table: the score sheet's background,
close button, scroll track and thumb strip and the double-score mark, and a
three-frame effect animation with frame delays of 0, 5 and 600 hundredths, and
the page windows' frames (shop, backpack, buy page) with their close button, and
the help window's 30 pictures.

Usage: popups_art.py OUTDIR   (writes OUTDIR/theme/... and OUTDIR/effect/...)
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib  # noqa: E402

SHEET_W, SHEET_H = 380, 230


def convert(args, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run([artlib.CONVERT] + args + ['PNG24:' + path], check=True)


def sheet(path):
    # A light panel with a darker head band; white is the window's colour key,
    # so the panel keeps clear of pure white.
    convert(['-size', '%dx%d' % (SHEET_W, SHEET_H), 'xc:#F2E6C8',
             '-fill', '#C8A868', '-draw', 'rectangle 0,0 %d,38' % (SHEET_W - 1),
             '-fill', '#E4D2A8', '-draw', 'rectangle 8,44 %d,88' % (SHEET_W - 30),
             '-stroke', '#8C6A30', '-fill', 'none',
             '-draw', 'rectangle 0,0 %d,%d' % (SHEET_W - 1, SHEET_H - 1),
             '-strip'], path)


def close(path):
    convert(['-size', '16x16', 'xc:#B03020', '-stroke', '#F8F0E0', '-strokewidth', '2',
             '-draw', 'line 4,4 11,11', '-draw', 'line 11,4 4,11', '-strip'], path)


def track(path):
    convert(['-size', '8x110', 'xc:#A89068', '-strip'], path)


def thumb(path):
    # Three frames of 20 rows; only the top one is drawn.
    convert(['-size', '8x60', 'xc:#305080', '-fill', '#6080B0', '-draw', 'rectangle 0,20 7,39',
             '-fill', '#203050', '-draw', 'rectangle 0,40 7,59', '-strip'], path)


def double_mark(path):
    convert(['-size', '18x14', 'xc:#E8B020', '-strip'], path)


def gift(path):
    # Three frames: a red, a green and a blue disc on white (the key).
    frames = []
    for delay, colour in ((0, '#D02020'), (5, '#20A040'), (600, '#2040D0')):
        frames += ['-delay', str(delay), '(', '-size', '64x64', 'xc:white', '-fill', colour,
                   '-draw', 'circle 32,32 32,6', ')']
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run([artlib.CONVERT] + frames + ['-loop', '0', 'GIF:' + path], check=True)


def page(path, w, h, band):
    # A page window's frame: the key colour #F33CF5's complement stays off it.
    convert(['-size', '%dx%d' % (w, h), 'xc:%s' % band, '-fill', '#FAFAF0',
             '-draw', 'rectangle 2,86 %d,%d' % (w - 3, h - 13), '-strip'], path)


HELP_TABS = (('base', 'base', 5, '#3070B0'), ('cardtype', 'card', 6, '#30A060'),
             ('Term', 'term', 3, '#B07030'), ('result', 'result', 2, '#9040A0'))


def help_pages(out):
    # The help window: background, tabs (selected and not), pages, arrows.
    d = os.path.join(out, 'theme', 'help')
    convert(['-size', '700x500', 'xc:#E8E0D0', '-strip'], os.path.join(d, 'helpbk.png'))
    close(os.path.join(d, 'close.png'))
    for tab, prefix, pages, colour in HELP_TABS:
        off = 'TermNo' if tab == 'Term' else tab + 'no'
        convert(['-size', '120x40', 'xc:%s' % colour, '-strip'], os.path.join(d, tab + '.png'))
        convert(['-size', '120x40', 'xc:#A0A0A0', '-strip'], os.path.join(d, off + '.png'))
        for n in range(1, pages + 1):
            shade = 40 * n
            convert(['-size', '480x320', 'xc:rgb(%d,%d,200)' % (shade, 255 - shade), '-strip'],
                    os.path.join(d, '%s%d.png' % (prefix, n)))
    for name, colour in (('left', '#207020'), ('leftno', '#909090'), ('right', '#207020'),
                         ('rightno', '#909090')):
        convert(['-size', '30x30', 'xc:%s' % colour, '-strip'], os.path.join(d, name + '.png'))


def main():
    out = sys.argv[1]
    sheet(os.path.join(out, 'theme', 'score', 'scorebk.png'))
    close(os.path.join(out, 'theme', 'score', 'close.png'))
    track(os.path.join(out, 'theme', 'score', 'scrollbk.png'))
    thumb(os.path.join(out, 'theme', 'score', 'scroll.png'))
    double_mark(os.path.join(out, 'theme', 'double.png'))
    gift(os.path.join(out, 'effect', 'test_gift.gif'))
    page(os.path.join(out, 'theme', 'shopbk.png'), 500, 400, '#406080')
    page(os.path.join(out, 'theme', 'backbagbk.png'), 800, 600, '#608040')
    page(os.path.join(out, 'theme', 'buy.png'), 368, 300, '#806040')
    close(os.path.join(out, 'theme', 'close.png'))
    help_pages(out)


if __name__ == '__main__':
    main()
