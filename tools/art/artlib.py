"""Shared helpers of the art generators: ImageMagick drawing, raw pixels, BMP files.

Everything here is deterministic: the same inputs give the same bytes, so the
build can make the art afresh each time without changing the shipped files.
"""
import os
import struct
import subprocess
import sys

# The real ImageMagick 6; a convert earlier on PATH may be something else.
CONVERT = '/usr/bin/convert'
FONT_DIR = '/usr/share/fonts/truetype/dejavu'
SANS = os.path.join(FONT_DIR, 'DejaVuSans.ttf')
SANS_BOLD = os.path.join(FONT_DIR, 'DejaVuSans-Bold.ttf')
SANS_COND_BOLD = os.path.join(FONT_DIR, 'DejaVuSansCondensed-Bold.ttf')
SERIF_BOLD = os.path.join(FONT_DIR, 'DejaVuSerif-Bold.ttf')

# Where Debian's CJK font packages put their files, the one the set-up installs first.
CJK_CANDIDATES = [
    '/usr/share/fonts/truetype/wqy/wqy-microhei.ttc',
    '/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc',
    '/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc',
]

# DejaVu's capital letters and digits stand this high above the baseline, per point.
CAP_HEIGHT = 0.729
# Texts sit centred on a point when their baseline is this far below it, per point of
# size; true for DejaVu capitals and for the WenQuanYi ideographs alike.
CENTRE_DROP = 0.365


class ArtError(RuntimeError):
    """Something the art needs is missing: the run stops with this message alone."""


class FontMissing(ArtError):
    pass


def run(main):
    """Runs a generator's main; a missing font or text stops it with one clear line."""
    try:
        main()
    except ArtError as e:
        sys.exit('%s: %s' % (os.path.basename(sys.argv[0]), e))


def _fontconfig_cjk():
    """Font files fontconfig knows for simplified Chinese, sorted so every run picks
    the same one; none when fontconfig is absent."""
    try:
        out = subprocess.run(['fc-list', ':lang=zh-cn', 'file'], stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, check=True).stdout.decode()
    except (OSError, subprocess.CalledProcessError):
        return []
    return sorted(line.split(':')[0].strip() for line in out.splitlines() if line.strip())


_cjk_font = None


def cjk_font():
    """The font file the art draws Chinese texts with, found once per run."""
    global _cjk_font
    if _cjk_font is None:
        found = [p for p in CJK_CANDIDATES if os.path.isfile(p)] + _fontconfig_cjk()
        if not found:
            raise FontMissing('no font with Chinese characters: install fonts-wqy-microhei '
                              '(tools/setup.sh does), or any font fontconfig lists for '
                              ':lang=zh-cn')
        _cjk_font = found[0]
    return _cjk_font


def font(path):
    """A font file the art names directly, or a clear stop when it is missing."""
    if not os.path.isfile(path):
        raise FontMissing('font %s is missing: install fonts-dejavu-core (tools/setup.sh does)'
                          % path)
    return path


def __getattr__(name):
    # artlib.CJK is looked up when first used, so scripts without Chinese texts run
    # on a machine without a CJK font.
    if name == 'CJK':
        return cjk_font()
    raise AttributeError(name)


class Image:
    """An RGB picture held as a bytearray, three bytes per pixel, top row first."""

    def __init__(self, width, height, fill=(0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = bytearray(bytes(fill) * (width * height))

    def get(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def set(self, x, y, rgb):
        i = (y * self.width + x) * 3
        self.pixels[i:i + 3] = bytes(rgb)

    def fill_rect(self, x0, y0, x1, y1, rgb):
        row = bytes(rgb) * (x1 - x0)
        for y in range(y0, y1):
            i = (y * self.width + x0) * 3
            self.pixels[i:i + len(row)] = row

    def ppm(self):
        return b'P6\n%d %d\n255\n' % (self.width, self.height) + bytes(self.pixels)


def draw(base, commands, colors=None, options=()):
    """Draws MVG command strings over an Image with ImageMagick and returns the
    result as a new Image; colors quantizes to at most that many colours."""
    args = [CONVERT, 'ppm:-', '-depth', '8'] + list(options)
    for c in commands:
        if c:
            args += ['-draw', c]
    if colors:
        args += ['+dither', '-colors', str(colors)]
    args += ['-depth', '8', 'rgb:-']
    out = subprocess.run(args, input=base.ppm(), stdout=subprocess.PIPE, check=True).stdout
    if len(out) != base.width * base.height * 3:
        raise RuntimeError('convert returned %d bytes' % len(out))
    img = Image(base.width, base.height)
    img.pixels = bytearray(out)
    return img


def render(width, height, args, colors=None):
    """Runs ImageMagick with its own drawing arguments on a fresh canvas of the
    given size and returns the picture as an Image."""
    cmd = [CONVERT, '-size', '%dx%d' % (width, height)] + args
    if colors:
        cmd += ['+dither', '-colors', str(colors)]
    cmd += ['-depth', '8', 'rgb:-']
    out = subprocess.run(cmd, stdout=subprocess.PIPE, check=True).stdout
    if len(out) != width * height * 3:
        raise RuntimeError('convert returned %d bytes' % len(out))
    img = Image(width, height)
    img.pixels = bytearray(out)
    return img


def mvg_text(text):
    """Quotes a text for an MVG text primitive."""
    return "'" + text.replace('\\', '\\\\').replace("'", "\\'") + "'"


def rgb_hex(rgb):
    return '#%02x%02x%02x' % tuple(rgb)


def theme_colour(rgb):
    """A colour as the theme file writes it: 0xRRGGBB."""
    return '0x%02X%02X%02X' % tuple(rgb)


def shade(rgb, f):
    return tuple(max(0, min(255, int(round(c * f)))) for c in rgb)


def fmt(v):
    return ('%.2f' % v).rstrip('0').rstrip('.')


def label(text, cx, cy, size, colour, font=None):
    """An MVG text centred on (cx, cy); Chinese unless another font file is named."""
    return ("push graphic-context font '%s' font-size %s fill '%s' stroke none "
            "text-anchor middle text %s,%s %s pop graphic-context" % (
                font or cjk_font(), fmt(size), rgb_hex(colour), fmt(cx),
                fmt(cy + size * CENTRE_DROP), mvg_text(text)))


def bmp_bytes(img, bits):
    """A Windows .bmp file of the picture: 24 bits, or 8 bits with a palette of
    the colours it uses (at most 256)."""
    w, h = img.width, img.height
    px = img.pixels
    if bits == 24:
        stride = (w * 3 + 3) & ~3
        rows = []
        for y in range(h - 1, -1, -1):
            row = bytearray(stride)
            src = px[y * w * 3:(y + 1) * w * 3]
            row[0:w * 3:3] = src[2::3]
            row[1:w * 3:3] = src[1::3]
            row[2:w * 3:3] = src[0::3]
            rows.append(bytes(row))
        table = b''
        used = 0
    elif bits == 8:
        colours = sorted({bytes(px[i:i + 3]) for i in range(0, len(px), 3)})
        if len(colours) > 256:
            raise RuntimeError('%d colours do not fit a palette' % len(colours))
        index = {c: n for n, c in enumerate(colours)}
        stride = (w + 3) & ~3
        rows = []
        for y in range(h - 1, -1, -1):
            row = bytearray(stride)
            base = y * w * 3
            for x in range(w):
                i = base + x * 3
                row[x] = index[bytes(px[i:i + 3])]
            rows.append(bytes(row))
        table = b''.join(bytes((c[2], c[1], c[0], 0)) for c in colours)
        used = len(colours)
    else:
        raise ValueError(bits)
    bits_data = b''.join(rows)
    off = 14 + 40 + len(table)
    header = struct.pack('<2sIHHI', b'BM', off + len(bits_data), 0, 0, off)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, bits, 0, len(bits_data), 2835, 2835, used,
                       used)
    return header + info + table + bits_data


def write_file(path, data):
    """Writes a whole file through a temporary name, so a broken run leaves no half file."""
    tmp = path + '.tmp'
    with open(tmp, 'wb') as f:
        f.write(data)
    os.replace(tmp, path)


def render_rgba(width, height, args):
    """Runs ImageMagick on a transparent canvas and returns (width, height, RGBA bytes)."""
    cmd = [CONVERT, '-size', '%dx%d' % (width, height), 'xc:none'] + args + ['-depth', '8',
                                                                           'rgba:-']
    out = subprocess.run(cmd, stdout=subprocess.PIPE, check=True).stdout
    if len(out) != width * height * 4:
        raise RuntimeError('convert returned %d bytes' % len(out))
    return out


def ico_bytes(images):
    """A Windows .ico file from (size, RGBA bytes) pairs: 32-bit entries with an AND mask
    from the alpha channel, which every Windows version reads."""
    entries = []
    for size, rgba in images:
        xor = bytearray()
        for y in range(size - 1, -1, -1):
            row = rgba[y * size * 4:(y + 1) * size * 4]
            for x in range(size):
                r, g, b, a = row[x * 4:x * 4 + 4]
                xor += bytes((b, g, r, a))
        mask_stride = ((size + 31) // 32) * 4
        andm = bytearray()
        for y in range(size - 1, -1, -1):
            row = bytearray(mask_stride)
            for x in range(size):
                if rgba[(y * size + x) * 4 + 3] < 128:
                    row[x // 8] |= 0x80 >> (x % 8)
            andm += row
        header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0,
                             len(xor) + len(andm), 0, 0, 0, 0)
        entries.append((size, header + bytes(xor) + bytes(andm)))
    out = struct.pack('<HHH', 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for size, data in entries:
        out += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b''.join(d for _, d in entries)


def wav_bytes(samples, rate=22050):
    """A PCM WAVE file, 16-bit mono, from samples in -1.0 .. 1.0."""
    data = b''.join(struct.pack('<h', max(-32767, min(32767, int(round(s * 32767)))))
                    for s in samples)
    fmt = struct.pack('<HHIIHH', 1, 1, rate, rate * 2, 2, 16)
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'data' + \
        struct.pack('<I', len(data)) + data
    return b'RIFF' + struct.pack('<I', len(body)) + body
