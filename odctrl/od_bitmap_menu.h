// CODBitmapMenu: a system menu whose items are turned into owner-drawn items,
// each carrying a record with its text as a wide string; lookups by command
// and position, and the mnemonic search of WM_MENUCHAR.
#pragma once

#include "afx/imagelist.h"
#include "afx/object.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

// What the drawing side hangs on an item's record: it goes with the record.
struct CODBitmapMenuOwned {
  virtual ~CODBitmapMenuOwned() = default;
};

struct CODBitmapMenuData {
  std::wstring strText;
  bool bHasText = false;
  int nReserved[4] = {-1, -1, 0, -1};  // left to the drawing
  UINT uFlags = 0;
  UINT_PTR nId = 0;  // command id, or a pop-up's sub-menu handle
  int nMark = 0;     // reuse mark of a conversion
  std::unique_ptr<CODBitmapMenuOwned> pOwned;
  DWORD dwLast = 0;

  void SetText(const char* pszText);
  std::string GetText() const;
};

// The menu handle's own wrapper: the Win32 layer has no menu class to build on.
class CODBitmapMenu : public CObject {
  DECLARE_DYNAMIC(CODBitmapMenu)

 public:
  CODBitmapMenu() = default;
  ~CODBitmapMenu() override;
  CODBitmapMenu(const CODBitmapMenu&) = delete;
  CODBitmapMenu& operator=(const CODBitmapMenu&) = delete;

  // The menu handle is the menu's own from here on.
  void Attach(HMENU hMenu);
  HMENU GetSafeHmenu() const { return m_hMenu; }
  void ConvertToOwnerDraw();
  CODBitmapMenu* FindMenuItem(UINT nId, int* pnPosition);
  BOOL GetMenuText(UINT nIdOrPosition, std::string* pText, UINT uFlags);
  CODBitmapMenu* GetSubMenuAt(int nPosition);
  int GetRecordCount() const { return int(m_data.size()); }
  const CODBitmapMenuData* GetRecord(int n) const {
    return n >= 0 && n < GetRecordCount() ? m_data[size_t(n)].get() : nullptr;
  }
  // Tracks the menu as the system does; the chosen command (0 for none)
  // with TPM_RETURNCMD.
  UINT TrackPopupMenu(UINT uFlags, int x, int y, HWND hOwner);

  // The owner window's side of the owner-drawn items.
  static BOOL MeasureItem(LPMEASUREITEMSTRUCT lpMIS);
  static BOOL DrawItem(LPDRAWITEMSTRUCT lpDIS);

  static BOOL IsMenuConverted(const CODBitmapMenu* pMenu);
  static BOOL IsHandleConverted(HMENU hMenu);
  static LRESULT FindMnemonic(char cKey, UINT uFlags, CODBitmapMenu* pMenu);
  static int GetOSVersionCode();
  // The code of the system the program runs on, taken once at start-up.
  static int GetOSVersion() { return s_nOSVersionCode; }

  // The pictures of the owner-drawn items, shared by every bitmap menu: an
  // image of the class-wide image list for a command id, drawn left of the
  // item's text. The first image sets the list's image size; the mask
  // colour's pixels are transparent. The image's index, -1 when it cannot
  // be added.
  static int AddCommandImage(UINT nCommand, HBITMAP hBitmap, COLORREF crMask);
  static int FindCommandImage(UINT nCommand);

 private:
  CODBitmapMenuData* NewItemData(UINT nPosition, UINT uFlags, UINT_PTR nId,
                                 const std::string& strText);
  CODBitmapMenuData* TakeUnusedData(UINT_PTR nKey);
  void SetAllMarks(int nValue);
  void DeleteUnmarkedData();

  static const int s_nOSVersionCode;
  static CImageList s_imageList;
  // The command each image of the list is for, by image index.
  static std::vector<DWORD> s_imageCommands;
  static std::vector<HMENU> s_convertedHandles;

  HMENU m_hMenu = nullptr;
  bool m_bOwnsMenu = true;  // a sub-menu's wrapper does not
  std::vector<std::unique_ptr<CODBitmapMenuData>> m_data;
  std::vector<std::unique_ptr<CODBitmapMenu>> m_subs;  // wrappers of sub-menus
};
