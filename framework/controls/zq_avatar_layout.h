// The avatar frame's arithmetic: frame sizes by size type, where the 150 x 190
// control sits in the inner window, and which status picture the player-state
// flags show.
#pragma once

#include "afx/types.h"

constexpr int ZQ_AVATAR_MIN_SIZE_TYPE = 1;
constexpr int ZQ_AVATAR_MAX_SIZE_TYPE = 12;
constexpr int ZQ_AVATAR_SIZE_CUSTOM = 0;  // the caller's width and height, as given
constexpr int ZQ_AVATAR_SIZE_KEEP = -1;   // the stored width and height

// Player-state flags that choose a status picture.
constexpr int ZQ_PLAYER_READY = 0x02;
constexpr int ZQ_PLAYER_OFFLINE = 0x04;
constexpr int ZQ_PLAYER_STATUS_0X10 = 0x10;
constexpr int ZQ_PLAYER_TRUST = 0x20;
constexpr int ZQ_PLAYER_LEFT_ON_TRUST = 0x40;

// Status pictures (bitmaps of the resource library).
constexpr UINT ZQ_IDB_AVATAR_READY = 29708;
constexpr UINT ZQ_IDB_AVATAR_OFFLINE = 29709;
constexpr UINT ZQ_IDB_AVATAR_TRUST = 29712;
constexpr UINT ZQ_IDB_AVATAR_LEFT = 29713;

// The frame's size (border included) for types 1 to 12; FALSE for other types.
BOOL ZQAvatarFrameSize(int nSizeType, int nBorder, int* pcx, int* pcy);
// The control's place in an inner window of cx x cy.
int ZQAvatarControlX(int cx);
int ZQAvatarControlY(int cy);
// The status picture for the flags, by precedence; 0 clears the overlay.
UINT ZQAvatarStatusPicture(int nFlags);
