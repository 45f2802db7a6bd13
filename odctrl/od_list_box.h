// CODListBox ("ODListBox"): the library's self-drawn list box on the scroll
// control base, which scrolls it and paints it through an off-screen buffer.
// Items carry a text and a frame of an image strip; the hot item follows the
// mouse and the keys; with an owner-draw style the owner measures and paints
// the items; multiple and extended selection; the list-box notifications go
// to the parent.
#pragma once

#include "odctrl/od_list_box_model.h"
#include "odctrl/od_scroll_ctrl.h"

#include "framework/paint/zq_dib_surface.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

constexpr const char* kODListBoxClass = "ODListBox";
constexpr WORD ODLBN_CLICK = 1006;
// A colour the list box does not fill with.
constexpr COLORREF kODListBoxNoFill = 0xFFFFFFFFu;

enum class ODListBoxColor : int { kNormalBk, kSelBk, kNormalText, kSelText, kHotText, kCount };

class CODListBox : public CODScrollCtrl {
  DECLARE_DYNCREATE(CODListBox)

 public:
  enum { kLineSize = 14 };

  CODListBox();
  ~CODListBox() override;

  static void LoadThemeSettings();
  // Each colour the owner has not fixed takes the theme's.
  void ApplyThemeColors();

  // Items
  int AddString(const char* pszText, DWORD dwData = 0);
  // A null text makes an item without text (an image only).
  int InsertString(int nIndex, const char* pszText, DWORD dwData = 0);
  BOOL DeleteString(int nIndex);
  void ResetContent();
  BOOL SetItemImage(int nIndex, int nImage, ODListBoxImagePos pos);
  int GetCount() const { return m_model.GetCount(); }
  const CODListBoxItem* GetItem(int nIndex) const { return m_model.GetItem(nIndex); }
  DWORD GetItemData(int nIndex) const;
  int GetItemHeight(int nIndex) const { return m_model.GetItemHeight(nIndex); }
  std::string GetText(int nIndex) const;
  // In content coordinates; FALSE outside the list.
  BOOL GetItemRect(int nIndex, RECT* pRect) const;
  BOOL IsItemVisible(int nIndex, RECT* pRect, BOOL bPartial);
  int GetFirstVisible();
  int ItemFromPoint(int x, int y);

  // Selection
  int GetCurSel() const { return m_model.GetCurSel(); }
  void SetCurSel(int nIndex);
  void SetSel(int nIndex, BOOL bSelect);
  void ClearSelection() { m_model.ClearSelection(); }
  BOOL IsSelected(int nIndex) const { return m_model.IsSelected(nIndex); }
  std::vector<int> GetSelection() const { return m_model.GetSelection(); }
  int GetHotItem() const { return m_model.GetHot(); }
  int GetAnchor() const { return m_model.GetAnchor(); }
  void SetTopIndex(int nIndex);

  // Looks
  // The strip's frames are nFrameWidth wide and as high as the bitmap, which
  // stays the caller's; a null bitmap takes the strip away.
  BOOL SetImageStrip(HBITMAP hStrip, int nFrameWidth);
  const CZQSpriteSheet* GetImageStrip() const { return m_pStrip.get(); }
  void SetItemWidth(int nWidth);  // 0: the client width
  int GetItemWidth() const { return m_nItemWidth; }
  void SetTextIndent(int nIndent);
  int GetTextIndent() const { return m_nTextIndent; }
  // The owner's own colour: a theme change leaves it alone from then on.
  void SetColor(ODListBoxColor which, COLORREF cr);
  COLORREF GetColor(ODListBoxColor which) const { return m_crColors[int(which)]; }
  void SetNotify(BOOL bNotify) { m_bNotify = bNotify; }
  BOOL GetNotify() const { return m_bNotify; }

  // The scroll position in 32 bits, or with bTrack the thumb's tracking position.
  int GetScrollPos32(int nBar, BOOL bTrack = FALSE);
  int SetScrollPos32(int nBar, int nPos, BOOL bRedraw = TRUE);

  // Overridables: the owner-draw styles' hooks, empty here.
  virtual void MeasureItem(LPMEASUREITEMSTRUCT /*lpMIS*/) {}
  virtual void DrawItem(LPDRAWITEMSTRUCT /*lpDIS*/) {}

 protected:
  void OnDraw(HDC hDC) override;
  const char* GetWndClassName() const override { return kODListBoxClass; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int OnCreated();
  void ClickAt(UINT nFlags, CPoint pt);
  void HoverAt(CPoint pt);
  void KeyDown(UINT nKey);
  void Resized();
  void ScrollMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void Notify(WORD nCode);
  ODListBoxSelMode SelMode() const;
  bool IsOwnerDraw() const;
  int ClientWidth() const;
  // The client rectangle in content coordinates, narrowed to the item width.
  RECT VisibleArea();
  void MeasureAll();
  void MeasureOne(int nIndex);
  void UpdateScrollSizes();
  void DrawOwnerItems(HDC hDC, const RECT& visible);
  void DrawItems(HDC hDC, const RECT& visible);
  void DrawOneItem(HDC hDC, int nIndex, const RECT& rcItem);

  CODListBoxModel m_model;
  int m_nItemWidth = 0;
  CSize m_pageSize;
  CSize m_lineSize{kLineSize, kLineSize};
  int m_nMeasuredWidth = -1;
  std::unique_ptr<CZQSpriteSheet> m_pStrip;
  int m_nTextIndent = 0;
  COLORREF m_crColors[int(ODListBoxColor::kCount)] = {};
  LOGFONTA m_font = {};
  BOOL m_bFixed[int(ODListBoxColor::kCount)] = {};
  BOOL m_bNotify = TRUE;
};
