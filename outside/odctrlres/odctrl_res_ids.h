// Ids of the sample theme's resource library ODCtrlRes.dll. Images are
// resources of type "ZQImage" (image file bytes) or bitmaps; cursors by id.
#pragma once

#include "odctrl_res_menu_ids.h"

#define OD_RES_SCROLL_SKIN 100   // ZQImage: the scroll-bar strip, 9 x 3 cells of 16 x 17
#define OD_RES_PLAIN_BITMAP 101  // BITMAP only: 20 x 10, RGB(10, 200, 220)
#define OD_RES_KEYED_IMAGE 102   // ZQImage: 12 x 12 green inside a magenta ring
#define OD_RES_CAPTION 103  // ZQImage: 8 x 24 caption strip, RGB(120, 72, 40) with a light top row
#define OD_RES_CLOSE_BUTTON 104  // ZQImage: 4 states of 16 x 14 (normal, hot, pressed, inactive)
#define OD_RES_FIELD_BACK 105    // ZQImage: 8 x 8 tile of the edit's and label's background
#define OD_RES_PROGRESS_BACK \
  120  // ZQImage: 8 x 8 tile of the progress bar's back, RGB(230, 214, 160)
#define OD_RES_PROGRESS_BAR 121   // ZQImage: 2 states of 8 x 8 (normal RGB(40, 120, 90), hot)
#define OD_RES_PROGRESS_GROW 122  // ZQImage: 6 x 24 growing end, RGB(220, 120, 30)
#define OD_RES_HEADER_BACK 130    // ZQImage: 8 x 20 header tile, RGB(70, 130, 180)
#define OD_RES_HEADER_SHADOW 131  // ZQImage: 6 x 24 header left shadow, RGB(180, 60, 140)
#define OD_RES_DROP_OUT 132       // ZQImage: 12 x 16 combo drop button, RGB(60, 170, 90)
#define OD_RES_DROP_IN 133        // ZQImage: 12 x 16 pressed drop button, RGB(230, 150, 30)
#define OD_RES_LIST_STRIP 160     // ZQImage: 3 frames of 12 x 12, red, green, blue
#define OD_RES_BUTTON_OUT 161     // ZQImage: 24 x 12 push face, RGB(176, 140, 96), darker rim
#define OD_RES_BUTTON_IN 162      // ZQImage: 26 x 12 push face under the mouse, RGB(224, 188, 128)
#define OD_RES_CHECK_OFF 163      // ZQImage: 13 x 12 unchecked square, magenta corners
#define OD_RES_RADIO_ON 164       // ZQImage: 12 x 13 checked radio disk, RGB(30, 110, 190)
#define OD_RES_RADIO_OFF 165      // ZQImage: 13 x 13 unchecked radio disk, RGB(200, 210, 230)
#define OD_RES_FLIP_LEFT_OUT 166  // ZQImage: 10 x 16 spin arrows, out and in, left to bottom:
#define OD_RES_FLIP_LEFT_IN 167   //   each its own size and colour (tools/art/odctrl_art.py)
#define OD_RES_FLIP_RIGHT_OUT 168
#define OD_RES_FLIP_RIGHT_IN 169
#define OD_RES_FLIP_TOP_OUT 170
#define OD_RES_FLIP_TOP_IN 171
#define OD_RES_FLIP_BOTTOM_OUT 172
#define OD_RES_FLIP_BOTTOM_IN 173
#define OD_RES_TAB_BACK 174      // ZQImage: 8 x 8 tab body tile, RGB(214, 232, 200)
#define OD_RES_ARROW_CURSOR 200  // CURSOR: 32 x 32, hot spot (5, 7)
