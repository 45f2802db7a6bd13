#!/usr/bin/env python3
"""Draws the bitmaps, icons, hand cursor and sounds of the resource library.

    resource_art.py OUTDIR     writes bmp_<id>.bmp, icon_<id>.ico, handcursor.bin and
                               wave_<id>.wav into OUTDIR

Colour keys: pictures that the program draws transparently keep magenta
(255, 0, 255) outside their shape; the blink strip keeps green (0, 255, 0).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib  # noqa: E402

MAGENTA = (255, 0, 255)
GREEN_KEY = (0, 255, 0)
WHITE = (255, 255, 255)
fmt = artlib.fmt
label = artlib.label
CENTRE_DROP = artlib.CENTRE_DROP


def rrect(x0, y0, x1, y1, r, fill, stroke=None, hard=False):
    """A rounded rectangle; hard edges never blend into a key colour around it."""
    st = "stroke '%s' stroke-width 1" % artlib.rgb_hex(stroke) if stroke else 'stroke none'
    return "%sfill '%s' %s roundrectangle %s,%s %s,%s %s,%s" % (
        'stroke-antialias 0 ' if hard else '', artlib.rgb_hex(fill), st, fmt(x0), fmt(y0),
        fmt(x1), fmt(y1), fmt(r), fmt(r))


def rect(x0, y0, x1, y1, fill):
    return "fill '%s' stroke none rectangle %s,%s %s,%s" % (
        artlib.rgb_hex(fill), fmt(x0), fmt(y0), fmt(x1), fmt(y1))


def picture(w, h, background, commands, options=()):
    return artlib.draw(artlib.Image(w, h, background), commands, options=options)


# Button states of an image strip, left to right: normal, hover, pressed, disabled.
STATES = [
    ((84, 142, 214), (48, 104, 182), (24, 64, 130), WHITE, 0),
    ((118, 174, 240), (72, 132, 214), (30, 80, 150), WHITE, 0),
    ((40, 92, 166), (28, 70, 140), (16, 46, 100), (230, 230, 230), 1),
    ((188, 188, 188), (162, 162, 162), (128, 128, 128), (228, 228, 228), 0),
]


def button_strip(fw, fh, text, font=artlib.CJK, size=None, keyed=False):
    """Four frames of one push button; keyed strips leave magenta outside the button."""
    size = size or fh * 0.55
    cmds = []
    for k, (top, bottom, edge, ink, shift) in enumerate(STATES):
        x = k * fw
        r = 4 if keyed else 2
        cmds.append(rrect(x + 0.5, 0.5, x + fw - 1.5, fh - 1.5, r, bottom, edge, keyed))
        cmds.append(rrect(x + 1.5, 1.5, x + fw - 2.5, fh / 2, max(1, r - 1), top))
        cmds.append(label(text, x + fw / 2 + shift, fh / 2 + shift, size, ink, font))
    return picture(fw * 4, fh, MAGENTA if keyed else (212, 208, 200), cmds)


def plaque(w, h, text, fill, edge, ink=WHITE, size=None):
    """A rounded label drawn on the table over magenta, its key colour."""
    size = size or h * 0.6
    return picture(w, h, MAGENTA, [
        rrect(0.5, 0.5, w - 1.5, h - 1.5, h / 3, fill, edge, hard=True),
        label(text, w / 2, h / 2, size, ink)])


def digits_strip():
    fw, fh = 14, 22
    cmds = []
    for k, ch in enumerate('0123456789:'):
        cmds.append(label(ch, k * fw + fw / 2, fh / 2, 19, (255, 214, 40), artlib.SANS_BOLD))
    return picture(fw * 11, fh, (24, 24, 24), cmds)


def blink_strip():
    cmds = []
    for k, r in enumerate([6, 10, 14, 10, 6]):
        cx, cy = k * 32 + 16, 16
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            rr = r if i % 2 == 0 else r * 0.45
            pts.append(fmt(cx + rr * math.cos(a)) + ',' + fmt(cy + rr * math.sin(a)))
        cmds.append("fill '#ffc81e' stroke '#c87800' stroke-width 1 polygon " + ' '.join(pts))
    # Two colours only beside the key, so edges never blend into it.
    return picture(160, 32, GREEN_KEY, cmds, options=['+antialias'])


def gradient(w, h, top, bottom, vertical=True):
    img = artlib.Image(w, h)
    n = (h if vertical else w) - 1 or 1
    for y in range(h):
        for x in range(w):
            t = (y if vertical else x) / n
            img.set(x, y, tuple(int(round(a + (b - a) * t)) for a, b in zip(top, bottom)))
    return img


CAPTION_TOP, CAPTION_BOTTOM = (92, 150, 226), (36, 88, 170)
BORDER = (36, 88, 170)


def frame_corner(w, h, corner):
    """A corner of the web notice frame: the caption gradient (or border) with its outer
    corner rounded off into magenta."""
    img = gradient(w, h, CAPTION_TOP, CAPTION_BOTTOM) if h > w else artlib.Image(w, h, BORDER)
    r = 4
    for y in range(h):
        for x in range(w):
            # distance from the rounded corner's centre, mirrored for each corner
            dx = (r - 0.5 - x) if corner in ('tl', 'bl') else (x - (w - r - 0.5))
            dy = (r - 0.5 - y) if corner in ('tl', 'tr') else (y - (h - r - 0.5))
            if dx > 0 and dy > 0 and dx * dx + dy * dy > r * r:
                img.set(x, y, MAGENTA)
    return img


def close_box():
    fw, fh = 12, 10
    cmds = []
    looks = [((200, 60, 50), WHITE), ((240, 90, 70), WHITE), ((150, 30, 20), (230, 230, 230)),
             ((160, 160, 160), (220, 220, 220))]
    for k, (fill, ink) in enumerate(looks):
        x = k * fw
        cmds.append(rrect(x + 0.5, 0.5, x + fw - 1.5, fh - 1.5, 2, fill))
        cmds.append("stroke '%s' stroke-width 1.4 line %s,3 %s,7 line %s,7 %s,3" % (
            artlib.rgb_hex(ink), fmt(x + 4), fmt(x + 8), fmt(x + 4), fmt(x + 8)))
    return picture(fw * 4, fh, CAPTION_BOTTOM, cmds)


def badge(size, text, fill, ink=WHITE, font=artlib.CJK):
    return picture(size, size, fill, [
        "fill none stroke '#ffffff' stroke-width 1 roundrectangle 1.5,1.5 %s,%s 3,3" % (
            fmt(size - 2.5), fmt(size - 2.5)),
        label(text, size / 2, size / 2, size * 0.62, ink, font)])


def banner(w, h, text, top, bottom, size):
    img = gradient(w, h, top, bottom)
    return artlib.draw(img, [label(text, w / 2, h / 2, size, WHITE)])


def bitmaps():
    b = {}
    b[136] = button_strip(64, 24, '确定')
    b[168] = button_strip(64, 24, '取消')
    b[185] = button_strip(64, 24, '开始')
    b[186] = button_strip(64, 24, '关闭')
    b[29714] = button_strip(24, 24, '\u21ba', artlib.SANS_BOLD, 17, keyed=True)
    b[29715] = button_strip(24, 24, '\u21bb', artlib.SANS_BOLD, 17, keyed=True)
    b[29716] = button_strip(24, 24, '\u25c0', artlib.SANS_BOLD, 11, keyed=True)
    b[29717] = button_strip(24, 24, '\u25b6', artlib.SANS_BOLD, 11, keyed=True)
    b[166] = button_strip(64, 24, '亮牌')
    marks = [
        (153, '准备', (40, 150, 60), (20, 100, 30)),
        (169, '托管', (60, 110, 200), (30, 70, 150)),
        (171, '断线', (120, 120, 120), (70, 70, 70)),
        (172, '不出', (90, 90, 90), (50, 50, 50)),
        (173, '进贡', (200, 120, 30), (150, 80, 10)),
        (174, '还贡', (170, 110, 40), (120, 70, 20)),
        (175, '抗贡', (190, 40, 40), (130, 20, 20)),
        (177, '头游', (220, 170, 0), (160, 110, 0)),
        (178, '二游', (170, 170, 180), (110, 110, 120)),
        (179, '三游', (180, 120, 70), (120, 80, 40)),
        (180, '末游', (110, 90, 80), (70, 55, 50)),
        (181, '庄家', (200, 30, 60), (140, 10, 40)),
        (182, '旁观', (90, 140, 160), (50, 90, 110)),
        (202, '出牌', (30, 140, 200), (10, 90, 150)),
        (211, '提示', (120, 80, 180), (80, 50, 130)),
    ]
    for rid, text, fill, edge in marks:
        b[rid] = plaque(64, 28, text, fill, edge)
    b[176] = digits_strip()
    b[184] = blink_strip()
    b[29664] = frame_corner(5, 25, 'tl')
    b[29665] = gradient(1, 25, CAPTION_TOP, CAPTION_BOTTOM)
    b[29666] = frame_corner(5, 25, 'tr')
    b[29667] = artlib.Image(5, 1, BORDER)
    b[29668] = artlib.Image(5, 1, BORDER)
    b[29669] = frame_corner(5, 5, 'bl')
    b[29670] = artlib.Image(1, 5, BORDER)
    b[29671] = frame_corner(5, 5, 'br')
    b[29672] = gradient(1, 400, (255, 255, 255), (226, 236, 250))
    b[29673] = close_box()
    b[29708] = badge(20, '\u2713', (40, 160, 60), font=artlib.SANS_BOLD)
    b[29709] = badge(20, '断', (120, 120, 120))
    b[29710] = button_strip(16, 16, '+', artlib.SANS_BOLD, 12)
    b[29711] = button_strip(16, 16, '-', artlib.SANS_BOLD, 12)
    b[29712] = badge(20, '托', (50, 100, 200))
    b[29713] = badge(20, '离', (210, 120, 20))
    b[29722] = banner(150, 60, 'Zendral', (60, 120, 210), (20, 60, 140), 22)
    b[29723] = banner(150, 60, '欢迎光临', (200, 60, 60), (130, 20, 20), 20)
    b[29724] = banner(120, 40, '更多游戏', (60, 160, 90), (20, 100, 50), 16)
    b[29725] = banner(120, 40, '商城', (210, 150, 40), (150, 90, 10), 16)
    return b


def icon_pictures(kind, size):
    s = size
    if kind == 'cards':
        card = []
        for angle, fill, ink, glyph in [(-14, (255, 255, 255), (0, 0, 0), '\u2660'),
                                        (12, (255, 255, 255), (200, 0, 0), '\u2665')]:
            card.append("push graphic-context translate %s,%s rotate %d "
                        "fill '#ffffff' stroke '#404040' stroke-width %s "
                        "roundrectangle %s,%s %s,%s %s,%s "
                        "font '%s' font-size %s fill '%s' stroke none text-anchor middle "
                        "text 0,%s %s pop graphic-context" % (
                            fmt(s * 0.5), fmt(s * 0.55), angle, fmt(max(1, s / 32)),
                            fmt(-s * 0.26), fmt(-s * 0.38), fmt(s * 0.26), fmt(s * 0.38),
                            fmt(s * 0.06), fmt(s * 0.06), artlib.SANS, fmt(s * 0.42),
                            artlib.rgb_hex(ink), fmt(s * 0.42 * CENTRE_DROP),
                            artlib.mvg_text(glyph)))
        return card
    if kind == 'frame':
        return [rrect(s * 0.12, s * 0.08, s * 0.88, s * 0.92, s * 0.1, (30, 110, 60), (10, 60, 30)),
                label('Z', s / 2, s / 2, s * 0.62, (255, 230, 120), artlib.SANS_BOLD)]
    if kind in ('info', 'question', 'wait'):
        fill = {'info': (40, 110, 210), 'question': (40, 150, 110), 'wait': (90, 90, 180)}[kind]
        cmds = ["fill '%s' stroke '#ffffff' stroke-width %s circle %s,%s %s,%s" % (
            artlib.rgb_hex(fill), fmt(max(1, s / 24)), fmt(s / 2), fmt(s / 2), fmt(s / 2),
            fmt(s * 0.04))]
        if kind == 'wait':
            cmds.append("stroke '#ffffff' stroke-width %s stroke-linecap round line %s,%s %s,%s "
                        "line %s,%s %s,%s" % (fmt(max(1, s / 12)), fmt(s / 2), fmt(s / 2),
                                              fmt(s / 2), fmt(s * 0.2), fmt(s / 2), fmt(s / 2),
                                              fmt(s * 0.72), fmt(s / 2)))
        else:
            cmds.append(label('i' if kind == 'info' else '?', s / 2, s / 2, s * 0.7, WHITE,
                              artlib.SERIF_BOLD))
        return cmds
    if kind == 'warning':
        return ["fill '#ffd21e' stroke '#8c6400' stroke-width %s stroke-linejoin round "
                "polygon %s,%s %s,%s %s,%s" % (fmt(max(1, s / 24)), fmt(s / 2), fmt(s * 0.06),
                                               fmt(s * 0.96), fmt(s * 0.9), fmt(s * 0.04),
                                               fmt(s * 0.9)),
                label('!', s / 2, s * 0.6, s * 0.58, (0, 0, 0), artlib.SANS_BOLD)]
    raise ValueError(kind)


ICONS = {128: 'cards', 150: 'warning', 209: 'wait', 29801: 'info', 29846: 'question',
         29847: 'warning', 29894: 'frame'}


def icon(kind):
    return artlib.ico_bytes([(n, artlib.render_rgba(n, n, ['-draw', ' '.join(
        icon_pictures(kind, n))])) for n in (16, 32, 48)])


# The links' hand: X outline, . white, blank transparent; the finger tip is the hot spot (6, 0).
HAND = [
    '      XX',
    '     X..X',
    '     X..X',
    '     X..X',
    '     X..X',
    '     X..XXX',
    '     X..X..XXX',
    '     X..X..X..XX',
    '     X..X..X..X.X',
    '  XX X..X..X..X..X',
    ' X..XX........X..X',
    ' X...X...........X',
    '  X..X...........X',
    '  X..............X',
    '   X.............X',
    '   X............X',
    '    X...........X',
    '    X..........X',
    '     X.........X',
    '     X........X',
    '      X.......X',
    '      XXXXXXXXX',
]


def hand_cursor():
    """32 x 32 monochrome cursor planes: the AND mask (128 bytes), then the XOR mask."""
    and_plane = bytearray(b'\xff' * 128)
    xor_plane = bytearray(128)
    for y, line in enumerate(HAND):
        for x, ch in enumerate(line):
            if ch == ' ':
                continue
            and_plane[y * 4 + x // 8] &= ~(0x80 >> (x % 8)) & 0xFF
            if ch == '.':
                xor_plane[y * 4 + x // 8] |= 0x80 >> (x % 8)
    return bytes(and_plane + xor_plane)


RATE = 22050


def tone(freqs, seconds, volume=0.5, attack=0.005, decay=None, sweep=0.0):
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) if attack else 1.0
        if decay:
            env *= math.exp(-t / decay)
        else:
            env *= max(0.0, 1.0 - t / seconds)
        f_mul = 1.0 + sweep * t / seconds
        out.append(volume * env * sum(math.sin(2 * math.pi * f * f_mul * t) for f in freqs) /
                   len(freqs))
    return out


def noise(seconds, volume=0.5, decay=0.05, seed=1):
    """Decaying noise from a fixed generator, so every build gives the same bytes."""
    state = seed
    out = []
    low = 0.0
    for i in range(int(RATE * seconds)):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        low = low * 0.7 + ((state / 0x3FFFFFFF) - 1.0) * 0.3
        out.append(volume * low * math.exp(-(i / RATE) / decay))
    return out


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def waves():
    w = {}
    w[166] = tone([2400], 0.03, 0.35, decay=0.008)                     # button press
    w[171] = tone([1800], 0.02, 0.2, decay=0.006)                      # pointer over a button
    w[172] = tone([330], 0.12, 0.5) + silence(0.04) + tone([262], 0.16, 0.5)  # refused
    w[173] = tone([1000], 0.06, 0.4, decay=0.03)                       # clock warning tick
    w[177] = tone([880], 0.15, 0.45) + tone([660], 0.15, 0.45) + tone([440], 0.3, 0.45)
    w[183] = mix(noise(0.12, 0.6, 0.03, 3), tone([500], 0.12, 0.2, sweep=1.5))  # deal
    w[184] = mix(noise(0.06, 0.7, 0.01, 5), tone([180], 0.06, 0.4, decay=0.02))  # card down
    w[185] = tone([520], 0.1, 0.35) + tone([390], 0.12, 0.35)          # pass
    w[186] = tone([523], 0.1, 0.4) + tone([659], 0.1, 0.4) + tone([784], 0.2, 0.4)  # start
    w[187] = (tone([523, 659], 0.12, 0.45) + tone([659, 784], 0.12, 0.45) +
              tone([784, 1047], 0.35, 0.45))                           # won
    w[188] = tone([440], 0.18, 0.45) + tone([392], 0.18, 0.45) + tone([330], 0.4, 0.45)  # lost
    w[189] = tone([880, 1320], 0.12, 0.4, decay=0.08) + tone([1175, 1760], 0.25, 0.4,
                                                              decay=0.12)  # trust granted
    w[190] = tone([740], 0.08, 0.4) + silence(0.05) + tone([740], 0.08, 0.4)  # notice
    w[196] = mix(noise(0.6, 0.9, 0.18, 7), tone([60, 90], 0.6, 0.6, decay=0.2))  # bomb
    return w


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for rid, img in bitmaps().items():
        artlib.write_file(os.path.join(out, 'bmp_%d.bmp' % rid), artlib.bmp_bytes(img, 24))
    for rid, kind in ICONS.items():
        artlib.write_file(os.path.join(out, 'icon_%d.ico' % rid), icon(kind))
    artlib.write_file(os.path.join(out, 'handcursor.bin'), hand_cursor())
    for rid, samples in waves().items():
        artlib.write_file(os.path.join(out, 'wave_%d.wav' % rid), artlib.wav_bytes(samples))


if __name__ == '__main__':
    artlib.run(main)
