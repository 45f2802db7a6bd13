// CODListView: a document view whose whole client area is an owner-draw list
// inside a scroll-bar container, so a document/view program can show a themed
// list with themed bars. The view's creation style chooses the list's styles.
#pragma once

#include "odctrl/od_list_ctrl.h"
#include "odctrl/od_sb_container.h"

#include "afx/frame.h"

class CODListView : public CView {
  DECLARE_DYNCREATE(CODListView)

 public:
  CODListView() = default;
  ~CODListView() override;
  // A subclass that supplies a list of its own makes the view create nothing.
  virtual CODListCtrl* GetListCtrl() { return &m_list; }
  CSBContainerWnd& Container() { return m_container; }
  BOOL IsInitialised() const { return m_bInitialised; }
  DWORD GetListStyle() const { return m_dwListStyle; }

  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  void OnInitialUpdate() override;
  void OnDraw(CDCHandle* /*pDC*/) override {}

 protected:
  void OnSize(UINT nType, int cx, int cy) override;
  void OnSetFocus(CWnd* pOldWnd) override;
  BOOL OnEraseBkgnd(CDCHandle* /*pDC*/) override { return TRUE; }

 private:
  BOOL m_bInitialised = FALSE;
  CSBContainerWnd m_container;
  CODListCtrl m_list;  // declared after the container: destroyed first
  DWORD m_dwListStyle = 0;
};
