// The table pane: the view the main frame's splitter puts on its left.
#pragma once

#include "afx/frame.h"

#include <memory>

class CGameView;

// The table pane: a view of the document that holds the table view's window
// over its whole client area and hands it to the document.
class CGameViewPane : public CView {
  DECLARE_DYNCREATE(CGameViewPane)

 public:
  CGameViewPane() = default;
  ~CGameViewPane() override;

  CGameView* GetGameView() const { return m_pGameView.get(); }
  void OnDraw(CDCHandle*) override {}
  // The table's first showing (CGameView::OnInitialUpdate).
  void OnInitialUpdate() override;
  // The frame's commands (its keys) reach the table view; the others go on.
  BOOL OnCmdMsg(WPARAM wParam, LPARAM lParam) override;
  // The printed page: the table as its window shows it, as large as the page allows.
  void OnPrint(CDCHandle* pDC, SIZE sizePage) override;

 protected:
  int OnCreate(LPCREATESTRUCT lpcs) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnDestroy() override;
  BOOL OnEraseBkgnd(CDCHandle*) override { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<CGameView> m_pGameView;
};
