// Where one cell of a skin image lies in its bitmap: the numbers alone, so
// that a theme's counts, however large, are checked where they are used.
// Portable.
#pragma once

struct ODCellRect {
  int nLeft = 0;
  int nTop = 0;
  int nRight = 0;
  int nBottom = 0;
};

// The cell of state nState at frame nFrame, of an image of nStates states by
// nFrames frames whose cells are cx by cy pixels: a grid's columns are frames
// and its rows states; a strip holds the cells of state s at s x frames +
// frame. A state outside [0, states) counts as 0, a frame below 0 as 0. A cell
// that lies past what a coordinate can hold is empty at the origin: there is
// no such cell in any bitmap.
ODCellRect ODSkinCellRect(bool bGrid, int nStates, int nFrames, int nState, int nFrame, int cx,
                          int cy);
