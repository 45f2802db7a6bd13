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
#define OD_RES_ARROW_CURSOR 200   // CURSOR: 32 x 32, hot spot (5, 7)
