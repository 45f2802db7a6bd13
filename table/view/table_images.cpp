/*
 * Finds, decodes and draws the table's pictures, each indexed by its TableImage value. Load only
 * resolves paths and builds the black tile that Veil uses; the first draw or measurement decodes a
 * file into a premultiplied 32-bit bitmap, selected into a memory DC of its own. The draw methods
 * get their picture through Decoded and choose between a plain copy, a copied core with blended
 * edges, and a full blend. The background ends up only as a copy scaled to the client, its decoded
 * pixels being released. Free returns every handle, and Load calls it first.
 */
#include "table/view/table_images.h"

#include "framework/paint/zq_image.h"
#include "framework/services/zq_memory_report.h"

#include <io.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Indexed by the numeric value of TableImage, so the order here must follow the enum. The
// spellings are the ones looked up on disk: changing one means renaming the file too.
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

// The whole file; empty when unreadable or larger than any picture we take.
std::vector<BYTE> ReadFile(const std::string& path) {
  std::vector<BYTE> bytes;
  HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return bytes;
  const DWORD nFile = ::GetFileSize(h, nullptr);
  // An empty file is refused as well as one of 64 MB or more.
  if (nFile != INVALID_FILE_SIZE && nFile > 0 && nFile < 64u * 1024u * 1024u) {
    bytes.resize(nFile);
    DWORD got = 0;
    // A short read counts as a failure, so a truncated buffer does not reach the decoder.
    if (!::ReadFile(h, bytes.data(), nFile, &got, nullptr) || got != nFile) bytes.clear();
  }
  ::CloseHandle(h);
  return bytes;
}

BITMAPINFO TopDown32(int w, int h) {
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  // A negative height puts the top row first. With 4 bytes per pixel the rows need no padding, so
  // pixel (x, y) lies at (y * w + x) * 4, which OpaqueCore relies on.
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
  // GetDIBits converts any source depth to the 32-bit layout. The source must not be selected into
  // a DC at this point.
  const int nRows = ::GetDIBits(hDC, hSource, 0, UINT(h), pBits, &bi, DIB_RGB_COLORS);
  ::DeleteDC(hDC);
  if (nRows != h) {
    ::DeleteObject(hOut);
    return nullptr;
  }
  // The fourth byte is taken as alpha only when the caller vouches for it and the source really
  // has 32 bits. Otherwise it may be zero throughout, and the picture would vanish; 255 is used
  // instead.
  bHasAlpha = bHasAlpha && bm.bmBitsPixel == 32;
  BYTE* p = static_cast<BYTE*>(pBits);
  bool bOpaque = true;
  for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i, p += 4) {
    const unsigned a = bHasAlpha ? p[3] : 255u;
    if (a != 255) {
      bOpaque = false;
      // AlphaBlend expects colours already multiplied by their alpha: 200 at alpha 128 becomes 200
      // * 128 / 255 = 100.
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

// The opaque rectangle around the middle row's longest opaque run, grown up and
// down while its rows stay opaque; empty when it is not worth a copy of its own.
RECT OpaqueCore(HBITMAP hPicture, int w, int h) {
  constexpr int kMinCorePixels = 1500;
  RECT rc = {0, 0, 0, 0};
  DIBSECTION ds = {};
  // Only a DIB section fills the whole structure and exposes its bits. For anything else the empty
  // rectangle makes the picture blend as a whole.
  if (::GetObjectA(hPicture, sizeof ds, &ds) != sizeof ds || !ds.dsBm.bmBits) return rc;
  const BYTE* pBits = static_cast<const BYTE*>(ds.dsBm.bmBits);
  auto alpha = [&](int x, int y) { return pBits[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3]; };
  const int ym = h / 2;
  int bestL = 0, bestR = 0;
  // Finds the longest opaque run, the first one on a tie. In a row 10 wide with pixels 1 to 3 and
  // 5 to 8 opaque, the result is 5 to 9, the right end exclusive.
  for (int x = 0; x < w;) {
    if (alpha(x, ym) != 255) {
      ++x;
      continue;
    }
    int e = x;
    while (e < w && alpha(e, ym) == 255) ++e;
    if (e - x > bestR - bestL) bestL = x, bestR = e;
    x = e;
  }
  if (bestR <= bestL) return rc;
  // A row counts only if it is opaque across the full run, so the width stays fixed while the
  // height grows. One translucent pixel ends the growth on that side.
  auto opaqueRow = [&](int y) {
    for (int x = bestL; x < bestR; ++x)
      if (alpha(x, y) != 255) return false;
    return true;
  };
  int top = ym, bottom = ym + 1;
  while (top > 0 && opaqueRow(top - 1)) --top;
  while (bottom < h && opaqueRow(bottom)) ++bottom;
  // A run 50 wide needs 30 rows to reach 1500 pixels; with 29 it has 1450 and the picture is
  // blended whole.
  if ((bestR - bestL) * (bottom - top) < kMinCorePixels) return rc;
  return RECT{bestL, top, bestR, bottom};
}

}  // namespace

const char* TableImageName(TableImage i) {
  const int n = int(i);
  return n >= 0 && n < kTableImageCount ? kNames[n] : "";
}

std::string TableImagePath(const std::string& strSkinFolder, const std::string& strFallback,
                           const char* pszName) {
  // A separator is added only when missing: "skins\blue" and "skins\blue\" both lead to
  // "skins\blue\theme\line.png".
  auto join = [pszName](const std::string& folder) {
    std::string s = folder;
    if (!s.empty() && s.back() != '\\' && s.back() != '/') s += '\\';
    return s + "theme\\" + pszName;
  };
  if (!strSkinFolder.empty()) {
    const std::string path = join(strSkinFolder);
    // The skin's own file wins when it exists. Without a fallback its path is returned even if the
    // file is missing, so the result is no proof of existence and Load tests it again.
    if (_access(path.c_str(), 0) == 0 || strFallback.empty()) return path;
  }
  return strFallback.empty() ? std::string() : join(strFallback);
}

CTableImages::~CTableImages() { Free(); }

void CTableImages::FreeScaled() {
  // A bitmap still selected into a DC cannot be deleted, so the DC gets its old one back first.
  // FreePixels and Free keep the same order.
  if (m_hScaledDC) {
    ::SelectObject(m_hScaledDC, m_hOldScaled);
    ::DeleteDC(m_hScaledDC);
  }
  if (m_hScaled) ::DeleteObject(m_hScaled);
  m_hScaledDC = nullptr;
  m_hScaled = nullptr;
  m_hOldScaled = nullptr;
  m_scaled = ZQSize();
}

// Releases only the handles. The path, size and flags stay, so the picture can still be measured
// and can be decoded again.
void CTableImages::FreePixels(Picture& p) {
  if (p.hDC) {
    ::SelectObject(p.hDC, p.hOld);
    ::DeleteDC(p.hDC);
  }
  if (p.hBitmap) ::DeleteObject(p.hBitmap);
  p.hDC = nullptr;
  p.hOld = nullptr;
  p.hBitmap = nullptr;
}

void CTableImages::Free() {
  // Each decoded picture keeps a DC of its own with it selected: a draw is one blit.
  for (Picture& p : m_a) {
    FreePixels(p);
    // Unlike FreePixels alone, this also forgets the path and the outcome of the last decode.
    p = Picture();
  }
  FreeScaled();
  if (m_hBlackDC) {
    ::SelectObject(m_hBlackDC, m_hOldBlack);
    ::DeleteDC(m_hBlackDC);
  }
  if (m_hBlack) ::DeleteObject(m_hBlack);
  m_hBlack = nullptr;
  m_hBlackDC = nullptr;
  m_hOldBlack = nullptr;
}

int CTableImages::Load(const std::string& strSkinFolder, const std::string& strFallback) {
  Free();
  BITMAPINFO bi = TopDown32(kVeilTileWidth, kVeilTileHeight);
  void* pBits = nullptr;
  m_hBlack = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  // Black with full alpha is already in premultiplied form, so the strength of a veil depends only
  // on the constant alpha given to Veil.
  if (pBits)
    std::fill_n(static_cast<DWORD*>(pBits), size_t(kVeilTileWidth) * size_t(kVeilTileHeight),
                0xFF000000u);
  if (m_hBlack) {
    m_hBlackDC = ::CreateCompatibleDC(nullptr);
    m_hOldBlack = ::SelectObject(m_hBlackDC, m_hBlack);
  }
  // Decoded when first drawn or measured: many are shown only at moments of a
  // game (the tribute, the result), some never.
  int nFound = 0;
  for (int i = 0; i < kTableImageCount; ++i) {
    const std::string path = TableImagePath(strSkinFolder, strFallback, kNames[i]);
    // A missing file leaves the path empty, which Decoded and Measured take as nothing to decode.
    // The picture then has size zero and draws nothing.
    if (path.empty() || _access(path.c_str(), 0) != 0) continue;
    m_a[i].strFile = path;
    ++nFound;
  }
  return nFound;
}

void CTableImages::Decode(Picture& p) {
  // Set before the file is read, so that a failed attempt counts as made. bDecodes turns true only
  // once a bitmap exists.
  p.bMeasured = true;
  p.bDecodes = false;
  p.size = ZQSize();
  const std::vector<BYTE> bytes = ReadFile(p.strFile);
  if (bytes.empty()) return;
  HBITMAP hDecoded = DecodeImage(bytes.data(), bytes.size());
  if (!hDecoded) return;
  // The PNG signature has these letters at bytes 1 to 3. Only such files may carry alpha; all
  // others are treated as opaque.
  const bool bPng = bytes.size() > 4 && std::memcmp(bytes.data() + 1, "PNG", 3) == 0;
  p.hBitmap = Premultiplied(hDecoded, bPng, &p.size, &p.bOpaque);
  ::DeleteObject(hDecoded);
  if (p.hBitmap && !p.bOpaque) p.rcCore = OpaqueCore(p.hBitmap, p.size.cx, p.size.cy);
  if (p.hBitmap) {
    p.bDecodes = true;
    p.hDC = ::CreateCompatibleDC(nullptr);
    p.hOld = ::SelectObject(p.hDC, p.hBitmap);
  }
}

const CTableImages::Picture& CTableImages::Decoded(TableImage i) const {
  // A picture with no bitmap is decoded if it was not tried yet, or if it decoded before and its
  // pixels were released since.
  Picture& p = m_a[int(i)];
  // A file that did not decode is not read again.
  if (!p.hBitmap && !p.strFile.empty() && (!p.bMeasured || p.bDecodes)) Decode(p);
  return p;
}

const CTableImages::Picture& CTableImages::Measured(TableImage i) const {
  Picture& p = m_a[int(i)];
  // Measuring decodes the file in full. The size outlives FreePixels, so a released background is
  // measured without reading it again.
  if (!p.bMeasured && !p.strFile.empty()) Decode(p);
  return p;
}

void CTableImages::Draw(HDC hDC, TableImage i, int x, int y) const {
  const Picture& p = Decoded(i);
  DrawIn(hDC, i, x, y, p.size.cx, p.size.cy);
}

void CTableImages::DrawIn(HDC hDC, TableImage i, int x, int y, int cx, int cy) const {
  const Picture& p = Decoded(i);
  if (!p.hBitmap || cx <= 0 || cy <= 0 || !p.hDC) return;
  // The core rectangle is in the picture's own pixels, so it can be used only when nothing is
  // stretched.
  const bool bSame = cx == p.size.cx && cy == p.size.cy;
  if (p.bOpaque && bSame) {
    ::BitBlt(hDC, x, y, cx, cy, p.hDC, 0, 0, SRCCOPY);
  } else if (p.bOpaque) {
    ::SetStretchBltMode(hDC, HALFTONE);
    ::StretchBlt(hDC, x, y, cx, cy, p.hDC, 0, 0, p.size.cx, p.size.cy, SRCCOPY);
  } else if (bSame && p.rcCore.right > p.rcCore.left) {
    // The opaque middle is copied; only the rest around it is blended.
    const RECT& c = p.rcCore;
    const int w = p.size.cx, h = p.size.cy;
    ::BitBlt(hDC, x + c.left, y + c.top, c.right - c.left, c.bottom - c.top, p.hDC, c.left, c.top,
             SRCCOPY);
    // The strips above and below take the full width, those at the sides only the core's height,
    // so no pixel is blended twice. For a 100 by 60 picture with its core at 10, 5, 90, 50 they
    // cover 500 + 1000 + 450 + 450 pixels, and the core the other 3600.
    const RECT parts[4] = {{0, 0, w, c.top},
                           {0, c.bottom, w, h},
                           {0, c.top, c.left, c.bottom},
                           {c.right, c.top, w, c.bottom}};
    for (const RECT& r : parts) BlendPart(hDC, p, x, y, r);
  } else {
    const BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::AlphaBlend(hDC, x, y, cx, cy, p.hDC, 0, 0, p.size.cx, p.size.cy, bf);
  }
}

void CTableImages::BlendPart(HDC hDC, const Picture& p, int x, int y, const RECT& r) const {
  const int w = r.right - r.left, h = r.bottom - r.top;
  // A core that touches the picture's edge leaves an empty strip on that side.
  if (w <= 0 || h <= 0) return;
  const BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ::AlphaBlend(hDC, x + r.left, y + r.top, w, h, p.hDC, r.left, r.top, w, h, bf);
}

void CTableImages::DrawClipped(HDC hDC, TableImage i, int x, int y, const RECT& rcClip) const {
  const Picture& p = Decoded(i);
  if (!p.hBitmap || !p.hDC) return;
  RECT r = {x, y, x + p.size.cx, y + p.size.cy};
  // The clip is in target coordinates, and the source starts where the visible part does: drawn at
  // x 100 with a clip from 130, the copy begins at picture column 30.
  if (!::IntersectRect(&r, &r, &rcClip)) return;
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (p.bOpaque) {
    ::BitBlt(hDC, r.left, r.top, w, h, p.hDC, r.left - x, r.top - y, SRCCOPY);
  } else {
    const BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::AlphaBlend(hDC, r.left, r.top, w, h, p.hDC, r.left - x, r.top - y, w, h, bf);
  }
}

void CTableImages::DrawBackground(HDC hDC, int cx, int cy) {
  if (cx <= 0 || cy <= 0) return;
  if (!m_hScaled || m_scaled.cx != cx || m_scaled.cy != cy) {
    // The decoded background was released after the last scaling, so a new client size reads the
    // file again.
    const Picture& p = Decoded(TableImage::kBackground);
    if (!p.hBitmap || !p.hDC) return;
    // Scaled once per client size: every rebuild after that is one copy.
    FreeScaled();
    // Made to match the target DC: a fresh memory DC holds a monochrome bitmap, and one compatible
    // with it would lose the colours.
    m_hScaled = ::CreateCompatibleBitmap(hDC, cx, cy);
    m_scaled = ZQSize{cx, cy};
    m_hScaledDC = ::CreateCompatibleDC(hDC);
    m_hOldScaled = ::SelectObject(m_hScaledDC, m_hScaled);
    ::SetStretchBltMode(m_hScaledDC, HALFTONE);
    ::SetBrushOrgEx(m_hScaledDC, 0, 0, nullptr);
    ::StretchBlt(m_hScaledDC, 0, 0, cx, cy, p.hDC, 0, 0, p.size.cx, p.size.cy, SRCCOPY);
    // Only the scaled copy is drawn: the picture itself is not kept beside it.
    FreePixels(m_a[int(TableImage::kBackground)]);
  }
  ::BitBlt(hDC, 0, 0, cx, cy, m_hScaledDC, 0, 0, SRCCOPY);
}

void CTableImages::Veil(HDC hDC, const RECT& rc, BYTE byAlpha) const {
  if (!m_hBlackDC || rc.right <= rc.left || rc.bottom <= rc.top) return;
  const BLENDFUNCTION bf = {AC_SRC_OVER, 0, byAlpha, AC_SRC_ALPHA};
  // Tiles of one black at their own size: a blend without a stretch.
  for (int y = rc.top; y < rc.bottom; y += kVeilTileHeight)
    for (int x = rc.left; x < rc.right; x += kVeilTileWidth) {
      // The last tile in each direction is trimmed to the rectangle, so nothing beyond rc is
      // darkened.
      const int w = std::min<int>(kVeilTileWidth, rc.right - x),
                h = std::min<int>(kVeilTileHeight, rc.bottom - y);
      ::AlphaBlend(hDC, x, y, w, h, m_hBlackDC, 0, 0, w, h, bf);
    }
}

void CTableImages::ReportMemory(CZQMemoryReport& r) const {
  int nDecoded = 0;
  for (int i = 0; i < kTableImageCount; ++i) {
    const Picture& p = m_a[i];
    // Only pictures holding pixels now are counted. A background already scaled is missing here
    // and appears below through its scaled copy.
    if (!p.hBitmap) continue;
    ++nDecoded;
    r.AddBitmap("table pictures", kNames[i], p.hBitmap);
  }
  r.Add("table pictures", "decoded of 97", 0, nDecoded);
  r.AddBitmap("table pictures", "background scaled to the client", m_hScaled);
  r.AddBitmap("table pictures", "veil tile", m_hBlack);
}
