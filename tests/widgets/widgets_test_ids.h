// Resources of the widget tests (generated strips, tools/art/clock_art.py).
#pragma once

#define IDB_TEST_STRIP11 901  // eleven frames, each its own colour
#define IDB_TEST_STRIP12 902  // the same and a mask frame
#define IDB_TEST_STRIP22 903  // eleven frames and a mask for each
