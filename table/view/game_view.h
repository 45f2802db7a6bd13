// CGameView: the table view. The view logic (table/logic) decides; this class
// owns the window, the table's pictures, the card renderer and the back buffer,
// and paints the whole table from the one layout:
//   game_view.cpp        window, child controls, messages, the window primitives
//   game_view_paint.cpp  the paint pipeline: the still layer, seats, cards,
//                        buttons, the result panel and the centre message
// The back buffer is a bitmap compatible with the window's DC, rebuilt only while
// m_bReDraw is set; WM_PAINT copies it and draws the screen overlays.
#pragma once

#include "afx/wnd.h"
#include "framework/controls/zq_avatar.h"
#include "framework/paint/zq_bitmap.h"
#include "framework/paint/zq_card_renderer.h"
#include "framework/widgets/zq_clock_static.h"
#include "framework/widgets/zq_cool_button.h"
#include "framework/widgets/zq_float_text.h"
#include "framework/widgets/zq_tooltip.h"
#include "table/frame/ad_keys.h"
#include "table/logic/table_view_logic.h"
#include "table/view/blink_button.h"
#include "table/view/bubble_tip.h"
#include "table/view/table_images.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CGameView;
class CNoticeBar;
class CZQMemoryReport;

// The card-face code of a card key 0..53 (0 for any other key), and the key of a
// record: byColor x 13 + byWhat, the jokers 52 and 53.
int CardFaceCode(int nKey);
int CardKey(const CardRecord& card);

// Child controls of the view.
constexpr UINT IDC_ZQ_NOTICE_HOST = 102;
constexpr UINT IDC_ZQ_FLOAT_TEXT = 107;
constexpr UINT IDC_ZQ_CLOCK = 1057;
constexpr UINT IDC_ZQ_BLINK = 1030;
constexpr UINT IDB_ZQ_BLINK = 184;
constexpr UINT IDB_ZQ_TABLE_PALETTE = 160;
constexpr UINT IDC_ZQ_SHOW_CARD = 1012;
// The avatar control's figure at the table.
constexpr long kTableAvatarFigure = 20045;
// The tooltip of the show-card button.
constexpr UINT IDS_ZQ_SHOW_CARD_TIP = 9007;
// With ZENDRAL_MEMORY_FILE set: the table writes its memory report each second.
constexpr UINT ZQTIMER_MEMORY_REPORT = 190;
// The face names of the view's fonts.
constexpr UINT IDS_ZQ_SMALL_FONT_FACE = 57672;
constexpr UINT IDS_ZQ_TABLE_FONT_FACE = 29931;
// Resources of the clock.
constexpr UINT IDB_ZQ_CLOCK_DIGITS = 176;
constexpr UINT IDW_ZQ_CLOCK_WARN = 173;
constexpr UINT IDW_ZQ_CLOCK_END = 177;
// A tribute card's flight across the table: pixels and milliseconds a step.
constexpr int kTransferStep = 10;
constexpr int kTransferPauseMs = 5;

// The view's window: every message goes to its CGameView.
class CGameViewWnd : public CWnd {
 public:
  explicit CGameViewWnd(CGameView* pView) : m_pView(pView) {}

 protected:
  int OnCreate(LPCREATESTRUCT lpcs) override;
  void OnDestroy() override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDCHandle*) override { return TRUE; }
  void OnSize(UINT nType, int cx, int cy) override;
  void OnTimer(UINT_PTR nId) override;
  void OnMouseMove(UINT nFlags, CPoint pt) override;
  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnLButtonUp(UINT nFlags, CPoint pt) override;
  void OnLButtonDblClk(UINT nFlags, CPoint pt) override;
  void OnRButtonDown(UINT nFlags, CPoint pt) override;
  void OnSetFocus(CWnd* pOldWnd) override;
  HBRUSH OnCtlColor(CDCHandle* pDC, CWnd* pWnd, UINT nCtlColor) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  CGameView* m_pView;
};

class CGameView : public CTableViewLogic {
 public:
  explicit CGameView(CZendralDoc* pDoc);
  ~CGameView() override;
  CGameView(const CGameView&) = delete;
  CGameView& operator=(const CGameView&) = delete;

  // attributes
  CGameViewWnd m_wnd{this};
  CZQClockStatic m_clock;
  CZQFloatText m_floatText;
  CWnd m_wndNotice;
  CBubbleTipWnd m_bubbleTip;
  CBlinkButton m_blink;         // the turn marker
  CCoolButton m_btnShowCard;    // kept hidden
  CCoolButton m_btnDirection;   // "to counter-clockwise", shown after a switch
  CCoolButton m_btnDirection2;  // "to clockwise"
  CZQToolTipCtrl m_toolTip;
  CZQAvatarFrame m_avatar[kSideCount];  // by side; none without the avatar control
  CTableImages m_pictures;              // the table's pictures
  // The scrolling notice bar at the top centre (game_view_popups.cpp).
  CNoticeBar* m_pNoticeBar = nullptr;
  CZQCardRenderer m_cardRenderer;
  CZQBitmap m_bmpPalette;  // bitmap 160 of the resources, when they hold one
  CZQBitmap m_bmpPass;     // the pass mark: its size places an empty row of played cards
  CFont m_fontSmall;       // 12 x 6, made with the view
  CFont m_fontButton;      // 16 x 8, made with its window
  CFont m_fontTable;       // 14 x 7, made with its window; selected while the table is rebuilt
  BOOL m_bFirstPaint = TRUE;
  BOOL m_bInSetup = FALSE;
  BOOL m_bLevelAnnounceEffect = FALSE;  // the announcement's animation was asked for
  BOOL m_bResultSoundPlayed = FALSE;    // once per shown result
  int m_nRebuilds = 0;                  // back-buffer rebuilds, for tests and benchmarks
  int m_nAnimationFrames = 0;           // steps the card animations put on the screen, for tests

  // ---- creation ------------------------------------------------------------------------
  // A child (or, without a parent, a top-level window) of the given client size;
  // then the initial update. Pictures from strSkinFolder's "theme", else
  // strFallback's.
  BOOL Create(HWND hParent, const RECT& rc, const std::string& strSkinFolder,
              const std::string& strFallback);
  HWND GetSafeHwnd() const { return m_wnd.GetSafeHwnd(); }
  // The folder whose "theme" holds what the skin's lacks.
  const std::string& GetFallbackFolder() const { return m_strFallback; }

  // ---- painting --------------------------------------------------------------------------
  // The paint pipeline onto a DC of the window (WM_PAINT's, or any other).
  void OnDraw(HDC hDC);
  // Rebuilds the back buffer now.
  void RebuildBackBuffer();
  // Moves a strip of cards from one top-left corner to another on hDC (a DC of
  // the window), nStep pixels and a pause of nPauseMs each step, over what the
  // screen showed; blocks until done. The cards stay there until the next paint.
  void AnimateCards(HDC hDC, const CardRecord* pCards, int nCount, ZQPt from, ZQPt to, int nStep,
                    int nPauseMs);
  HDC GetBackDC() const { return m_hBackDC; }
  HBITMAP GetBackBitmap() const { return m_hBackBitmap; }
  // The client area as the window shows it (back buffer and overlays), the caller's.
  HBITMAP ComposeClient();
  // Writes the client area as the window shows it (back buffer and overlays) to a PNG.
  BOOL WriteClientPng(const char* pszPath);
  // For the tests that check what a change invalidated: while the test records
  // are on (ZQSetTestRecords), the invalidations are gathered into a region and
  // each take hands over what they covered since the last one (client
  // coordinates). Off, nothing is kept.
  HRGN TakeInvalidRegion();
  // The table's pictures, card faces, buffers and fonts, by owner.
  void ReportMemory(CZQMemoryReport& r) const;

  // ---- the document's operations that need the window ----------------------------------------
  void InvalidateView(BOOL bErase) override;
  void UpdateView() override;
  // The seat's avatar shows the picture of its player's status flags.
  void UpdateAvatarStatus(int nSide) override;
  void SetClock(int nSeconds) override { m_nClockSeconds = nSeconds; }
  void ShowClockFrame(BOOL bShow) override;
  void StartClock(int nSeconds) override;
  void StopClock() override;
  BOOL MoveClockTo(int x, int y) override;
  void StartTimer(UINT nId, UINT nMilliseconds) override;
  void StopTimer(UINT nId) override;
  void SendGameMessage(const char* pszText) override;
  // The focus to the view's window, which hands it on to the chat pane.
  void TakeFocus() override;
  void ShowBubbleTipForTest(const char* pszText, ZQPt pt, int x2, int y2) {
    ShowBubbleTip(pszText, pt, x2, y2);
  }
  // WM_USER+301: the centre text for three seconds.
  LRESULT OnGameMessage(const char* pszText);

  // The card renderer and the table's pictures, from strSkinFolder's "theme",
  // else strFallback's; the layout takes the sizes it places by.
  void LoadThemeImages(const std::string& strSkinFolder, const std::string& strFallback);

  // The first showing of the table: the room's notice, the ready phase, the
  // background music.
  void OnInitialUpdate();
  // A line of the view's in the chat pane.
  void AddChatText(const char* pszText, COLORREF colour, int nSize) override;

  // ---- window messages (from CGameViewWnd) -----------------------------------------------
  // FALSE when the floating text or the notice host cannot be made.
  BOOL OnWindowCreated();
  // The view keeps no focus of its own: the chat pane takes it.
  void OnWindowSetFocus();
  void OnWindowSize(int cx, int cy);
  void OnWindowTimer(UINT nId);
  void OnWindowCommand(UINT nId);
  // The view's own commands (its form's buttons, its keys): FALSE for any other,
  // which the caller hands on.
  BOOL OnViewCommand(UINT nId);
  void OnCardTransferPosted(WPARAM wParam, LPARAM lParam);

 protected:
  // ---- window primitives of the view logic ---------------------------------------------------
  void InvalidateRect(const ZQRect& rc, BOOL bErase) override;
  void ShowNoticeControl() override;
  void AddFloatText(const char* pszText) override;
  BOOL MoveTurnMarker(int nSlot) override;
  void PostCardTransfer(const CardRecord& card, int nToSide, int nFromSide) override;
  void CaptureMouse() override;
  void ReleaseMouse() override;
  BOOL HasMouseCapture() override;
  void OpenWindow(TableWindow w) override;
  BOOL AvatarContains(int nSide, ZQPt pt) override;
  void PostAvatarMessage(int nSide, UINT nMsg, WPARAM wParam) override;
  void AddNoticeText(const char* pszText) override;
  void UpdateClockWindow() override;
  ZQPt ClientToScreen(ZQPt pt) override;
  // Through the shell, as a link's address is (the feedback command checked it).
  void OpenAddress(const char* pszAddress) override;
  void AnimateCardTransfer(const CardRecord& card, int nFromSide, int nToSide) override;
  BOOL IsBubbleTipVisible() override;
  BOOL ShowChildWindow(UINT nId, BOOL bShow, ZQRect* pRect) override;
  void PlaceAvatars() override;
  void SetHandCursor() override;
  void FocusAvatar(int nSide) override;
  // Empty shown names from the chat control's user list, then the layout again.
  void RefreshPlayerNames() override;
  void ShowBubbleTip(const char* pszText, ZQPt pt, int x2, int y2) override;

  // The setup command: the three switches through the setup dialog, then
  // into the document, the music and "sound.ini".
  virtual void OnSetup();
  // The dialog's run: IDOK when confirmed; the switches in and out.
  virtual int RunSetupDialog(int* pnSound, int* pnGif, int* pnMusic);

 public:
  void ApplySetup(int nSound, int nGif, int nMusic);

 protected:
 private:
  friend class CGameViewWnd;
  // ---- the pipeline's painters (game_view_paint.cpp) ---------------------------------------
  // The buffers' size; they are made (again) at the next rebuild.
  void SizeBuffers(int cx, int cy);
  // The back buffer at that size, unless it is there; FALSE when it cannot be.
  BOOL CreateBuffers();
  // The band's clean copy, made at its first use; FALSE when it cannot be.
  BOOL CreateBand();
  void FreeBuffers();
  void DrawTable(HDC hDC);
  // The first paint realises the palette picture's palette.
  void InitPaintOnce();
  void DrawCentre(HDC hDC);
  // The centre's countdown: the clock's whole seconds, painted from here on.
  int CentreCountdown();
  void DrawCardCounter(HDC hDC);
  void DrawCounterTime(HDC hDC);
  void DrawDecorationTip(HDC hDC, int nSide);
  void DrawAllTableCards(HDC hDC);
  void DrawTableCards(HDC hDC, int nSide);
  void DrawSeatPanel(HDC hDC, int nSide);
  void DrawOwnHand(HDC hDC);
  void DrawClock(HDC hDC, int nSlot);
  void DrawRobotMark(HDC hDC, int nSlot);
  void DrawButtons(HDC hDC);
  void DrawSeatMarks(HDC hDC, int nSide);
  void DrawKangGongMark(HDC hDC, int nSlot);
  void DrawCardCount(HDC hDC, int nSide);
  void DrawLevels(HDC hDC);
  void DrawResult(HDC hDC);
  void DrawGameMessage(HDC hDC);
  void DrawCard(HDC hDC, const CardRecord& card, int x, int y, BOOL bShade, BOOL bBack);
  void DrawSeconds(HDC hDC, int x, int y, int nSeconds);
  // One card of a run of cards drawn in order, later ones over earlier ones.
  struct CardDraw {
    const CardRecord* pCard;
    int x, y;
    BOOL bShade, bBack;
  };
  void DrawCardRun(HDC hDC, const CardDraw* pCards, int nCount);
  BOOL CacheFace(HDC hDC, int nCode);
  // The face's three bands (corner rows, middle, corner rows), each as far as given.
  void DrawFace(HDC hDC, int nCode, int x, int y, const RECT* pBands);
  void Text(HDC hDC, const char* pszText, int x, int y, int nHeight, BOOL bBold, COLORREF cr,
            UINT nAlign = TA_LEFT, const char* pszFace = nullptr);
  HFONT Font(const char* pszFace, int nHeight, BOOL bBold);
  void ExcludeAvatarWindows(HDC hDC);
  void PrintAvatarWindows(HDC hDC);
  // The child buttons are windows of their own: the table's copy leaves them out.
  void ExcludeChildButtons(HDC hDC);
  // The child buttons' pictures into a copy of the client area.
  void DrawChildButtons(HDC hDC);
  // The floating text and the notice host: FALSE when either cannot be made.
  BOOL CreateHostWindows();
  void CreateChildButtons();
  void CreateAvatars();
  // The child windows to the layout's places, when those changed.
  void PlaceChildWindows();
  CCoolButton* ChildButton(UINT nId);
  void PlayResultSound();
  void PostResultStrip(BOOL bShown);
  // The frame hides the strip while the window is minimised or hidden: the next
  // paint tells it the strip's place again.
  void ForgetResultStrip() { m_bStripKnown = FALSE; }
  // At the start of a WM_PAINT, with the area it repaints.
  void OnPaintBegun(const RECT& rcPaint);
  // The window is hidden, or its top-level window minimised.
  BOOL IsAway() const;
  // ---- the windows around the table (game_view_popups.cpp) ---------------------------------
  void CreateNoticeBar(int cx);
  void PlaceNoticeBar(int cx);
  void DestroyNoticeBar();
  void OpenPopup(TableWindow w);

  ZQSize m_sizeBuffers;  // the client size the buffers are (to be) made for
  HDC m_hBackDC = nullptr;
  HBITMAP m_hBackBitmap = nullptr;
  HGDIOBJ m_hOldBack = nullptr;
  HDC m_hBandDC = nullptr;
  HBITMAP m_hBandBitmap = nullptr;
  HGDIOBJ m_hOldBand = nullptr;
  int m_nBandTop = 0, m_nBandWidth = 0, m_nBandHeight = 0;
  BOOL m_bBandStale = TRUE;    // the band was not copied since the last rebuild
  HBITMAP m_hShade = nullptr;  // 80 x 108, black at alpha 70 with round corners
  std::map<std::string, HFONT> m_fonts;
  void RecordInvalid(const ZQRect& rc);
  HRGN m_hInvalid = nullptr;
  // The window's whole client area waits for the next paint (with erasing):
  // a further invalidation adds nothing to it.
  BOOL m_bAllInvalid = FALSE;
  BOOL m_bAllInvalidErase = FALSE;
  std::string m_strSkinFolder, m_strFallback;
  BOOL m_bCapture = FALSE;
  static constexpr int kFaceCodes = 0x50;
  HBITMAP m_ahFaces[kFaceCodes] = {};             // the card faces drawn so far, by code
  std::pair<int, int> m_aFaceOpaque[kFaceCodes];  // the opaque rows of each face
  HDC m_ahFaceDC[kFaceCodes] = {};                // each face's own DC, the face selected
  HGDIOBJ m_ahFaceOld[kFaceCodes] = {};
  HDC m_hShadeDC = nullptr;
  HGDIOBJ m_hShadeOld = nullptr;
  BOOL m_bRebuilding = FALSE;
  HFONT m_hBackFont = nullptr;  // the font the back buffer holds while rebuilt
  ZQRect m_rcPlacedShowCard;
  ZQRect m_arcPlacedAvatar[kSideCount];
  BOOL m_bStripKnown = FALSE;
  POINT m_ptStrip = {0, 0};
  // The records of card transfers posted to the window and not yet handled:
  // the view holds them, so those still queued when it goes go with it.
  std::vector<std::unique_ptr<CardRecord>> m_postedCards;
};
