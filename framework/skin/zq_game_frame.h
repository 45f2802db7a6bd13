// CZQGameFrameWnd: the base of the game's main frame. A frame without a system
// frame: its border and title bar are painted from the theme section "Frame"
// (eight images, an inactive top row, optionally shaped corners), sizing and
// dragging are answered by its own hit testing, a strip of caption buttons sits
// at the top right, and the system menu opens from a hot spot and carries an
// About item. It hides and shows itself, and every skinned dialog of this
// process, when the lobby asks.
// CZQFrameBorderWnd: the hidden child that keeps the client layout inside the
// painted borders and routes system-menu choices back to the frame.
#pragma once

#include "afx/cstring.h"
#include "afx/frame.h"
#include "afx/gdi.h"
#include "framework/paint/zq_bitmap.h"
#include "framework/skin/zq_caption_buttons.h"
#include "framework/skin/zq_frame_geometry.h"

#include <windows.h>

#include <memory>

constexpr LONG ZQ_GAME_FRAME_MARK = 65230;  // GWL_USERDATA of the game frame
constexpr const char* ZQ_LOBBY_MESSAGE_NAME = "ZQ_LOBBYFINDGAME_MESSAGE_ID";
constexpr UINT ID_ZQ_FRAME_BORDER = 29720;
constexpr UINT ID_ZQ_FRAME_AD = 29725;
constexpr UINT IDI_ZQ_FRAME_ICON = 29894;
// Caption button commands.
constexpr UINT ID_ZQ_FRAME_HELP = 29736;
constexpr UINT ID_ZQ_FRAME_MIN = 29737;
constexpr UINT ID_ZQ_FRAME_MAX = 29738;
constexpr UINT ID_ZQ_FRAME_CLOSE = 29739;
constexpr UINT ID_ZQ_FRAME_SETUP = 29748;
constexpr UINT ID_ZQ_FRAME_CUSTOM_BASE = 29754;  // custom button n: base + n
constexpr int ZQ_FRAME_CUSTOM_BUTTONS = 10;
// Tool ids of the tips: set-up's resource string, the custom buttons' own texts.
constexpr UINT IDS_ZQ_FRAME_SETUP_TIP = 29937;  // "设置"
constexpr UINT ID_ZQ_FRAME_CUSTOM_TIP_FIRST = 29948;
constexpr UINT ID_ZQ_FRAME_CUSTOM_TIP_LAST = 29957;
constexpr int ZQ_FRAME_TIP_CHARS = 80;

// The lobby's show/hide command carried in the registered message's lParam.
enum class ZQLobbyFrameCommand { Hide = 0, Show = 1 };

class CZQFrameBorderWnd : public CWnd {
 public:
  // attributes: the painted border, set by the frame from its images
  int m_nTop = 0;
  int m_nLeft = 0;
  int m_nRight = 0;
  int m_nBottom = 0;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

// The advertisement slot of the frame; the program installs the real control.
class IZQFrameAd {
 public:
  virtual ~IZQFrameAd() = default;
  // Creates the control as child nID of the frame with an empty rectangle.
  virtual BOOL CreateAd(CWnd* pFrame, UINT nID) = 0;
  // The control's challenge with the frame and key 1.
  virtual BOOL CheckAd(CWnd* pFrame, long nKey) = 0;
};
using ZQFrameAdFactory = std::unique_ptr<IZQFrameAd> (*)();
// Null: the frame has no advertisement.
void ZQSetFrameAdFactory(ZQFrameAdFactory pfnFactory);

// The framework About dialog (a window above this folder), installed by the program.
using ZQFrameAboutRunner = void (*)(CWnd* pParent, UINT nIconId);
void ZQSetFrameAboutRunner(ZQFrameAboutRunner pfnRunner);

class CZQGameFrameWnd : public CFrameWnd {
  DECLARE_DYNAMIC(CZQGameFrameWnd)

 public:
  CZQGameFrameWnd();
  ~CZQGameFrameWnd() override;

  // operations
  // Loads the icon (0: IDI_ZQ_FRAME_ICON) and sets it as small and big icon.
  void SetFrameIcon(UINT nIconId);
  // A separator and the string's item in the system menu; nothing for an empty string.
  void AddAboutMenu(UINT nStringId);
  // Stores the keys, writes the non-zero ones to the profile and, with key 1,
  // creates the advertisement.
  void SetAdKeys(DWORD dwKey1, DWORD dwKey2, DWORD dwKey3);
  // The key of "Frame" names a file: a full path with ":", else under the theme folder.
  static BOOL LoadThemeImage(CZQBitmap& bitmap, const char* pszSection, const char* pszKey);

  // attributes
  SIZE m_sizeMinTrack{770, 570};  // the derived frame may change it
  int GetCanNotChangeWidth() const { return m_nCanNotChangeWidth; }
  BOOL IsLobbyHidden() const { return m_bLobbyHidden; }
  CZQCaptionButtons& GetCaptionButtons() { return m_captionButtons; }
  int GetMaxButtonIndex() const { return m_nMaxButton; }
  UINT GetAboutCommand() const { return m_nAboutCmd; }
  UINT GetIconId() const { return m_nIconId; }
  const CZQFrameBorderWnd& GetBorderWnd() const { return m_wndBorder; }
  CZQBitmap& GetSplitterImage() { return m_bmpSplitter; }
  const char* GetTip(int nIndex) const;
  // The hot region of the system menu, in client coordinates (the frame's).
  HRGN GetSysMenuRgn() const { return m_hSysMenuRgn; }
  // A new region of the frame's painted shape in client coordinates (caller deletes).
  HRGN CreateFrameRgn() const;
  // The lobby's registered message.
  static UINT GetLobbyMessage();

  // overridables
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const override;

 protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDCHandle* pDC) override;
  void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) override;
  void OnNcPaint() override;
  void OnWindowPosChanged(WINDOWPOS* lpwndpos) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
  void OnActivateApp(BOOL bActive, DWORD dwThreadId) override;
  BOOL OnNcActivate(BOOL bActive) override;
  void OnGetMinMaxInfo(MINMAXINFO* lpMMI) override;
  LRESULT OnNcHitTest(CPoint point) override;
  void OnNcMouseMove(UINT nHitTest, CPoint point) override;
  void OnNcLButtonUp(UINT nHitTest, CPoint point) override;
  void OnNcLButtonDown(UINT nHitTest, CPoint point) override;
  void OnNcRButtonDown(UINT nHitTest, CPoint point) override;
  void OnNcLButtonDblClk(UINT nHitTest, CPoint point) override;
  void OnSysCommand(UINT nID, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnDestroy() override;
  LRESULT OnLobbyMessage(WPARAM wParam, LPARAM lParam);
  void OnFrameSetup();
  void OnFrameHelp();
  void OnFrameMin();
  void OnFrameMax();
  void OnFrameClose();
  DECLARE_MESSAGE_MAP()

  // implementation
 private:
  void ResetLook();
  BOOL LoadFrameImages();
  BOOL AddCaptionButtons();
  void ReadTitleSettings();
  void BuildCornerRegions();
  void LayoutHitRects();
  void InvalidateFrame();
  void DrawBorder(CDCHandle dc, int W, int H);
  void DrawTitle(CDCHandle dc, int W);
  // Minimise, maximise or restore with the system's animation off.
  void ShowWithoutAnimation(int nShowCmd);
  void ToggleMaximized();
  void TrackSystemMenu(CPoint ptScreen);
  BOOL NeedText(NMHDR* pNMHDR, LRESULT* pResult);
  CPoint ToClient(CPoint ptScreen) const;

  CZQFrameBorderWnd m_wndBorder;
  std::unique_ptr<IZQFrameAd> m_pAd;
  BOOL m_bLobbyHidden = FALSE;
  HICON m_hIcon = nullptr;
  UINT m_nIconId = IDI_ZQ_FRAME_ICON;
  UINT m_nAboutCmd = 0;
  DWORD m_dwKey[3] = {};
  int m_nCanNotChangeWidth = 0;
  CFont m_fontTitle;
  COLORREF m_crTitle = RGB(0, 0, 0);
  int m_nTitleHeight = 21;
  int m_nSysBtnRight = 6;
  int m_nSysBtnTop = 3;
  BOOL m_bAnomalyFrame = TRUE;
  BOOL m_bAnomalyFrameBottom = FALSE;
  BOOL m_bTitleAlignLeft = FALSE;
  int m_nTitleX = 0;
  int m_nTitleY = 0;
  CZQBitmap m_bmpSplitter;
  ZQFrameSizes m_sizes;
  CZQBitmap m_bmpFrame[ZQFP_COUNT];
  CZQBitmap m_bmpInactive[3];
  HRGN m_hCornerRgn[4] = {};  // top-left, top-right, bottom-left, bottom-right
  HRGN m_hSysMenuRgn = nullptr;
  int m_nMaxButton = -1;
  char m_szTips[ZQ_FRAME_CUSTOM_BUTTONS][ZQ_FRAME_TIP_CHARS] = {};
  BOOL m_bShowTitleIcon = TRUE;
  CZQCaptionButtons m_captionButtons;
  ZQFrameHitRects m_hitRects;  // screen coordinates
};
