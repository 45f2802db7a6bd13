// The standard controls, thinly: each method is one message to the control.
//   CStatic, CButton, CEdit, CComboBox, CListBox, and the common controls' CTabCtrl
// A control object gets its window by Create or by subclassing a dialog's
// control (DDX_Control, SubclassDlgItem); from then on the control's
// messages, and the notifications it sends its parent (reflected), reach the
// object's message map.
#pragma once

#include "afx/cstring.h"
#include "afx/wnd.h"

#include <windows.h>

#include <commctrl.h>

#include <cassert>

// A label or picture. The setters return the previous image handle, and the caller remains
// responsible for freeing both the old and the new one.
class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)

 public:
  // The default id 0xFFFF suits labels that the program never looks up by id.
  BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID = 0xFFFF) {
    return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
  }
  HBITMAP SetBitmap(HBITMAP hBitmap) {
    return HBITMAP(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, LPARAM(hBitmap)));
  }
  HBITMAP GetBitmap() const { return HBITMAP(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)); }
  // Uses STM_SETICON, which takes the handle in wParam with no image type, unlike STM_SETIMAGE
  // above.
  HICON SetIcon(HICON hIcon) { return HICON(SendMessage(STM_SETICON, WPARAM(hIcon))); }
  HICON GetIcon() const { return HICON(SendMessage(STM_GETICON)); }
};

// Push buttons, check boxes and radio buttons share this class; the style passed to Create decides
// which one the window is.
class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)

 public:
  BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
  }
  // BST_UNCHECKED (0), BST_CHECKED (1) or BST_INDETERMINATE (2), the last only for three-state
  // buttons.
  int GetCheck() const { return int(SendMessage(BM_GETCHECK)); }
  void SetCheck(int nCheck) { SendMessage(BM_SETCHECK, WPARAM(nCheck)); }
  UINT GetState() const { return UINT(SendMessage(BM_GETSTATE)); }
  // Changes only the pressed look; no click is sent to the parent.
  void SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, WPARAM(bHighlight)); }
  // The low byte holds the BS_ type and some of its flags: a visible BS_AUTOCHECKBOX with
  // BS_LEFTTEXT gives 0x23, with WS_VISIBLE masked off.
  UINT GetButtonStyle() const { return UINT(GetStyle() & 0xFF); }
  void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) {
    SendMessage(BM_SETSTYLE, WPARAM(nStyle), LPARAM(bRedraw));
  }
  // Returns the bitmap set before, or null. The button shows the new one but doesn't take over its
  // ownership.
  HBITMAP SetBitmap(HBITMAP hBitmap) {
    return HBITMAP(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, LPARAM(hBitmap)));
  }
  HBITMAP GetBitmap() const { return HBITMAP(SendMessage(BM_GETIMAGE, IMAGE_BITMAP)); }
  HICON SetIcon(HICON hIcon) { return HICON(SendMessage(BM_SETIMAGE, IMAGE_ICON, LPARAM(hIcon))); }

  // overridables
  // Paints an owner-drawn button (BS_OWNERDRAW): the parent's WM_DRAWITEM
  // for this button comes here.
  virtual void DrawItem(LPDRAWITEMSTRUCT) {}
  // Routes WM_DRAWITEM to DrawItem and reports it handled; a derived class that overrides this
  // must call it for DrawItem to keep working.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// Positions count characters from 0, and a selection's end is the position just after its last
// character.
class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)

 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
  }
  // Selects characters nStartChar..nEndChar (-1: to the end) and, unless
  // bNoScroll, scrolls the caret into view.
  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE) {
    // SetSel(0, -1) selects everything; a start of -1 removes the selection.
    SendMessage(EM_SETSEL, WPARAM(nStartChar), LPARAM(nEndChar));
    if (!bNoScroll) SendMessage(EM_SCROLLCARET);
  }
  void GetSel(int& nStartChar, int& nEndChar) const {
    // The control writes full 32-bit positions through these pointers, while the message's return
    // value has only 16 bits for each. With just the second character selected they are 1 and 2.
    DWORD dwStart = 0, dwEnd = 0;
    SendMessage(EM_GETSEL, WPARAM(&dwStart), LPARAM(&dwEnd));
    nStartChar = int(dwStart);
    nEndChar = int(dwEnd);
  }
  // With nothing selected the text goes in at the caret. Unless bCanUndo is TRUE, Undo can't take
  // the change back.
  void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE) {
    SendMessage(EM_REPLACESEL, WPARAM(bCanUndo), LPARAM(lpszNewText));
  }
  // Limits what the user can type or paste, not text set by the program; 0 restores the control's
  // maximum.
  void SetLimitText(UINT nMax) { SendMessage(EM_SETLIMITTEXT, nMax); }
  UINT GetLimitText() const { return UINT(SendMessage(EM_GETLIMITTEXT)); }
  // At least 1, even for an empty control.
  int GetLineCount() const { return int(SendMessage(EM_GETLINECOUNT)); }
  // Nonzero when the style was changed, not the previous state.
  BOOL SetReadOnly(BOOL bReadOnly = TRUE) {
    return BOOL(SendMessage(EM_SETREADONLY, WPARAM(bReadOnly)));
  }
  // The BYTE cast stops a char above 127 from being sign-extended: 0xB7 stays 0xB7 instead of
  // widening to a huge WPARAM. A zero makes the typed text visible again.
  void SetPasswordChar(char ch) { SendMessage(EM_SETPASSWORDCHAR, WPARAM(BYTE(ch))); }
  // The control sets this flag when the user edits the text; SetModify(FALSE) restarts the
  // tracking, for example after a save.
  BOOL GetModify() const { return BOOL(SendMessage(EM_GETMODIFY)); }
  void SetModify(BOOL bModified = TRUE) { SendMessage(EM_SETMODIFY, WPARAM(bModified)); }
  BOOL Undo() { return BOOL(SendMessage(EM_UNDO)); }
  void Clear() { SendMessage(WM_CLEAR); }
  void Copy() { SendMessage(WM_COPY); }
  void Cut() { SendMessage(WM_CUT); }
  void Paste() { SendMessage(WM_PASTE); }
};

// Items are addressed by index from 0. Failures come back as CB_ERR (-1), or CB_ERRSPACE (-2) when
// storage runs out, so test for a negative result.
class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)

 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID);
  }
  int GetCount() const { return int(SendMessage(CB_GETCOUNT)); }
  int GetCurSel() const { return int(SendMessage(CB_GETCURSEL)); }
  // -1 clears the selection, and the result is then CB_ERR although nothing went wrong.
  int SetCurSel(int nSelect) { return int(SendMessage(CB_SETCURSEL, WPARAM(nSelect))); }
  // Returns the index the item really got, which under CBS_SORT need not be the last; use it for a
  // following SetItemData.
  int AddString(LPCSTR lpszString) { return int(SendMessage(CB_ADDSTRING, 0, LPARAM(lpszString))); }
  // Inserts at nIndex without sorting, even under CBS_SORT; -1 appends.
  int InsertString(int nIndex, LPCSTR lpszString) {
    return int(SendMessage(CB_INSERTSTRING, WPARAM(nIndex), LPARAM(lpszString)));
  }
  // Returns the number of items left. Later items move down by one, so delete from the end when
  // removing several.
  int DeleteString(UINT nIndex) { return int(SendMessage(CB_DELETESTRING, nIndex)); }
  void ResetContent() { SendMessage(CB_RESETCONTENT); }
  // Matches the beginning of an item regardless of case. The search starts after nStartAfter and
  // wraps round to the top; -1 searches from the first item.
  int FindString(int nStartAfter, LPCSTR lpszString) const {
    return int(SendMessage(CB_FINDSTRING, WPARAM(nStartAfter), LPARAM(lpszString)));
  }
  // Like FindString, but the whole item must match, still regardless of case.
  int FindStringExact(int nStartAfter, LPCSTR lpszString) const {
    return int(SendMessage(CB_FINDSTRINGEXACT, WPARAM(nStartAfter), LPARAM(lpszString)));
  }
  // Searches as FindString does and also selects the hit; without a match the selection stays as
  // it was.
  int SelectString(int nStartAfter, LPCSTR lpszString) {
    return int(SendMessage(CB_SELECTSTRING, WPARAM(nStartAfter), LPARAM(lpszString)));
  }
  // The length excludes the terminator, so a buffer for GetLBText needs one char more.
  int GetLBTextLen(int nIndex) const { return int(SendMessage(CB_GETLBTEXTLEN, WPARAM(nIndex))); }
  int GetLBText(int nIndex, LPSTR lpszText) const {
    return int(SendMessage(CB_GETLBTEXT, WPARAM(nIndex), LPARAM(lpszText)));
  }
  void GetLBText(int nIndex, CString& rString) const;
  // A stored value of -1 can't be told from CB_ERR.
  DWORD_PTR GetItemData(int nIndex) const {
    return DWORD_PTR(SendMessage(CB_GETITEMDATA, WPARAM(nIndex)));
  }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return int(SendMessage(CB_SETITEMDATA, WPARAM(nIndex), LPARAM(dwItemData)));
  }
  // Index -1 means the selection field; the list's items use 0, or their own index under
  // CBS_OWNERDRAWVARIABLE.
  int GetItemHeight(int nIndex) const { return int(SendMessage(CB_GETITEMHEIGHT, WPARAM(nIndex))); }
  int SetItemHeight(int nIndex, UINT cyItemHeight) {
    return int(SendMessage(CB_SETITEMHEIGHT, WPARAM(nIndex), LPARAM(cyItemHeight)));
  }
  void ShowDropDown(BOOL bShowIt = TRUE) { SendMessage(CB_SHOWDROPDOWN, WPARAM(bShowIt)); }
  BOOL GetDroppedState() const { return BOOL(SendMessage(CB_GETDROPPEDSTATE)); }
  BOOL LimitText(int nMaxChars) { return BOOL(SendMessage(CB_LIMITTEXT, WPARAM(nMaxChars))); }
};

// The counterpart of CComboBox with LB_ messages. GetCurSel and SetCurSel are for single-selection
// lists, SetSel and GetSelCount for multiple-selection ones.
class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)

 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
  }
  int GetCount() const { return int(SendMessage(LB_GETCOUNT)); }
  // LB_ERR (-1) when a single-selection list has nothing selected.
  int GetCurSel() const { return int(SendMessage(LB_GETCURSEL)); }
  int SetCurSel(int nSelect) { return int(SendMessage(LB_SETCURSEL, WPARAM(nSelect))); }
  // As in the combo box, a sorted list (LBS_SORT) decides the position, and the returned index
  // tells where the item went.
  int AddString(LPCSTR lpszItem) { return int(SendMessage(LB_ADDSTRING, 0, LPARAM(lpszItem))); }
  int InsertString(int nIndex, LPCSTR lpszItem) {
    return int(SendMessage(LB_INSERTSTRING, WPARAM(nIndex), LPARAM(lpszItem)));
  }
  // Returns the remaining count and shifts the later items down by one.
  int DeleteString(UINT nIndex) { return int(SendMessage(LB_DELETESTRING, nIndex)); }
  void ResetContent() { SendMessage(LB_RESETCONTENT); }
  // A prefix search that ignores case and wraps round past the end; -1 starts at the first item.
  int FindString(int nStartAfter, LPCSTR lpszItem) const {
    return int(SendMessage(LB_FINDSTRING, WPARAM(nStartAfter), LPARAM(lpszItem)));
  }
  int FindStringExact(int nStartAfter, LPCSTR lpszItem) const {
    return int(SendMessage(LB_FINDSTRINGEXACT, WPARAM(nStartAfter), LPARAM(lpszItem)));
  }
  int SelectString(int nStartAfter, LPCSTR lpszItem) {
    return int(SendMessage(LB_SELECTSTRING, WPARAM(nStartAfter), LPARAM(lpszItem)));
  }
  int GetTextLen(int nIndex) const { return int(SendMessage(LB_GETTEXTLEN, WPARAM(nIndex))); }
  // The caller's buffer must hold GetTextLen(nIndex) + 1 chars; the CString overload takes care of
  // that.
  int GetText(int nIndex, LPSTR lpszBuffer) const {
    return int(SendMessage(LB_GETTEXT, WPARAM(nIndex), LPARAM(lpszBuffer)));
  }
  void GetText(int nIndex, CString& rString) const;
  DWORD_PTR GetItemData(int nIndex) const {
    return DWORD_PTR(SendMessage(LB_GETITEMDATA, WPARAM(nIndex)));
  }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return int(SendMessage(LB_SETITEMDATA, WPARAM(nIndex), LPARAM(dwItemData)));
  }
  int GetTopIndex() const { return int(SendMessage(LB_GETTOPINDEX)); }
  int SetTopIndex(int nIndex) { return int(SendMessage(LB_SETTOPINDEX, WPARAM(nIndex))); }
  // Positive when the item is selected, 0 when it isn't, LB_ERR for a bad index.
  int GetSel(int nIndex) const { return int(SendMessage(LB_GETSEL, WPARAM(nIndex))); }
  // The message takes the flag in wParam and the index in lParam, the reverse of the other item
  // messages here. An index of -1 applies the flag to all items.
  int SetSel(int nIndex, BOOL bSelect = TRUE) {
    return int(SendMessage(LB_SETSEL, WPARAM(bSelect), LPARAM(nIndex)));
  }
  // LB_ERR on a single-selection list, so don't use the result as a count there.
  int GetSelCount() const { return int(SendMessage(LB_GETSELCOUNT)); }
  int GetItemHeight(int nIndex) const { return int(SendMessage(LB_GETITEMHEIGHT, WPARAM(nIndex))); }
  // The height travels in the low word of lParam. The index matters only under
  // LBS_OWNERDRAWVARIABLE; otherwise it must be 0.
  int SetItemHeight(int nIndex, UINT cyItemHeight) {
    return int(SendMessage(LB_SETITEMHEIGHT, WPARAM(nIndex), MAKELPARAM(cyItemHeight, 0)));
  }
};

// A tab control shows only the tabs; the program places the pages itself, with AdjustRect giving
// the area for them. The window must exist before these methods are used, which the asserts check
// in debug builds.
class CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)

 public:
  // Registers the common controls' tab class first.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetItemCount() const {
    assert(::IsWindow(m_hWnd));
    return int(SendMessage(TCM_GETITEMCOUNT));
  }
  // The caller sets mask to choose the fields wanted; for text, pszText and cchTextMax must
  // describe a buffer as well.
  BOOL GetItem(int nItem, TCITEMA* pTabCtrlItem) const {
    assert(::IsWindow(m_hWnd));
    return BOOL(SendMessage(TCM_GETITEMA, WPARAM(nItem), LPARAM(pTabCtrlItem)));
  }
  BOOL SetItem(int nItem, TCITEMA* pTabCtrlItem) {
    assert(::IsWindow(m_hWnd));
    return BOOL(SendMessage(TCM_SETITEMA, WPARAM(nItem), LPARAM(pTabCtrlItem)));
  }
  // The new tab's index, or -1.
  int InsertItem(int nItem, TCITEMA* pTabCtrlItem) {
    assert(::IsWindow(m_hWnd));
    return int(SendMessage(TCM_INSERTITEMA, WPARAM(nItem), LPARAM(pTabCtrlItem)));
  }
  int InsertItem(int nItem, LPCSTR lpszItem) {
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    // The structure is shared with reading calls, so its pointer isn't const; inserting only reads
    // the text.
    item.pszText = const_cast<LPSTR>(lpszItem);
    return InsertItem(nItem, &item);
  }
  BOOL DeleteItem(int nItem) {
    assert(::IsWindow(m_hWnd));
    return BOOL(SendMessage(TCM_DELETEITEM, WPARAM(nItem)));
  }
  // Fails with FALSE for a bad index; on success the rectangle is in the tab control's client
  // coordinates.
  BOOL GetItemRect(int nItem, LPRECT lpRect) const {
    assert(::IsWindow(m_hWnd));
    return BOOL(SendMessage(TCM_GETITEMRECT, WPARAM(nItem), LPARAM(lpRect)));
  }
  int GetCurSel() const {
    assert(::IsWindow(m_hWnd));
    return int(SendMessage(TCM_GETCURSEL));
  }
  // The previously selected tab, or -1.
  int SetCurSel(int nItem) {
    assert(::IsWindow(m_hWnd));
    // Sends the parent no TCN_SELCHANGING or TCN_SELCHANGE, so the caller must switch the page
    // itself.
    return int(SendMessage(TCM_SETCURSEL, WPARAM(nItem)));
  }
  // The display area for a window rectangle (bLarger FALSE), or the window
  // rectangle for a display area (TRUE).
  void AdjustRect(BOOL bLarger, LPRECT lpRect) const {
    assert(::IsWindow(m_hWnd));
    // Changes the rectangle in place, so pass a copy if the original is still needed.
    SendMessage(TCM_ADJUSTRECT, WPARAM(bLarger), LPARAM(lpRect));
  }

  // overridables
  // Paints a tab of an owner-drawn tab control (TCS_OWNERDRAWFIXED): the
  // parent's WM_DRAWITEM for this control comes here.
  virtual void DrawItem(LPDRAWITEMSTRUCT) {}
  // Works as in CButton: the reflected WM_DRAWITEM ends in DrawItem, and other messages go on to
  // CWnd.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
