/*
 * Turns the items of a Windows menu into owner-drawn ones and paints them with the image of their
 * command beside the text. ConvertToOwnerDraw gives each item a record and stores its address in
 * the menu; MeasureItem and DrawItem get that address back, so a record must live as long as the
 * item that points to it. The images, their command numbers and the list of converted handles are
 * shared by all menus. Sub-menus are wrapped on demand by GetSubMenuAt and need a conversion of
 * their own.
 */
#include "odctrl/od_bitmap_menu.h"

#include "odctrl/od_skin_draw.h"

#include <algorithm>
#include <cctype>

IMPLEMENT_DYNAMIC(CODBitmapMenu, CObject)

namespace {

constexpr int kItemHeight = 20;
constexpr int kTextIndent = 24;
constexpr int kImageIndent = 2;

// The text starts right of the widest image.
int TextIndent(const CImageList& images) {
  // An image 16 wide needs 16 + 4 = 20, so the minimum of 24 holds; one 32 wide moves the text to
  // 36.
  return std::max<int>(kTextIndent, images.GetImageSize().cx + 2 * kImageIndent);
}
// Codes of the systems with flat menus, whose selection has its own colour.
constexpr int kOSOtherNT = 1;
constexpr int kOSNT51 = 7;

// The first call asks for the length alone. A result below 1 covers both an empty text and an item
// that has no string.
std::string MenuString(HMENU hMenu, UINT nPosition) {
  const int nLen = ::GetMenuStringA(hMenu, nPosition, nullptr, 0, MF_BYPOSITION);
  if (nLen < 1) return std::string();
  std::string s(size_t(nLen) * 2 + 2, '\0');
  const int nGot = ::GetMenuStringA(hMenu, nPosition, &s[0], int(s.size()), MF_BYPOSITION);
  // Cuts the spare room and the terminator, leaving what was really copied.
  s.resize(size_t(std::max(nGot, 0)));
  return s;
}

std::string Lower(std::string s) {
  // The cast matters: tolower is undefined for negative values, which bytes above 127 have where
  // char is signed.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// The class-wide members, made before the program's start-up code runs.
const int CODBitmapMenu::s_nOSVersionCode = CODBitmapMenu::GetOSVersionCode();
CImageList CODBitmapMenu::s_imageList;
std::vector<DWORD> CODBitmapMenu::s_imageCommands;
std::vector<HMENU> CODBitmapMenu::s_convertedHandles;

// Converts from the system code page to UTF-16. bHasText tells a null text from an empty one, as
// both leave strText empty.
void CODBitmapMenuData::SetText(const char* pszText) {
  bHasText = pszText != nullptr;
  strText.clear();
  if (!pszText) return;
  const int n = ::MultiByteToWideChar(CP_ACP, 0, pszText, -1, nullptr, 0);
  if (n <= 1) return;
  // The count includes the terminator: "Open" gives n = 5 and a string of 4.
  strText.resize(size_t(n - 1));
  ::MultiByteToWideChar(CP_ACP, 0, pszText, -1, &strText[0], n);
}

std::string CODBitmapMenuData::GetText() const {
  if (strText.empty()) return std::string();
  const int n = ::WideCharToMultiByte(CP_ACP, 0, strText.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string s(size_t(std::max(n - 1, 0)), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, strText.c_str(), -1, &s[0], n, nullptr, nullptr);
  return s;
}

// The handle leaves the shared list even if this object does not own the menu. Windows can reuse
// handle values, and a new menu with the same value would otherwise pass for converted.
CODBitmapMenu::~CODBitmapMenu() {
  s_convertedHandles.erase(
      std::remove(s_convertedHandles.begin(), s_convertedHandles.end(), m_hMenu),
      s_convertedHandles.end());
  if (m_bOwnsMenu && m_hMenu && ::IsMenu(m_hMenu)) ::DestroyMenu(m_hMenu);
}

void CODBitmapMenu::Attach(HMENU hMenu) { m_hMenu = hMenu; }

// Codes 0 and 2 to 4 are for the family with the high version bit set, 5 to 7 for NT 4, 5.0 and
// 5.1. Code 1 covers any other NT version and a failed query; DrawItem relies on 1 and 7.
int CODBitmapMenu::GetOSVersionCode() {
  const DWORD dwVersion = ::GetVersion();
  OSVERSIONINFOA info = {};
  info.dwOSVersionInfoSize = sizeof info;
  const bool bInfo = ::GetVersionExA(&info) != FALSE;
  const DWORD dwMajor = LOBYTE(LOWORD(dwVersion));
  if (dwVersion & 0x80000000u) {
    if (dwMajor < 4) return 0;
    if (!bInfo) return 2;
    if (info.dwMinorVersion == 10) return 3;
    if (info.dwMinorVersion == 90) return 4;
    return 2;
  }
  if (!bInfo) return 1;
  if (dwMajor == 4) return 5;
  if (dwMajor == 5 && info.dwMinorVersion == 0) return 6;
  if (dwMajor == 5 && info.dwMinorVersion == 1) return 7;
  return 1;
}

BOOL CODBitmapMenu::IsMenuConverted(const CODBitmapMenu* pMenu) {
  return pMenu && IsHandleConverted(pMenu->m_hMenu);
}

BOOL CODBitmapMenu::IsHandleConverted(HMENU hMenu) {
  return hMenu && std::find(s_convertedHandles.begin(), s_convertedHandles.end(), hMenu) !=
                      s_convertedHandles.end();
}

// Returns the image index or -1. The first bitmap fixes the image size of the shared list for all
// later ones.
int CODBitmapMenu::AddCommandImage(UINT nCommand, HBITMAP hBitmap, COLORREF crMask) {
  BITMAP bm = {};
  if (!hBitmap || !::GetObjectA(hBitmap, sizeof bm, &bm)) return -1;
  if (!s_imageList.GetSafeHandle() &&
      !s_imageList.Create(bm.bmWidth, bm.bmHeight, ILC_COLOR32 | ILC_MASK, 4, 4))
    return -1;
  const int nImage = s_imageList.Add(hBitmap, crMask);
  if (nImage < 0) return -1;
  // Keeps the command list parallel to the image list: image index 3 makes it 4 long, and skipped
  // places hold 0.
  s_imageCommands.resize(size_t(nImage) + 1, 0);
  s_imageCommands[size_t(nImage)] = nCommand;
  return nImage;
}

// The first match wins, so a second image added for the same command is not the one found.
int CODBitmapMenu::FindCommandImage(UINT nCommand) {
  for (size_t i = 0; i < s_imageCommands.size(); ++i)
    if (s_imageCommands[i] == nCommand) return int(i);
  return -1;
}

// The caller takes ownership of the record. If the item is owner-drawn, the menu keeps its bare
// address, so the record must not be freed while the item uses it.
CODBitmapMenuData* CODBitmapMenu::NewItemData(UINT nPosition, UINT uFlags, UINT_PTR nId,
                                              const std::string& strText) {
  auto* pData = new CODBitmapMenuData;
  pData->SetText(strText.c_str());
  pData->uFlags = uFlags;
  pData->nId = nId;
  ::ModifyMenuA(m_hMenu, nPosition, uFlags, nId,
                (uFlags & MF_OWNERDRAW) ? reinterpret_cast<LPCSTR>(pData) : nullptr);
  return pData;
}

// Hands the record over to the caller and leaves an empty slot in m_data. Items with equal keys,
// such as separators with key 0, thus get a different record each.
CODBitmapMenuData* CODBitmapMenu::TakeUnusedData(UINT_PTR nKey) {
  for (auto& pData : m_data) {
    if (pData && pData->nId == nKey && pData->nMark == 0) {
      pData->nMark = 1;
      return pData.release();
    }
  }
  return nullptr;
}

void CODBitmapMenu::SetAllMarks(int nValue) {
  for (auto& pData : m_data)
    if (pData) pData->nMark = nValue;
}

void CODBitmapMenu::DeleteUnmarkedData() {
  for (auto& pData : m_data)
    if (pData && pData->nMark == 0) pData.reset();
}

// May be run again after the menu has changed: items found again by key keep their records, new
// ones get fresh records, and leftovers are freed. It covers this menu level and not its
// sub-menus.
void CODBitmapMenu::ConvertToOwnerDraw() {
  if (!m_hMenu) return;
  SetAllMarks(0);
  // Filled in item order, so that a record's index is its item's position; GetMenuText and
  // FindMnemonic depend on that.
  std::vector<std::unique_ptr<CODBitmapMenuData>> fresh;
  for (int i = 0; i < ::GetMenuItemCount(m_hMenu); ++i) {
    const UINT uPos = UINT(i);
    const UINT uState = ::GetMenuState(m_hMenu, uPos, MF_BYPOSITION);
    // Read before the item is modified, because an owner-drawn item holds the record's address in
    // place of a text. Where this comes back empty, a reused record keeps its old text.
    const std::string strText = MenuString(m_hMenu, uPos);
    CODBitmapMenuData* pData = nullptr;
    // This test must come before the one for separators. For a popup the high byte of the state is
    // the item count, and a sub-menu of 8 items gives 0x0800, the same bit as MF_SEPARATOR.
    if (uState & MF_POPUP) {
      const UINT_PTR nKey = reinterpret_cast<UINT_PTR>(::GetSubMenu(m_hMenu, i));
      pData = TakeUnusedData(nKey);
      if (pData) {
        if (!strText.empty()) pData->SetText(strText.c_str());
      } else {
        // LOBYTE drops the item count, which would otherwise be read as flags.
        const UINT uFlags = (LOBYTE(uState) & ~MF_POPUP) | MF_POPUP | MF_OWNERDRAW | MF_BYPOSITION;
        pData = NewItemData(uPos, uFlags, nKey, strText);
      }
    } else if (uState & MF_SEPARATOR) {
      pData = TakeUnusedData(0);
      if (pData)
        ::ModifyMenuA(m_hMenu, uPos, pData->uFlags, 0, reinterpret_cast<LPCSTR>(pData));
      else
        pData = NewItemData(uPos, uState | MF_OWNERDRAW | MF_BYPOSITION | MF_SEPARATOR, 0, "");
    } else {
      const UINT_PTR nKey = ::GetMenuItemID(m_hMenu, i);
      const UINT uFlags = uState | MF_OWNERDRAW | MF_BYPOSITION;
      pData = TakeUnusedData(nKey);
      if (pData) {
        // The state is taken over anew, since the item may have been checked or greyed since the
        // last conversion.
        pData->uFlags = uFlags;
        if (!strText.empty()) pData->SetText(strText.c_str());
        ::ModifyMenuA(m_hMenu, uPos, uFlags, nKey, reinterpret_cast<LPCSTR>(pData));
      } else {
        pData = NewItemData(uPos, uFlags, nKey, strText);
      }
    }
    fresh.emplace_back(pData);
  }
  // Records in use have already moved to fresh, so this frees those that no item claimed.
  DeleteUnmarkedData();
  m_data = std::move(fresh);
  if (!IsHandleConverted(m_hMenu)) s_convertedHandles.push_back(m_hMenu);
}

// Searches depth first and returns the menu that directly holds the command, with the position
// counted in that menu. Popup items themselves never match. A failed search gives null and
// position -1.
CODBitmapMenu* CODBitmapMenu::FindMenuItem(UINT nId, int* pnPosition) {
  const int nCount = m_hMenu ? ::GetMenuItemCount(m_hMenu) : 0;
  for (int i = 0; i < nCount; ++i) {
    if (::GetSubMenu(m_hMenu, i)) {
      if (CODBitmapMenu* pSub = GetSubMenuAt(i))
        if (CODBitmapMenu* pFound = pSub->FindMenuItem(nId, pnPosition)) return pFound;
    } else if (::GetMenuItemID(m_hMenu, i) == nId) {
      if (pnPosition) *pnPosition = i;
      return this;
    }
  }
  if (pnPosition) *pnPosition = -1;
  return nullptr;
}

BOOL CODBitmapMenu::GetMenuText(UINT nIdOrPosition, std::string* pText, UINT uFlags) {
  int nPosition = int(nIdOrPosition);
  if (!(uFlags & MF_BYPOSITION)) {
    // A command inside a sub-menu is refused, because its position would index the records of
    // another menu.
    if (FindMenuItem(nIdOrPosition, &nPosition) != this) return FALSE;
  }
  const CODBitmapMenuData* pData = GetRecord(nPosition);
  if (!pData || !pText) return FALSE;
  *pText = pData->GetText();
  return TRUE;
}

CODBitmapMenu* CODBitmapMenu::GetSubMenuAt(int nPosition) {
  HMENU hSub = m_hMenu ? ::GetSubMenu(m_hMenu, nPosition) : nullptr;
  if (!hSub) return nullptr;
  // Reuses the wrapper made earlier for this handle, so its records survive between calls. The
  // pointer returned belongs to m_subs.
  for (auto& pSub : m_subs)
    if (pSub->m_hMenu == hSub) return pSub.get();
  // A wrapper only: the sub-menu is destroyed with its parent menu.
  auto pWrapper = std::make_unique<CODBitmapMenu>();
  pWrapper->m_hMenu = hSub;
  pWrapper->m_bOwnsMenu = false;
  m_subs.push_back(std::move(pWrapper));
  CODBitmapMenu* p = m_subs.back().get();
  return p;
}

// Finds the item for a typed key, as Windows cannot read the mnemonics of owner-drawn items. The
// key F gives the pattern "&f", which matches "&File" in lower case. The result holds the position
// and MNC_EXECUTE, or 0 if nothing fits.
LRESULT CODBitmapMenu::FindMnemonic(char cKey, UINT uFlags, CODBitmapMenu* pMenu) {
  if (!pMenu || !(uFlags & MF_POPUP)) return 0;
  const std::string strPattern = Lower(std::string("&") + cKey);
  // Differing counts show that the menu was not converted yet or has changed since, and the
  // records would not match the positions.
  if (::GetMenuItemCount(pMenu->m_hMenu) != pMenu->GetRecordCount()) pMenu->ConvertToOwnerDraw();
  for (int i = 0; i < pMenu->GetRecordCount(); ++i) {
    const CODBitmapMenuData* pData = pMenu->GetRecord(i);
    if (pData && Lower(pData->GetText()).find(strPattern) != std::string::npos)
      return MAKELRESULT(i, MNC_EXECUTE);
  }
  return 0;
}

UINT CODBitmapMenu::TrackPopupMenu(UINT uFlags, int x, int y, HWND hOwner) {
  return UINT(::TrackPopupMenu(m_hMenu, uFlags, x, y, 0, hOwner, nullptr));
}

BOOL CODBitmapMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
  if (!lpMIS || lpMIS->CtlType != ODT_MENU) return FALSE;
  const auto* pData = reinterpret_cast<const CODBitmapMenuData*>(lpMIS->itemData);
  if (!pData) return FALSE;
  if (pData->uFlags & MF_SEPARATOR) {
    lpMIS->itemHeight = 5;
    lpMIS->itemWidth = 10;
    return TRUE;
  }
  HDC hDC = ::GetDC(nullptr);
  const HGDIOBJ hOld = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
  SIZE size = {};
  ::GetTextExtentPoint32W(hDC, pData->strText.c_str(), int(pData->strText.size()), &size);
  ::SelectObject(hDC, hOld);
  ::ReleaseDC(nullptr, hDC);
  // The indent is counted on both sides: a text 50 wide with an indent of 24 gives 98.
  lpMIS->itemWidth = UINT(size.cx + 2 * TextIndent(s_imageList));
  // Images up to 16 high fit the normal row of 20; one 24 high makes the row 28.
  lpMIS->itemHeight = UINT(std::max<LONG>(kItemHeight, s_imageList.GetImageSize().cy + 4));
  return TRUE;
}

BOOL CODBitmapMenu::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (!lpDIS || lpDIS->CtlType != ODT_MENU) return FALSE;
  const auto* pData = reinterpret_cast<const CODBitmapMenuData*>(lpDIS->itemData);
  if (!pData) return FALSE;
  const bool bSelected = (lpDIS->itemState & ODS_SELECTED) != 0;
  // Flat menus mark the selection in their own colour.
  const bool bFlat = s_nOSVersionCode == kOSOtherNT || s_nOSVersionCode == kOSNT51;
  const int nSelected = bFlat ? COLOR_MENUHILIGHT : COLOR_HIGHLIGHT;
  const COLORREF crBack = ::GetSysColor(bSelected ? nSelected : COLOR_MENU);
  ODFillSolid(lpDIS->hDC, lpDIS->rcItem, crBack);
  if (pData->uFlags & MF_SEPARATOR) {
    RECT line = lpDIS->rcItem;
    // Centres a line one pixel high: a row from 0 to 5 gets it at 2.
    line.top = (line.top + line.bottom) / 2;
    line.bottom = line.top + 1;
    ::FillRect(lpDIS->hDC, &line, ::GetSysColorBrush(COLOR_BTNSHADOW));
    return TRUE;
  }
  // A popup's nId is a sub-menu handle, and cut to a UINT it could equal a command number by
  // chance.
  const int nImage = (pData->uFlags & MF_POPUP) ? -1 : FindCommandImage(UINT(pData->nId));
  if (nImage >= 0) {
    const SIZE size = s_imageList.GetImageSize();
    const RECT& rc = lpDIS->rcItem;
    // Centres the image in the row: 16 high in a row of 20 starts 2 below the top.
    const POINT at = {rc.left + kImageIndent, rc.top + (rc.bottom - rc.top - size.cy) / 2};
    s_imageList.Draw(lpDIS->hDC, nImage, at, ILD_TRANSPARENT);
  }
  RECT text = lpDIS->rcItem;
  text.left += TextIndent(s_imageList);
  ::SetBkMode(lpDIS->hDC, TRANSPARENT);
  ::SetTextColor(lpDIS->hDC, ::GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
  ::DrawTextW(lpDIS->hDC, pData->strText.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER);
  return TRUE;
}
