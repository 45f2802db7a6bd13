// CImageList: an owning image list of the common controls, thinly; each
// method is one call. Movable, not copyable; the list goes with the object.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <utility>

class CImageList {
 public:
  CImageList() = default;
  ~CImageList() { DeleteImageList(); }
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;
  CImageList(CImageList&& other) noexcept
      : m_hImageList(std::exchange(other.m_hImageList, nullptr)) {}
  CImageList& operator=(CImageList&& other) noexcept {
    if (this != &other) {
      DeleteImageList();
      m_hImageList = std::exchange(other.m_hImageList, nullptr);
    }
    return *this;
  }

  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
    DeleteImageList();
    m_hImageList = ::ImageList_Create(cx, cy, nFlags, nInitial, nGrow);
    return m_hImageList != nullptr;
  }
  BOOL DeleteImageList() {
    if (!m_hImageList) return FALSE;
    ::ImageList_Destroy(std::exchange(m_hImageList, nullptr));
    return TRUE;
  }
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  int GetImageCount() const { return m_hImageList ? ::ImageList_GetImageCount(m_hImageList) : 0; }
  // The bitmap stays the caller's; the mask colour's pixels are transparent.
  int Add(HBITMAP hBitmap, COLORREF crMask) {
    return ::ImageList_AddMasked(m_hImageList, hBitmap, crMask);
  }
  BOOL Draw(HDC hDC, int nImage, POINT pt, UINT nStyle) const {
    return ::ImageList_Draw(m_hImageList, nImage, hDC, pt.x, pt.y, nStyle);
  }
  SIZE GetImageSize() const {
    int cx = 0, cy = 0;
    if (m_hImageList) ::ImageList_GetIconSize(m_hImageList, &cx, &cy);
    return {cx, cy};
  }

 private:
  HIMAGELIST m_hImageList = nullptr;
};
