/*
 * Defines the shared sets of settings and fills them from the theme. One table ties a theme key to
 * a loader, a kind of value and a byte offset, and ReadKeys walks it to write the matching
 * settings in place, so most loaders are a single call. Some loaders first run another, so that
 * the mover, block or caption settings come along. ODRunClassLoaders runs the class loaders in one
 * pass. A new setting needs a member in the header and a row in the table; a new class also needs
 * a global, a loader, a section name and an entry in the run list.
 */
#include "odctrl/od_class_settings.h"

#include "odctrl/od_theme.h"

#include <cstddef>
#include <cstring>

// The initialisers in the header run once, when these objects are constructed; the loaders don't
// return to them. A value taken from one theme therefore stays when the next theme lacks its key.
// The order of construction against globals of other source files is not fixed by the language, so
// a static constructor elsewhere must not rely on finding the defaults here.
ODTxtMovSettings g_odTxtMov;
ODEditSettings g_odEdit;
ODProgressSettings g_odProgress;
ODStaticSettings g_odStatic;
ODDialogCaptionSettings g_odDialogCaption;
ODDialogSettings g_odDialog;
ODMsgDlgSettings g_odMsgDlg;
ODWaitDlgSettings g_odWaitDlg;
ODMenuSettings g_odMenu;
ODNcMgrSettings g_odNcMgr;
ODButtonSettings g_odButton;
ODListBoxSettings g_odListBox;
ODToolTipSettings g_odToolTip;
ODListCtrlSettings g_odListCtrl;
ODComboBoxSettings g_odComboBox;
ODSBContainerSettings g_odSBContainer;
ODHeaderCtrlSettings g_odHeaderCtrl;
ODTabCtrlSettings g_odTabCtrl;
ODScrollBarSettings g_odScrollBar;
ODComboListSettings g_odComboList;

namespace {

// How a key's value is read into its setting.
enum class ODKind : unsigned char {
  // The kind has to agree with the member's type, since ReadKeys casts the untyped address by it
  // and the compiler cannot check the pair. Marking a char member kInt, for example, would write
  // over the bytes behind it.
  kInt,    // an int
  kColor,  // a COLORREF
  kText,   // an ODSpecText
  kPoint,  // an ODPoint
  kChar,   // one char, given as a text (an empty text keeps it)
};

// The loaders, each reading one section into one set of settings.
enum class ODLoader : unsigned char {
  // The value doubles as the index into kSections, so a new loader needs its section name at the
  // same position there.
  kTxtMov,
  kEdit,
  kProgressBlock,
  kProgress,
  kStatic,
  // Shares the ODDialog section with kDialog but fills a different struct, which is why one loader
  // could not serve both: a row's offset counts from one base address.
  kDialogCaption,
  kDialog,
  kMsgDlg,
  kWaitDlg,
  kMenu,
  kNcMgr,
  kButton,
  kListBox,
  kToolTip,
  kListCtrl,
  kCombo,
  kSBContainer,
  kHeaderCtrl,
  kTabCtrl,
  kScrollBar,
  kCount
};

// Indexed by ODLoader, so the order must follow the enum. ODProgress stands at 2 and 3 for
// kProgressBlock and kProgress, ODDialog at 5 and 6 for kDialogCaption and kDialog, and kCombo,
// value 15, gives "ODComboBox".
const char* const kSections[] = {"ODTxtMov",    "ODEdit",       "ODProgress", "ODProgress",
                                 "ODStatic",    "ODDialog",     "ODDialog",   "ODMsgDlg",
                                 "ODWaitDlg",   "ODMenu",       "ODNcMgrWnd", "ODButton",
                                 "ODListBox",   "ODToolTip",    "ODListCtrl", "ODComboBox",
                                 "SBContainer", "ODHeaderCtrl", "ODTabCtrl",  "ScrollBarEx"};
// Catches a name missing or left over when the enum changes; two names in the wrong order still
// compile and would send a loader to another class's section.
static_assert(sizeof kSections / sizeof kSections[0] == size_t(ODLoader::kCount),
              "a section for every loader");

// One key of a section: the setting it fills, whose current value is its
// default. The keys of a loader are read in the order of this table.
struct ODSettingKey {
  ODLoader loader;
  // Looked up within the loader's section, so the same key can serve several classes:
  // "BorderColor" is a row for the edit, progress, static and dialog loaders.
  const char* pszKey;
  ODKind kind;
  size_t nOffset;  // of the setting in its loader's settings
};

// offsetof keeps the offset right when members are reordered or inserted. With a four-byte
// COLORREF, crFocus, the second member of ODTxtMovSettings, gets 4; szEdgeImg[3] of
// ODMenuSettings, whose array comes first, gets 3 * 128 = 384. The offset holds for the struct
// named in the row, so ReadKeys must be given the address of such an object.
#define OD_KEY(loader, key, kind, type, member) \
  { ODLoader::loader, key, ODKind::kind, offsetof(type, member) }

// Literal indexes such as szEdgeImg[3] or szIconText[1] must follow the enums in the header, which
// this table does not use. A key may fill a member with a different name: in the ODDialog section
// "TxtMovNormalColor" sets crTitleText, while the same key in ODTxtMov sets crNormal. If two rows
// of one loader name the same member, the later one starts from what the earlier one stored.
const ODSettingKey kSettingKeys[] = {
    OD_KEY(kTxtMov, "TxtMovNormalColor", kColor, ODTxtMovSettings, crNormal),
    OD_KEY(kTxtMov, "TxtMovFocusColor", kColor, ODTxtMovSettings, crFocus),
    OD_KEY(kTxtMov, "TxtMovLinkerColor", kColor, ODTxtMovSettings, crLinker),
    OD_KEY(kTxtMov, "TxtMovLinkerFocusColor", kColor, ODTxtMovSettings, crLinkerFocus),
    OD_KEY(kTxtMov, "TxtMovVisitedColor", kColor, ODTxtMovSettings, crVisited),

    OD_KEY(kEdit, "DisableTextColor", kColor, ODEditSettings, crDisableText),
    OD_KEY(kEdit, "TextColor", kColor, ODEditSettings, crText),
    OD_KEY(kEdit, "BkgndColor", kColor, ODEditSettings, crBkgnd),
    OD_KEY(kEdit, "DisableBkgndColor", kColor, ODEditSettings, crDisableBkgnd),
    OD_KEY(kEdit, "SelTextColor", kColor, ODEditSettings, crSelText),
    OD_KEY(kEdit, "SelBkgndColor", kColor, ODEditSettings, crSelBkgnd),
    OD_KEY(kEdit, "BorderColor", kColor, ODEditSettings, crBorder),
    OD_KEY(kEdit, "BorderWidth", kInt, ODEditSettings, nBorderWidth),
    OD_KEY(kEdit, "UsePwdImg", kInt, ODEditSettings, bUsePwdImg),
    OD_KEY(kEdit, "BkMode", kInt, ODEditSettings, nBkMode),
    OD_KEY(kEdit, "PwdChar", kChar, ODEditSettings, cPwdChar),
    OD_KEY(kEdit, "TextFont", kText, ODEditSettings, szTextFont),
    OD_KEY(kEdit, "BkImg", kText, ODEditSettings, szBkImg),
    OD_KEY(kEdit, "PwdImg", kText, ODEditSettings, szPwdImg),
    OD_KEY(kEdit, "MenuCut", kText, ODEditSettings, szMenuCut),
    OD_KEY(kEdit, "MenuCopy", kText, ODEditSettings, szMenuCopy),
    OD_KEY(kEdit, "MenuPaste", kText, ODEditSettings, szMenuPaste),
    OD_KEY(kEdit, "MenuClear", kText, ODEditSettings, szMenuClear),
    OD_KEY(kEdit, "MenuSelAll", kText, ODEditSettings, szMenuSelAll),

    OD_KEY(kProgressBlock, "BlockEdgeColor", kColor, ODProgressSettings, crBlockEdge),
    OD_KEY(kProgressBlock, "BlockFaceColor", kColor, ODProgressSettings, crBlockFace),
    OD_KEY(kProgressBlock, "BlockEdgeHIColor", kColor, ODProgressSettings, crBlockEdgeHI),
    OD_KEY(kProgressBlock, "BlockFaceHIColor", kColor, ODProgressSettings, crBlockFaceHI),
    OD_KEY(kProgressBlock, "BlockFill", kInt, ODProgressSettings, nBlockFill),
    OD_KEY(kProgressBlock, "BlockCount", kInt, ODProgressSettings, nBlockCount),
    OD_KEY(kProgressBlock, "BlockSmooth", kInt, ODProgressSettings, nBlockSmooth),
    OD_KEY(kProgressBlock, "BlockSpace", kInt, ODProgressSettings, nBlockSpace),
    // Read a second time after BlockSpace, the first reading as its default.
    OD_KEY(kProgressBlock, "BlockFill", kInt, ODProgressSettings, nBlockFill),
    OD_KEY(kProgressBlock, "BlockMode", kInt, ODProgressSettings, nBlockMode),
    OD_KEY(kProgressBlock, "BlockImg", kText, ODProgressSettings, szBlockImg),
    OD_KEY(kProgressBlock, "VertBlockImg", kText, ODProgressSettings, szVertBlockImg),

    OD_KEY(kProgress, "BkgndColor", kColor, ODProgressSettings, crBkgnd),
    OD_KEY(kProgress, "TextColor", kColor, ODProgressSettings, crText),
    OD_KEY(kProgress, "TextOnBarColor", kColor, ODProgressSettings, crTextOnBar),
    OD_KEY(kProgress, "BarStartColor", kColor, ODProgressSettings, crBarStart),
    OD_KEY(kProgress, "BarEndColor", kColor, ODProgressSettings, crBarEnd),
    OD_KEY(kProgress, "BkMode", kInt, ODProgressSettings, nBkMode),
    OD_KEY(kProgress, "PrgMode", kInt, ODProgressSettings, nPrgMode),
    OD_KEY(kProgress, "BorderColor", kColor, ODProgressSettings, crBorder),
    OD_KEY(kProgress, "BorderWidth", kInt, ODProgressSettings, nBorderWidth),
    OD_KEY(kProgress, "BkImg", kText, ODProgressSettings, szBkImg),
    OD_KEY(kProgress, "VertBkImg", kText, ODProgressSettings, szVertBkImg),
    OD_KEY(kProgress, "BarImg", kText, ODProgressSettings, szBarImg),
    OD_KEY(kProgress, "VertBarImg", kText, ODProgressSettings, szVertBarImg),
    OD_KEY(kProgress, "GrowImg", kText, ODProgressSettings, szGrowImg),
    OD_KEY(kProgress, "VertGrowImg", kText, ODProgressSettings, szVertGrowImg),

    OD_KEY(kStatic, "BorderColor", kColor, ODStaticSettings, crBorder),
    OD_KEY(kStatic, "BorderWidth", kInt, ODStaticSettings, nBorderWidth),
    OD_KEY(kStatic, "BkStartColor", kColor, ODStaticSettings, crBkStart),
    OD_KEY(kStatic, "BkEndColor", kColor, ODStaticSettings, crBkEnd),
    OD_KEY(kStatic, "TxtMovStopOnFocus", kInt, ODStaticSettings, bTxtMovStopOnFocus),
    OD_KEY(kStatic, "BkMode", kInt, ODStaticSettings, nBkMode),
    OD_KEY(kStatic, "BkImg", kText, ODStaticSettings, szBkImg),
    OD_KEY(kStatic, "NormalCursor", kInt, ODStaticSettings, nNormalCursor),
    OD_KEY(kStatic, "FocusCursor", kInt, ODStaticSettings, nFocusCursor),

    OD_KEY(kDialogCaption, "TxtMovNormalColor", kColor, ODDialogCaptionSettings, crTitleText),
    OD_KEY(kDialogCaption, "TitleStartColor", kColor, ODDialogCaptionSettings, crTitleStart),
    OD_KEY(kDialogCaption, "TitleEndColor", kColor, ODDialogCaptionSettings, crTitleEnd),
    OD_KEY(kDialogCaption, "TitleBkMode", kInt, ODDialogCaptionSettings, nTitleBkMode),
    OD_KEY(kDialogCaption, "TitleAlign", kInt, ODDialogCaptionSettings, nTitleAlign),
    OD_KEY(kDialogCaption, "TitleMove", kText, ODDialogCaptionSettings, szTitleMove),
    OD_KEY(kDialogCaption, "TitleStartImg", kText, ODDialogCaptionSettings, szTitleStartImg),
    OD_KEY(kDialogCaption, "TitleCenterImg", kText, ODDialogCaptionSettings, szTitleCenterImg),
    OD_KEY(kDialogCaption, "TitleEndImg", kText, ODDialogCaptionSettings, szTitleEndImg),
    OD_KEY(kDialogCaption, "TitleSyeMenuImg", kText, ODDialogCaptionSettings, szTitleSysMenuImg),
    OD_KEY(kDialogCaption, "TitleMinBtnImg", kText, ODDialogCaptionSettings, szTitleMinBtnImg),
    OD_KEY(kDialogCaption, "TitleMaxBtnImg", kText, ODDialogCaptionSettings, szTitleMaxBtnImg),
    OD_KEY(kDialogCaption, "TitleExitBtnImg", kText, ODDialogCaptionSettings, szTitleExitBtnImg),
    OD_KEY(kDialogCaption, "TitleZoomBtnImg", kText, ODDialogCaptionSettings, szTitleZoomBtnImg),
    OD_KEY(kDialogCaption, "TitleSyeMenuPos", kPoint, ODDialogCaptionSettings, ptTitleSysMenu),
    OD_KEY(kDialogCaption, "TitleMinBtnPos", kPoint, ODDialogCaptionSettings, ptTitleMinBtn),
    OD_KEY(kDialogCaption, "TitleMaxBtnPos", kPoint, ODDialogCaptionSettings, ptTitleMaxBtn),
    OD_KEY(kDialogCaption, "TitleExitBtnPos", kPoint, ODDialogCaptionSettings, ptTitleExitBtn),
    OD_KEY(kDialogCaption, "TitleTextPos", kPoint, ODDialogCaptionSettings, ptTitleText),

    OD_KEY(kDialog, "ClientBkImg", kText, ODDialogSettings, szClientBkImg),
    OD_KEY(kDialog, "BorderColor", kColor, ODDialogSettings, crBorder),
    OD_KEY(kDialog, "ClientStartColor", kColor, ODDialogSettings, crClientStart),
    OD_KEY(kDialog, "ClientEndColor", kColor, ODDialogSettings, crClientEnd),
    OD_KEY(kDialog, "ClientBkMode", kInt, ODDialogSettings, nClientBkMode),
    OD_KEY(kDialog, "EdgeLeftImg", kText, ODDialogSettings, szEdgeImg[0]),
    OD_KEY(kDialog, "EdgeRightImg", kText, ODDialogSettings, szEdgeImg[1]),
    OD_KEY(kDialog, "EdgeTopImg", kText, ODDialogSettings, szEdgeImg[2]),
    OD_KEY(kDialog, "EdgeBottomImg", kText, ODDialogSettings, szEdgeImg[3]),
    OD_KEY(kDialog, "EdgeLeftTopImg", kText, ODDialogSettings, szEdgeImg[4]),
    OD_KEY(kDialog, "EdgeRightTopImg", kText, ODDialogSettings, szEdgeImg[5]),
    OD_KEY(kDialog, "EdgeLeftBottomImg", kText, ODDialogSettings, szEdgeImg[6]),
    OD_KEY(kDialog, "EdgeRightBottomImg", kText, ODDialogSettings, szEdgeImg[7]),
    OD_KEY(kDialog, "BorderLeftImg", kText, ODDialogSettings, szBorderImg[0]),
    OD_KEY(kDialog, "BorderRightImg", kText, ODDialogSettings, szBorderImg[1]),
    OD_KEY(kDialog, "BorderTopImg", kText, ODDialogSettings, szBorderImg[2]),
    OD_KEY(kDialog, "BorderBottomImg", kText, ODDialogSettings, szBorderImg[3]),
    OD_KEY(kDialog, "BorderLeftTopImg", kText, ODDialogSettings, szBorderImg[4]),
    OD_KEY(kDialog, "BorderRightTopImg", kText, ODDialogSettings, szBorderImg[5]),
    OD_KEY(kDialog, "BorderLeftBottomImg", kText, ODDialogSettings, szBorderImg[6]),
    OD_KEY(kDialog, "BorderRightBottomImg", kText, ODDialogSettings, szBorderImg[7]),

    OD_KEY(kMsgDlg, "ImageID", kInt, ODMsgDlgSettings, nImageID),
    OD_KEY(kMsgDlg, "TextID", kInt, ODMsgDlgSettings, nTextID),
    OD_KEY(kMsgDlg, "DialogID", kInt, ODMsgDlgSettings, nDialogID),
    OD_KEY(kMsgDlg, "Btn1ID", kInt, ODMsgDlgSettings, nBtnID[0]),
    OD_KEY(kMsgDlg, "Btn2ID", kInt, ODMsgDlgSettings, nBtnID[1]),
    OD_KEY(kMsgDlg, "Btn3ID", kInt, ODMsgDlgSettings, nBtnID[2]),
    OD_KEY(kMsgDlg, "Btn4ID", kInt, ODMsgDlgSettings, nBtnID[3]),
    OD_KEY(kMsgDlg, "MB_ICONWARNING", kText, ODMsgDlgSettings, szIconText[0]),
    OD_KEY(kMsgDlg, "MB_ICONINFORMATION", kText, ODMsgDlgSettings, szIconText[1]),
    OD_KEY(kMsgDlg, "MB_ICONQUESTION", kText, ODMsgDlgSettings, szIconText[2]),
    OD_KEY(kMsgDlg, "MB_ICONSTOP", kText, ODMsgDlgSettings, szIconText[3]),
    OD_KEY(kMsgDlg, "MB_ABORTRETRYIGNORE", kText, ODMsgDlgSettings, szButtonsText[0]),
    OD_KEY(kMsgDlg, "MB_OKCANCEL", kText, ODMsgDlgSettings, szButtonsText[1]),
    OD_KEY(kMsgDlg, "MB_RETRYCANCEL", kText, ODMsgDlgSettings, szButtonsText[2]),
    OD_KEY(kMsgDlg, "MB_YESNO", kText, ODMsgDlgSettings, szButtonsText[3]),
    OD_KEY(kMsgDlg, "MB_YESNOCANCEL", kText, ODMsgDlgSettings, szButtonsText[4]),
    OD_KEY(kMsgDlg, "MB_OK", kText, ODMsgDlgSettings, szButtonsText[5]),

    OD_KEY(kWaitDlg, "ImageID", kInt, ODWaitDlgSettings, nImageID),
    OD_KEY(kWaitDlg, "TextID", kInt, ODWaitDlgSettings, nTextID),
    OD_KEY(kWaitDlg, "DialogID", kInt, ODWaitDlgSettings, nDialogID),
    OD_KEY(kWaitDlg, "BtnID", kInt, ODWaitDlgSettings, nBtnID),
    OD_KEY(kWaitDlg, "ProgressID", kInt, ODWaitDlgSettings, nProgressID),
    OD_KEY(kWaitDlg, "Image", kText, ODWaitDlgSettings, szImage),
    OD_KEY(kWaitDlg, "Mode", kInt, ODWaitDlgSettings, nMode),

    OD_KEY(kMenu, "EdgeLeftImg", kText, ODMenuSettings, szEdgeImg[0]),
    OD_KEY(kMenu, "EdgeRightImg", kText, ODMenuSettings, szEdgeImg[1]),
    OD_KEY(kMenu, "EdgeTopImg", kText, ODMenuSettings, szEdgeImg[2]),
    OD_KEY(kMenu, "EdgeBottomImg", kText, ODMenuSettings, szEdgeImg[3]),
    OD_KEY(kMenu, "EdgeLeftTopImg", kText, ODMenuSettings, szEdgeImg[4]),
    OD_KEY(kMenu, "EdgeRightTopImg", kText, ODMenuSettings, szEdgeImg[5]),
    OD_KEY(kMenu, "EdgeLeftBottomImg", kText, ODMenuSettings, szEdgeImg[6]),
    OD_KEY(kMenu, "EdgeRightBottomImg", kText, ODMenuSettings, szEdgeImg[7]),
    OD_KEY(kMenu, "ColumnColor", kColor, ODMenuSettings, crColumn),
    OD_KEY(kMenu, "TextBkColor", kColor, ODMenuSettings, crTextBk),
    OD_KEY(kMenu, "ImageBkColor", kColor, ODMenuSettings, crImageBk),
    OD_KEY(kMenu, "SepHiLightColor", kColor, ODMenuSettings, crSepHiLight),
    OD_KEY(kMenu, "SepShadowColor", kColor, ODMenuSettings, crSepShadow),
    OD_KEY(kMenu, "ItemBkNormalColor", kColor, ODMenuSettings, crItemBkNormal),
    OD_KEY(kMenu, "ItemBkMoveColor", kColor, ODMenuSettings, crItemBkMove),
    OD_KEY(kMenu, "ItemEdgeMoveColor", kColor, ODMenuSettings, crItemEdgeMove),
    OD_KEY(kMenu, "ItemTextNormalColor", kColor, ODMenuSettings, crItemTextNormal),
    OD_KEY(kMenu, "ItemTextDisableColor", kColor, ODMenuSettings, crItemTextDisable),

    OD_KEY(kNcMgr, "ColorBorder", kColor, ODNcMgrSettings, crBorder),

    OD_KEY(kButton, "ColorBkIn", kColor, ODButtonSettings, crBkIn),
    OD_KEY(kButton, "ColorFgIn", kColor, ODButtonSettings, crFgIn),
    OD_KEY(kButton, "ColorBkOut", kColor, ODButtonSettings, crBkOut),
    OD_KEY(kButton, "ColorFgOut", kColor, ODButtonSettings, crFgOut),
    OD_KEY(kButton, "ColorBkFocus", kColor, ODButtonSettings, crBkFocus),
    OD_KEY(kButton, "ColorFgFocus", kColor, ODButtonSettings, crFgFocus),
    OD_KEY(kButton, "ColorSolidBorder", kColor, ODButtonSettings, crSolidBorder),
    OD_KEY(kButton, "Color3DTopLeft", kColor, ODButtonSettings, cr3DTopLeft),
    OD_KEY(kButton, "Color3DBottomRight", kColor, ODButtonSettings, cr3DBottomRight),
    OD_KEY(kButton, "ColorCheckFgIn", kColor, ODButtonSettings, crCheckFgIn),
    OD_KEY(kButton, "ColorCheckFgOut", kColor, ODButtonSettings, crCheckFgOut),
    OD_KEY(kButton, "ColorCheckFgFocus", kColor, ODButtonSettings, crCheckFgFocus),
    OD_KEY(kButton, "ColorRadioFgIn", kColor, ODButtonSettings, crRadioFgIn),
    OD_KEY(kButton, "ColorRadioFgOut", kColor, ODButtonSettings, crRadioFgOut),
    OD_KEY(kButton, "ColorRadioFgFocus", kColor, ODButtonSettings, crRadioFgFocus),
    OD_KEY(kButton, "ImageBtnChecked", kInt, ODButtonSettings, nImageBtnChecked),
    OD_KEY(kButton, "ImageBtnUnchecked", kInt, ODButtonSettings, nImageBtnUnchecked),
    OD_KEY(kButton, "TransBtnChecked", kColor, ODButtonSettings, crTransBtnChecked),
    OD_KEY(kButton, "TransBtnUnchecked", kColor, ODButtonSettings, crTransBtnUnchecked),
    OD_KEY(kButton, "TransBtnRadioed", kColor, ODButtonSettings, crTransBtnRadioed),
    OD_KEY(kButton, "TransBtnUnradioed", kColor, ODButtonSettings, crTransBtnUnradioed),
    OD_KEY(kButton, "TransBtnOut", kColor, ODButtonSettings, crTransBtnOut),
    OD_KEY(kButton, "TransBtnIn", kColor, ODButtonSettings, crTransBtnIn),
    OD_KEY(kButton, "ImageBtnRadioed", kInt, ODButtonSettings, nImageBtnRadioed),
    OD_KEY(kButton, "ImageBtnUnradioed", kInt, ODButtonSettings, nImageBtnUnradioed),
    OD_KEY(kButton, "ImageBtnOut", kInt, ODButtonSettings, nImageBtnOut),
    OD_KEY(kButton, "ImageBtnIn", kInt, ODButtonSettings, nImageBtnIn),
    OD_KEY(kButton, "SetSizeToContent", kInt, ODButtonSettings, bSetSizeToContent),
    OD_KEY(kButton, "DefaultMakeIrregular", kInt, ODButtonSettings, bDefaultMakeIrregular),

    OD_KEY(kListBox, "ColorNormalBk", kColor, ODListBoxSettings, crNormalBk),
    OD_KEY(kListBox, "ColorSelBk", kColor, ODListBoxSettings, crSelBk),
    OD_KEY(kListBox, "ColorNormalText", kColor, ODListBoxSettings, crNormalText),
    OD_KEY(kListBox, "ColorSelText", kColor, ODListBoxSettings, crSelText),
    OD_KEY(kListBox, "ColorHotText", kColor, ODListBoxSettings, crHotText),

    OD_KEY(kToolTip, "ColorFg", kColor, ODToolTipSettings, crFg),
    OD_KEY(kToolTip, "ColorBkBegin", kColor, ODToolTipSettings, crBkBegin),
    OD_KEY(kToolTip, "ColorBkMid", kColor, ODToolTipSettings, crBkMid),
    OD_KEY(kToolTip, "ColorBkEnd", kColor, ODToolTipSettings, crBkEnd),
    OD_KEY(kToolTip, "ColorLink", kColor, ODToolTipSettings, crLink),
    OD_KEY(kToolTip, "ColorVisited", kColor, ODToolTipSettings, crVisited),
    OD_KEY(kToolTip, "ColorHover", kColor, ODToolTipSettings, crHover),
    OD_KEY(kToolTip, "ColorShadow", kColor, ODToolTipSettings, crShadow),
    OD_KEY(kToolTip, "ColorBorder", kColor, ODToolTipSettings, crBorder),

    // Index 12, the tree-line colour, has no key.
    OD_KEY(kListCtrl, "ColorBackground", kColor, ODListCtrlSettings, crColors[0]),
    OD_KEY(kListCtrl, "ColorBkSelected", kColor, ODListCtrlSettings, crColors[1]),
    OD_KEY(kListCtrl, "ColorBkSelectedNoFocus", kColor, ODListCtrlSettings, crColors[2]),
    OD_KEY(kListCtrl, "ColorText", kColor, ODListCtrlSettings, crColors[3]),
    OD_KEY(kListCtrl, "ColorTextSelected", kColor, ODListCtrlSettings, crColors[4]),
    OD_KEY(kListCtrl, "ColorTextSelectedNoFocus", kColor, ODListCtrlSettings, crColors[5]),
    OD_KEY(kListCtrl, "ColorGrid", kColor, ODListCtrlSettings, crColors[6]),
    OD_KEY(kListCtrl, "Color3DFace", kColor, ODListCtrlSettings, crColors[7]),
    OD_KEY(kListCtrl, "Color3DLight", kColor, ODListCtrlSettings, crColors[8]),
    OD_KEY(kListCtrl, "Color3DShadow", kColor, ODListCtrlSettings, crColors[9]),
    OD_KEY(kListCtrl, "Color3DHilight", kColor, ODListCtrlSettings, crColors[10]),
    OD_KEY(kListCtrl, "Color3DDarkShadow", kColor, ODListCtrlSettings, crColors[11]),
    OD_KEY(kListCtrl, "BkImageID", kInt, ODListCtrlSettings, nBkImageID),
    OD_KEY(kListCtrl, "TopLeftImageID", kInt, ODListCtrlSettings, nTopLeftImageID),
    OD_KEY(kListCtrl, "TopImageID", kInt, ODListCtrlSettings, nTopImageID),
    OD_KEY(kListCtrl, "LeftImageID", kInt, ODListCtrlSettings, nLeftImageID),

    OD_KEY(kCombo, "ColorBk", kColor, ODComboSettings, crBk),
    OD_KEY(kCombo, "ImageDropBtnIn", kInt, ODComboSettings, nImageDropBtnIn),
    OD_KEY(kCombo, "ImageDropBtnOut", kInt, ODComboSettings, nImageDropBtnOut),

    OD_KEY(kSBContainer, "ScrollSize", kInt, ODSBContainerSettings, nScrollSize),
    OD_KEY(kSBContainer, "ScrollImageID", kInt, ODSBContainerSettings, nScrollImageID),
    OD_KEY(kSBContainer, "MinSliderSize", kInt, ODSBContainerSettings, nMinSliderSize),

    OD_KEY(kHeaderCtrl, "ColorText", kColor, ODHeaderCtrlSettings, crText),
    OD_KEY(kHeaderCtrl, "ColorDividerLight", kColor, ODHeaderCtrlSettings, crDividerLight),
    OD_KEY(kHeaderCtrl, "ColorDividerDark", kColor, ODHeaderCtrlSettings, crDividerDark),
    OD_KEY(kHeaderCtrl, "HeaderImageID", kInt, ODHeaderCtrlSettings, nHeaderImageID),
    OD_KEY(kHeaderCtrl, "LeftShadowImageID", kInt, ODHeaderCtrlSettings, nLeftShadowImageID),

    OD_KEY(kTabCtrl, "ColorBorder", kColor, ODTabCtrlSettings, crBorder),
    OD_KEY(kTabCtrl, "ColorSelTab", kColor, ODTabCtrlSettings, crSelTab),
    OD_KEY(kTabCtrl, "ColorBackTab", kColor, ODTabCtrlSettings, crBackTab),
    OD_KEY(kTabCtrl, "ColorTabText", kColor, ODTabCtrlSettings, crTabText),
    OD_KEY(kTabCtrl, "ColorBackTabText", kColor, ODTabCtrlSettings, crBackTabText),
    OD_KEY(kTabCtrl, "DefBkImage", kInt, ODTabCtrlSettings, nDefBkImage),
    OD_KEY(kTabCtrl, "FlipLeftOutImage", kInt, ODTabCtrlSettings, nFlipLeftOutImage),
    OD_KEY(kTabCtrl, "FlipLeftInImage", kInt, ODTabCtrlSettings, nFlipLeftInImage),
    OD_KEY(kTabCtrl, "FlipRightOutImage", kInt, ODTabCtrlSettings, nFlipRightOutImage),
    OD_KEY(kTabCtrl, "FlipRightInImage", kInt, ODTabCtrlSettings, nFlipRightInImage),
    OD_KEY(kTabCtrl, "FlipTopOutImage", kInt, ODTabCtrlSettings, nFlipTopOutImage),
    OD_KEY(kTabCtrl, "FlipTopInImage", kInt, ODTabCtrlSettings, nFlipTopInImage),
    OD_KEY(kTabCtrl, "FlipBottomOutImage", kInt, ODTabCtrlSettings, nFlipBottomOutImage),
    OD_KEY(kTabCtrl, "FlipBottomInImage", kInt, ODTabCtrlSettings, nFlipBottomInImage),

    OD_KEY(kScrollBar, "FixedSliderSize", kInt, ODScrollBarSettings, nFixedSliderSize),
};

#undef OD_KEY

// Reads the loader's keys from its section into the settings at pSettings.
void ReadKeys(ODLoader loader, void* pSettings) {
  const char* pszSection = kSections[size_t(loader)];
  char* pBase = static_cast<char*>(pSettings);
  // The whole table is walked for one loader and the loop does not stop after a match, so the rows
  // of a loader may lie apart. A loader without rows would leave its settings as they were.
  for (const ODSettingKey& key : kSettingKeys) {
    if (key.loader != loader) continue;
    // Points straight into the caller's struct, so the readers below see the current value as
    // their default and replace it in place. For kNcMgr the offset is 0 and pValue is the start of
    // the set; for crFocus of the mover it lies one COLORREF further on.
    void* pValue = pBase + key.nOffset;
    // The five kinds are handled one by one without a default, so a new ODKind needs a case here;
    // without one its rows would be skipped silently.
    switch (key.kind) {
      case ODKind::kInt:
        ODThemeReadValue(pszSection, key.pszKey, *static_cast<int*>(pValue));
        break;
      case ODKind::kColor:
        ODThemeReadValue(pszSection, key.pszKey, *static_cast<COLORREF*>(pValue));
        break;
      case ODKind::kText:
        // The cast leaves a bare char pointer without an array bound, so the size has to be
        // passed. It is right for the table's kText rows because their members are ODSpecText.
        ODThemeReadText(pszSection, key.pszKey, static_cast<char*>(pValue), OD_SPEC_TEXT_SIZE);
        break;
      case ODKind::kPoint: {
        ODPoint& pt = *static_cast<ODPoint*>(pValue);
        // The two coordinates go in by separate addresses, and both hold the current position
        // beforehand: ptTitleMinBtn, for instance, goes in as {2, 65535} on the first load.
        ODThemeReadPoint(pszSection, key.pszKey, &pt.x, &pt.y);
        break;
      }
      case ODKind::kChar: {
        char& c = *static_cast<char*>(pValue);
        // A one-char member cannot take a text, so the reading goes through a full-size buffer. It
        // starts as the current char and a terminator, with the remaining elements zeroed by the
        // initialiser; a missing key then leaves the current char in sz[0].
        ODSpecText sz = {c, '\0'};
        ODThemeReadText(pszSection, key.pszKey, sz);
        // Takes the first char and drops the rest: with '*' stored, a theme text of "#x" gives
        // '#', and an empty text keeps '*' instead of storing a terminator as the character.
        if (sz[0]) c = sz[0];
        break;
      }
    }
  }
}

}  // namespace

// Not in the list of ODRunClassLoaders; the label's and the caption's loaders bring it in, so it
// runs twice in a pass. The second run starts from the values of the first and, with the same
// theme, ends with them again.
void ODTxtMovSettings::LoadMoverSettings() { ReadKeys(ODLoader::kTxtMov, &g_odTxtMov); }

// Static, with the set named explicitly, so that its address fits the plain function pointers of
// ODRunClassLoaders. The other one-line LoadThemeSettings that call ReadKeys work the same way.
void ODEditSettings::LoadThemeSettings() { ReadKeys(ODLoader::kEdit, &g_odEdit); }

void ODProgressSettings::LoadBlockSettings() { ReadKeys(ODLoader::kProgressBlock, &g_odProgress); }

// Makes two calls to ReadKeys on one section and one set. The block rows and the remaining rows
// fill different members, so neither call disturbs the other's result.
void ODProgressSettings::LoadThemeSettings() {
  LoadBlockSettings();
  ReadKeys(ODLoader::kProgress, &g_odProgress);
}

// Reads two sections into two sets: ODTxtMov into the shared g_odTxtMov, then ODStatic into
// g_odStatic. The mover colours are not copied into the label's own set, so code that wants them
// has to look in g_odTxtMov.
void ODStaticSettings::LoadThemeSettings() {
  ODTxtMovSettings::LoadMoverSettings();
  ReadKeys(ODLoader::kStatic, &g_odStatic);
}

// Puts the mover colours into g_odTxtMov and the caption keys into g_odDialogCaption. The title
// colour is separate from the mover's: with "TxtMovNormalColor" present in ODTxtMov alone,
// crNormal changes and crTitleText keeps its value.
void ODDialogCaptionSettings::LoadThemeSettings() {
  ODTxtMovSettings::LoadMoverSettings();
  ReadKeys(ODLoader::kDialogCaption, &g_odDialogCaption);
}

// Runs a chain of three readings: the mover set from ODTxtMov, then the caption set and the
// dialog's own set, both from ODDialog. Of the three, only this outermost loader is in the run
// list, so dropping its call to the caption's loader would leave g_odDialogCaption at its old
// values.
void ODDialogSettings::LoadThemeSettings() {
  ODDialogCaptionSettings::LoadThemeSettings();
  ReadKeys(ODLoader::kDialog, &g_odDialog);
}

// The icon and button texts land in the arrays as read; nothing here splits them. The six button
// keys fill szButtonsText in the order of its enum, from MB_ABORTRETRYIGNORE at 0 to MB_OK at 5.
void ODMsgDlgSettings::LoadThemeSettings() { ReadKeys(ODLoader::kMsgDlg, &g_odMsgDlg); }

void ODWaitDlgSettings::LoadThemeSettings() { ReadKeys(ODLoader::kWaitDlg, &g_odWaitDlg); }

void ODMenuSettings::LoadThemeSettings() { ReadKeys(ODLoader::kMenu, &g_odMenu); }

// The one key here is "ColorBorder", not the "BorderColor" of the dialog; a theme that sets the
// dialog's border leaves this one unchanged.
void ODNcMgrSettings::LoadThemeSettings() { ReadKeys(ODLoader::kNcMgr, &g_odNcMgr); }

void ODButtonSettings::LoadThemeSettings() { ReadKeys(ODLoader::kButton, &g_odButton); }

void ODListBoxSettings::LoadThemeSettings() { ReadKeys(ODLoader::kListBox, &g_odListBox); }

void ODToolTipSettings::LoadThemeSettings() { ReadKeys(ODLoader::kToolTip, &g_odToolTip); }

void ODListCtrlSettings::LoadThemeSettings() { ReadKeys(ODLoader::kListCtrl, &g_odListCtrl); }

// A member function rather than a static one because two objects use it. The pointer passed is
// that of the ODComboSettings base, the struct whose offsets the kCombo rows hold.
void ODComboSettings::Load() { ReadKeys(ODLoader::kCombo, this); }
// Both combo loaders read the same section with the same keys, so a theme that has ImageDropBtnIn
// sets it in both sets; each needs its own run, as they share no storage.
void ODComboBoxSettings::LoadThemeSettings() { g_odComboBox.Load(); }
void ODComboListSettings::LoadThemeSettings() { g_odComboList.Load(); }

void ODSBContainerSettings::LoadThemeSettings() {
  ReadKeys(ODLoader::kSBContainer, &g_odSBContainer);
}

void ODHeaderCtrlSettings::LoadThemeSettings() { ReadKeys(ODLoader::kHeaderCtrl, &g_odHeaderCtrl); }

void ODTabCtrlSettings::LoadThemeSettings() { ReadKeys(ODLoader::kTabCtrl, &g_odTabCtrl); }

// Without the key nFixedSliderSize stays at -1, the proportional thumb; once a theme has set a
// size, a later theme has to give -1 itself to get back to it.
void ODScrollBarSettings::LoadThemeSettings() { ReadKeys(ODLoader::kScrollBar, &g_odScrollBar); }

// The calls pass no theme on, so the one to read must be in place before this runs. It writes just
// the shared sets; windows that already hold copies have to copy again afterwards to show the new
// values. The sequence of the loaders does not change the result, because their sets are separate
// apart from g_odTxtMov, which two of them read from the same keys.
void ODRunClassLoaders() {
  // Eighteen entries for twenty ODLoader values: the mover, block and caption loaders run inside
  // others, which leaves seventeen, and kCombo serves two classes. One pass makes 22 calls of
  // ReadKeys, three of them from the dialog entry.
  static void (*const kLoaders[])() = {
      &ODEditSettings::LoadThemeSettings,       &ODProgressSettings::LoadThemeSettings,
      &ODStaticSettings::LoadThemeSettings,     &ODDialogSettings::LoadThemeSettings,
      &ODMsgDlgSettings::LoadThemeSettings,     &ODWaitDlgSettings::LoadThemeSettings,
      &ODMenuSettings::LoadThemeSettings,       &ODNcMgrSettings::LoadThemeSettings,
      &ODButtonSettings::LoadThemeSettings,     &ODListBoxSettings::LoadThemeSettings,
      &ODToolTipSettings::LoadThemeSettings,    &ODListCtrlSettings::LoadThemeSettings,
      &ODComboBoxSettings::LoadThemeSettings,   &ODSBContainerSettings::LoadThemeSettings,
      &ODHeaderCtrlSettings::LoadThemeSettings, &ODTabCtrlSettings::LoadThemeSettings,
      &ODScrollBarSettings::LoadThemeSettings,  &ODComboListSettings::LoadThemeSettings,
  };
  // Breaks the build when an entry is added or lost without changing the number. It does not
  // notice one loader listed twice in place of another.
  static_assert(sizeof kLoaders / sizeof kLoaders[0] == 18, "eighteen class loaders");
  for (auto pfn : kLoaders) pfn();
}
