#include "table/view/table_images.h"

#include "framework/paint/zq_image.h"

#include <io.h>

#include <cstring>
#include <vector>

namespace {

const char* const kNames[kTableImageCount] = {
    "background.jpg",
    "Avatar_Self.png",
    "Avatar.png",
    "Self.png",
    "other.png",
    "remembercard.png",
    "jipai.png",
    "jipaiji.png",
    "number.png",
    "double.png",
    "useitem.png",
    "bombself.png",
    "bombother.png",
    "colon.png",
    "line.png",
    "score.png",
    "start.png",
    "hun1.png",
    "hun2.png",
    "leftcard.png",
    "start_click.png",
    "clock.png",
    "takeout.png",
    "takeout_mouse.png",
    "takeout_disable.png",
    "pass.png",
    "pass_mouse.png",
    "pass_disable.png",
    "search.png",
    "search_mouse.png",
    "search_disable.png",
    "CanntTake.png",
    "winner.png",
    "loser.png",
    "selfwin.png",
    "selflose.png",
    "otherwin.png",
    "otherlose.png",
    "upgrade3.png",
    "upgrade2.png",
    "upgrade1.png",
    "shanggong.png",
    "shanggong_disable.png",
    "huangong.png",
    "huangong_disable.png",
    "first.png",
    "second.png",
    "third.png",
    "continue.png",
    "exit.png",
    "trust.png",
    "detrust.png",
    "histroy.png",
    "buchu.png",
    "xiayou.png",
    "ready.png",
    "noready.png",
    "Robot.png",
    "num1.png",
    "num2.png",
    "num3.png",
    "num4.png",
    "num5.png",
    "num6.png",
    "num7.png",
    "num8.png",
    "num9.png",
    "num10.png",
    "passA.png",
    "pass10.png",
    "otherup.png",
    "selfup.png",
    "sort.png",
    "sort_disable.png",
    "restore.png",
    "restore_disable.png",
    "flushbk.png",
    "flushhead.png",
    "flushspade.png",
    "flushheart.png",
    "flushclub.png",
    "flushdiamond.png",
    "trusting.png",
    "selflevel.png",
    "otherlevel.png",
    "watch.png",
    "nowatch.png",
    "setup.png",
    "opensetup.png",
    "closesetup.png",
    "help.png",
    "backbag.png",
    "shop.png",
    "threedouble.png",
    "gangban.png",
    "partner.png",
    "kanggong.png",
};

std::vector<BYTE> ReadFile(const std::string& path) {
  std::vector<BYTE> bytes;
  HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return bytes;
  const DWORD n = ::GetFileSize(h, nullptr);
  if (n != INVALID_FILE_SIZE && n > 0 && n < 64u * 1024u * 1024u) {
    bytes.resize(n);
    DWORD got = 0;
    if (!::ReadFile(h, bytes.data(), n, &got, nullptr) || got != n) bytes.clear();
  }
  ::CloseHandle(h);
  return bytes;
}

BITMAPINFO TopDown32(int w, int h) {
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  return bi;
}

// A premultiplied 32-bit copy of any bitmap; *pbOpaque when no pixel shows through.
HBITMAP Premultiplied(HBITMAP hSource, bool bHasAlpha, ZQSize* pSize, bool* pbOpaque) {
  BITMAP bm = {};
  if (!::GetObjectA(hSource, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return nullptr;
  const int w = bm.bmWidth, h = bm.bmHeight;
  BITMAPINFO bi = TopDown32(w, h);
  void* pBits = nullptr;
  HBITMAP hOut = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  if (!hOut) return nullptr;
  HDC hDC = ::CreateCompatibleDC(nullptr);
  const int nRows = ::GetDIBits(hDC, hSource, 0, UINT(h), pBits, &bi, DIB_RGB_COLORS);
  ::DeleteDC(hDC);
  if (nRows != h) {
    ::DeleteObject(hOut);
    return nullptr;
  }
  bHasAlpha = bHasAlpha && bm.bmBitsPixel == 32;
  BYTE* p = static_cast<BYTE*>(pBits);
  bool bOpaque = true;
  for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i, p += 4) {
    const unsigned a = bHasAlpha ? p[3] : 255u;
    if (a != 255) {
      bOpaque = false;
      p[0] = BYTE(p[0] * a / 255);
      p[1] = BYTE(p[1] * a / 255);
      p[2] = BYTE(p[2] * a / 255);
    }
    p[3] = BYTE(a);
  }
  *pSize = ZQSize{w, h};
  *pbOpaque = bOpaque;
  return hOut;
}

}  // namespace

const char* TableImageName(TableImage i) {
  const int n = int(i);
  return n >= 0 && n < kTableImageCount ? kNames[n] : "";
}

std::string TableImagePath(const std::string& strSkinFolder, const std::string& strFallback,
                           const char* pszName) {
  auto join = [pszName](const std::string& folder) {
    std::string s = folder;
    if (!s.empty() && s.back() != '\\' && s.back() != '/') s += '\\';
    return s + "theme\\" + pszName;
  };
  if (!strSkinFolder.empty()) {
    const std::string path = join(strSkinFolder);
    if (_access(path.c_str(), 0) == 0 || strFallback.empty()) return path;
  }
  return strFallback.empty() ? std::string() : join(strFallback);
}

CTableImages::~CTableImages() { Free(); }

void CTableImages::Free() {
  for (Picture& p : m_a) {
    if (p.hBitmap) ::DeleteObject(p.hBitmap);
    p = Picture();
  }
  if (m_hScaled) ::DeleteObject(m_hScaled);
  if (m_hBlack) ::DeleteObject(m_hBlack);
  if (m_hDC) ::DeleteDC(m_hDC);
  m_hScaled = m_hBlack = nullptr;
  m_hDC = nullptr;
  m_scaled = ZQSize();
}

int CTableImages::Load(const std::string& strSkinFolder, const std::string& strFallback) {
  Free();
  m_hDC = ::CreateCompatibleDC(nullptr);
  BITMAPINFO bi = TopDown32(1, 1);
  void* pBits = nullptr;
  m_hBlack = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  if (pBits) *static_cast<DWORD*>(pBits) = 0xFF000000u;
  int nLoaded = 0;
  for (int i = 0; i < kTableImageCount; ++i) {
    const std::string path = TableImagePath(strSkinFolder, strFallback, kNames[i]);
    if (path.empty()) continue;
    const std::vector<BYTE> bytes = ReadFile(path);
    if (bytes.empty()) continue;
    HBITMAP hDecoded = DecodeImage(bytes.data(), bytes.size());
    if (!hDecoded) continue;
    const bool bPng = bytes.size() > 4 && std::memcmp(bytes.data() + 1, "PNG", 3) == 0;
    Picture& p = m_a[i];
    p.hBitmap = Premultiplied(hDecoded, bPng, &p.size, &p.bOpaque);
    ::DeleteObject(hDecoded);
    if (p.hBitmap) ++nLoaded;
  }
  return nLoaded;
}

void CTableImages::Draw(HDC hDC, TableImage i, int x, int y) const {
  const Picture& p = m_a[int(i)];
  DrawIn(hDC, i, x, y, p.size.cx, p.size.cy);
}

void CTableImages::DrawIn(HDC hDC, TableImage i, int x, int y, int cx, int cy) const {
  const Picture& p = m_a[int(i)];
  if (!p.hBitmap || cx <= 0 || cy <= 0 || !m_hDC) return;
  const HGDIOBJ hOld = ::SelectObject(m_hDC, p.hBitmap);
  const bool bSame = cx == p.size.cx && cy == p.size.cy;
  if (p.bOpaque && bSame) {
    ::BitBlt(hDC, x, y, cx, cy, m_hDC, 0, 0, SRCCOPY);
  } else if (p.bOpaque) {
    ::SetStretchBltMode(hDC, HALFTONE);
    ::StretchBlt(hDC, x, y, cx, cy, m_hDC, 0, 0, p.size.cx, p.size.cy, SRCCOPY);
  } else {
    const BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::AlphaBlend(hDC, x, y, cx, cy, m_hDC, 0, 0, p.size.cx, p.size.cy, bf);
  }
  ::SelectObject(m_hDC, hOld);
}

void CTableImages::DrawBackground(HDC hDC, int cx, int cy) {
  const Picture& p = m_a[int(TableImage::kBackground)];
  if (!p.hBitmap || cx <= 0 || cy <= 0 || !m_hDC) return;
  if (!m_hScaled || m_scaled.cx != cx || m_scaled.cy != cy) {
    // Scaled once per client size: every rebuild after that is one copy.
    if (m_hScaled) ::DeleteObject(m_hScaled);
    m_hScaled = ::CreateCompatibleBitmap(hDC, cx, cy);
    m_scaled = ZQSize{cx, cy};
    HDC hTo = ::CreateCompatibleDC(hDC);
    const HGDIOBJ hOldTo = ::SelectObject(hTo, m_hScaled);
    const HGDIOBJ hOld = ::SelectObject(m_hDC, p.hBitmap);
    ::SetStretchBltMode(hTo, HALFTONE);
    ::SetBrushOrgEx(hTo, 0, 0, nullptr);
    ::StretchBlt(hTo, 0, 0, cx, cy, m_hDC, 0, 0, p.size.cx, p.size.cy, SRCCOPY);
    ::SelectObject(m_hDC, hOld);
    ::SelectObject(hTo, hOldTo);
    ::DeleteDC(hTo);
  }
  const HGDIOBJ hOld = ::SelectObject(m_hDC, m_hScaled);
  ::BitBlt(hDC, 0, 0, cx, cy, m_hDC, 0, 0, SRCCOPY);
  ::SelectObject(m_hDC, hOld);
}

void CTableImages::Veil(HDC hDC, const RECT& rc, BYTE byAlpha) const {
  if (!m_hBlack || !m_hDC || rc.right <= rc.left || rc.bottom <= rc.top) return;
  const HGDIOBJ hOld = ::SelectObject(m_hDC, m_hBlack);
  const BLENDFUNCTION bf = {AC_SRC_OVER, 0, byAlpha, AC_SRC_ALPHA};
  ::AlphaBlend(hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, m_hDC, 0, 0, 1, 1, bf);
  ::SelectObject(m_hDC, hOld);
}
