#!/usr/bin/env python3
"""Draws the card sheets of the card-face library.

A sheet is a grid of 14 x 4 cells: rows spades, hearts, diamonds, clubs; columns
A, 2 .. 10, J, Q, K and a special column holding the big joker, the small joker,
the card back and the shared mask. The mask is black inside the card's shape and
white outside it; every face is pure black where the mask is white, so a face is
drawn by AND-ing the mask and OR-ing the face.

    cards.py OUTDIR        writes cards_131.bmp, cards_132.bmp, ... into OUTDIR
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib  # noqa: E402

# (resource id, cell width, cell height, bits per pixel)
SHEETS = [
    (131, 80, 108, 24),
    (132, 27, 38, 8),
    (133, 42, 56, 8),
    (135, 54, 72, 8),
    (151, 106, 144, 8),
]

RED = (200, 0, 0)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
EDGE = (128, 128, 128)
GOLD = (235, 175, 0)
SUITS = ['spade', 'heart', 'diamond', 'club']  # sheet rows 1..4
RANKS = ['A', '2', '3', '4', '5', '6', '7', '8', '9', '10', 'J', 'Q', 'K']
COURT = {
    'J': ('\u265e', (196, 218, 246)),  # knight on pale blue
    'Q': ('\u265b', (248, 208, 220)),  # queen on pale rose
    'K': ('\u265a', (250, 226, 150)),  # king on pale gold
}

# Suit outlines in a unit square (y downwards), as cubic paths.
HEART = [('M', 0.5, 0.97), ('C', 0.3, 0.78, 0.0, 0.58, 0.0, 0.31),
         ('C', 0.0, 0.12, 0.14, 0.03, 0.28, 0.03), ('C', 0.39, 0.03, 0.47, 0.1, 0.5, 0.21),
         ('C', 0.53, 0.1, 0.61, 0.03, 0.72, 0.03), ('C', 0.86, 0.03, 1.0, 0.12, 1.0, 0.31),
         ('C', 1.0, 0.58, 0.7, 0.78, 0.5, 0.97)]
SPADE = [('M', 0.5, 0.02), ('C', 0.65, 0.2, 1.0, 0.38, 1.0, 0.6),
         ('C', 1.0, 0.76, 0.88, 0.84, 0.75, 0.84), ('C', 0.64, 0.84, 0.56, 0.79, 0.535, 0.71),
         ('C', 0.545, 0.84, 0.61, 0.93, 0.74, 0.98), ('L', 0.26, 0.98),
         ('C', 0.39, 0.93, 0.455, 0.84, 0.465, 0.71), ('C', 0.44, 0.79, 0.36, 0.84, 0.25, 0.84),
         ('C', 0.12, 0.84, 0.0, 0.76, 0.0, 0.6), ('C', 0.0, 0.38, 0.35, 0.2, 0.5, 0.02)]
DIAMOND = [('M', 0.5, 0.02), ('C', 0.62, 0.2, 0.74, 0.35, 0.86, 0.5),
           ('C', 0.74, 0.65, 0.62, 0.8, 0.5, 0.98), ('C', 0.38, 0.8, 0.26, 0.65, 0.14, 0.5),
           ('C', 0.26, 0.35, 0.38, 0.2, 0.5, 0.02)]
CLUB_STEM = [('M', 0.47, 0.55), ('C', 0.465, 0.8, 0.41, 0.92, 0.27, 0.98), ('L', 0.73, 0.98),
             ('C', 0.59, 0.92, 0.535, 0.8, 0.53, 0.55)]
CLUB_LEAVES = [(0.5, 0.27, 0.225), (0.245, 0.585, 0.225), (0.755, 0.585, 0.225), (0.5, 0.5, 0.13)]


def fmt(v):
    return ('%.2f' % v).rstrip('0').rstrip('.')


class Cell:
    """Builds the MVG commands of one card, in the card's own coordinates."""

    def __init__(self, w, h):
        self.w = w
        self.h = h
        self.ops = []

    def add(self, op):
        self.ops.append(op)

    def shape(self, segs, cx, cy, size, flip, colour):
        def pt(ux, uy):
            if flip:
                ux, uy = 1 - ux, 1 - uy
            return fmt(cx + (ux - 0.5) * size) + ',' + fmt(cy + (uy - 0.5) * size)
        d = []
        for s in segs:
            pts = [pt(s[i], s[i + 1]) for i in range(1, len(s), 2)]
            d.append(s[0] + ' ' + ' '.join(pts))
        self.add("fill '%s' stroke none path '%s Z'" % (artlib.rgb_hex(colour), ' '.join(d)))

    def suit(self, suit, cx, cy, size, flip=False):
        colour = RED if suit in ('heart', 'diamond') else BLACK
        if suit == 'heart':
            self.shape(HEART, cx, cy, size, flip, colour)
        elif suit == 'spade':
            self.shape(SPADE, cx, cy, size, flip, colour)
        elif suit == 'diamond':
            self.shape(DIAMOND, cx, cy, size, flip, colour)
        else:
            self.shape(CLUB_STEM, cx, cy, size, flip, colour)
            for ux, uy, ur in CLUB_LEAVES:
                if flip:
                    ux, uy = 1 - ux, 1 - uy
                x = cx + (ux - 0.5) * size
                y = cy + (uy - 0.5) * size
                self.add("fill '%s' stroke none circle %s,%s %s,%s" % (
                    artlib.rgb_hex(colour), fmt(x), fmt(y), fmt(x + ur * size), fmt(y)))

    def text(self, s, x, baseline, size, colour, font=artlib.SANS_COND_BOLD, squeeze=1.0):
        """A text centred on x with its baseline at the given height."""
        self.add("push graphic-context translate %s,%s scale %s,1 font '%s' font-size %s "
                 "fill '%s' stroke none text-anchor middle text 0,0 %s pop graphic-context" % (
                     fmt(x), fmt(baseline), fmt(squeeze), font, fmt(size),
                     artlib.rgb_hex(colour), artlib.mvg_text(s)))

    def star(self, cx, cy, r, fill, stroke=None, width=0):
        pts = []
        for k in range(10):
            a = -math.pi / 2 + k * math.pi / 5
            rr = r if k % 2 == 0 else r * 0.42
            pts.append(fmt(cx + rr * math.cos(a)) + ',' + fmt(cy + rr * math.sin(a)))
        st = "stroke '%s' stroke-width %s" % (artlib.rgb_hex(stroke), fmt(width)) if stroke else \
            'stroke none'
        self.add("fill '%s' %s stroke-linejoin round polygon %s" % (
            artlib.rgb_hex(fill), st, ' '.join(pts)))

    def rotated(self, build):
        """Runs build(cell) for the half turned upside down about the card's centre."""
        inner = Cell(self.w, self.h)
        build(inner)
        self.add('push graphic-context translate %d,%d rotate 180 %s pop graphic-context' % (
            self.w, self.h, ' '.join(inner.ops)))


class Layout:
    """Sizes of one sheet's cards, chosen so the index stays readable when cards
    overlap and only their left strip shows."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.small = w < 40
        self.radius = max(4, int(round(w * 0.1)))
        self.margin = max(1.5, w * 0.04)
        self.rank_size = {27: 11, 42: 11.5, 54: 14, 80: 19, 106: 24}.get(w, h * 0.18)
        self.cap = self.rank_size * artlib.CAP_HEIGHT
        self.index_w = self.rank_size * 0.72
        self.index_x = self.margin + self.index_w / 2
        self.rank_top = max(2, h * 0.04)
        self.suit_size = self.rank_size * (0.66 if self.small else 0.72)
        self.suit_cy = self.rank_top + self.cap + self.rank_size * 0.12 + self.suit_size / 2
        # Pips stay between the two index columns.
        left = self.margin + self.index_w + max(1.0, w * 0.025)
        self.pip = min(w * 0.2, h * 0.135, (w - 2 * left) / (3.2 if w < 50 else 2.6))
        self.col = (left + self.pip / 2, w * 0.5, w - left - self.pip / 2)
        self.row0 = max(self.pip / 2 + 2, h * 0.19)
        self.row1 = h - self.row0


# Pip places of the number cards: (column 0..2, row fraction 0..1).
PIPS = {
    2: [(1, 0), (1, 1)],
    3: [(1, 0), (1, 0.5), (1, 1)],
    4: [(0, 0), (2, 0), (0, 1), (2, 1)],
    5: [(0, 0), (2, 0), (1, 0.5), (0, 1), (2, 1)],
    6: [(0, 0), (2, 0), (0, 0.5), (2, 0.5), (0, 1), (2, 1)],
    7: [(0, 0), (2, 0), (1, 0.25), (0, 0.5), (2, 0.5), (0, 1), (2, 1)],
    8: [(0, 0), (2, 0), (1, 0.25), (0, 0.5), (2, 0.5), (1, 0.75), (0, 1), (2, 1)],
    9: [(0, 0), (2, 0), (0, 1 / 3), (2, 1 / 3), (1, 0.5), (0, 2 / 3), (2, 2 / 3), (0, 1), (2, 1)],
    10: [(0, 0), (2, 0), (1, 1 / 6), (0, 1 / 3), (2, 1 / 3), (0, 2 / 3), (2, 2 / 3), (1, 5 / 6),
         (0, 1), (2, 1)],
}


def index(cell, lay, rank, suit):
    colour = RED if suit in ('heart', 'diamond') else BLACK
    squeeze = 0.68 if rank == '10' else 1.0
    cell.text(rank, lay.index_x, lay.rank_top + lay.cap, lay.rank_size, colour, squeeze=squeeze)
    cell.suit(suit, lay.index_x, lay.suit_cy, lay.suit_size)


def both_indices(cell, lay, rank, suit):
    index(cell, lay, rank, suit)
    cell.rotated(lambda c: index(c, lay, rank, suit))


def number_card(cell, lay, n, suit):
    both_indices(cell, lay, str(n), suit)
    w, h = lay.w, lay.h
    if lay.small:
        cell.suit(suit, w / 2, h / 2, 6.5)
        return
    for col, f in PIPS[n]:
        y = lay.row0 + f * (lay.row1 - lay.row0)
        cell.suit(suit, lay.col[col], y, lay.pip, flip=f > 0.5)


def ace(cell, lay, suit):
    both_indices(cell, lay, 'A', suit)
    size = 8 if lay.small else lay.w * (0.5 if suit == 'spade' else 0.4)
    cell.suit(suit, lay.w / 2, lay.h / 2, size)


def court(cell, lay, rank, suit):
    both_indices(cell, lay, rank, suit)
    glyph, paper = COURT[rank]
    colour = RED if suit in ('heart', 'diamond') else BLACK
    w, h = lay.w, lay.h
    x0 = lay.margin + lay.index_w + (1 if lay.small else 2)
    x0 = math.floor(x0) + 0.5
    x1 = w - x0
    y0 = math.floor(h * (0.2 if lay.small else 0.12)) + 0.5
    y1 = h - y0
    cell.add("fill '%s' stroke '%s' stroke-width 1 rectangle %s,%s %s,%s" % (
        artlib.rgb_hex(paper), artlib.rgb_hex(colour), fmt(x0), fmt(y0), fmt(x1), fmt(y1)))
    pw, ph = x1 - x0, y1 - y0
    if lay.small:
        # No room for a figure: the panel's colour tells J, Q and K apart.
        cell.suit(suit, w / 2, h / 2, pw - 1)
        return
    # Double-headed, as a real court card: the figure and its mirror image.
    half = ph / 2
    size = min(half * 0.82 / artlib.CAP_HEIGHT, pw * 0.88 / 0.8)

    def figure(c):
        base = y0 + half * 0.5 + size * artlib.CAP_HEIGHT / 2 + half * 0.04
        c.text(glyph, w / 2, base, size, colour, font=artlib.SANS)
        c.suit(suit, x0 + pw * 0.17, y0 + pw * 0.17, pw * 0.2)
        c.text(rank, x1 - pw * 0.16, y0 + pw * 0.06 + pw * 0.2 * artlib.CAP_HEIGHT / 0.72,
               pw * 0.2 / 0.72, colour, font=artlib.SERIF_BOLD)

    figure(cell)
    cell.rotated(figure)
    cell.add("stroke '%s' stroke-width 1 line %s,%s %s,%s" % (
        artlib.rgb_hex(colour), fmt(x0 + 2), fmt(math.floor(h / 2) + 0.5), fmt(x1 - 2),
        fmt(math.floor(h / 2) + 0.5)))


def joker(cell, lay, big):
    colour = RED if big else BLACK
    w, h = lay.w, lay.h

    def letters(c):
        if lay.small:
            c.star(lay.index_x, lay.rank_top + lay.index_w / 2 + 0.5, lay.index_w * 0.62, colour)
            return
        size = lay.rank_size * 0.6
        step = size * artlib.CAP_HEIGHT + max(1.0, size * 0.16)
        for k, ch in enumerate('JOKER'):
            c.text(ch, lay.index_x, lay.rank_top + size * artlib.CAP_HEIGHT + k * step, size,
                   colour)

    letters(cell)
    cell.rotated(letters)
    r = w * (0.25 if lay.small else 0.3)
    if big:
        cell.star(w / 2, h / 2 + r * 0.08, r, (215, 25, 25), GOLD, max(1, w / 40))
        cell.star(w / 2, h / 2 + r * 0.08, r * 0.45, (250, 205, 30))
    else:
        cell.star(w / 2, h / 2 + r * 0.08, r, BLACK, (90, 90, 90), max(1, w / 40))
        cell.star(w / 2, h / 2 + r * 0.08, r * 0.45, (150, 150, 150))


def inside(x, y, w, h, r, inset=0.0):
    """Whether the centre of pixel (x, y) lies in the rounded card shape."""
    px, py = x + 0.5, y + 0.5
    left, top, right, bottom = inset, inset, w - inset, h - inset
    rr = max(0.0, r - inset)
    if px < left or px > right or py < top or py > bottom:
        return False
    cx = min(max(px, left + rr), right - rr)
    cy = min(max(py, top + rr), bottom - rr)
    return (px - cx) ** 2 + (py - cy) ** 2 <= rr * rr + 1e-9


def shape_mask(w, h, r):
    return [[inside(x, y, w, h, r) for x in range(w)] for y in range(h)]


def paint_base(img, ox, oy, lay, mask, kind):
    w, h, r = lay.w, lay.h, lay.radius
    if kind == 'mask':
        for y in range(h):
            for x in range(w):
                img.set(ox + x, oy + y, BLACK if mask[y][x] else WHITE)
        return
    if kind == 'back':
        m = max(2, int(round(w * 0.07)))
        pitch = max(5, w // 8)
        for y in range(h):
            for x in range(w):
                if not mask[y][x]:
                    continue
                if not inside(x, y, w, h, r, 1.0):
                    c = EDGE
                elif not inside(x, y, w, h, r, m):
                    c = WHITE
                elif not inside(x, y, w, h, r, m + 1):
                    c = (40, 70, 160)
                elif (x + y) % pitch == 0 or (x - y) % pitch == 0:
                    c = (120, 160, 230)
                elif ((x + y) // pitch + (x - y) // pitch) % 2 == 0:
                    c = (20, 50, 135)
                else:
                    c = (30, 70, 165)
                img.set(ox + x, oy + y, c)
        return
    for y in range(h):
        for x in range(w):
            if mask[y][x]:
                img.set(ox + x, oy + y, WHITE if inside(x, y, w, h, r, 1.0) else EDGE)


def sheet(w, h, bits):
    lay = Layout(w, h)
    mask = shape_mask(w, h, lay.radius)
    img = artlib.Image(w * 14, h * 4, BLACK)
    commands = []
    for row in range(4):
        for col in range(14):
            ox, oy = col * w, row * h
            cell = Cell(w, h)
            if col == 13:
                kind = ['big', 'small', 'back', 'mask'][row]
            else:
                kind = 'face'
            paint_base(img, ox, oy, lay, mask, kind)
            suit = SUITS[row]
            if kind == 'face':
                rank = RANKS[col]
                if rank == 'A':
                    ace(cell, lay, suit)
                elif rank in COURT:
                    court(cell, lay, rank, suit)
                else:
                    number_card(cell, lay, int(rank), suit)
            elif kind in ('big', 'small'):
                joker(cell, lay, kind == 'big')
            if cell.ops:
                commands.append('translate %d,%d %s' % (ox, oy, ' '.join(cell.ops)))
    out = artlib.draw(img, commands, colors=250 if bits == 8 else None)
    # Outside the card shape every face is pure black and the mask pure white.
    for row in range(4):
        for col in range(14):
            ox, oy = col * w, row * h
            is_mask = row == 3 and col == 13
            for y in range(h):
                for x in range(w):
                    if is_mask:
                        out.set(ox + x, oy + y, BLACK if mask[y][x] else WHITE)
                    elif not mask[y][x]:
                        out.set(ox + x, oy + y, BLACK)
    return artlib.bmp_bytes(out, bits)


def main():
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    for rid, w, h, bits in SHEETS:
        artlib.write_file(os.path.join(outdir, 'cards_%d.bmp' % rid), sheet(w, h, bits))


if __name__ == '__main__':
    main()
