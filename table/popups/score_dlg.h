// The score sheet: a colour-keyed popup over the table with the players' totals
// and one recorded round at a time, paged by the mouse wheel, newest first.
// The frame creates it once, hidden (CreateSheet); the document adds a round at
// each result (AddRoundResult); the history icon shows it (ShowNewest).
#pragma once

#include "afx/dialog.h"
#include "table/popups/popup_support.h"
#include "table/popups/score_sheet.h"

#include <functional>
#include <memory>
#include <string>

// The head of the sheet: each side's current name and total score.
struct ScoreHead {
  std::string names[kScoreSides];  // by side
  int totals[kScoreSides] = {};    // by side
};

class CScoreDlg : public CDialog {
  DECLARE_DYNAMIC(CScoreDlg)

 public:
  enum { IDD = 302 };
  CScoreDlg();
  ~CScoreDlg() override;

  // ---- operations ----
  BOOL CreateSheet(CWnd* pParent);  // hidden
  // Where the head's names and totals come from (the active document).
  void SetHeadSource(std::function<ScoreHead()> source) { m_headSource = std::move(source); }
  // One round from per-side arrays; nothing without scores or places. Neither
  // repaints nor moves the shown round.
  void AddRoundResult(int nCounter, const int* anScore, const int* anPlace, const int* anDouble);
  // Centres the sheet on its parent, shows the newest round.
  void ShowNewest();

  static int LevelUpForTeam(int a, int b) { return ::LevelUpForTeam(a, b); }
  const ScoreBook& Book() const { return m_book; }
  const RECT& CloseRect() const { return m_rcClose; }

 protected:
  BOOL OnInitDialog() override;
  void OnPaint() override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
  LRESULT OnNcHitTest(CPoint point) override;
  LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);  // the sheet's picture into a DC
  // The background, relative to the program's folder.
  virtual const char* BackgroundFile() const { return "theme\\score\\scorebk.png"; }
  DECLARE_MESSAGE_MAP()

 private:
  void PaintTo(HDC hDC);
  void LoadPictures();
  void DrawHead(Gdiplus::Graphics& g, const RECT& rc);
  void DrawRound(Gdiplus::Graphics& g, const RECT& rc, const ScoreRecord& r);
  void DrawScroll(Gdiplus::Graphics& g, const RECT& rc);

  // The painters' fonts, made at the first paint; the sheet's own, so they go
  // with it.
  struct SheetFonts;
  std::unique_ptr<SheetFonts> m_pFonts;

  std::unique_ptr<Gdiplus::Bitmap> m_pImgBack;
  std::unique_ptr<Gdiplus::Bitmap> m_pImgClose;
  RECT m_rcClose{};
  std::unique_ptr<Gdiplus::Bitmap> m_pImgScrollBack;
  std::unique_ptr<Gdiplus::Bitmap> m_pImgScroll;
  std::unique_ptr<Gdiplus::Bitmap> m_pImgDouble;
  bool m_bPicturesLoaded = false;
  ScoreBook m_book;
  std::function<ScoreHead()> m_headSource;
};
