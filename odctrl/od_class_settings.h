// The class-wide looks of the owner-draw classes: one set per class, shared by
// all its windows, starting from built-in defaults at static construction and
// read from the class's theme section by its loader (a missing key keeps the
// current value). The controls copy them into each window when it is created
// and again when the theme changes.
#pragma once

#include "odctrl/od_sys_color.h"
#include "odctrl/od_theme_values.h"

#include "afx/types.h"

// Image specifications and texts of the theme hold at most 127 characters.
constexpr int OD_SPEC_TEXT_SIZE = 128;
// An array inside the struct, so copying a set copies its texts as well and leaves nothing to
// free. The limit counts chars, not characters: a Chinese character in UTF-8 usually takes three,
// so about 42 of them fit.
typedef char ODSpecText[OD_SPEC_TEXT_SIZE];

struct ODPoint {
  int x;
  int y;
};

// [ODTxtMov]: the moving-text colours, read first by the label's and the
// dialog caption's loaders.
struct ODTxtMovSettings {
  // Members may be moved, since the key table takes offsets from offsetof, but a change of type
  // also needs another kind in the member's row: the loader writes a COLORREF to this address
  // whatever is declared here.
  COLORREF crNormal = ODMakeColor(0, 0, 0);
  COLORREF crFocus = ODMakeColor(0, 0, 0);
  COLORREF crLinker = ODMakeColor(0, 0, 255);
  COLORREF crLinkerFocus = ODMakeColor(255, 0, 0);
  COLORREF crVisited = ODMakeColor(128, 0, 128);
  static void LoadMoverSettings();
};

// [ODEdit]
struct ODEditSettings {
  COLORREF crDisableText = ODSysColor(OD_COLOR_WINDOWTEXT);
  COLORREF crText = ODSysColor(OD_COLOR_WINDOWTEXT);
  COLORREF crBkgnd = ODSysColor(OD_COLOR_WINDOW);
  COLORREF crDisableBkgnd = ODSysColor(OD_COLOR_GRAYTEXT);
  COLORREF crSelText = ODSysColor(OD_COLOR_WINDOW);
  COLORREF crSelBkgnd = ODSysColor(OD_COLOR_HIGHLIGHT);
  COLORREF crBorder = ODSysColor(OD_COLOR_WINDOWTEXT);
  int nBorderWidth = 1;
  // An int and not a bool, as the kInt reading writes a whole int through this address; in a bool
  // it would run over the members behind.
  int bUsePwdImg = 0;
  int nBkMode = 0;
  // Read as a text whose first char is taken, so a theme cannot turn it into a zero by giving an
  // empty value.
  char cPwdChar = '*';
  ODSpecText szTextFont = "";
  ODSpecText szBkImg = "";
  ODSpecText szPwdImg = "";
  // The labels default to Chinese for cut, copy, paste, delete and select all; MenuCut to
  // MenuSelAll in the theme replace them one by one, so a partly translated theme gives a mixed
  // set of labels.
  ODSpecText szMenuCut = "剪切";
  ODSpecText szMenuCopy = "复制";
  ODSpecText szMenuPaste = "粘贴";
  ODSpecText szMenuClear = "删除";
  ODSpecText szMenuSelAll = "全选";
  static void LoadThemeSettings();
};

// [ODProgress]
struct ODProgressSettings {
  // The block members up to szVertBlockImg are the ones LoadBlockSettings fills; the rest of the
  // struct waits for LoadThemeSettings, which calls it first.
  COLORREF crBlockEdge = ODMakeColor(50, 90, 135);
  COLORREF crBlockFace = ODMakeColor(160, 190, 220);
  COLORREF crBlockEdgeHI = ODMakeColor(50, 90, 135);
  COLORREF crBlockFaceHI = ODMakeColor(190, 220, 255);
  int nBlockFill = 0;
  int nBlockCount = 20;
  int nBlockSmooth = 5;
  int nBlockSpace = 1;
  int nBlockMode = 0;
  ODSpecText szBlockImg = "";
  ODSpecText szVertBlockImg = "";
  COLORREF crBkgnd = ODSysColor(OD_COLOR_BTNFACE);
  COLORREF crText = ODSysColor(OD_COLOR_BTNTEXT);
  COLORREF crTextOnBar = ODSysColor(OD_COLOR_CAPTIONTEXT);
  COLORREF crBarStart = ODMakeColor(0, 0, 255);
  COLORREF crBarEnd = ODMakeColor(0, 0, 255);
  int nBkMode = 0;
  int nPrgMode = 0;
  COLORREF crBorder = ODMakeColor(255, 255, 255);
  int nBorderWidth = 1;
  ODSpecText szBkImg = "";
  ODSpecText szVertBkImg = "";
  ODSpecText szBarImg = "";
  ODSpecText szVertBarImg = "";
  ODSpecText szGrowImg = "";
  ODSpecText szVertGrowImg = "";
  static void LoadBlockSettings();
  static void LoadThemeSettings();
};

// [ODStatic]
struct ODStaticSettings {
  COLORREF crBorder = ODMakeColor(255, 255, 255);
  int nBorderWidth = 1;
  COLORREF crBkStart = ODSysColor(OD_COLOR_BTNFACE);
  COLORREF crBkEnd = ODSysColor(OD_COLOR_BTNFACE);
  int bTxtMovStopOnFocus = 1;
  int nBkMode = 0;
  ODSpecText szBkImg = "";
  int nNormalCursor = 0;
  int nFocusCursor = 0;
  static void LoadThemeSettings();
};

// [ODDialog], caption part.
struct ODDialogCaptionSettings {
  // Has its own key in the dialog section and does not follow crNormal of the mover set, even
  // though both keys are called "TxtMovNormalColor".
  COLORREF crTitleText = ODMakeColor(255, 255, 255);
  COLORREF crTitleStart = ODMakeColor(0, 0, 255);
  COLORREF crTitleEnd = ODMakeColor(0, 0, 255);
  int nTitleBkMode = 0;
  int nTitleAlign = 0;
  ODSpecText szTitleMove = "0.0";
  ODSpecText szTitleStartImg = "";
  ODSpecText szTitleCenterImg = "";
  ODSpecText szTitleEndImg = "";
  ODSpecText szTitleSysMenuImg = "";
  ODSpecText szTitleMinBtnImg = "";
  ODSpecText szTitleMaxBtnImg = "";
  ODSpecText szTitleExitBtnImg = "";
  ODSpecText szTitleZoomBtnImg = "";
  ODPoint ptTitleSysMenu = {14, 65535};
  ODPoint ptTitleMinBtn = {2, 65535};
  ODPoint ptTitleMaxBtn = {2, 65535};
  ODPoint ptTitleExitBtn = {4, 65535};
  ODPoint ptTitleText = {6, 65535};
  static void LoadThemeSettings();
};

// [ODDialog], the dialog's own part.
struct ODDialogSettings {
  // The order is tied to the key table, which uses the bare numbers: EdgeLeftImg goes to 0 and
  // EdgeRightBottomImg to 7. Moving an enumerator without changing the table would swap the
  // images; kEdgeCount, 8, sizes both arrays below.
  enum {
    kEdgeLeft,
    kEdgeRight,
    kEdgeTop,
    kEdgeBottom,
    kEdgeLeftTop,
    kEdgeRightTop,
    kEdgeLeftBottom,
    kEdgeRightBottom,
    kEdgeCount
  };
  ODSpecText szClientBkImg = "";
  COLORREF crBorder = ODMakeColor(0, 0, 255);
  COLORREF crClientStart = ODSysColor(OD_COLOR_BTNFACE);
  COLORREF crClientEnd = ODSysColor(OD_COLOR_BTNFACE);
  int nClientBkMode = 0;
  ODSpecText szEdgeImg[kEdgeCount] = {};
  // Filled from the keys that start with "Border", with the same indexes as szEdgeImg, so kEdgeTop
  // picks "BorderTopImg" here. The two arrays together take 2 * 8 * 128 = 2048 bytes, which a copy
  // of the whole set carries along.
  ODSpecText szBorderImg[kEdgeCount] = {};
  static void LoadThemeSettings();
};

// [ODMsgDlg]
struct ODMsgDlgSettings {
  enum { kIconWarning, kIconInformation, kIconQuestion, kIconStop, kIconCount };
  // Positions in szButtonsText, not the values of the Windows MB_ constants, which differ:
  // MB_YESNO is 4 there and kYesNo is 3 here, and MB_OK is 0 against kOk at 5. A message-box style
  // has to be mapped before it can index the array.
  enum { kAbortRetryIgnore, kOkCancel, kRetryCancel, kYesNo, kYesNoCancel, kOk, kButtonsCount };
  int nImageID = 0;
  int nTextID = 0;
  int nDialogID = 0;
  // Btn1ID to Btn4ID fill the elements one by one, so a theme with Btn3ID = 10 alone turns the
  // array into {1, 2, 10, 7}.
  int nBtnID[4] = {1, 2, 6, 7};
  ODSpecText szIconText[kIconCount] = {};
  ODSpecText szButtonsText[kButtonsCount] = {};
  static void LoadThemeSettings();
};

// [ODWaitDlg]
struct ODWaitDlgSettings {
  int nImageID = 0;
  int nTextID = 0;
  int nDialogID = 0;
  int nBtnID = 2;
  int nProgressID = 0;
  ODSpecText szImage = "";
  int nMode = 0;
  static void LoadThemeSettings();
};

// [ODMenu]
struct ODMenuSettings {
  enum { kLeft, kRight, kTop, kBottom, kLeftTop, kRightTop, kLeftBottom, kRightBottom, kCount };
  ODSpecText szEdgeImg[kCount] = {};
  COLORREF crColumn = ODMakeColor(255, 0, 0);
  COLORREF crTextBk = ODMakeColor(225, 208, 175);
  COLORREF crImageBk = ODMakeColor(225, 208, 175);
  COLORREF crSepHiLight = ODMakeColor(255, 255, 236);
  COLORREF crSepShadow = ODMakeColor(121, 82, 59);
  COLORREF crItemBkNormal = ODMakeColor(225, 208, 175);
  COLORREF crItemBkMove = ODMakeColor(156, 125, 93);
  COLORREF crItemEdgeMove = ODMakeColor(156, 125, 93);
  COLORREF crItemTextNormal = ODMakeColor(255, 255, 255);
  COLORREF crItemTextDisable = ODSysColor(OD_COLOR_GRAYTEXT);
  static void LoadThemeSettings();
};

// [ODNcMgrWnd]
struct ODNcMgrSettings {
  // Starts with the same colour as the dialog's crBorder but is read from another section, so
  // changing one in the theme does not move the other.
  COLORREF crBorder = ODMakeColor(0, 0, 255);
  static void LoadThemeSettings();
};

// [ODButton]: "In" mouse over, "Out" normal, "Focus" focused.
struct ODButtonSettings {
  COLORREF crBkIn = ODSysColor(OD_COLOR_BTNFACE);
  COLORREF crFgIn = ODSysColor(OD_COLOR_BTNTEXT);
  COLORREF crBkOut = ODSysColor(OD_COLOR_BTNFACE);
  COLORREF crFgOut = ODSysColor(OD_COLOR_BTNTEXT);
  COLORREF crBkFocus = ODSysColor(OD_COLOR_BTNFACE);
  COLORREF crFgFocus = ODSysColor(OD_COLOR_BTNTEXT);
  COLORREF crSolidBorder = ODSysColor(OD_COLOR_BTNTEXT);
  COLORREF cr3DTopLeft = ODSysColor(OD_COLOR_BTNHIGHLIGHT);
  COLORREF cr3DBottomRight = ODSysColor(OD_COLOR_BTNSHADOW);
  COLORREF crCheckFgIn = ODSysColor(OD_COLOR_BTNTEXT);
  COLORREF crCheckFgOut = ODSysColor(OD_COLOR_BTNTEXT);
  COLORREF crCheckFgFocus = ODSysColor(OD_COLOR_BTNTEXT);
  COLORREF crRadioFgIn = ODSysColor(OD_COLOR_BTNTEXT);
  COLORREF crRadioFgOut = ODSysColor(OD_COLOR_BTNTEXT);
  COLORREF crRadioFgFocus = ODSysColor(OD_COLOR_BTNTEXT);
  int nImageBtnChecked = 0;
  int nImageBtnUnchecked = 0;
  COLORREF crTransBtnChecked = 0xFFFFFFFFu;
  COLORREF crTransBtnUnchecked = 0;
  COLORREF crTransBtnRadioed = 0;
  COLORREF crTransBtnUnradioed = 0;
  COLORREF crTransBtnOut = 0;
  COLORREF crTransBtnIn = 0;
  int nImageBtnRadioed = 0;
  int nImageBtnUnradioed = 0;
  int nImageBtnOut = 0;
  int nImageBtnIn = 0;
  int bSetSizeToContent = 1;
  int bDefaultMakeIrregular = 0;
  static void LoadThemeSettings();
};

// [ODListBox]
struct ODListBoxSettings {
  COLORREF crNormalBk = ODSysColor(OD_COLOR_WINDOW);
  COLORREF crSelBk = ODSysColor(OD_COLOR_HIGHLIGHT);
  COLORREF crNormalText = ODSysColor(OD_COLOR_WINDOWTEXT);
  COLORREF crSelText = ODSysColor(OD_COLOR_HIGHLIGHTTEXT);
  COLORREF crHotText = ODMakeColor(0, 0, 255);
  static void LoadThemeSettings();
};

// [ODToolTip]: entries 16 to 24 of the tooltip's colour table.
struct ODToolTipSettings {
  COLORREF crFg = ODSysColor(OD_COLOR_INFOTEXT);
  COLORREF crBkBegin = ODSysColor(OD_COLOR_INFOBK);
  COLORREF crBkMid = ODSysColor(OD_COLOR_INFOBK);
  COLORREF crBkEnd = ODSysColor(OD_COLOR_INFOBK);
  COLORREF crLink = ODMakeColor(0, 0, 238);
  COLORREF crVisited = ODMakeColor(85, 26, 139);
  COLORREF crHover = ODMakeColor(255, 0, 0);
  COLORREF crShadow = ODSysColor(OD_COLOR_BTNSHADOW);
  COLORREF crBorder = ODSysColor(OD_COLOR_INFOTEXT);
  static void LoadThemeSettings();
};

// [ODListCtrl]: the thirteen colours in their index order, then the images.
struct ODListCtrlSettings {
  // The count includes the tree-line colour as the last index, 12 = 13 - 1. The loader fills 0 to
  // 11; a further colour placed before it would shift the tree line and needs both numbers
  // changed.
  enum { kColorCount = 13, kTreeLineColor = 12 };
  // The position in the list is the colour's index, the same number as in the key table: the
  // seventh entry, index 6, is the default of "ColorGrid". Inserting or removing an entry moves
  // the defaults after it to the wrong key.
  COLORREF crColors[kColorCount] = {ODSysColor(OD_COLOR_WINDOW),
                                    ODSysColor(OD_COLOR_HIGHLIGHT),
                                    ODSysColor(OD_COLOR_BTNFACE),
                                    ODSysColor(OD_COLOR_WINDOWTEXT),
                                    ODSysColor(OD_COLOR_HIGHLIGHTTEXT),
                                    ODSysColor(OD_COLOR_WINDOWTEXT),
                                    ODSysColor(OD_COLOR_BTNFACE),
                                    ODSysColor(OD_COLOR_BTNFACE),
                                    ODSysColor(OD_COLOR_3DLIGHT),
                                    ODSysColor(OD_COLOR_BTNSHADOW),
                                    ODSysColor(OD_COLOR_BTNHIGHLIGHT),
                                    ODSysColor(OD_COLOR_3DDKSHADOW),
                                    0};
  int nBkImageID = 0;
  int nTopLeftImageID = 0;
  int nTopImageID = 0;
  int nLeftImageID = 0;
  static void LoadThemeSettings();
};

// [ODComboBox]: the combo box with a list-box drop-down and the one with a
// list-control drop-down keep a set each.
struct ODComboSettings {
  COLORREF crBk = ODSysColor(OD_COLOR_WINDOW);
  int nImageDropBtnIn = 0;
  int nImageDropBtnOut = 0;
  void Load();
};
// Adds no data to the base, and neither does ODComboListSettings: the key table has offsets for
// ODComboSettings, so a member added here would get no value from the theme without rows and a
// loader of its own.
struct ODComboBoxSettings : ODComboSettings {
  static void LoadThemeSettings();
};
// Reads the same ODComboBox section as ODComboBoxSettings, so the theme has no separate keys for
// the two kinds of combo box; code can still make them differ, since the sets are separate.
struct ODComboListSettings : ODComboSettings {
  static void LoadThemeSettings();
};

// [SBContainer]
struct ODSBContainerSettings {
  int nScrollSize = 13;
  int nScrollImageID = 0;
  int nMinSliderSize = 8;
  static void LoadThemeSettings();
};

// [ODHeaderCtrl]
struct ODHeaderCtrlSettings {
  COLORREF crText = ODMakeColor(212, 200, 175);
  COLORREF crDividerLight = ODMakeColor(150, 128, 89);
  COLORREF crDividerDark = ODMakeColor(10, 2, 0);
  int nHeaderImageID = 0;
  int nLeftShadowImageID = 0;
  static void LoadThemeSettings();
};

// [ODTabCtrl]
struct ODTabCtrlSettings {
  COLORREF crBorder = ODMakeColor(87, 48, 20);
  COLORREF crSelTab = ODMakeColor(255, 243, 220);
  COLORREF crBackTab = ODMakeColor(226, 209, 181);
  COLORREF crTabText = 0;
  COLORREF crBackTabText = 0;
  int nDefBkImage = 0;
  int nFlipLeftOutImage = 0;
  int nFlipLeftInImage = 0;
  int nFlipRightOutImage = 0;
  int nFlipRightInImage = 0;
  int nFlipTopOutImage = 0;
  int nFlipTopInImage = 0;
  int nFlipBottomOutImage = 0;
  int nFlipBottomInImage = 0;
  static void LoadThemeSettings();
};

// [ScrollBarEx]: -1 gives a thumb proportional to the page.
struct ODScrollBarSettings {
  // Signed because the default lies outside the range of a real size; a loaded value of -1 turns
  // the proportional thumb on again.
  int nFixedSliderSize = -1;
  static void LoadThemeSettings();
};

// The class-wide sets.
extern ODTxtMovSettings g_odTxtMov;
// The loaders write these same objects, so a value set by hand is overwritten by the next pass if
// the theme has its key. Code that must not see such changes should work on a copy rather than
// keep a pointer.
extern ODEditSettings g_odEdit;
extern ODProgressSettings g_odProgress;
extern ODStaticSettings g_odStatic;
extern ODDialogCaptionSettings g_odDialogCaption;
extern ODDialogSettings g_odDialog;
extern ODMsgDlgSettings g_odMsgDlg;
extern ODWaitDlgSettings g_odWaitDlg;
extern ODMenuSettings g_odMenu;
extern ODNcMgrSettings g_odNcMgr;
extern ODButtonSettings g_odButton;
extern ODListBoxSettings g_odListBox;
extern ODToolTipSettings g_odToolTip;
extern ODListCtrlSettings g_odListCtrl;
extern ODComboBoxSettings g_odComboBox;
extern ODSBContainerSettings g_odSBContainer;
extern ODHeaderCtrlSettings g_odHeaderCtrl;
extern ODTabCtrlSettings g_odTabCtrl;
extern ODScrollBarSettings g_odScrollBar;
extern ODComboListSettings g_odComboList;
