/*
 * Runs a skinned help dialog that shows either a scrollable picture or a browser page above a row
 * with the close button. The constructor reads kind, sizes and link from the theme and the given
 * address; OnInitDialog then lets InitPicture or InitPage resize the client area, place the
 * children and end in FinishInit. Painting comes in a pair: DrawBefore cuts the picture and
 * children out of the clip, and DrawAfter lifts that clip and draws the picture at the scroll
 * position. OnVScroll only moves that position and asks for a repaint.
 */
#include "framework/widgets/zq_help_dlg.h"

#include "framework/paint/zq_image.h"
#include "framework/services/zq_config.h"
#include "framework/services/zq_file_utils.h"
#include "framework/services/zq_theme.h"
#include "framework/skin/zq_skin_theme.h"
#include "framework/widgets/zq_web_address.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kSkin = "help";
constexpr const char* kScrollSkin = "Scroll.bmp";
constexpr const char* kPageKey = "Zendral_s";  // the game's name followed by "_s"
constexpr const char* kOwnHelpPage = "\\Help\\Help.htm";
constexpr int kRowBelow = 35;
constexpr int kMaxWebWindowHeight = 580;
constexpr int kLineStep = 16;
constexpr int kEdge = 4;
constexpr int kRemindWidth = 200;
constexpr int kRemindHeight = 15;
constexpr int kPageLineWidth = 123;
constexpr int kPageLineHeight = 17;
constexpr int kButtonRightGap = 20;
constexpr UINT kSkinReady = WM_USER + 1;

ZQHelpScrollBarFactory g_pfnScrollFactory = nullptr;

// Leaves the child out of the DC's clip: its window region when it has one
// (a shaped button keeps the skin painted around it), else its rectangle rc.
void ExcludeWindowShape(HDC hDC, HWND hWnd, const CRect& rc) {
  CRgn shape;
  // GetWindowRgn copies into a region that must already exist, and returns ERROR for a window that
  // has none; the plain rectangle then serves.
  if (!shape.CreateRectRgn(0, 0, 0, 0) || ::GetWindowRgn(hWnd, shape) == ERROR) {
    ::ExcludeClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
    return;
  }
  // A window region counts from the window's own corner, so it is moved to the child's place in
  // the dialog.
  shape.OffsetRgn(rc.left, rc.top);
  CRgn clip;
  if (!clip.CreateRectRgn(0, 0, 0, 0)) return;
  if (::GetClipRgn(hDC, clip) != 1) {
    // No clip region yet: everything the DC may draw on.
    CRect box;
    ::GetClipBox(hDC, &box);
    clip.SetRectRgn(box.left, box.top, box.right, box.bottom);
  }
  clip.CombineRgn(clip, shape, RGN_DIFF);
  ::SelectClipRgn(hDC, clip);
}

}  // namespace

void ZQSetHelpScrollBarFactory(ZQHelpScrollBarFactory pfnFactory) {
  g_pfnScrollFactory = pfnFactory;
}

CZQHelpDlg::CZQHelpDlg(CWnd* pParentWnd, const char* pszUrl)
    : CZQSkinDialog(IDD_ZQ_HELP, pParentWnd) {
  SetSkinName(kSkin);
  const char* pszSection = GetSkinSection();
  // Sizes from the theme stay on the screen.
  m_nWebWidth =
      ZQClampExtent(ZQSkinInt(pszSection, "WedWidth", 780), ::GetSystemMetrics(SM_CXSCREEN));
  m_nWebHeight =
      ZQClampExtent(ZQSkinInt(pszSection, "WebHeight", 550), ::GetSystemMetrics(SM_CYSCREEN));
  const int nKind = ZQSkinInt(pszSection, "HelpType", 0);
  m_kind = (nKind == 1 || nKind == 2) ? ZQHelpKind(nKind) : ZQHelpKind::Picture;
  // The colour read below falls back to the link's own colour, so the raw text is what tells
  // whether the theme sets one.
  m_bHasDetailColor = !ZQSkinString(pszSection, "DetailURLColor").IsEmpty();
  m_crDetail = ZQSkinColor(pszSection, "DetailURLColor", m_detail.m_crLink);
  const std::string url = pszUrl ? pszUrl : "";
  if (m_kind == ZQHelpKind::GivenPage) {
    // Here m_strLink holds the plain page and m_bLink stays FALSE. An address that fails the test
    // leaves it empty, and InitPage then opens nothing.
    if (ZQIsWebAddress(url)) m_strLink = url.c_str();
  } else if (ZQIsWebAddress(url)) {
    // Only a web address becomes a link; anything else leaves the line hidden.
    m_bLink = TRUE;
    // The markup adds 11 characters, so addresses of up to 1088 bytes fit whole.
    char markup[1100];
    std::snprintf(markup, sizeof markup, "<A href=\"%s\">", url.c_str());
    m_strLink = markup;
  }
}

CZQHelpDlg::~CZQHelpDlg() {
  if (m_hClipRgn) ::DeleteObject(m_hClipRgn);
}

void CZQHelpDlg::DoDataExchange(CDataExchange* pDX) {
  CZQSkinDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ZQ_HELP_DETAIL, m_detail);
  DDX_Check(pDX, IDC_ZQ_HELP_REMIND, m_nRemind);
}

int CZQHelpDlg::ContentBelow() const { return m_bLink ? 2 * kRowBelow : kRowBelow; }

void CZQHelpDlg::ResizeClient(int cx, int cy) {
  // A skinned dialog is all client area.
  SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CZQHelpDlg::OnInitDialog() {
  CZQSkinDialog::OnInitDialog();
  if (m_kind == ZQHelpKind::Picture)
    InitPicture();
  else
    InitPage();
  // 0 either way: built, the close button holds the focus and the dialog
  // manager must leave it there; unbuilt, the template's dialog stays as it is.
  return FALSE;
}

void CZQHelpDlg::FormatDetailLine() {
  CString templ;
  m_detail.GetWindowText(templ);
  char text[1400];
  // The control's own text is the format: the opening markup goes into its first %s and the
  // closing tag into its second, so the template must hold no other conversions. This may run only
  // once per dialog, as the result replaces the format.
  std::snprintf(text, sizeof text, templ.GetString(), m_strLink.GetString(), "</a>");
  if (m_bHasDetailColor) m_detail.m_crLink = m_crDetail;
  m_detail.SetWindowText(text);
}

void CZQHelpDlg::InitPicture() {
  const CString picture = ZQSkinString(GetSkinSection(), "HelpBmp");
  if (picture.IsEmpty() || !m_bmpPicture.LoadFile(ZQThemePath(picture))) return;
  HBITMAP hSkin = LoadImageFileOrResource(nullptr, ZQThemePath(kScrollSkin), nullptr);
  if (!hSkin) return;
  int sw = 0, sh = 0;
  GetBitmapSize(hSkin, &sw, &sh);
  // The skin holds nine parts across and three down: at 144 by 48 a part is 16 by 16. One part's
  // width is also the width of the bar.
  const int fw = sw / 9, fh = sh / 3;
  int pw = 0, ph = 0;
  m_bmpPicture.GetSize(pw, ph);
  m_sizePicture = SIZE{pw, ph};

  CWnd* pRemind = GetDlgItem(IDC_ZQ_HELP_REMIND);
  CRect rc;
  GetClientRect(&rc);
  if (m_bLink) {
    FormatDetailLine();
    if (m_bShowRemind)
      pRemind->MoveWindow(rc.left + kEdge, rc.bottom - 30, kRemindWidth, kRemindHeight);
  } else {
    if (m_bShowRemind)
      pRemind->MoveWindow(rc.left + kEdge, rc.bottom + 10, kRemindWidth, kRemindHeight);
    m_detail.ShowWindow(SW_HIDE);
  }
  pRemind->ShowWindow(m_bShowRemind ? SW_SHOW : SW_HIDE);

  const int areaHeight = rc.Height() - ContentBelow();
  // With a client area 400 high and one row of 35, the picture has 365. A picture 300 high shrinks
  // the dialog to 335; one 600 high keeps 400 and widens the dialog by the bar.
  if (m_sizePicture.cy < areaHeight)
    ResizeClient(m_sizePicture.cx, m_sizePicture.cy + ContentBelow());
  else
    ResizeClient(m_sizePicture.cx + fw, rc.Height());
  GetClientRect(&rc);
  m_rcPicture = CRect(rc.left, rc.top, rc.left + m_sizePicture.cx, rc.bottom - ContentBelow());

  if (m_sizePicture.cy > m_rcPicture.Height() && g_pfnScrollFactory &&
      (m_pScroll = g_pfnScrollFactory()) != nullptr &&
      m_pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_VERT,
                        CRect(rc.right - fw, rc.top, rc.right, m_rcPicture.bottom), this,
                        IDC_ZQ_HELP_SCROLL)) {
    m_pScroll->SetSkinBitmap(TRUE, hSkin);
    // The bar has taken over the bitmap, so the delete below must not see it.
    hSkin = nullptr;
    m_pScroll->BuildPartTable(fw, fh, fw, fh);
    SCROLLINFO si{sizeof si,
                  SIF_RANGE | SIF_PAGE | SIF_POS,
                  0,
                  m_sizePicture.cy,
                  UINT(m_rcPicture.Height()),
                  0,
                  0};
    m_pScroll->SetScrollInfo(&si, TRUE);
    m_pScroll->EnableScrollBar(TRUE);
  } else {
    // Also covers a bar that was made but whose window could not be created; the other methods
    // take a non-null pointer as a working bar.
    m_pScroll.reset();
  }
  if (hSkin) ::DeleteObject(hSkin);
  // The first of the rows under the picture; the detail line has the second.
  PlaceCloseButton(CRect(rc.left, m_rcPicture.bottom, rc.right, m_rcPicture.bottom + kRowBelow));
  FinishInit();
}

void CZQHelpDlg::InitPage() {
  const bool bGiven = m_kind == ZQHelpKind::GivenPage;
  if (m_bLink && !bGiven)
    FormatDetailLine();
  else
    m_detail.ShowWindow(SW_HIDE);
  const bool bLine = m_bLink && !bGiven;
  const int B = GetBorderWidth(), C = GetCaptionHeight();
  const int below = bGiven ? kRowBelow : (bLine ? 2 * kRowBelow : kRowBelow);
  ResizeClient(m_nWebWidth + 2 * B, std::min(B + C + m_nWebHeight + below, kMaxWebWindowHeight));
  CenterWindow(m_pParentWnd);
  CRect rc;
  GetClientRect(&rc);
  m_pBrowser = ZQCreateWebBrowser();
  const CRect rcWeb(rc.left, rc.top, rc.right, C + m_nWebHeight);
  if (m_pBrowser &&
      m_pBrowser->Create("", WS_CHILD | WS_VISIBLE, rcWeb, this, IDC_ZQ_HELP_BROWSER)) {
    CString page;
    if (bGiven) {
      page = m_strLink;
    } else {
      // The configured page is used only if it is a web address; otherwise the help file in the
      // program's folder opens.
      page = GetLangRscUrl(kPageKey);
      if (!page.IsEmpty() && !ZQIsWebAddress(page.GetString())) page.Empty();
      if (page.IsEmpty()) page = (ZQGetProgramFolder() + kOwnHelpPage).c_str();
    }
    if (!page.IsEmpty()) m_pBrowser->Navigate(page);
  } else {
    m_pBrowser.reset();
  }
  // Centred in what is left under the page: 35 pixels give (35 - 17) / 2 = 9 above the line.
  const int lineTop = rcWeb.bottom + (rc.bottom - rcWeb.bottom - kPageLineHeight) / 2;
  CWnd* pRemind = GetDlgItem(IDC_ZQ_HELP_REMIND);
  if (bLine) {
    m_detail.MoveWindow(rc.left + 2, lineTop, kPageLineWidth, kPageLineHeight);
    if (m_bShowRemind)
      pRemind->MoveWindow(rc.left + 2 + kPageLineWidth + 20, lineTop, kRemindWidth,
                          kPageLineHeight);
  } else if (m_bShowRemind) {
    pRemind->MoveWindow(rc.left + 2, lineTop, kRemindWidth - 2, kPageLineHeight);
  }
  pRemind->ShowWindow(m_bShowRemind ? SW_SHOW : SW_HIDE);
  if (bLine || m_bShowRemind) {
    m_btnClose.SetSkin(this, IDOK, GetSkinSection(), "IDOK", 0, 0, TRUE);
    CRect b;
    m_btnClose.GetWindowRect(&b);
    m_btnClose.MoveWindow(rc.right - kButtonRightGap - b.Width(),
                          rcWeb.bottom + (rc.bottom - rcWeb.bottom - b.Height()) / 2, b.Width(),
                          b.Height());
  } else {
    PlaceCloseButton(CRect(rc.left, rc.bottom - kRowBelow, rc.right, rc.bottom));
  }
  FinishInit();
}

// GetWindowRect answers in screen coordinates, so only the button's width and height are used and
// the place is worked out from rcBelow. The skin is set before the size is read.
void CZQHelpDlg::PlaceCloseButton(const CRect& rcBelow) {
  m_btnClose.SetSkin(this, IDOK, GetSkinSection(), "IDOK", 0, 0, TRUE);
  CRect b;
  m_btnClose.GetWindowRect(&b);
  m_btnClose.MoveWindow(rcBelow.left + (rcBelow.Width() - b.Width()) / 2,
                        rcBelow.top + (rcBelow.Height() - b.Height()) / 2, b.Width(), b.Height());
}

void CZQHelpDlg::FinishInit() {
  m_hClipRgn = ::CreateRectRgn(0, 0, 0, 0);
  if (m_kind == ZQHelpKind::Picture) CenterWindow(m_pParentWnd);
  SendMessage(kSkinReady, 1);
  if (m_btnClose.m_hWnd) m_btnClose.SetFocus();
}

// Does not call the base class: the check box goes into m_nRemind and the window is only hidden,
// so the owner can still read the value and has to end the dialog itself.
void CZQHelpDlg::OnOK() {
  UpdateData(TRUE);
  ShowWindow(SW_HIDE);
}

void CZQHelpDlg::OnVScroll(UINT nSBCode, UINT nPos, CWnd*) {
  if (!m_pScroll) return;
  int nMin = 0, nMax = 0;
  m_pScroll->GetScrollRange(&nMin, &nMax);
  const int nPage = m_rcPicture.Height();
  const int nOld = m_pScroll->GetScrollPos();
  int nNew = nOld;
  switch (nSBCode) {
    case SB_LINEUP:
      nNew -= kLineStep;
      break;
    case SB_LINEDOWN:
      nNew += kLineStep;
      break;
    case SB_PAGEUP:
      nNew -= nPage;
      break;
    case SB_PAGEDOWN:
      nNew += nPage;
      break;
    case SB_TOP:
      nNew = nMin;
      break;
    case SB_BOTTOM:
      nNew = nMax;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      nNew = int(nPos);
      break;
    default:
      return;
  }
  // At position 8 a line up gives -8 and ends at 0. Another line up changes nothing and returns
  // below without a repaint.
  nNew = std::max(nMin, std::min(nNew, nMax));
  if (nNew == nOld) return;
  m_pScroll->SetScrollPos(nNew, TRUE);
  Invalidate(FALSE);
}

void CZQHelpDlg::DrawBefore(CDCHandle* pDC) {
  // DrawAfter must follow, as it undoes this saved state. In between, the skin cannot paint over
  // the picture, the scroll bar, the browser or the close button.
  m_nSavedDC = ::SaveDC(pDC->m_hDC);
  if (m_kind == ZQHelpKind::Picture)
    ::ExcludeClipRect(pDC->m_hDC, m_rcPicture.left, m_rcPicture.top, m_rcPicture.right,
                      m_rcPicture.bottom);
  auto exclude = [&](HWND hWnd) {
    // A hidden child is not cut out, since nothing would then paint its place.
    if (!hWnd || !::IsWindowVisible(hWnd)) return;
    CRect r;
    ::GetWindowRect(hWnd, &r);
    ScreenToClient(&r);
    ExcludeWindowShape(pDC->m_hDC, hWnd, r);
  };
  if (m_pScroll) exclude(m_pScroll->GetHwnd());
  if (m_pBrowser) exclude(m_pBrowser->GetWnd()->m_hWnd);
  exclude(m_btnClose.m_hWnd);
}

void CZQHelpDlg::DrawAfter(CDCHandle* pDC) {
  // Restored before the picture is drawn, since DrawBefore cut the picture's own area out of the
  // clip.
  if (m_nSavedDC != -1) ::RestoreDC(pDC->m_hDC, m_nSavedDC);
  m_nSavedDC = -1;
  if (m_kind != ZQHelpKind::Picture || !m_bmpPicture.m_hObject) return;
  const int areaH = m_rcPicture.Height();
  if (areaH >= m_sizePicture.cy) {
    m_bmpPicture.Draw(pDC->m_hDC, m_rcPicture.left + (m_rcPicture.Width() - m_sizePicture.cx) / 2,
                      m_rcPicture.top, m_sizePicture.cx, m_sizePicture.cy);
    return;
  }
  const int pos = m_pScroll ? m_pScroll->GetScrollPos() : 0;
  // OnVScroll accepts positions up to the end of the range, so the offset is limited here: a
  // picture 600 high in an area of 365 starts at row 235 at most.
  const POINT src = {0, std::max(0, std::min(pos, int(m_sizePicture.cy) - areaH))};
  const SIZE size = {m_rcPicture.Width(), areaH};
  m_bmpPicture.Draw(pDC->m_hDC, m_rcPicture.left, m_rcPicture.top, size.cx, size.cy, 0, &src,
                    nullptr, &size);
}

void CZQHelpDlg::OnDestroy() {
  if (m_hClipRgn) ::DeleteObject(m_hClipRgn);
  // Cleared so that the destructor does not delete the region again.
  m_hClipRgn = nullptr;
  CZQSkinDialog::OnDestroy();
}
