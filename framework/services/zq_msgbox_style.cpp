/*
 * Splits a style word into bit groups and looks up the button set, the icon and the default choice
 * for each. The default choice is built on the button set, and the countdown result is read from
 * that choice, so the two cannot disagree. Nothing here keeps changing state.
 */
#include "framework/services/zq_msgbox_style.h"

namespace {

// The index is the button value of the style. Unused places hold 0 or null, so readers stop at
// nCount.
const ZQButtonSet kButtonSets[6] = {
    {1, {IDS_ZQ_BOX_OK, 0, 0}, {ZQBOX_OK, 0, 0}, {"IDOK", nullptr, nullptr}},
    {2,
     {IDS_ZQ_BOX_OK, IDS_ZQ_BOX_CANCEL, 0},
     {ZQBOX_OK, ZQBOX_CANCEL, 0},
     {"IDOK", "IDCANCEL", nullptr}},
    {3,
     {IDS_ZQ_BOX_ABORT, IDS_ZQ_BOX_RETRY, IDS_ZQ_BOX_IGNORE},
     {ZQBOX_ABORT, ZQBOX_RETRY, ZQBOX_IGNORE},
     {"IDABORT", "IDRETRY", "IDIGNORE"}},
    {3,
     {IDS_ZQ_BOX_YES, IDS_ZQ_BOX_NO, IDS_ZQ_BOX_CANCEL},
     {ZQBOX_YES, ZQBOX_NO, ZQBOX_CANCEL},
     {"IDYES", "IDNO", "IDCANCEL"}},
    {2, {IDS_ZQ_BOX_YES, IDS_ZQ_BOX_NO, 0}, {ZQBOX_YES, ZQBOX_NO, 0}, {"IDYES", "IDNO", nullptr}},
    {2,
     {IDS_ZQ_BOX_RETRY, IDS_ZQ_BOX_CANCEL, 0},
     {ZQBOX_RETRY, ZQBOX_CANCEL, 0},
     {"IDRETRY", "IDCANCEL", nullptr}},
};

}  // namespace

const ZQButtonSet& ZQGetButtonSet(UINT nStyle) {
  const UINT set = nStyle & ZQMB_BUTTON_MASK;
  return kButtonSets[set < 6 ? set : 0];
}

ZQBoxIcon ZQGetBoxIcon(UINT nStyle) {
  switch (nStyle & ZQMB_ICON_MASK) {
    case 0x10:
      return ZQBoxIcon::Hand;
    case 0x20:
      return ZQBoxIcon::Question;
    case 0x40:
      return ZQBoxIcon::Asterisk;
    default:
      return ZQBoxIcon::Exclamation;
  }
}

// Unlike the icon itself, the key tells 0x30 from no icon bits.
const char* ZQGetBoxIconKey(UINT nStyle) {
  switch (nStyle & ZQMB_ICON_MASK) {
    case 0x10:
      return "ICONHAND";
    case 0x20:
      return "ICONQUESTION";
    case 0x30:
      return "ICONEXCLAMATION";
    case 0x40:
      return "ICONASTERISK";
    default:
      return "IDI_EXCLAMATION";
  }
}

ZQDefaultChoice ZQChooseDefault(UINT nStyle) {
  const ZQButtonSet& set = ZQGetButtonSet(nStyle);
  // Stands when the style asks for a button the set lacks: 0x104 (Yes/No, second) gives {1, 1, 7},
  // but 0x204 keeps {-1, 0, 6}.
  ZQDefaultChoice choice{-1, 0, set.anResult[0]};
  switch (nStyle & ZQMB_DEFAULT_MASK) {
    case 0x000:
      choice.nDefaultButton = 0;
      break;
    case 0x100:
      if (set.nCount >= 2) choice = {1, 1, set.anResult[1]};
      break;
    case 0x200:
      if (set.nCount >= 3) choice = {2, 2, set.anResult[2]};
      break;
    default:
      break;
  }
  return choice;
}

int ZQDefaultResult(UINT nStyle) { return ZQChooseDefault(nStyle).nDefaultResult; }
