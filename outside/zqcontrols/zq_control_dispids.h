// Dispatch ids of our three controls and the records that cross with them:
// one list for the controls and for the program's wrappers.
#pragma once

#include <cstdint>

// ---- chat control (ZQChatEx.dll) ----------------------------------------------------
enum ZQChatDispId : int32_t {
  ZQCHAT_SET_SERVER_HOST = 18,    // property: string
  ZQCHAT_SET_SERVER_PORT = 19,    // property: I2
  ZQCHAT_CONNECT = 35,            // -> BOOL
  ZQCHAT_GET_USER_LIST_WND = 44,  // -> I4 window handle
  ZQCHAT_ADD_USER_ROW = 47,       // address, length, string, string, string, I4, I4 -> BOOL
  ZQCHAT_SET_COLUMNS = 49,        // address, length -> BOOL
  ZQCHAT_LOAD_EMOTIONS = 51,      // string path, string -> BOOL
  ZQCHAT_SET_MODE_B = 53,
  ZQCHAT_SET_MODE_A = 54,
  ZQCHAT_CAN_CLOSE = 56,         // -> BOOL
  ZQCHAT_ENABLE_FIRST = 57,      // BOOL
  ZQCHAT_SET_USER_SCORE = 64,    // string user, I4 -> I4
  ZQCHAT_ENABLE_OPTION = 70,     // BOOL
  ZQCHAT_SET_CHAT_SETTING = 72,  // I2 -> BOOL
  ZQCHAT_GET_CHAT_SETTING = 73,  // -> I4
  ZQCHAT_APPEND_TEXT = 75,       // string
  ZQCHAT_SET_NOTIFY = 76,        // I4 window, I4 message, I4 message
  ZQCHAT_SET_OPTION81 = 81,      // I4
  // test only
  ZQCHAT_TEST_INJECT_LINE = 201,  // string: a line as if from the chat server
  ZQCHAT_TEST_INJECT_USER = 202,  // string user, string nickname, I4 score
};

// What the control sends to its parent when its user list has new rows (the
// moment the program reads the start scores): WM_COMMAND with this wParam.
constexpr int32_t ZQCHAT_CMD_USERS_CHANGED = -100;

// Column record: [L][n][n sizes][texts], little-endian 32-bit words.
constexpr int ZQCHAT_MIN_COLUMNS = 2;
constexpr int ZQCHAT_MAX_COLUMNS = 5;
constexpr int ZQCHAT_RECORD_CAPACITY = 1024;

// ---- avatar control (ZQAvatar.dll) --------------------------------------------------
enum ZQAvatarDispId : int32_t {
  ZQAVATAR_SET_OPTION1 = 1,      // short* (may be null)
  ZQAVATAR_SET_USER = 8,         // long* to a 116-byte buffer, I4 its size
  ZQAVATAR_SET_OVERLAY = 10,     // I2 x, y, cx, cy, long* to the bitmap handle (or null)
  ZQAVATAR_SET_OPTION12 = 12,    // I4
  ZQAVATAR_SET_FIGURE = 14,      // I4
  ZQAVATAR_GET_NOTIFY_WND = 17,  // -> I4 window handle
  ZQAVATAR_SET_OPTION20 = 20,    // I4
  // test only
  ZQAVATAR_TEST_NOTIFY_LOG = 201,  // -> text: the messages its notify window received
};
constexpr int ZQAVATAR_USER_BUFFER = 116;
constexpr int ZQAVATAR_CONTROL_WIDTH = 150;
constexpr int ZQAVATAR_CONTROL_HEIGHT = 190;
// Messages the table view posts to the notify window.
constexpr unsigned ZQAVATAR_MSG_PLAYER_MENU = 0x0400 + 211;     // 1235
constexpr unsigned ZQAVATAR_MSG_SPECTATOR_MENU = 0x0400 + 212;  // 1236

// ---- advertisement control (ZQAdCtrl.ocx) ---------------------------------------------
enum ZQAdDispId : int32_t {
  ZQAD_GET_SLOT_ID = 2,         // -> I4
  ZQAD_SET_KEY = 3,             // I4
  ZQAD_SET_OWNER_WND = 5,       // I4 window handle
  ZQAD_SET_CHALLENGE_DATE = 7,  // I4
  ZQAD_CHALLENGE = 8,           // I4 -> I4
  ZQAD_SHOW_BANNER = 9,         // ad, image, link, caption, value 1, value 2
  ZQAD_SHOW_PAGE = 10,          // ad, address, 0, 20, ms
  ZQAD_SHOW_POPUP = 11,         // ad, address, 4, owner, size 1, size 2, ms, mode-2 flag
  ZQAD_SHOW_SIZED_PAGE = 12,    // ad, address, size 1, size 2, 20, ms, mode-4 flag
  // test only
  ZQAD_TEST_SET_SLOT = 201,        // I4: the slot this control serves
  ZQAD_TEST_ANSWER_WRONGLY = 202,  // BOOL: answer challenges with a wrong value
};
