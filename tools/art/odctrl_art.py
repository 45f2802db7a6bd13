#!/usr/bin/env python3
"""Draws the owner-draw library's sample theme: the images and cursor of its
resource library ODCtrlRes.dll and the theme ini that names them.

    odctrl_art.py OUTDIR    writes scroll_skin.bmp, bitmap_101.bmp, keyed_102.bmp,
                            cursor_200.cur, caption_103.bmp, close_104.bmp,
                            field_105.bmp, progress_back_120.bmp,
                            progress_bar_121.bmp, progress_grow_122.bmp,
                            header_130.bmp, shadow_131.bmp, dropout_132.bmp,
                            dropin_133.bmp, the list box's, buttons', spin's
                            and tab's images 160 to 174 (CONTROL_IMAGES) and
                            zendral_skn.ini into OUTDIR

The menu block adds the popup menu's edge, strip, icon and arrow images
(menu_*_150.bmp to menu_arrow_180.bmp) and the tooltip's icon tip_icon_181.ico.

Each image has its own size and colours, so a pixel read tells which one was
drawn where. The scroll-bar skin is one strip of nine 16 x 17 cells (vertical
up, down, thumb, track; horizontal left, right, thumb, track; size grip) in
three rows: normal, hot, pressed.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib  # noqa: E402

CELL_W, CELL_H = 16, 17
# Normal colour of each of the nine cells.
CELLS = [
    (200, 40, 40),    # up arrow
    (40, 160, 40),    # down arrow
    (40, 64, 200),    # vertical thumb
    (232, 208, 120),  # vertical track
    (184, 96, 24),    # left arrow
    (24, 152, 152),   # right arrow
    (120, 40, 160),   # horizontal thumb
    (208, 232, 160),  # horizontal track
    (96, 96, 96),     # size grip
]
WHITE = (255, 255, 255)
MAGENTA = (255, 0, 255)


def row_colour(rgb, row):
    """Normal, hot (lighter) and pressed (darker) shades of a cell."""
    if row == 1:
        return tuple(c // 2 + 120 for c in rgb)
    if row == 2:
        return tuple(c // 2 for c in rgb)
    return rgb


def arrow_glyph(img, x0, y0, direction, rgb):
    """A small triangle in the middle of a cell."""
    cx, cy = x0 + CELL_W // 2, y0 + CELL_H // 2
    for i in range(4):
        for j in range(-i, i + 1):
            if direction == 'up':
                img.set(cx + j, cy - 2 + i, rgb)
            elif direction == 'down':
                img.set(cx + j, cy + 2 - i, rgb)
            elif direction == 'left':
                img.set(cx - 2 + i, cy + j, rgb)
            else:
                img.set(cx + 2 - i, cy + j, rgb)


def scroll_skin():
    img = artlib.Image(CELL_W * 9, CELL_H * 3)
    glyphs = {0: 'up', 1: 'down', 4: 'left', 5: 'right'}
    for row in range(3):
        for cell, rgb in enumerate(CELLS):
            x0, y0 = cell * CELL_W, row * CELL_H
            colour = row_colour(rgb, row)
            img.fill_rect(x0, y0, x0 + CELL_W, y0 + CELL_H, colour)
            if cell in glyphs:
                arrow_glyph(img, x0, y0, glyphs[cell], WHITE)
            elif cell == 2:  # caps at both ends of the vertical thumb
                dark = tuple(c // 3 for c in colour)
                img.fill_rect(x0, y0, x0 + CELL_W, y0 + 2, dark)
                img.fill_rect(x0, y0 + CELL_H - 2, x0 + CELL_W, y0 + CELL_H, dark)
            elif cell == 6:  # and of the horizontal one
                dark = tuple(c // 3 for c in colour)
                img.fill_rect(x0, y0, x0 + 2, y0 + CELL_H, dark)
                img.fill_rect(x0 + CELL_W - 2, y0, x0 + CELL_W, y0 + CELL_H, dark)
    return img


def keyed():
    """12 x 12 green with a magenta ring, for transparency by the top-left pixel."""
    img = artlib.Image(12, 12, MAGENTA)
    img.fill_rect(2, 2, 10, 10, (0, 176, 80))
    return img


# ---- The popup menu's and the balloon tooltip's images ----
# The menu's eight edge images (sides tiled, corners once): each its own size
# and colour, so the margins they give and the pixels they leave tell them
# apart. Then a decoration strip, a two-frame item icon, a keyed sub-menu
# arrow and the tooltip's icon resource.
MENU_EDGES = [  # (file, width, height, colour) in the theme's key order
    ('menu_left_150.bmp', 3, 8, (200, 30, 120)),
    ('menu_right_151.bmp', 4, 8, (30, 90, 200)),
    ('menu_top_152.bmp', 8, 3, (230, 200, 20)),
    ('menu_bottom_153.bmp', 8, 5, (20, 150, 60)),
    ('menu_lefttop_154.bmp', 3, 3, (250, 120, 0)),
    ('menu_righttop_155.bmp', 4, 3, (0, 200, 200)),
    ('menu_leftbottom_156.bmp', 3, 5, (140, 0, 200)),
    ('menu_rightbottom_157.bmp', 4, 5, (90, 60, 20)),
]
MENU_STRIP = (60, 40, 110)      # 18 x 16 tile of the left decoration strip
MENU_STRIP_MARK = (240, 220, 250)
MENU_ICON = [(220, 60, 40), (40, 200, 230)]  # the two 14 x 14 frames
MENU_ARROW = (16, 96, 48)       # 6 x 9 on magenta
TIP_ICON = (250, 140, 200)      # 24 x 24


def menu_strip():
    img = artlib.Image(18, 16, MENU_STRIP)
    img.fill_rect(6, 6, 12, 10, MENU_STRIP_MARK)
    return img


def menu_icon():
    img = artlib.Image(28, 14)
    for frame, rgb in enumerate(MENU_ICON):
        img.fill_rect(frame * 14 + 1, 1, frame * 14 + 13, 13, rgb)
    return img


def menu_arrow():
    img = artlib.Image(6, 9, MAGENTA)
    for i in range(5):  # a triangle pointing right
        img.fill_rect(1, i, 2 + i, i + 1, MENU_ARROW)
        img.fill_rect(1, 8 - i, 2 + i, 9 - i, MENU_ARROW)
    return img


def tip_icon():
    size = 24
    rgba = bytes(TIP_ICON) + b'\xff'
    return artlib.ico_bytes([(size, rgba * (size * size))])


def write_menu_art(out):
    for name, w, h, rgb in MENU_EDGES:
        artlib.write_file(os.path.join(out, name), artlib.bmp_bytes(artlib.Image(w, h, rgb), 24))
    artlib.write_file(os.path.join(out, 'menu_strip_158.bmp'), artlib.bmp_bytes(menu_strip(), 24))
    artlib.write_file(os.path.join(out, 'menu_icon_159.bmp'), artlib.bmp_bytes(menu_icon(), 24))
    artlib.write_file(os.path.join(out, 'menu_arrow_180.bmp'), artlib.bmp_bytes(menu_arrow(), 24))
    artlib.write_file(os.path.join(out, 'tip_icon_181.ico'), tip_icon())
# ---- end of the menu's and tooltip's images ----


# The skinned dialog's caption and close button, the edit's and label's field.
CAPTION = (120, 72, 40)
CLOSE_STATES = [(200, 64, 48), (232, 120, 96), (128, 32, 24), (144, 128, 112)]
FIELD = (252, 244, 224)


def caption():
    img = artlib.Image(8, 24, CAPTION)
    img.fill_rect(0, 0, 8, 1, (168, 120, 80))
    return img


def close_button():
    img = artlib.Image(16 * 4, 14)
    for state, rgb in enumerate(CLOSE_STATES):
        img.fill_rect(state * 16, 0, state * 16 + 16, 14, rgb)
        for i in range(4, 10):  # the cross
            img.set(state * 16 + i + 1, i + 1, WHITE)
            img.set(state * 16 + 14 - i, i + 1, WHITE)
    return img


def field():
    img = artlib.Image(8, 8, FIELD)
    img.set(0, 0, (236, 224, 196))
    return img


# The progress bar's back tile, its bar (normal and hot cells) and growing end.
PROGRESS_BACK = (230, 214, 160)
PROGRESS_BAR = [(40, 120, 90), (90, 190, 150)]
PROGRESS_GROW = (220, 120, 30)


def progress_bar():
    img = artlib.Image(16, 8)
    for state, rgb in enumerate(PROGRESS_BAR):
        img.fill_rect(state * 8, 0, state * 8 + 8, 8, rgb)
    return img
# The header's background tile and its left shadow.
HEADER_BACK = (70, 130, 180)
HEADER_SHADOW = (180, 60, 140)
# The combo boxes' drop button, out and pressed in.
DROP_OUT = (60, 170, 90)
DROP_IN = (230, 150, 30)


# The list box's image strip: three 12 x 12 frames, as high as its items.
LIST_STRIP = [(200, 60, 60), (60, 160, 60), (60, 80, 200)]
# The push button's faces, out and in, each with a darker rim.
BUTTON_OUT = (176, 140, 96)
BUTTON_IN = (224, 188, 128)
# The check box's unchecked square and the radio button's two faces, keyed
# by their magenta corners.
CHECK_OFF = (250, 240, 215)
RADIO_ON = (30, 110, 190)
RADIO_OFF = (200, 210, 230)
# The spin's arrow faces: left, right, top, bottom; out and in.
FLIP = {
    'left': ((10, 16), (150, 90, 40), (230, 140, 60)),
    'right': ((11, 16), (40, 90, 150), (60, 140, 230)),
    'top': ((16, 10), (90, 150, 40), (140, 230, 60)),
    'bottom': ((16, 11), (150, 40, 90), (230, 60, 140)),
}
# The tab control's body tile.
TAB_BACK = (214, 232, 200)


def list_strip():
    img = artlib.Image(12 * len(LIST_STRIP), 12)
    for n, rgb in enumerate(LIST_STRIP):
        img.fill_rect(n * 12, 0, n * 12 + 12, 12, rgb)
    return img


def rimmed(width, height, rgb):
    img = artlib.Image(width, height, tuple(c * 2 // 3 for c in rgb))
    img.fill_rect(1, 1, width - 1, height - 1, rgb)
    return img


def keyed_face(width, height, rgb, disk):
    """A magenta-cornered face: a disk for a radio button, else a square."""
    img = artlib.Image(width, height, MAGENTA)
    cx, cy, r = (width - 1) / 2, (height - 1) / 2, min(width, height) / 2 - 1
    for y in range(height):
        for x in range(width):
            inside = (x - cx) ** 2 + (y - cy) ** 2 <= r * r if disk else 1 <= x < width - 1 and 1 <= y < height - 1
            if inside:
                img.set(x, y, rgb)
    return img


def flip_face(size, rgb):
    img = artlib.Image(size[0], size[1], rgb)
    img.fill_rect(0, 0, size[0], 1, WHITE)
    return img


def control_images():
    """File name -> image of the list box, buttons, spin and tab control."""
    images = {
        'listbox_strip_160.bmp': list_strip(),
        'button_out_161.bmp': rimmed(24, 12, BUTTON_OUT),
        'button_in_162.bmp': rimmed(26, 12, BUTTON_IN),
        'check_off_163.bmp': keyed_face(13, 12, CHECK_OFF, False),
        'radio_on_164.bmp': keyed_face(12, 13, RADIO_ON, True),
        'radio_off_165.bmp': keyed_face(13, 13, RADIO_OFF, True),
        'tab_back_174.bmp': artlib.Image(8, 8, TAB_BACK),
    }
    number = 166
    for side in ('left', 'right', 'top', 'bottom'):
        size, out, hot = FLIP[side]
        images['flip_%s_out_%d.bmp' % (side, number)] = flip_face(size, out)
        images['flip_%s_in_%d.bmp' % (side, number + 1)] = flip_face(size, hot)
        number += 2
    return images


CONTROL_IMAGES = sorted(control_images())


def cur_bytes(size, rgba, hot_x, hot_y):
    """A .cur file: the .ico layout with type 2 and the hot spot in each entry."""
    data = bytearray(artlib.ico_bytes([(size, rgba)]))
    data[2:4] = struct.pack('<H', 2)
    data[6 + 4:6 + 8] = struct.pack('<HH', hot_x, hot_y)
    return bytes(data)


def cursor():
    size = 32
    rgba = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            if x <= y < 20 and x < 14:
                i = (y * size + x) * 4
                edge = x == 0 or y == x or y == 19
                rgba[i:i + 4] = bytes((0, 0, 0, 255) if edge else (255, 255, 255, 255))
    return cur_bytes(size, bytes(rgba), 5, 7)


INI = """; The owner-draw controls' sample theme.
[Resource]
ResFile=ODCtrlRes.dll

[ScrollBarEx]
; No FixedSliderSize: the thumb follows the page.

[SBContainer]
ScrollSize=16
ScrollImageID=100
MinSliderSize=8

[ODNcMgrWnd]
ColorBorder=#96#64#32

[ODListCtrl]
ColorBackground=#255#250#240
ColorText=#32#24#16
ColorBkSelected=#156#125#93

[ODHeaderCtrl]
ColorText=#212#200#175
HeaderImageID=130
LeftShadowImageID=131

[ODListBox]
ColorNormalBk=#255#250#240
ColorSelBk=#156#125#93

[ODToolTip]
ColorBkBegin=#255#255#225
ColorBorder=#96#64#32

[ODButton]
ImageBtnChecked=102
TransBtnChecked=0
ImageBtnUnchecked=163
ImageBtnRadioed=164
ImageBtnUnradioed=165
; The push faces are opaque.
ImageBtnOut=161
ImageBtnIn=162
TransBtnOut=-1
TransBtnIn=-1

[ODTxtMov]
TxtMovNormalColor=#32#24#16

[ODDialog]
TitleStartColor=#96#64#32
TitleEndColor=#156#125#93
TitleTextPos=(6,4)
TitleBkMode=1
TitleCenterImg=0,103
TitleExitBtnImg=0,104,-1,4,4,1
BorderColor=#96#64#32
ClientStartColor=#240#228#200
ClientEndColor=#240#228#200

[ODEdit]
BkMode=1
BkImg=0,105

[ODStatic]
BkMode=1
BkImg=0,105
BorderColor=#96#64#32

[ODProgress]
; BkMode 1: the back is BkImg. PrgMode 0: the bar is BarImg; 1: BlockCount
; blocks BlockSpace apart in the block colours; 2: a blend from BarStartColor
; to BarEndColor; plus 16: the percentage on the bar.
BkMode=1
PrgMode=0
BlockCount=12
BlockSpace=2
BlockEdgeColor=#40#70#110
BlockFaceColor=#120#170#220
BarStartColor=#200#80#40
BarEndColor=#250#210#90
TextColor=#60#40#20
TextOnBarColor=#255#255#255
BkImg=0,120
BarImg=0,121,-1,2,2,1
GrowImg=0,122

[ODMenu]
TextBkColor=#225#208#175
EdgeLeftImg=0,150
EdgeRightImg=0,151
EdgeTopImg=0,152
EdgeBottomImg=0,153
EdgeLeftTopImg=0,154
EdgeRightTopImg=0,155
EdgeLeftBottomImg=0,156
EdgeRightBottomImg=0,157

[ODTabCtrl]
DefBkImage=174
FlipLeftOutImage=166
FlipLeftInImage=167
FlipRightOutImage=168
FlipRightInImage=169
FlipTopOutImage=170
FlipTopInImage=171
FlipBottomOutImage=172
FlipBottomInImage=173

[ODComboBox]
ColorBk=#255#250#240
ImageDropBtnOut=132
ImageDropBtnIn=133
"""


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_menu_art(out)
    artlib.write_file(os.path.join(out, 'scroll_skin.bmp'), artlib.bmp_bytes(scroll_skin(), 24))
    artlib.write_file(os.path.join(out, 'bitmap_101.bmp'),
                      artlib.bmp_bytes(artlib.Image(20, 10, (10, 200, 220)), 24))
    artlib.write_file(os.path.join(out, 'keyed_102.bmp'), artlib.bmp_bytes(keyed(), 24))
    artlib.write_file(os.path.join(out, 'cursor_200.cur'), cursor())
    artlib.write_file(os.path.join(out, 'caption_103.bmp'), artlib.bmp_bytes(caption(), 24))
    artlib.write_file(os.path.join(out, 'close_104.bmp'), artlib.bmp_bytes(close_button(), 24))
    artlib.write_file(os.path.join(out, 'field_105.bmp'), artlib.bmp_bytes(field(), 24))
    artlib.write_file(os.path.join(out, 'progress_back_120.bmp'),
                      artlib.bmp_bytes(artlib.Image(8, 8, PROGRESS_BACK), 24))
    artlib.write_file(os.path.join(out, 'progress_bar_121.bmp'),
                      artlib.bmp_bytes(progress_bar(), 24))
    artlib.write_file(os.path.join(out, 'progress_grow_122.bmp'),
                      artlib.bmp_bytes(artlib.Image(6, 24, PROGRESS_GROW), 24))
    artlib.write_file(os.path.join(out, 'header_130.bmp'),
                      artlib.bmp_bytes(artlib.Image(8, 20, HEADER_BACK), 24))
    artlib.write_file(os.path.join(out, 'shadow_131.bmp'),
                      artlib.bmp_bytes(artlib.Image(6, 24, HEADER_SHADOW), 24))
    artlib.write_file(os.path.join(out, 'dropout_132.bmp'),
                      artlib.bmp_bytes(artlib.Image(12, 16, DROP_OUT), 24))
    artlib.write_file(os.path.join(out, 'dropin_133.bmp'),
                      artlib.bmp_bytes(artlib.Image(12, 16, DROP_IN), 24))
    for name, img in control_images().items():
        artlib.write_file(os.path.join(out, name), artlib.bmp_bytes(img, 24))
    artlib.write_file(os.path.join(out, 'zendral_skn.ini'), INI.replace('\n', '\r\n').encode('ascii'))


if __name__ == '__main__':
    main()
