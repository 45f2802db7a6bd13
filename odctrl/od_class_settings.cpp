#include "odctrl/od_class_settings.h"

#include "odctrl/od_theme.h"

#include <cstring>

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

// One section's reader: each key with the setting's current value as default.
class SectionReader {
 public:
  explicit SectionReader(const char* pszSection) : m_pszSection(pszSection) {}
  template <class T>
  const SectionReader& Value(const char* pszKey, T& value) const {
    ODThemeReadValue(m_pszSection, pszKey, value);
    return *this;
  }
  const SectionReader& Text(const char* pszKey, ODSpecText& szValue) const {
    ODThemeReadText(m_pszSection, pszKey, szValue);
    return *this;
  }
  const SectionReader& Point(const char* pszKey, ODPoint& pt) const {
    ODThemeReadPoint(m_pszSection, pszKey, &pt.x, &pt.y);
    return *this;
  }

 private:
  const char* m_pszSection;
};

const char* const kEdgeKeys[] = {"EdgeLeftImg",       "EdgeRightImg",      "EdgeTopImg",
                                 "EdgeBottomImg",     "EdgeLeftTopImg",    "EdgeRightTopImg",
                                 "EdgeLeftBottomImg", "EdgeRightBottomImg"};
const char* const kBorderKeys[] = {
    "BorderLeftImg",    "BorderRightImg",    "BorderTopImg",        "BorderBottomImg",
    "BorderLeftTopImg", "BorderRightTopImg", "BorderLeftBottomImg", "BorderRightBottomImg"};

}  // namespace

void ODTxtMovSettings::LoadMoverSettings() {
  ODTxtMovSettings& s = g_odTxtMov;
  SectionReader("ODTxtMov")
      .Value("TxtMovNormalColor", s.crNormal)
      .Value("TxtMovFocusColor", s.crFocus)
      .Value("TxtMovLinkerColor", s.crLinker)
      .Value("TxtMovLinkerFocusColor", s.crLinkerFocus)
      .Value("TxtMovVisitedColor", s.crVisited);
}

void ODEditSettings::LoadThemeSettings() {
  ODEditSettings& s = g_odEdit;
  SectionReader r("ODEdit");
  r.Value("DisableTextColor", s.crDisableText)
      .Value("TextColor", s.crText)
      .Value("BkgndColor", s.crBkgnd)
      .Value("DisableBkgndColor", s.crDisableBkgnd)
      .Value("SelTextColor", s.crSelText)
      .Value("SelBkgndColor", s.crSelBkgnd)
      .Value("BorderColor", s.crBorder)
      .Value("BorderWidth", s.nBorderWidth)
      .Value("UsePwdImg", s.bUsePwdImg)
      .Value("BkMode", s.nBkMode);
  ODSpecText szPwd = {s.cPwdChar, '\0'};
  r.Text("PwdChar", szPwd);
  if (szPwd[0]) s.cPwdChar = szPwd[0];
  r.Text("TextFont", s.szTextFont)
      .Text("BkImg", s.szBkImg)
      .Text("PwdImg", s.szPwdImg)
      .Text("MenuCut", s.szMenuCut)
      .Text("MenuCopy", s.szMenuCopy)
      .Text("MenuPaste", s.szMenuPaste)
      .Text("MenuClear", s.szMenuClear)
      .Text("MenuSelAll", s.szMenuSelAll);
}

void ODProgressSettings::LoadBlockSettings() {
  ODProgressSettings& s = g_odProgress;
  // BlockFill is read a second time after BlockSpace, the first reading as its default.
  SectionReader("ODProgress")
      .Value("BlockEdgeColor", s.crBlockEdge)
      .Value("BlockFaceColor", s.crBlockFace)
      .Value("BlockEdgeHIColor", s.crBlockEdgeHI)
      .Value("BlockFaceHIColor", s.crBlockFaceHI)
      .Value("BlockFill", s.nBlockFill)
      .Value("BlockCount", s.nBlockCount)
      .Value("BlockSmooth", s.nBlockSmooth)
      .Value("BlockSpace", s.nBlockSpace)
      .Value("BlockFill", s.nBlockFill)
      .Value("BlockMode", s.nBlockMode)
      .Text("BlockImg", s.szBlockImg)
      .Text("VertBlockImg", s.szVertBlockImg);
}

void ODProgressSettings::LoadThemeSettings() {
  LoadBlockSettings();
  ODProgressSettings& s = g_odProgress;
  SectionReader("ODProgress")
      .Value("BkgndColor", s.crBkgnd)
      .Value("TextColor", s.crText)
      .Value("TextOnBarColor", s.crTextOnBar)
      .Value("BarStartColor", s.crBarStart)
      .Value("BarEndColor", s.crBarEnd)
      .Value("BkMode", s.nBkMode)
      .Value("PrgMode", s.nPrgMode)
      .Value("BorderColor", s.crBorder)
      .Value("BorderWidth", s.nBorderWidth)
      .Text("BkImg", s.szBkImg)
      .Text("VertBkImg", s.szVertBkImg)
      .Text("BarImg", s.szBarImg)
      .Text("VertBarImg", s.szVertBarImg)
      .Text("GrowImg", s.szGrowImg)
      .Text("VertGrowImg", s.szVertGrowImg);
}

void ODStaticSettings::LoadThemeSettings() {
  ODTxtMovSettings::LoadMoverSettings();
  ODStaticSettings& s = g_odStatic;
  SectionReader("ODStatic")
      .Value("BorderColor", s.crBorder)
      .Value("BorderWidth", s.nBorderWidth)
      .Value("BkStartColor", s.crBkStart)
      .Value("BkEndColor", s.crBkEnd)
      .Value("TxtMovStopOnFocus", s.bTxtMovStopOnFocus)
      .Value("BkMode", s.nBkMode)
      .Text("BkImg", s.szBkImg)
      .Value("NormalCursor", s.nNormalCursor)
      .Value("FocusCursor", s.nFocusCursor);
}

void ODDialogCaptionSettings::LoadThemeSettings() {
  ODTxtMovSettings::LoadMoverSettings();
  ODDialogCaptionSettings& s = g_odDialogCaption;
  SectionReader("ODDialog")
      .Value("TxtMovNormalColor", s.crTitleText)
      .Value("TitleStartColor", s.crTitleStart)
      .Value("TitleEndColor", s.crTitleEnd)
      .Value("TitleBkMode", s.nTitleBkMode)
      .Value("TitleAlign", s.nTitleAlign)
      .Text("TitleMove", s.szTitleMove)
      .Text("TitleStartImg", s.szTitleStartImg)
      .Text("TitleCenterImg", s.szTitleCenterImg)
      .Text("TitleEndImg", s.szTitleEndImg)
      .Text("TitleSyeMenuImg", s.szTitleSysMenuImg)
      .Text("TitleMinBtnImg", s.szTitleMinBtnImg)
      .Text("TitleMaxBtnImg", s.szTitleMaxBtnImg)
      .Text("TitleExitBtnImg", s.szTitleExitBtnImg)
      .Text("TitleZoomBtnImg", s.szTitleZoomBtnImg)
      .Point("TitleSyeMenuPos", s.ptTitleSysMenu)
      .Point("TitleMinBtnPos", s.ptTitleMinBtn)
      .Point("TitleMaxBtnPos", s.ptTitleMaxBtn)
      .Point("TitleExitBtnPos", s.ptTitleExitBtn)
      .Point("TitleTextPos", s.ptTitleText);
}

void ODDialogSettings::LoadThemeSettings() {
  ODDialogCaptionSettings::LoadThemeSettings();
  ODDialogSettings& s = g_odDialog;
  SectionReader r("ODDialog");
  r.Text("ClientBkImg", s.szClientBkImg)
      .Value("BorderColor", s.crBorder)
      .Value("ClientStartColor", s.crClientStart)
      .Value("ClientEndColor", s.crClientEnd)
      .Value("ClientBkMode", s.nClientBkMode);
  for (int i = 0; i < kEdgeCount; ++i) r.Text(kEdgeKeys[i], s.szEdgeImg[i]);
  for (int i = 0; i < kEdgeCount; ++i) r.Text(kBorderKeys[i], s.szBorderImg[i]);
}

void ODMsgDlgSettings::LoadThemeSettings() {
  static const char* const kIconKeys[] = {"MB_ICONWARNING", "MB_ICONINFORMATION", "MB_ICONQUESTION",
                                          "MB_ICONSTOP"};
  static const char* const kButtonsKeys[] = {"MB_ABORTRETRYIGNORE", "MB_OKCANCEL",
                                             "MB_RETRYCANCEL",      "MB_YESNO",
                                             "MB_YESNOCANCEL",      "MB_OK"};
  ODMsgDlgSettings& s = g_odMsgDlg;
  SectionReader r("ODMsgDlg");
  r.Value("ImageID", s.nImageID)
      .Value("TextID", s.nTextID)
      .Value("DialogID", s.nDialogID)
      .Value("Btn1ID", s.nBtnID[0])
      .Value("Btn2ID", s.nBtnID[1])
      .Value("Btn3ID", s.nBtnID[2])
      .Value("Btn4ID", s.nBtnID[3]);
  for (int i = 0; i < kIconCount; ++i) r.Text(kIconKeys[i], s.szIconText[i]);
  for (int i = 0; i < kButtonsCount; ++i) r.Text(kButtonsKeys[i], s.szButtonsText[i]);
}

void ODWaitDlgSettings::LoadThemeSettings() {
  ODWaitDlgSettings& s = g_odWaitDlg;
  SectionReader("ODWaitDlg")
      .Value("ImageID", s.nImageID)
      .Value("TextID", s.nTextID)
      .Value("DialogID", s.nDialogID)
      .Value("BtnID", s.nBtnID)
      .Value("ProgressID", s.nProgressID)
      .Text("Image", s.szImage)
      .Value("Mode", s.nMode);
}

void ODMenuSettings::LoadThemeSettings() {
  ODMenuSettings& s = g_odMenu;
  SectionReader r("ODMenu");
  for (int i = 0; i < kCount; ++i) r.Text(kEdgeKeys[i], s.szEdgeImg[i]);
  r.Value("ColumnColor", s.crColumn)
      .Value("TextBkColor", s.crTextBk)
      .Value("ImageBkColor", s.crImageBk)
      .Value("SepHiLightColor", s.crSepHiLight)
      .Value("SepShadowColor", s.crSepShadow)
      .Value("ItemBkNormalColor", s.crItemBkNormal)
      .Value("ItemBkMoveColor", s.crItemBkMove)
      .Value("ItemEdgeMoveColor", s.crItemEdgeMove)
      .Value("ItemTextNormalColor", s.crItemTextNormal)
      .Value("ItemTextDisableColor", s.crItemTextDisable);
}

void ODNcMgrSettings::LoadThemeSettings() {
  SectionReader("ODNcMgrWnd").Value("ColorBorder", g_odNcMgr.crBorder);
}

void ODButtonSettings::LoadThemeSettings() {
  ODButtonSettings& s = g_odButton;
  SectionReader("ODButton")
      .Value("ColorBkIn", s.crBkIn)
      .Value("ColorFgIn", s.crFgIn)
      .Value("ColorBkOut", s.crBkOut)
      .Value("ColorFgOut", s.crFgOut)
      .Value("ColorBkFocus", s.crBkFocus)
      .Value("ColorFgFocus", s.crFgFocus)
      .Value("ColorSolidBorder", s.crSolidBorder)
      .Value("Color3DTopLeft", s.cr3DTopLeft)
      .Value("Color3DBottomRight", s.cr3DBottomRight)
      .Value("ColorCheckFgIn", s.crCheckFgIn)
      .Value("ColorCheckFgOut", s.crCheckFgOut)
      .Value("ColorCheckFgFocus", s.crCheckFgFocus)
      .Value("ColorRadioFgIn", s.crRadioFgIn)
      .Value("ColorRadioFgOut", s.crRadioFgOut)
      .Value("ColorRadioFgFocus", s.crRadioFgFocus)
      .Value("ImageBtnChecked", s.nImageBtnChecked)
      .Value("ImageBtnUnchecked", s.nImageBtnUnchecked)
      .Value("TransBtnChecked", s.crTransBtnChecked)
      .Value("TransBtnUnchecked", s.crTransBtnUnchecked)
      .Value("TransBtnRadioed", s.crTransBtnRadioed)
      .Value("TransBtnUnradioed", s.crTransBtnUnradioed)
      .Value("TransBtnOut", s.crTransBtnOut)
      .Value("TransBtnIn", s.crTransBtnIn)
      .Value("ImageBtnRadioed", s.nImageBtnRadioed)
      .Value("ImageBtnUnradioed", s.nImageBtnUnradioed)
      .Value("ImageBtnOut", s.nImageBtnOut)
      .Value("ImageBtnIn", s.nImageBtnIn)
      .Value("SetSizeToContent", s.bSetSizeToContent)
      .Value("DefaultMakeIrregular", s.bDefaultMakeIrregular);
}

void ODListBoxSettings::LoadThemeSettings() {
  ODListBoxSettings& s = g_odListBox;
  SectionReader("ODListBox")
      .Value("ColorNormalBk", s.crNormalBk)
      .Value("ColorSelBk", s.crSelBk)
      .Value("ColorNormalText", s.crNormalText)
      .Value("ColorSelText", s.crSelText)
      .Value("ColorHotText", s.crHotText);
}

void ODToolTipSettings::LoadThemeSettings() {
  ODToolTipSettings& s = g_odToolTip;
  SectionReader("ODToolTip")
      .Value("ColorFg", s.crFg)
      .Value("ColorBkBegin", s.crBkBegin)
      .Value("ColorBkMid", s.crBkMid)
      .Value("ColorBkEnd", s.crBkEnd)
      .Value("ColorLink", s.crLink)
      .Value("ColorVisited", s.crVisited)
      .Value("ColorHover", s.crHover)
      .Value("ColorShadow", s.crShadow)
      .Value("ColorBorder", s.crBorder);
}

void ODListCtrlSettings::LoadThemeSettings() {
  // Index 12, the tree-line colour, has no key.
  static const char* const kColorKeys[kColorCount - 1] = {
      "ColorBackground", "ColorBkSelected",   "ColorBkSelectedNoFocus",
      "ColorText",       "ColorTextSelected", "ColorTextSelectedNoFocus",
      "ColorGrid",       "Color3DFace",       "Color3DLight",
      "Color3DShadow",   "Color3DHilight",    "Color3DDarkShadow"};
  ODListCtrlSettings& s = g_odListCtrl;
  SectionReader r("ODListCtrl");
  for (int i = 0; i < kColorCount - 1; ++i) r.Value(kColorKeys[i], s.crColors[i]);
  r.Value("BkImageID", s.nBkImageID)
      .Value("TopLeftImageID", s.nTopLeftImageID)
      .Value("TopImageID", s.nTopImageID)
      .Value("LeftImageID", s.nLeftImageID);
}

void ODComboSettings::Load() {
  SectionReader("ODComboBox")
      .Value("ColorBk", crBk)
      .Value("ImageDropBtnIn", nImageDropBtnIn)
      .Value("ImageDropBtnOut", nImageDropBtnOut);
}
void ODComboBoxSettings::LoadThemeSettings() { g_odComboBox.Load(); }
void ODComboListSettings::LoadThemeSettings() { g_odComboList.Load(); }

void ODSBContainerSettings::LoadThemeSettings() {
  ODSBContainerSettings& s = g_odSBContainer;
  SectionReader("SBContainer")
      .Value("ScrollSize", s.nScrollSize)
      .Value("ScrollImageID", s.nScrollImageID)
      .Value("MinSliderSize", s.nMinSliderSize);
}

void ODHeaderCtrlSettings::LoadThemeSettings() {
  ODHeaderCtrlSettings& s = g_odHeaderCtrl;
  SectionReader("ODHeaderCtrl")
      .Value("ColorText", s.crText)
      .Value("ColorDividerLight", s.crDividerLight)
      .Value("ColorDividerDark", s.crDividerDark)
      .Value("HeaderImageID", s.nHeaderImageID)
      .Value("LeftShadowImageID", s.nLeftShadowImageID);
}

void ODTabCtrlSettings::LoadThemeSettings() {
  ODTabCtrlSettings& s = g_odTabCtrl;
  SectionReader("ODTabCtrl")
      .Value("ColorBorder", s.crBorder)
      .Value("ColorSelTab", s.crSelTab)
      .Value("ColorBackTab", s.crBackTab)
      .Value("ColorTabText", s.crTabText)
      .Value("ColorBackTabText", s.crBackTabText)
      .Value("DefBkImage", s.nDefBkImage)
      .Value("FlipLeftOutImage", s.nFlipLeftOutImage)
      .Value("FlipLeftInImage", s.nFlipLeftInImage)
      .Value("FlipRightOutImage", s.nFlipRightOutImage)
      .Value("FlipRightInImage", s.nFlipRightInImage)
      .Value("FlipTopOutImage", s.nFlipTopOutImage)
      .Value("FlipTopInImage", s.nFlipTopInImage)
      .Value("FlipBottomOutImage", s.nFlipBottomOutImage)
      .Value("FlipBottomInImage", s.nFlipBottomInImage);
}

void ODScrollBarSettings::LoadThemeSettings() {
  SectionReader("ScrollBarEx").Value("FixedSliderSize", g_odScrollBar.nFixedSliderSize);
}

void ODRunClassLoaders() {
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
  static_assert(sizeof kLoaders / sizeof kLoaders[0] == 18, "eighteen class loaders");
  for (auto pfn : kLoaders) pfn();
}
