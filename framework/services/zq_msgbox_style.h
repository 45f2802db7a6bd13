// The message-box style word and what it chooses: the button set (captions,
// results and theme keys), the icon and the default button. Portable, so the
// rules are tested natively and shared by every box host.
#pragma once

#include "afx/types.h"

// Style word: low 12 bits as the Win32 MessageBox styles (buttons, icon,
// default button); bit 31 masks the answer field of ZQInputBox.
constexpr UINT ZQMB_PASSWORD = 0x80000000u;
constexpr UINT ZQMB_BUTTON_MASK = 0x00Fu;
constexpr UINT ZQMB_ICON_MASK = 0x0F0u;
constexpr UINT ZQMB_DEFAULT_MASK = 0xF00u;

// The Win32 dialog result codes the buttons answer with.
enum ZQBoxResult : int {
  ZQBOX_OK = 1,
  ZQBOX_CANCEL = 2,
  ZQBOX_ABORT = 3,
  ZQBOX_RETRY = 4,
  ZQBOX_IGNORE = 5,
  ZQBOX_YES = 6,
  ZQBOX_NO = 7,
};

// Button captions: texts of the resource library.
constexpr UINT IDS_ZQ_BOX_OK = 29700;
constexpr UINT IDS_ZQ_BOX_ABORT = 29701;
constexpr UINT IDS_ZQ_BOX_RETRY = 29702;
constexpr UINT IDS_ZQ_BOX_IGNORE = 29703;
constexpr UINT IDS_ZQ_BOX_YES = 29704;
constexpr UINT IDS_ZQ_BOX_NO = 29705;
constexpr UINT IDS_ZQ_BOX_CANCEL = 29706;

struct ZQButtonSet {
  int nCount;                   // 1..3
  UINT anCaption[3];            // string ids
  int anResult[3];              // ZQBoxResult
  const char* apszThemeKey[3];  // image strip of the skinned button
};

// The set of style & 0xF; the sets the style word leaves undefined (6..15)
// act as set 0, a single OK button.
const ZQButtonSet& ZQGetButtonSet(UINT nStyle);

enum class ZQBoxIcon { Hand, Question, Exclamation, Asterisk };
// No icon bits, and the undefined values, show the exclamation icon.
ZQBoxIcon ZQGetBoxIcon(UINT nStyle);
// The icon's key in the skinned box's theme section.
const char* ZQGetBoxIconKey(UINT nStyle);

// What the default-button bits make of a box.
struct ZQDefaultChoice {
  int nDefaultButton;  // 0..2, or -1: no default push button
  int nFocusButton;    // the button that takes the focus
  int nDefaultResult;  // the answer when the countdown runs out
};
ZQDefaultChoice ZQChooseDefault(UINT nStyle);

// The result a box gives when its countdown runs out: its default button's.
int ZQDefaultResult(UINT nStyle);
