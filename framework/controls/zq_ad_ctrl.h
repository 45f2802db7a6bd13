// The advertisement control's wrapper, its check and the showing of the
// server's advertisement records.
//   CZQAdCtrl        the dispatch calls, and VerifyControl (the challenge)
//   ParseAdRecord    a record into its prepared form (texts made local addresses)
//   ShowAd           one record in one control; DispatchAd: in every matching control
#pragma once

#include "afx/wnd.h"
#include "framework/controls/zq_ad_record.h"

#include <memory>
#include <string>

// The frame's control (created hidden, empty rectangle).
constexpr UINT ZQ_IDC_AD_CONTROL = 29725;
// The converter's last argument for the banner caption.
constexpr UINT ZQ_AD_CAPTION_CODEPAGE = 950;

class CZQAdCtrl : public CWnd {
  DECLARE_DYNCREATE(CZQAdCtrl)

 public:
  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
              CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;

  // operations; a control without a window does nothing and reports slot 0
  long GetSlotId();
  void SetKey(long nKey);
  void SetOwnerWnd(long hWndOwner);
  void SetChallengeDate(long nDate);
  long Challenge(long nTick);
  void ShowBanner(long nAdId, LPCSTR pszImage, LPCSTR pszLink, LPCSTR pszCaption, long nValue1,
                  long nValue2);
  void ShowPage(long nAdId, LPCSTR pszAddress, long n0, long n20, long nMilliseconds);
  void ShowPopup(long nAdId, LPCSTR pszAddress, long n4, long hWndOwner, long nSize1, long nSize2,
                 long nMilliseconds, long bMode2);
  void ShowSizedPage(long nAdId, LPCSTR pszAddress, long nSize1, long nSize2, long n20,
                     long nMilliseconds, long bMode4);

  // The challenge with today's date and the tick count; only a control that
  // answers by our rule is given the owner window and the key. 1 when it did.
  BOOL VerifyControl(CWnd* pOwner, long nKey);
};

// The prepared record; none without a record or for one that is cut short.
std::unique_ptr<ZQPreparedAd> ParseAdRecord(const BYTE* pRecord, size_t cbRecord,
                                            LPCSTR pszReplace1, LPCSTR pszReplace2);
void ShowAd(const BYTE* pRecord, size_t cbRecord, LPCSTR pszReplace1, LPCSTR pszReplace2,
            CZQAdCtrl* pControl);
// Asks each existing control for its slot and shows the record in those that match.
void DispatchAd(const BYTE* pRecord, size_t cbRecord, LPCSTR pszReplace1, LPCSTR pszReplace2,
                int nCount, CZQAdCtrl* const* ppControls);
