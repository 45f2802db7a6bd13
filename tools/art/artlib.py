"""Shared helpers of the art generators: ImageMagick drawing, raw pixels, BMP files.

Everything here is deterministic: the same inputs give the same bytes, so the
build can make the art afresh each time without changing the shipped files.
"""
import os
import struct
import subprocess

# The real ImageMagick 6; a convert earlier on PATH may be something else.
CONVERT = '/usr/bin/convert'
FONT_DIR = '/usr/share/fonts/truetype/dejavu'
SANS = os.path.join(FONT_DIR, 'DejaVuSans.ttf')
SANS_BOLD = os.path.join(FONT_DIR, 'DejaVuSans-Bold.ttf')
SANS_COND_BOLD = os.path.join(FONT_DIR, 'DejaVuSansCondensed-Bold.ttf')
SERIF_BOLD = os.path.join(FONT_DIR, 'DejaVuSerif-Bold.ttf')
CJK = '/usr/share/fonts/truetype/wqy/wqy-microhei.ttc'

# DejaVu's capital letters and digits stand this high above the baseline, per point.
CAP_HEIGHT = 0.729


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
