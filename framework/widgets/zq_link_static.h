// CZQLinkStatic: the text control of the framework's dialogs. It paints its
// window text itself with a small markup (line breaks, anchors, bare web
// addresses drawn as underlined links); pointing at a link shows a hand
// cursor, clicking one opens its address through the shell, and only an
// absolute http or https address ever reaches the shell.
#pragma once

#include "framework/services/zq_nothrow_list.h"
#include "framework/widgets/zq_link_markup.h"

#include "afx/controls.h"

#include <windows.h>

#include <string>
#include <vector>

// Who opens a link's address (the shell's "open" by default); tests and the
// probe put a recorder here. Returns the one installed before.
using ZQLinkOpener = void (*)(const char* pszAddress);
ZQLinkOpener ZQSetLinkOpener(ZQLinkOpener pfnOpener);
// A web address the caller has checked, opened the way a link's is.
void ZQOpenWebAddress(const char* pszAddress);

class CZQLinkStatic : public CStatic {
  DECLARE_DYNAMIC(CZQLinkStatic)

 public:
  // The hand cursor: resource "HANDCURSOR" of type 29710 in the resource module.
  static constexpr UINT kHandCursorType = 29710;
  static constexpr const char* kHandCursorName = "HANDCURSOR";

  // One link: its box in client coordinates from the last paint and its address.
  struct LinkRecord {
    RECT rc;
    char szAddress[kZQLinkAddressMax + 1];
  };

  CZQLinkStatic() = default;
  ~CZQLinkStatic() override;

  // attributes
  COLORREF m_crText = 0;           // owners set it (skinned dialogs: their text colour)
  COLORREF m_crLink = 0x00FF0000;  // blue
  int GetLinkCount() const { return int(m_links.size()); }
  const LinkRecord* GetLink(int i) const {
    return i >= 0 && i < GetLinkCount() ? &m_links[size_t(i)] : nullptr;
  }
  BOOL IsHovering() const { return m_bHover; }
  HCURSOR GetHandCursor() const { return m_hHandCursor; }

  // operations
  // Opens link i as a click on it would; FALSE when nothing reached the opener.
  BOOL OpenLink(int i);

 protected:
  void OnPaint() override;
  LRESULT OnNcHitTest(CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnCaptureChanged(CWnd* pWnd) override;
  LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  // implementation
 private:
  std::string ReadText() const;
  void LoadHandCursor();
  void UpdateLinks(const std::vector<ZQLinkToken>& tokens,
                   const std::vector<ZQLinkPlacedRun>& runs);

  BOOL m_bFirstPaint = TRUE;
  CZQNothrowList<LinkRecord> m_links;  // no memory for a record: the link is only drawn
  HCURSOR m_hHandCursor = nullptr;
  HCURSOR m_hPrevCursor = nullptr;
  BOOL m_bHover = FALSE;
  int m_nHoverLink = -1;
};
