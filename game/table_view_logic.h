// CTableViewLogic: what the table view does for the document without drawing:
// its side of a phase change, the button states, the own hand's selection and
// arranged groups, the timers the document starts and the player's commands.
// The real view derives from it and supplies the painting primitives; tests and
// the table host use a recording one.
#pragma once

#include "game/table_view_iface.h"

class CZendralDoc;

class CTableViewLogic : public CZQTableView {
 public:
  explicit CTableViewLogic(CZendralDoc* pDoc) : m_pDoc(pDoc) {}

  CZendralDoc* GetDocument() const { return m_pDoc; }

  // attributes
  int m_anButtonState[4] = {};  // take-out, pass, search, cannot-take
  BOOL m_bShowStart = FALSE;
  BOOL m_bPlateChoice = FALSE;  // six cards read two ways: the player chooses
  CString m_strNotice;

  // ---- the document's operations ------------------------------------------------
  void SetSchedule(int nSchedule) override;
  void ShowStartButton(BOOL bShow) override;
  void SetButtonState(int nButton, int nState) override;
  void SetCurrentSide(int nSide) override;
  void PlaceClock() override;
  void ClosePopup() override {}
  BOOL ShowNoticeWindow(CString strText) override;
  void ShowNotice(const char* pszText) override;
  int CountSelected() override;
  void DeselectAll() override;
  void SetHandCards(const CardRecord* pCards, int nCount) override;
  void RemoveCards(const CardRecord* pCards, int nCount) override;
  BOOL RemoveColumnCard(int nValue) override;

  void EnablePassButton(BOOL bEnable);
  void EnableSearchButton(BOOL bEnable);
  void AddHandCard(const CardRecord& card);

  // ---- timers and the card transfer ---------------------------------------------------
  // One tick of a timer of the view.
  void OnTimer(UINT nId);
  // A tribute card moves from the giver's to the receiver's hand.
  void OnCardTransfer(const CardRecord& card, int nToSide, int nFromSide);

  // ---- the player's commands ----------------------------------------------------------
  void ToggleHandCard(int nValue);
  void ToggleColumnCard(int nValue);
  void OnTakeOut();
  void OnStart();
  void OnPass();
  void OnHint();
  void OnSortOrder();
  void CancelTrust();
  void OnTrustButton();
  // The tribute or return-tribute button, in its phase: TRUE when the card went out.
  BOOL OnTributeButton();
  // The result panel's continue button, in phase 9.
  void OnContinueButton();
  void OnWatchToggle();
  void OnArrange();
  void OnRestore();
  // The six-card question: three consecutive pairs (FALSE) or two triples (TRUE).
  void OnPlateChoice(BOOL bTriples);

 protected:
  // ---- painting primitives of the real view ---------------------------------------------
  virtual void InvalidateStartButton() = 0;
  virtual void InvalidateTributeButton(int nButton) = 0;
  virtual void InvalidateClockArea() = 0;
  virtual void ShowNoticeControl() = 0;
  virtual void AddFloatText(const char* pszText) = 0;
  // The turn marker: FALSE while its window does not exist.
  virtual BOOL MoveTurnMarker(int nSlot) = 0;
  // Timers 104 and 105 hand each card over through WM_USER+302.
  virtual void PostCardTransfer(const CardRecord& card, int nToSide, int nFromSide) = 0;

  void ClearColumnSelection();
  void SelectCardsLike(const CardRecord* pCards, int nCount);
  void ReplayTributeResult(const ZQTributeResultCopy& copy, BOOL bClearPlayed);
  void ResortMiddle(BOOL bDeselect);

  CZendralDoc* m_pDoc;
};
