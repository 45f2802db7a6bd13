// The help pages window: a colour-keyed popup of picture pages of the rules
// under four tabs, with arrows, page numbers and a close button. The frame
// creates it once hidden (CreateHidden); the view's help button calls
// ShowCentred (main window).
#pragma once

#include "afx/dialog.h"
#include "table/popups/help_book.h"
#include "table/popups/popup_support.h"

#include <memory>

class CHelpDlg : public CDialog {
 public:
  enum { IDD = 214 };
  CHelpDlg() = default;
  ~CHelpDlg() override;

  BOOL CreateHidden(CWnd* pParent) { return Create(IDD, pParent); }
  void ShowCentred(CWnd* pOver);

  const HelpBook& Book() const { return m_book; }
  // After a paint: where the parts stand (client coordinates).
  const RECT& CloseRect() const { return m_rcClose; }
  const RECT& TabRect(int k) const { return m_tabs[k].rc; }
  const RECT& PrevRect() const { return m_rcPrev; }
  const RECT& NextRect() const { return m_rcNext; }

 protected:
  BOOL OnInitDialog() override;
  void OnPaint() override;
  LRESULT OnNcHitTest(CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  using Picture = std::unique_ptr<Gdiplus::Bitmap>;
  struct Tab {
    Picture on, off;
    RECT rc{};
    Picture pages[6];
    bool abPageLoaded[6] = {};
  };
  HelpHit HitAt(POINT pt) const;
  void PaintTo(HDC hDC);
  // The pictures around the pages, decoded at the first paint; a page when drawn.
  void LoadFrame();
  const Picture& Page(int nTab, int nPage);

  Picture m_back, m_close;
  RECT m_rcClose{};
  Tab m_tabs[kHelpTabs];
  Picture m_left, m_leftNo, m_right, m_rightNo;
  RECT m_rcPrev{}, m_rcNext{};
  bool m_bFrameLoaded = false;
  HelpBook m_book;
};
