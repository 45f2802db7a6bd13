"""Four-frame strips of the skinned windows' buttons (normal, hover, pressed,
disabled): push buttons that carry their caption, caption buttons that carry
their glyph.

Every frame keeps its face colour along its edge, inside a one-pixel rim, so a
pixel read near a corner tells the strip and its state apart; the caption or
glyph sits in the middle, in white (light grey when disabled), one pixel lower
and to the right when pressed.
"""
import artlib
import rctext

# The frames, left to right.
NORMAL, HOVER, PRESSED, DISABLED = range(4)

INK = (255, 255, 255)
DISABLED_INK = (204, 204, 204)
DISABLED_FACE = (128, 128, 128)
HOVER_LIGHT = 1.25
RIM_DARK = 0.6
SHADOW_DARK = 0.45

# Glyphs drawn pixel by pixel: small outlines blur when a font draws them.
DRAWN_GLYPHS = ('minimise', 'maximise', 'restore', 'close')


def faces(colour, pressed_dark):
    return [colour, artlib.shade(colour, HOVER_LIGHT), artlib.shade(colour, pressed_dark),
            DISABLED_FACE]


def _frames(fw, h, colour, pressed_dark):
    """The strip's four faces with their rims, and the faces' colours."""
    img = artlib.Image(fw * 4, h, colour)
    looks = faces(colour, pressed_dark)
    for n, face in enumerate(looks):
        x0 = n * fw
        img.fill_rect(x0, 0, x0 + fw, h, artlib.shade(face, RIM_DARK))
        img.fill_rect(x0 + 1, 1, x0 + fw - 1, h - 1, face)
    return img, looks


def _ink(n):
    return DISABLED_INK if n == DISABLED else INK


def _shift(n):
    return 1 if n == PRESSED else 0


def caption_strip(fw, h, colour, text, pressed_dark=0.7, size=12, font=None):
    """A push button's strip with its caption on each frame (Chinese unless another
    font file is named)."""
    img, looks = _frames(fw, h, colour, pressed_dark)
    commands = []
    for n, face in enumerate(looks):
        cx, cy = n * fw + fw / 2 + _shift(n), h / 2 + _shift(n)
        if n != DISABLED:
            commands.append(artlib.label(text, cx + 1, cy + 1, size,
                                         artlib.shade(face, SHADOW_DARK), font))
        commands.append(artlib.label(text, cx, cy, size, _ink(n), font))
    return artlib.draw(img, commands)


def glyph_strip(fw, h, colour, glyph, pressed_dark=0.7, size=None):
    """A caption button's strip: a drawn glyph (DRAWN_GLYPHS) or a letter or symbol."""
    if glyph not in DRAWN_GLYPHS:
        chinese = any(ord(c) >= 0x2e80 for c in glyph)
        font = None if chinese else artlib.font(artlib.SANS_BOLD)
        return caption_strip(fw, h, colour, glyph, pressed_dark, size or h - 4, font)
    img, looks = _frames(fw, h, colour, pressed_dark)
    side = min(fw, h) - 6
    for n, face in enumerate(looks):
        x0 = n * fw + (fw - side) // 2 + _shift(n)
        y0 = (h - side) // 2 + _shift(n)
        if n != DISABLED:
            DRAW[glyph](img, x0 + 1, y0 + 1, side, artlib.shade(face, SHADOW_DARK), None)
        DRAW[glyph](img, x0, y0, side, _ink(n), face)
    return img


def carried_strip(fw, h, colour, carried, pressed_dark=0.7):
    """The strip of what a button carries: ('glyph', glyph[, size]), ('string', id)
    of the resource library's strings, or ('dialog', template, control) for the text
    the dialog template gives that control."""
    kind = carried[0]
    if kind == 'glyph':
        return glyph_strip(fw, h, colour, carried[1], pressed_dark, *carried[2:])
    if kind == 'string':
        text = rctext.string(carried[1])
    elif kind == 'dialog':
        text = rctext.dialog_text(rctext.DIALOGS_RC, carried[1], carried[2])
    else:
        raise ValueError(carried)
    return caption_strip(fw, h, colour, rctext.caption(text), pressed_dark)


def _outline(img, x0, y0, side, ink, face=None):
    """A window outline: a two-row title bar over a one-pixel frame; the inside
    takes the face colour when given, so an outline can cover another."""
    if face is not None:
        img.fill_rect(x0, y0, x0 + side, y0 + side, face)
    img.fill_rect(x0, y0, x0 + side, y0 + 2, ink)
    img.fill_rect(x0, y0 + side - 1, x0 + side, y0 + side, ink)
    img.fill_rect(x0, y0, x0 + 1, y0 + side, ink)
    img.fill_rect(x0 + side - 1, y0, x0 + side, y0 + side, ink)


def _minimise(img, x0, y0, side, ink, face):
    img.fill_rect(x0, y0 + side - 2, x0 + side, y0 + side, ink)


def _maximise(img, x0, y0, side, ink, face):
    _outline(img, x0, y0, side, ink)


def _restore(img, x0, y0, side, ink, face):
    small = side - 3
    _outline(img, x0 + 3, y0, small, ink)
    _outline(img, x0, y0 + 3, small, ink, face)


def _close(img, x0, y0, side, ink, face):
    # Two strokes two pixels wide, corner to corner.
    for i in range(side):
        for dx in (0, 1):
            if i + dx < side:
                img.set(x0 + i + dx, y0 + i, ink)
                img.set(x0 + side - 1 - i - dx, y0 + i, ink)


DRAW = {'minimise': _minimise, 'maximise': _maximise, 'restore': _restore, 'close': _close}
