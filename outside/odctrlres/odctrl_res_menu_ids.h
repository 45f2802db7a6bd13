// Ids of the sample theme's popup-menu and tooltip images in ODCtrlRes.dll
// (tools/art/odctrl_art.py draws them; each its own size and colour).
#pragma once

// ZQImage: the menu's edge images, sides tiled and corners once.
#define OD_RES_MENU_EDGE_LEFT 150         // 3 x 8, RGB(200, 30, 120)
#define OD_RES_MENU_EDGE_RIGHT 151        // 4 x 8, RGB(30, 90, 200)
#define OD_RES_MENU_EDGE_TOP 152          // 8 x 3, RGB(230, 200, 20)
#define OD_RES_MENU_EDGE_BOTTOM 153       // 8 x 5, RGB(20, 150, 60)
#define OD_RES_MENU_EDGE_LEFTTOP 154      // 3 x 3, RGB(250, 120, 0)
#define OD_RES_MENU_EDGE_RIGHTTOP 155     // 4 x 3, RGB(0, 200, 200)
#define OD_RES_MENU_EDGE_LEFTBOTTOM 156   // 3 x 5, RGB(140, 0, 200)
#define OD_RES_MENU_EDGE_RIGHTBOTTOM 157  // 4 x 5, RGB(90, 60, 20)
#define OD_RES_MENU_STRIP 158  // ZQImage: 18 x 16 tile, RGB(60, 40, 110) with a light mark
#define OD_RES_MENU_ICON 159   // ZQImage: 2 frames of 14 x 14, RGB(220, 60, 40), RGB(40, 200, 230)
#define OD_RES_MENU_ARROW 180  // ZQImage: 6 x 9 arrow RGB(16, 96, 48) on magenta
#define OD_RES_TIP_ICON 181    // ICON: 24 x 24, RGB(250, 140, 200)
