/*
 * Turns a server advertisement record into dispatch calls on an outside control, using
 * InvokeHelper and the control's dispatch ids. DispatchAd reads the slot id from the raw bytes,
 * asks the live controls for theirs and passes each match to ShowAd. ShowAd prepares the record
 * afresh for that control, then picks the banner or the page call by slot number. VerifyControl
 * stands apart from this path: its result is not stored here, so acting on a FALSE is up to the
 * caller.
 */
#include "framework/controls/zq_ad_ctrl.h"

#include "afx/app.h"
#include "afx/olecontrol.h"
#include "framework/controls/zq_control_host.h"
#include "framework/services/zq_codecvt.h"
#include "framework/services/zq_config.h"
#include "outside/zqcontrols/zq_ad_challenge.h"
#include "outside/zqcontrols/zq_control_dispids.h"

IMPLEMENT_DYNCREATE(CZQAdCtrl, CWnd)

namespace {

constexpr long kPageFlag0 = 0;
constexpr long kPageFlag20 = 20;
constexpr long kPopupFlag4 = 4;
constexpr long kMillisecondsPerSecond = 1000;

// A directory passes as well as a file, since it has attributes too. ZQPrepareAd gets this
// function as a callback, so the record code makes no file system calls itself.
bool FileExistsOnDisk(const std::string& strPath) {
  return ::GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// An empty text becomes a null argument. Otherwise the result points into the caller's buffer, so
// the prepared ad must outlive the dispatch call.
LPCSTR TextOrNull(const char* psz) { return *psz ? psz : nullptr; }

// Handles cross the dispatch call as VT_I4. Narrowing to 32 bits keeps the value because Windows
// handles have no more significant bits than that.
long HandleValue(const CWnd* pWnd) {
  return pWnd ? long(reinterpret_cast<INT_PTR>(pWnd->GetSafeHwnd())) : 0;
}

}  // namespace

// The window class name and the create context are ignored; the class id decides what is created.
BOOL CZQAdCtrl::Create(LPCSTR, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, CCreateContext*) {
  return CreateControl(ZQAdControlClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

long CZQAdCtrl::GetSlotId() {
  // Stays 0 when the call stores no result, so an unanswered query looks like slot 0. DispatchAd
  // therefore tests for a window before it asks.
  long n = 0;
  InvokeHelper(ZQAD_GET_SLOT_ID, DISPATCH_METHOD, VT_I4, &n, nullptr);
  return n;
}

void CZQAdCtrl::SetKey(long nKey) {
  // InvokeHelper reads its variable arguments by this list, so the entries must match the
  // arguments in type, number and order. The same holds for the other wrappers.
  static const BYTE params[] = VTS_I4;
  InvokeHelper(ZQAD_SET_KEY, DISPATCH_METHOD, VT_EMPTY, nullptr, params, nKey);
}

void CZQAdCtrl::SetOwnerWnd(long hWndOwner) {
  static const BYTE params[] = VTS_I4;
  InvokeHelper(ZQAD_SET_OWNER_WND, DISPATCH_METHOD, VT_EMPTY, nullptr, params, hWndOwner);
}

void CZQAdCtrl::SetChallengeDate(long nDate) {
  static const BYTE params[] = VTS_I4;
  InvokeHelper(ZQAD_SET_CHALLENGE_DATE, DISPATCH_METHOD, VT_EMPTY, nullptr, params, nDate);
}

long CZQAdCtrl::Challenge(long nTick) {
  static const BYTE params[] = VTS_I4;
  long n = 0;
  InvokeHelper(ZQAD_CHALLENGE, DISPATCH_METHOD, VT_I4, &n, params, nTick);
  return n;
}

void CZQAdCtrl::ShowBanner(long nAdId, LPCSTR pszImage, LPCSTR pszLink, LPCSTR pszCaption,
                           long nValue1, long nValue2) {
  static const BYTE params[] = VTS_I4 VTS_BSTR VTS_BSTR VTS_BSTR VTS_I4 VTS_I4;
  InvokeHelper(ZQAD_SHOW_BANNER, DISPATCH_METHOD, VT_EMPTY, nullptr, params, nAdId, pszImage,
               pszLink, pszCaption, nValue1, nValue2);
}

void CZQAdCtrl::ShowPage(long nAdId, LPCSTR pszAddress, long n0, long n20, long nMilliseconds) {
  static const BYTE params[] = VTS_I4 VTS_BSTR VTS_I4 VTS_I4 VTS_I4;
  InvokeHelper(ZQAD_SHOW_PAGE, DISPATCH_METHOD, VT_EMPTY, nullptr, params, nAdId, pszAddress, n0,
               n20, nMilliseconds);
}

void CZQAdCtrl::ShowPopup(long nAdId, LPCSTR pszAddress, long n4, long hWndOwner, long nSize1,
                          long nSize2, long nMilliseconds, long bMode2) {
  static const BYTE params[] = VTS_I4 VTS_BSTR VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4;
  InvokeHelper(ZQAD_SHOW_POPUP, DISPATCH_METHOD, VT_EMPTY, nullptr, params, nAdId, pszAddress, n4,
               hWndOwner, nSize1, nSize2, nMilliseconds, bMode2);
}

void CZQAdCtrl::ShowSizedPage(long nAdId, LPCSTR pszAddress, long nSize1, long nSize2, long n20,
                              long nMilliseconds, long bMode4) {
  static const BYTE params[] = VTS_I4 VTS_BSTR VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4;
  InvokeHelper(ZQAD_SHOW_SIZED_PAGE, DISPATCH_METHOD, VT_EMPTY, nullptr, params, nAdId, pszAddress,
               nSize1, nSize2, n20, nMilliseconds, bMode4);
}

// The date goes in before the tick because the expected answer depends on both. A wrong answer
// returns before the control has received the owner window or the key.
BOOL CZQAdCtrl::VerifyControl(CWnd* pOwner, long nKey) {
  if (!GetControlSite()) return FALSE;
  SYSTEMTIME st;
  ::GetLocalTime(&st);
  // Computed once and used both for the call and for the expected answer, so midnight passing in
  // between cannot cause a mismatch.
  DWORD dwDate = ZQAdChallengeDate(st.wYear, st.wMonth, st.wDay);
  DWORD dwTick = ::GetTickCount();
  SetChallengeDate(long(dwDate));
  // Compared as DWORD: ticks above 0x7FFFFFFF turn negative as long, but the cast back restores
  // the same bits.
  if (DWORD(Challenge(long(dwTick))) != ZQAdChallengeAnswer(dwDate, dwTick)) return FALSE;
  SetOwnerWnd(HandleValue(pOwner));
  SetKey(nKey);
  return TRUE;
}

// --- records ------------------------------------------------------------------------

std::unique_ptr<ZQPreparedAd> ParseAdRecord(const BYTE* pRecord, size_t cbRecord,
                                            LPCSTR pszReplace1, LPCSTR pszReplace2) {
  if (!pRecord) return nullptr;
  auto pAd = std::make_unique<ZQPreparedAd>();
  // The output is written on success alone, so a failure just frees the unfilled structure.
  if (!ZQPrepareAd(pRecord, cbRecord, ZQGetShareFolder(), pszReplace1, pszReplace2,
                   &FileExistsOnDisk, pAd.get()))
    return nullptr;
  return pAd;
}

namespace {

// The ad is not const because the caption is converted in place.
void ShowBannerAd(ZQPreparedAd& ad, CZQAdCtrl* pControl) {
  char* pszCaption = ad.szText[ZQ_AD_CAPTION];
  // Conversion needs a caption, a program running in code page 950 and a bound converter. If one
  // is lacking, the caption bytes go out as they arrived.
  if (*pszCaption && ZQGetProgramCodePage() == ZQ_AD_CAPTION_CODEPAGE && ZQIsCodeConverterBound()) {
    char szConverted[ZQ_AD_TEXT_SIZE];
    ZQTranStrCodePage(pszCaption, szConverted, int(sizeof szConverted), 936,
                      ZQ_AD_CAPTION_CODEPAGE);
    lstrcpynA(pszCaption, szConverted, int(ZQ_AD_TEXT_SIZE));
  }
  pControl->ShowBanner(long(ad.dwAdId), TextOrNull(ad.szText[ZQ_AD_IMAGE]),
                       TextOrNull(ad.szText[ZQ_AD_LINK]), TextOrNull(pszCaption), ad.wBanner1,
                       ad.wBanner2);
}

void ShowPageAd(const ZQPreparedAd& ad, CZQAdCtrl* pControl) {
  const char* pszPage = ad.szText[ZQ_AD_PAGE];
  if (!*pszPage) return;
  // A display time of 30 becomes 30000. The largest WORD, 65535, gives 65535000, which still fits
  // a long.
  long nMilliseconds = long(ad.wDisplayTime) * kMillisecondsPerSecond;
  // Both values must be zero to count as no size; 0 and 300 is still passed on as a size.
  bool bNoSize = ad.wSize1 == 0 && ad.wSize2 == 0;
  switch (ad.wPageMode) {
    case ZQ_AD_POPUP:
    case ZQ_AD_POPUP_MODE2: {
      // A popup without a size gets owner 0; with one, it gets the main window's handle, or 0 if
      // there is no main window.
      long hOwner = bNoSize ? 0 : HandleValue(AfxGetMainWnd());
      pControl->ShowPopup(long(ad.dwAdId), pszPage, kPopupFlag4, hOwner, ad.wSize1, ad.wSize2,
                          nMilliseconds, ad.wPageMode == ZQ_AD_POPUP_MODE2);
      break;
    }
    case ZQ_AD_PAGE_MODE3:
    case ZQ_AD_PAGE_MODE4:
      // Without a size, modes 3 and 4 make the same call. The mode makes a difference only in the
      // last argument of ShowSizedPage.
      if (bNoSize)
        pControl->ShowPage(long(ad.dwAdId), pszPage, kPageFlag0, kPageFlag20, nMilliseconds);
      else
        pControl->ShowSizedPage(long(ad.dwAdId), pszPage, ad.wSize1, ad.wSize2, kPageFlag20,
                                nMilliseconds, ad.wPageMode == ZQ_AD_PAGE_MODE4);
      break;
    // An unknown page mode shows nothing.
    default:
      break;
  }
}

}  // namespace

// The slot number alone chooses the kind: 0xFFFFF still goes to the banner, 0x100000 to the page.
// The control is tested first, because preparing a record may look for files on disk.
void ShowAd(const BYTE* pRecord, size_t cbRecord, LPCSTR pszReplace1, LPCSTR pszReplace2,
            CZQAdCtrl* pControl) {
  if (!pControl) return;
  std::unique_ptr<ZQPreparedAd> pAd = ParseAdRecord(pRecord, cbRecord, pszReplace1, pszReplace2);
  if (!pAd) return;
  // A failing call ends the show quietly: the calls give their HRESULT, nothing is thrown.
  if (pAd->dwSlotId < ZQ_AD_BANNER_SLOT_LIMIT)
    ShowBannerAd(*pAd, pControl);
  else
    ShowPageAd(*pAd, pControl);
}

void DispatchAd(const BYTE* pRecord, size_t cbRecord, LPCSTR pszReplace1, LPCSTR pszReplace2,
                int nCount, CZQAdCtrl* const* ppControls) {
  // Four bytes are enough to read the slot id here; ZQPrepareAd checks the full length later.
  if (!pRecord || cbRecord < 4 || !ppControls) return;
  // Low byte first: EB 03 00 00 gives 1003.
  DWORD dwSlotId = DWORD(pRecord[0]) | DWORD(pRecord[1]) << 8 | DWORD(pRecord[2]) << 16 |
                   DWORD(pRecord[3]) << 24;
  // There is no break after a match, so several controls with the same slot all show the ad.
  for (int i = 0; i < nCount; ++i) {
    CZQAdCtrl* pControl = ppControls[i];
    // A control without a window would report slot 0 and wrongly match a record for slot 0.
    if (!pControl || !pControl->GetSafeHwnd()) continue;
    if (DWORD(pControl->GetSlotId()) == dwSlotId)
      ShowAd(pRecord, cbRecord, pszReplace1, pszReplace2, pControl);
  }
}
