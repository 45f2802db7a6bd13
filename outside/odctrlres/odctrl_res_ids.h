// Ids of the sample theme's resource library ODCtrlRes.dll. Images are
// resources of type "ZQImage" (image file bytes) or bitmaps; cursors by id.
#pragma once

#define OD_RES_SCROLL_SKIN 100   // ZQImage: the scroll-bar strip, 9 x 3 cells of 16 x 17
#define OD_RES_PLAIN_BITMAP 101  // BITMAP only: 20 x 10, RGB(10, 200, 220)
#define OD_RES_KEYED_IMAGE 102   // ZQImage: 12 x 12 green inside a magenta ring
#define OD_RES_ARROW_CURSOR 200  // CURSOR: 32 x 32, hot spot (5, 7)
