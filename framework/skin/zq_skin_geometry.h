// The portable geometry of a skinned window: the fourteen hit rectangles and
// what a point over them answers, and the keying of the shared region cache
// by image name. Tested natively; the window classes only feed them numbers.
#pragma once

#include "afx/types.h"
#include "framework/services/zq_nothrow_list.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>

// Hit-test codes, the values of the system's HT constants.
enum ZQHitCode : int {
  ZQHT_NONE = -2,     // a caption button strip's "no button here"
  ZQHT_DEFAULT = -1,  // not ours: default processing answers
  ZQHT_CAPTION = 2,
  ZQHT_SYSMENU = 3,
  ZQHT_MAXBUTTON = 9,
  ZQHT_LEFT = 10,
  ZQHT_RIGHT = 11,
  ZQHT_TOP = 12,
  ZQHT_TOPLEFT = 13,
  ZQHT_TOPRIGHT = 14,
  ZQHT_BOTTOM = 15,
  ZQHT_BOTTOMLEFT = 16,
  ZQHT_BOTTOMRIGHT = 17,
  ZQHT_CLOSE = 20,
};

// left <= x < right, top <= y < bottom, as the system's rectangles.
struct ZQSkinRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  ZQSkinRect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
};

// The rectangles in order; each corner has a horizontal and a vertical piece.
enum ZQHitRect : int {
  ZQHR_TOPLEFT_H,
  ZQHR_TOPLEFT_V,
  ZQHR_BOTTOMLEFT_V,
  ZQHR_BOTTOMLEFT_H,
  ZQHR_TOPRIGHT_H,
  ZQHR_TOPRIGHT_V,
  ZQHR_BOTTOMRIGHT_V,
  ZQHR_BOTTOMRIGHT_H,
  ZQHR_LEFT,
  ZQHR_RIGHT,
  ZQHR_TOP,
  ZQHR_BOTTOM,
  ZQHR_CAPTION,
  ZQHR_SYSICON,
  ZQHR_COUNT
};

struct ZQSkinHitRects {
  ZQSkinRect a[ZQHR_COUNT];
  // The same rectangles moved by (dx, dy), e.g. from client to screen.
  ZQSkinHitRects Offset(int dx, int dy) const;
};

// For a window of nWidth x nHeight with border nBorder and caption nCaption,
// in window coordinates. The corners reach 20 pixels along each edge and the
// top edge's sizing strip is 4 pixels high whatever the border.
ZQSkinHitRects ZQComputeHitRects(int nWidth, int nHeight, int nBorder, int nCaption);

struct ZQSkinHitState {
  BOOL bResize = FALSE;     // the "Resize" key
  BOOL bMaximized = FALSE;  // a maximised window reports no sizing codes
};

// What a point answers, with the rectangles and point in the same coordinates:
// the sizing codes and the system icon (only when resizable and not
// maximised), then nButtonCode (the caption buttons' answer at the point,
// ZQHT_NONE for none), then the caption; else ZQHT_DEFAULT.
int ZQSkinHitTest(const ZQSkinHitRects& rects, int x, int y, const ZQSkinHitState& state,
                  int nButtonCode);

// Where a window maximises, in the system's terms: the position is taken
// relative to the monitor's corner (the system puts it onto the monitor the
// window maximises on), the size as it is.
struct ZQMaximisedPlace {
  int x = 0, y = 0;    // the work area's corner from the monitor's corner
  int cx = 0, cy = 0;  // the work area's size, at most the monitor's height - 1
};

// The place on the monitor rcMonitor with the work area rcWork, both in screen
// coordinates. A window exactly as high as its monitor would hide a taskbar
// that only shows when the pointer reaches its edge: one pixel less.
ZQMaximisedPlace ZQMaximisedPlaceOn(const ZQSkinRect& rcMonitor, const ZQSkinRect& rcWork);

// Image names of the region cache match without regard to ASCII case; the
// trail bytes of double-byte characters are compared as they are.
bool ZQSameImageName(const char* pszA, const char* pszB);

// The shared region cache's list: entries of an image name and its region,
// newest first, storage grown by ten entries at a time.
template <class Handle>
class CZQNamedCache {
 public:
  // The handle cached for the name, or Handle{} when none.
  Handle Find(const char* pszName) const {
    for (const Entry& e : m_entries)
      if (ZQSameImageName(e.pszName.get(), pszName ? pszName : "")) return e.h;
    return Handle{};
  }
  // False, and the list as it was, when there is no memory for the entry.
  bool AddFront(const char* pszName, Handle h) {
    if (!pszName) pszName = "";
    const size_t nBytes = std::strlen(pszName) + 1;
    std::unique_ptr<char[]> name(new (std::nothrow) char[nBytes]);
    if (!name) return false;
    std::memcpy(name.get(), pszName, nBytes);
    if (m_entries.size() == m_entries.capacity() && !m_entries.Reserve(m_entries.size() + kGrowth))
      return false;
    return m_entries.PushFront({std::move(name), h});
  }
  // Hands every handle to fnRelease and empties the list.
  template <class Release>
  void Clear(Release fnRelease) {
    for (Entry& e : m_entries) fnRelease(e.h);
    m_entries.clear();
  }
  size_t Size() const { return m_entries.size(); }
  size_t Capacity() const { return m_entries.capacity(); }

 private:
  static constexpr size_t kGrowth = 10;
  struct Entry {
    std::unique_ptr<char[]> pszName;
    Handle h{};
  };
  CZQNothrowList<Entry> m_entries;
};

// The lobby's show/hide command of a WM_COPYDATA's dwData.
enum class ZQLobbyCommand { NotOurs, Hide, Show, Ignored };
ZQLobbyCommand ZQReadLobbyCommand(unsigned long long dwData);
constexpr unsigned long long ZQ_LOBBY_COMMAND_BASE = 0xEBEBEB00ull;
