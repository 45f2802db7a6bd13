// The owner-drawn combo boxes: an edit box (the library's own edit), a drop
// button and a drop-down popup that talk to the parent with the system combo
// box's notifications.
// CODComboBox drops a list box (CODComboLB), CODComboList a list control
// (CODComboLC); each popup holds its list in a scroll-bar container.
#pragma once

#include "odctrl/od_edit.h"
#include "odctrl/od_list_box.h"
#include "odctrl/od_list_ctrl.h"
#include "odctrl/od_sb_container.h"

#include "afx/controls.h"
#include "afx/msgmap.h"
#include "afx/wnd.h"

#include <windows.h>

#include <string>

constexpr UINT kODComboDropButtonId = 4317;
// The list drop-down's Enter, passed to the owner combo as a command code.
constexpr WORD kODComboListEnter = 0xF7FC;

// The drop button. The face of a drop-down list passes its presses on to it, but
// the release then lands on the face, outside the button, where a system button
// does not click: for such a combo the button completes that click itself.
class CODComboDropButton : public CButton {
 protected:
  void OnLButtonUp(UINT nFlags, CPoint point) override;

 private:
  bool ReleasedOnTheFace(CPoint point) const;
};

class CODComboBase : public CODNcMgrWnd {
 public:
  ~CODComboBase() override;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, int nDropHeight = 120);

  // Accessors, in slot order: the drop-down popup, the edit box the combo keeps
  // its text in, the drop button and the face painter.
  virtual CWnd* GetDropDown() = 0;
  virtual CODEdit* GetEdit() { return &m_edit; }
  virtual HWND GetDropButton() const { return m_button.GetSafeHwnd(); }
  // The face of a drop-down-list combo: the selected text.
  virtual void DrawFace(HDC hDC, const RECT& rc);

  BOOL IsDropped() const { return m_bDropped; }
  BOOL IsDropDownList() const { return (GetStyle() & 3) == CBS_DROPDOWNLIST; }

  // Operations
  void Toggle();
  // Closing sends CBN_SELENDOK (OK path) or CBN_SELENDCANCEL, then CBN_CLOSEUP.
  void MarkClosed(bool bOk);
  void Notify(WORD nCode);
  // The text goes to the edit box and the parent hears CBN_SELCHANGE.
  void TakeText(const std::string& text);
  RECT DropRect() const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDropButton();
  void OnSetFocus(CWnd* pOldWnd) override;
  void OnKillFocus(CWnd* pNewWnd) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnSize(UINT nType, int cx, int cy) override;
  BOOL OnEraseBkgnd(CDCHandle* pDC) override;
  void OnPaint() override;
  LRESULT OnGetCurSel(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetCurSel(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  LRESULT OnDrawItemMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseActivateMsg(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  virtual BOOL CreateDropDown() = 0;
  virtual void OnOpening() {}
  virtual void OnOpened() {}
  virtual int GetCurSel() = 0;
  virtual int GetItemCount() = 0;
  // Selects a valid index and returns its text.
  virtual std::string SelectIndex(int nIndex) = 0;
  virtual void LoadLooks() = 0;
  // Whether a press at this point of the screen works the toggle: on the drop
  // button, or on the face of a drop-down list.
  bool IsToggleAt(POINT ptScreen) const;
  bool EditIsPassword();
  void LayOut(int cx, int cy);
  void RepaintEdit();
  // The background colour, for the face and the edit box alike.
  void SetBackColor(COLORREF cr);

  CODEdit m_edit;
  CODComboDropButton m_button;
  int m_nDropWidth = 0;
  int m_nDropHeight = 120;
  int m_nButtonWidth = 16;
  BOOL m_bDropped = FALSE;
  COLORREF m_crBack = CLR_INVALID;
  // The drop button's faces: out normally, in while pressed.
  void SetDropButtonImages(int nOutId, int nInId);
  void DrawDropButton(const DRAWITEMSTRUCT& dis) const;
  HBITMAP m_hButtonOut = nullptr;
  HBITMAP m_hButtonIn = nullptr;
};

class CODComboBox;
class CODComboList;

// What both drop-downs are: a popup of the combo holding its list in a
// scroll-bar container over the whole client area, passing the wheel on, and
// closing the combo when it hides.
class CODComboDropDown : public CODNcMgrWnd {
  DECLARE_DYNAMIC(CODComboDropDown)

 public:
  CSBContainerWnd& Container() { return m_container; }

 protected:
  // The hidden popup, the combo its owner (none: a popup of its own).
  BOOL CreatePopup(CODComboBase* pOwner);
  // The list inside the container over rc; FALSE when it cannot be made.
  virtual BOOL CreateList(const RECT& rc) = 0;
  // Hides the popup and marks the owner combo closed.
  void Close(bool bOk);
  // The focus has left the drop-down: an open one closes on the cancel path.
  void Cancel();
  bool IsScrollBar(HWND hWnd);
  bool IsInside(HWND hWnd) const;

  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  BOOL OnEraseBkgnd(CDCHandle* pDC) override;
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point) override;
  DECLARE_MESSAGE_MAP()

  CODComboBase* m_pOwner = nullptr;
  CSBContainerWnd m_container;

 private:
  template <class TList>
  friend class CODDropDownList;
  // The list hList has lost the focus to hTo.
  void ListLostFocus(HWND hList, HWND hTo);
};

// A drop-down's list: it tells its drop-down where the focus goes when it leaves,
// since the popup hears nothing of that once the list has the focus.
template <class TList>
class CODDropDownList : public TList {
 public:
  explicit CODDropDownList(CODComboDropDown* pDropDown) : m_pDropDown(pDropDown) {}

 protected:
  void OnKillFocus(CWnd* pNewWnd) override {
    TList::OnKillFocus(pNewWnd);
    m_pDropDown->ListLostFocus(this->GetSafeHwnd(), pNewWnd ? pNewWnd->GetSafeHwnd() : nullptr);
  }

 private:
  CODComboDropDown* m_pDropDown;
};

// The list-box drop-down.
class CODComboLB : public CODComboDropDown {
  DECLARE_DYNCREATE(CODComboLB)

 public:
  BOOL Create(CODComboBox* pOwner);
  CODListBox& List() { return m_list; }
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL CreateList(const RECT& rc) override;
  void OnKillFocus(CWnd* pNewWnd) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CODComboBox* Owner() const;
  // An Up or Down key moves the list box's selection and the owner takes its text.
  void SendMoveKey(const MSG& msg);
  // Enter: the selection, else the hot item, is the owner's choice.
  void ChooseByEnter();
  CODDropDownList<CODListBox> m_list{this};
};

// The list-control drop-down.
class CODComboLC : public CODComboDropDown {
  DECLARE_DYNCREATE(CODComboLC)

 public:
  BOOL Create(CODComboList* pOwner);
  CODListCtrl& List() { return m_list; }
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL CreateList(const RECT& rc) override;
  void OnKillFocus(CWnd* pNewWnd) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 private:
  CODDropDownList<CODListCtrl> m_list{this};
};

class CODComboBox : public CODComboBase {
 public:
  static void LoadThemeSettings();
  CWnd* GetDropDown() override { return &m_dropDown; }
  CODComboLB& DropDown() { return m_dropDown; }
  CODListBox& List() { return m_dropDown.List(); }
  // The selected item is chosen: its text, even an empty one, goes to the edit box.
  void TakeSelectionText() { TakeText(List().GetText(List().GetCurSel())); }

 protected:
  BOOL CreateDropDown() override { return m_dropDown.Create(this); }
  void OnOpening() override;
  int GetCurSel() override { return List().GetCurSel(); }
  int GetItemCount() override { return List().GetCount(); }
  std::string SelectIndex(int nIndex) override;
  void LoadLooks() override;

 private:
  CODComboLB m_dropDown;
};

class CODComboList : public CODComboBase {
 public:
  static void LoadThemeSettings();
  CWnd* GetDropDown() override { return &m_dropDown; }
  CODComboLC& DropDown() { return m_dropDown; }
  CODListCtrl& List() { return m_dropDown.List(); }

 protected:
  BOOL CreateDropDown() override { return m_dropDown.Create(this); }
  void OnOpened() override;
  int GetCurSel() override;
  int GetItemCount() override { return List().Model().GetItemCount(); }
  std::string SelectIndex(int nIndex) override;
  void LoadLooks() override;

 private:
  CODComboLC m_dropDown;
};
