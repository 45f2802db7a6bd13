"""The sample table theme: background.jpg and the 96 table pictures the table
view loads from "theme", and the pictures of "theme\\respic". Each picture is a
rounded plaque of a colour no other picture has (its blue channel is 8 + 2 x its
load index, red and green say what kind of thing it is), so a pixel read
4 pixels inside its top-left corner tells which picture was drawn where; the
labels make it read as a card table to a person.

    table_theme_art.py OUTDIR  ->  OUTDIR/theme/*.png, background.jpg, respic/*.bmp
"""
import os
import struct
import subprocess
import sys
import zlib

import artlib

# (file, width, height, label, kind) in the view's load order.
PICTURES = [
    ('background.jpg', 1300, 800, '', 'felt'),
    ('Avatar_Self.png', 102, 122, '', 'seat'), ('Avatar.png', 103, 123, '', 'seat'),
    ('Self.png', 66, 52, '我方', 'panel'), ('other.png', 67, 52, '对方', 'panel'),
    ('remembercard.png', 40, 40, '记', 'prop'), ('jipai.png', 470, 60, '', 'panel'),
    ('jipaiji.png', 48, 48, '', 'prop'), ('number.png', 20, 16, '', 'badge'),
    ('double.png', 20, 18, '', 'badge'), ('useitem.png', 41, 22, '使用', 'prop'),
    ('bombself.png', 18, 18, '', 'badge'), ('bombother.png', 19, 18, '', 'badge'),
    ('colon.png', 16, 16, ':', 'badge'), ('line.png', 34, 4, '', 'badge'),
    ('score.png', 18, 20, '', 'badge'), ('start.png', 126, 55, '开始', 'button'),
    ('hun1.png', 12, 12, '', 'badge'), ('hun2.png', 13, 13, '', 'badge'),
    ('leftcard.png', 30, 40, '', 'badge'), ('start_click.png', 126, 56, '开始', 'hover'),
    ('clock.png', 60, 62, '', 'clock'), ('takeout.png', 126, 55, '出牌', 'button'),
    ('takeout_mouse.png', 126, 55, '出牌', 'hover'),
    ('takeout_disable.png', 126, 55, '出牌', 'disabled'),
    ('pass.png', 126, 55, '不出', 'button'), ('pass_mouse.png', 126, 55, '不出', 'hover'),
    ('pass_disable.png', 126, 55, '不出', 'disabled'),
    ('search.png', 126, 55, '提示', 'button'), ('search_mouse.png', 126, 55, '提示', 'hover'),
    ('search_disable.png', 126, 55, '提示', 'disabled'),
    ('CanntTake.png', 126, 55, '要不起', 'button'), ('winner.png', 700, 380, '', 'result'),
    ('loser.png', 701, 380, '', 'result'), ('selfwin.png', 100, 40, '胜', 'mark'),
    ('selflose.png', 101, 40, '负', 'mark'), ('otherwin.png', 102, 40, '胜', 'mark'),
    ('otherlose.png', 103, 40, '负', 'mark'), ('upgrade3.png', 80, 80, '升3', 'mark'),
    ('upgrade2.png', 81, 80, '升2', 'mark'), ('upgrade1.png', 82, 80, '升1', 'mark'),
    ('shanggong.png', 126, 55, '进贡', 'button'),
    ('shanggong_disable.png', 126, 55, '进贡', 'disabled'),
    ('huangong.png', 126, 55, '还贡', 'button'),
    ('huangong_disable.png', 126, 55, '还贡', 'disabled'),
    ('first.png', 40, 30, '头', 'mark'), ('second.png', 41, 30, '二', 'mark'),
    ('third.png', 42, 30, '三', 'mark'), ('continue.png', 120, 44, '继续', 'button'),
    ('exit.png', 121, 44, '退出', 'button'), ('trust.png', 50, 50, '托管', 'prop'),
    ('detrust.png', 120, 40, '取消托管', 'button'), ('histroy.png', 51, 50, '记录', 'prop'),
    ('buchu.png', 66, 36, '不出', 'mark'), ('xiayou.png', 43, 30, '末', 'mark'),
    ('ready.png', 62, 34, '准备', 'mark'), ('noready.png', 62, 34, '未准备', 'disabled'),
    ('Robot.png', 24, 24, '', 'badge'),
] + [('num%d.png' % n, 20, 22, str(n), 'digit') for n in range(1, 11)] + [
    ('passA.png', 90, 80, '过A', 'mark'), ('pass10.png', 91, 80, '过10', 'mark'),
    ('otherup.png', 300, 90, '对方打', 'banner'), ('selfup.png', 300, 91, '我方打', 'banner'),
    ('sort.png', 126, 54, '理牌', 'button'), ('sort_disable.png', 126, 54, '理牌', 'disabled'),
    ('restore.png', 126, 53, '还原', 'button'),
    ('restore_disable.png', 126, 53, '还原', 'disabled'),
    ('flushbk.png', 300, 50, '', 'panel'), ('flushhead.png', 60, 20, '同花顺', 'badge'),
    ('flushspade.png', 30, 30, '♠', 'suit'), ('flushheart.png', 31, 30, '♥', 'suit'),
    ('flushclub.png', 32, 30, '♣', 'suit'), ('flushdiamond.png', 33, 30, '♦', 'suit'),
    ('trusting.png', 50, 51, '托管中', 'hover'), ('selflevel.png', 100, 100, '', 'panel'),
    ('otherlevel.png', 101, 100, '', 'panel'), ('watch.png', 30, 30, '观', 'prop'),
    ('nowatch.png', 30, 31, '禁', 'disabled'), ('setup.png', 30, 32, '设', 'prop'),
    ('opensetup.png', 30, 33, '≡', 'prop'), ('closesetup.png', 30, 34, '×', 'prop'),
    ('help.png', 30, 35, '?', 'prop'), ('backbag.png', 30, 36, '包', 'prop'),
    ('shop.png', 52, 50, '商城', 'prop'), ('threedouble.png', 126, 55, '三连对', 'button'),
    ('gangban.png', 126, 55, '钢板', 'button'), ('partner.png', 400, 60, '', 'panel'),
    ('kanggong.png', 60, 40, '抗贡', 'mark'),
]

# Red and green by kind; blue is the picture's own.
KINDS = {
    'seat': (40, 70), 'panel': (30, 50), 'prop': (150, 110), 'badge': (200, 60),
    'button': (226, 140), 'hover': (246, 170), 'disabled': (120, 120), 'clock': (236, 236),
    'result': (60, 40), 'mark': (210, 40), 'digit': (250, 250), 'banner': (180, 30),
    'suit': (240, 240),
}


def colour(index, kind):
    r, g = KINDS[kind]
    return (r, g, 8 + 2 * index)


def png_bytes(w, h, rgba):
    def chunk(tag, data):
        return struct.pack('>I', len(data)) + tag + data + struct.pack(
            '>I', zlib.crc32(tag + data) & 0xffffffff)
    rows = b''.join(b'\0' + rgba[y * w * 4:(y + 1) * w * 4] for y in range(h))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))


def plaque(w, h, fill, text, kind):
    edge = tuple(max(0, c - 60) for c in fill[:2]) + (fill[2],)
    r = 3 if min(w, h) < 30 else 6
    args = ['-draw', "fill '%s' stroke '%s' stroke-width 1 roundrectangle 0,0 %d,%d %d,%d" % (
        artlib.rgb_hex(fill), artlib.rgb_hex(edge), w - 1, h - 1, r, r)]
    if text and h >= 14:
        size = min(h * 0.5, w * 0.8 / max(1, len(text)))
        ink = '#202020' if sum(fill[:2]) > 420 else '#ffffff'
        # Panels carry their label at the top: the table paints values below it.
        gravity = 'north' if kind == 'panel' else 'center'
        if kind == 'panel':
            size = min(size, 14)
        args += ['-font', artlib.CJK, '-pointsize', '%.1f' % size, '-fill', ink, '-gravity',
                 gravity, '-annotate', '+0+%d' % (2 if kind == 'panel' else max(2, h // 8)),
                 text]
    rgba = bytearray(artlib.render_rgba(w, h, args))
    # The probe's pixels stay the picture's own colour, whatever the text does.
    for y in range(3, min(h, 6)):
        for x in range(3, min(w, 6)):
            rgba[(y * w + x) * 4:(y * w + x) * 4 + 4] = bytes(fill) + b'\xff'
    return bytes(rgba)


def felt(w, h):
    img = artlib.render(w, h, ['radial-gradient:#2f8a4a-#0f4a26'])
    return img


def jpeg(img, path):
    out = subprocess.run([artlib.CONVERT, 'ppm:-', '-strip', '-quality', '92', 'jpg:-'],
                         input=img.ppm(), stdout=subprocess.PIPE, check=True).stdout
    artlib.write_file(path, out)


def main():
    out = sys.argv[1]
    theme = os.path.join(out, 'theme')
    respic = os.path.join(theme, 'respic')
    os.makedirs(respic, exist_ok=True)
    assert len(PICTURES) == 97, len(PICTURES)
    assert len({p[0].lower() for p in PICTURES}) == 97
    for i, (name, w, h, text, kind) in enumerate(PICTURES):
        path = os.path.join(theme, name)
        if kind == 'felt':
            jpeg(felt(w, h), path)
            continue
        artlib.write_file(path, png_bytes(w, h, plaque(w, h, colour(i, kind), text, kind)))
    # The framework bitmaps of "respic": the pass mark (a size apart from "buchu.png",
    # so that what each one places tells which was measured), the show-card and
    # direction strips.
    for name, w, h, fill in (('Pass.bmp', 72, 40, (200, 200, 60)),
                             ('showcard.bmp', 176, 31, (90, 160, 220)),
                             ('icon-3-a.bmp', 120, 30, (90, 200, 160)),
                             ('icon-3-b.bmp', 121, 30, (160, 200, 90))):
        img = artlib.Image(w, h, fill)
        if name != 'Pass.bmp':
            # Four frames (normal, hover, pressed, disabled), each a shade of its own,
            # so a pixel read tells the state the button shows.
            fw = w // 4
            for k in range(4):
                img.fill_rect(k * fw, 1, (k + 1) * fw, h, (fill[0], fill[1], min(255, fill[2] + 9 * k)))
        img.fill_rect(0, 0, w, 1, (40, 40, 40))
        artlib.write_file(os.path.join(respic, name), artlib.bmp_bytes(img, 24))


if __name__ == '__main__':
    main()
