/*
 * Builds, lays out, prints and closes the document, frame and view of a one-window program. A
 * template makes the document, then the frame; while the frame's window is being created it makes
 * the view, which adds itself to the document. A creation context travels down that path as the
 * window's create parameter. Commands go from the active view to the document, the frame and the
 * application, and closing the frame goes through the document. Views and template-made frames
 * delete themselves after their window's last message, but only once creation has succeeded; until
 * then the creator owns them.
 */
#include "afx/frame.h"

#include "afx/app.h"
#include "afx/common_dialogs.h"
#include "afx/module.h"

#include <functional>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

CFrameWnd::~CFrameWnd() {
  if (CWinApp* pApp = AfxGetApp()) {
    // The application must not keep a pointer to a deleted main window.
    if (pApp->m_pMainWnd == this) pApp->m_pMainWnd = nullptr;
  }
}

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, DWORD dwExStyle) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, 0);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
  if (!cs.lpszClass)
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                       HBRUSH(COLOR_WINDOW + 1));
  // As MFC: a frame's client edge unless the derived frame takes it away.
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // The context LoadFrame was given; null for a frame made without one, which then gets no view
  // from the base OnCreateClient.
  auto* pContext = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
  // Returning -1 makes the window creation fail, and with it LoadFrame.
  if (!OnCreateClient(lpCreateStruct, pContext)) return -1;
  RecalcLayout();
  return 0;
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A minimized frame has no useful client area, so the children keep their last layout.
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnDestroy() {
  // The frame gets WM_DESTROY before its children do, and the view deletes itself with its window,
  // so the pointer is dropped while it is still valid.
  m_pViewActive = nullptr;
  CWnd::OnDestroy();
}

namespace {

struct LayoutState {
  AFX_SIZEPARENTPARAMS params;
  HWND hWndPane;
};

// Asks one child to take its border, or remembers it as the pane. The pane gets no WM_SIZEPARENT,
// since its size is known only after the others have answered.
BOOL CALLBACK SizeParentChild(HWND hWnd, LPARAM lParam) {
  auto* pState = reinterpret_cast<LayoutState*>(lParam);
  if (UINT(::GetDlgCtrlID(hWnd)) == AFX_IDW_PANE_FIRST) {
    pState->hWndPane = hWnd;
    return TRUE;
  }
  ::SendMessageA(hWnd, WM_SIZEPARENT, 0, LPARAM(&pState->params));
  return TRUE;
}

}  // namespace

void CFrameWnd::RecalcLayout(BOOL /*bNotify*/) {
  if (!m_hWnd) return;
  LayoutState state{};
  GetClientRect(&state.params.rect);
  state.params.bStretch = TRUE;
  // Walks direct children only, topmost first, and each sees what the earlier ones left. In an 800
  // x 600 client area a bar that takes 30 pixels at the top leaves the pane 800 x 570.
  for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
    SizeParentChild(h, LPARAM(&state));
  if (state.hWndPane) {
    RECT r = state.params.rect;
    // A pane that is one of our window objects may adjust the remaining rectangle before it is
    // used as its window rectangle.
    if (CWnd* pPane = FromHandlePermanent(state.hWndPane)) pPane->CalcWindowRect(&r);
    ::SetWindowPos(state.hWndPane, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  // A key of the table, pressed in any window of the frame, becomes its command.
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable && m_hWnd &&
      ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg))
    return TRUE;
  return CWnd::PreTranslateMessage(pMsg);
}

// ---- document and view ------------------------------------------------------------

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
  m_nIDResource = nIDResource;
  CString strTitle = AfxGetApp() ? AfxGetApp()->m_strAppName : CString();
  // FWS_ADDTOTITLE is ours, not a window style bit.
  const DWORD dwStyle = dwDefaultStyle & ~FWS_ADDTOTITLE;
  const BOOL bCreated =
      CreateEx(0, nullptr, strTitle, dwStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
               CW_USEDEFAULT, pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr, pContext);
  if (!bCreated) return FALSE;
  // Set only now: a window that fails during creation also gets its last message, and the object
  // must survive that because the caller deletes it.
  m_bAutoDelete = TRUE;
  // Without such a table the handle is null and PreTranslateMessage skips the translation.
  m_hAccelTable = ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
  if (HICON hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource))) {
    SetIcon(hIcon, TRUE);
    SetIcon(hIcon, FALSE);
  }
  return TRUE;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  if (!pContext || !pContext->m_pNewViewClass) return TRUE;
  return CreateView(pContext) != nullptr;
}

CView* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
  if (!pContext || !pContext->m_pNewViewClass) return nullptr;
  const RECT rc{0, 0, 0, 0};
  CView* pView = CView::CreateFromClass(pContext->m_pNewViewClass, this, nID, rc, pContext);
  if (!pView) return nullptr;
  // The first view made becomes the active one; later views do not replace it.
  if (!m_pViewActive) m_pViewActive = pView;
  return pView;
}

CDocument* CFrameWnd::GetActiveDocument() const {
  return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
  if (pDoc) {
    // A copy: an initial update may create or drop views.
    const std::vector<CView*> views = pDoc->GetViews();
    for (CView* pView : views) pView->OnInitialUpdate();
  }
  if (bMakeVisible) {
    // Shown, and painted by the message loop once the program has placed all
    // it shows: a paint here would draw the panes at a size about to change.
    int nCmdShow = AfxGetApp() ? AfxGetApp()->m_nCmdShow : SW_SHOWNORMAL;
    ShowWindow(nCmdShow);
  }
}

BOOL CFrameWnd::OnCmdMsg(WPARAM wParam, LPARAM lParam) {
  // The view (and its document) first, then the frame itself, then the application.
  if (m_pViewActive) {
    if (m_pViewActive->OnCmdMsg(wParam, lParam)) return TRUE;
    if (CDocument* pDoc = m_pViewActive->GetDocument()) {
      if (pDoc->OnCmdMsg(wParam, lParam)) return TRUE;
    }
  }
  if (CWnd::OnCmdMsg(wParam, lParam)) return TRUE;
  CWinApp* pApp = AfxGetApp();
  return pApp && pApp->OnCmdMsg(wParam, lParam);
}

void CFrameWnd::OnClose() {
  if (CDocument* pDoc = GetActiveDocument()) {
    // The document destroys this frame before it goes.
    pDoc->OnCloseDocument();
    // A frame made by LoadFrame has been deleted by now, so no member may be used after the call.
    return;
  }
  DestroyWindow();
}

// --- CView --------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CView, CWnd)

CView::~CView() {
  if (m_pDocument) m_pDocument->RemoveView(this);
}

CView* CView::CreateFromClass(const CRuntimeClass* pViewClass, CWnd* pParent, UINT nID,
                              const RECT& rect, CCreateContext* pContext) {
  auto* pView = pViewClass ? dynamic_cast<CView*>(pViewClass->CreateObject()) : nullptr;
  if (!pView) return nullptr;
  // If creation fails, the window's last message would delete the view through PostNcDestroy, and
  // the delete below would then free it a second time.
  pView->m_bAutoDelete = FALSE;
  const BOOL bCreated =
      pView->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, pParent, nID, pContext);
  pView->m_bAutoDelete = TRUE;
  if (!bCreated) {
    delete pView;
    return nullptr;
  }
  return pView;
}

CFrameWnd* CView::GetParentFrame() const {
  for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(FromHandlePermanent(h))) return pFrame;
    // For a window that is not a child GetParent returns the owner, so going on would find the
    // frame that owns a popup instead of one that contains the view.
    if (!(::GetWindowLongPtrA(h, GWL_STYLE) & WS_CHILD)) break;
  }
  return nullptr;
}

BOOL CView::PreCreateWindow(CREATESTRUCTA& cs) {
  if (!cs.lpszClass)
    cs.lpszClass =
        AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorA(nullptr, IDC_ARROW),
                            reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  // Keeps the view from painting over siblings that overlap it.
  cs.style |= WS_CLIPSIBLINGS;
  return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  auto* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
  // From here on the document lists the view, which is how InitialUpdateFrame reaches it later.
  if (pContext && pContext->m_pCurrentDoc) pContext->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnPaint() {
  CPaintDC dc(this);
  OnDraw(&dc);
}

// --- CView: printing -----------------------------------------------------------------

HDC CView::PrinterDC(HWND hOwner, BOOL bDefault) {
  PRINTDLGA pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = hOwner;
  // PD_RETURNDEFAULT gives the default printer's device context without showing the dialog. The
  // caller owns the context returned and must delete it.
  pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | (bDefault ? PD_RETURNDEFAULT : 0);
  const BOOL bChosen = AfxPrintDlg(&pd);
  // The dialog leaves both memory blocks to its caller; only the device context is used here.
  if (pd.hDevMode) ::GlobalFree(pd.hDevMode);
  if (pd.hDevNames) ::GlobalFree(pd.hDevNames);
  return bChosen ? pd.hDC : nullptr;
}

CString CView::PrintTitle() const { return AfxGetApp() ? AfxGetApp()->m_strAppName : CString(); }

namespace {

// The print preview: the page, white on grey, as large as the window allows at
// the printer's shape; a click, Escape or the close box ends it.
class CPrintPreviewWnd : public CWnd {
 public:
  CPrintPreviewWnd(std::function<void(HDC, SIZE)> draw, SIZE sizePaper)
      : m_draw(std::move(draw)), m_sizePaper(sizePaper) {}

 protected:
  void OnPaint() override {
    CPaintDC dc(this);
    RECT rc;
    GetClientRect(&rc);
    ::FillRect(dc, &rc, HBRUSH(::GetStockObject(GRAY_BRUSH)));
    const int cx = rc.right - 2 * kMargin, cy = rc.bottom - 2 * kMargin;
    if (cx <= 0 || cy <= 0 || m_sizePaper.cx <= 0 || m_sizePaper.cy <= 0) return;
    // The largest page of the paper's shape inside the margins.
    SIZE page{cx, MulDiv(cx, m_sizePaper.cy, m_sizePaper.cx)};
    // With a 632 x 632 client area the space inside the margins is 600 x 600. Paper of 4000 x 6000
    // first gives 600 x 900, which is too high, so the page becomes 400 x 600, placed at x 116, y
    // 16.
    if (page.cy > cy) page = SIZE{MulDiv(cy, m_sizePaper.cx, m_sizePaper.cy), cy};
    const int x = (rc.right - page.cx) / 2, y = (rc.bottom - page.cy) / 2;
    // The page is drawn in memory and copied in one step, which avoids flicker and cuts off
    // whatever the view draws outside it.
    HDC hMem = ::CreateCompatibleDC(dc);
    HBITMAP hbm = ::CreateCompatibleBitmap(dc, page.cx, page.cy);
    // The old bitmap is kept to be selected back, since a bitmap must not be deleted while it is
    // selected in a device context.
    const HGDIOBJ hOld = ::SelectObject(hMem, hbm);
    const RECT rcPage{0, 0, page.cx, page.cy};
    ::FillRect(hMem, &rcPage, HBRUSH(::GetStockObject(WHITE_BRUSH)));
    m_draw(hMem, page);
    ::BitBlt(dc, x, y, page.cx, page.cy, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hbm);
    ::DeleteDC(hMem);
  }
  void OnLButtonUp(UINT, CPoint) override { DestroyWindow(); }
  void OnKeyDown(UINT nChar, UINT, UINT) override {
    if (nChar == VK_ESCAPE) DestroyWindow();
  }
  // The window lives on the heap with no other owner, so a click or Escape ends in this delete.
  void PostNcDestroy() override { delete this; }

 private:
  static constexpr int kMargin = 16;
  std::function<void(HDC, SIZE)> m_draw;
  SIZE m_sizePaper;
};

}  // namespace

void CView::OnFilePrintPreview() {
  CFrameWnd* pFrame = GetParentFrame();
  HDC hDC = PrinterDC(nullptr, TRUE);
  if (!hDC) return;
  // Only the shape of the printable area is needed, so the printer's context can go before the
  // preview opens.
  const SIZE sizePaper{::GetDeviceCaps(hDC, HORZRES), ::GetDeviceCaps(hDC, VERTRES)};
  ::DeleteDC(hDC);
  // The callback holds the view, which must therefore outlive the preview. The frame, when there
  // is one, becomes the window's owner, so destroying it destroys the preview too.
  auto* pPreview = new CPrintPreviewWnd(
      [this](HDC h, SIZE s) {
        CDCHandle dc(h);
        OnPrint(&dc, s);
      },
      sizePaper);
  RECT rc{0, 0, 640, 720};
  if (pFrame) pFrame->GetWindowRect(&rc);
  if (!pPreview->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW)),
                          PrintTitle(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, rc, pFrame,
                          0)) {
    delete pPreview;
    return;
  }
  // Key messages go to the window with the focus; without it Escape would not reach the preview.
  pPreview->SetFocus();
}

void CView::OnFilePrint() { PrintPage(FALSE); }

void CView::OnFilePrintDirect() { PrintPage(TRUE); }

void CView::PrintPage(BOOL bDefaultPrinter) {
  CFrameWnd* pFrame = GetParentFrame();
  HDC hDC = PrinterDC(pFrame ? pFrame->m_hWnd : m_hWnd, bDefaultPrinter);
  if (!hDC) return;
  const CString strTitle = PrintTitle();
  DOCINFOA di{};
  di.cbSize = sizeof di;
  di.lpszDocName = strTitle;
  if (::StartDocA(hDC, &di) > 0) {
    // A started job is finished either way: with EndDoc after the page, or with AbortDoc when no
    // page could be started.
    if (::StartPage(hDC) > 0) {
      CDCHandle dc(hDC);
      OnPrint(&dc, SIZE{::GetDeviceCaps(hDC, HORZRES), ::GetDeviceCaps(hDC, VERTRES)});
      ::EndPage(hDC);
      ::EndDoc(hDC);
    } else {
      ::AbortDoc(hDC);
    }
  }
  ::DeleteDC(hDC);
}

// --- document templates -------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                           const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource),
      m_pDocClass(pDocClass),
      m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass) {}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
  rString.Empty();
  CString strDoc;
  if (!strDoc.LoadString(m_nIDResource)) return FALSE;
  int nStart = 0;
  // Skips one line end per field. For "Title\nDoc\nNew" and index 2, nStart goes 0, 6, 10 and the
  // rest, "New", is the field. An empty field still returns TRUE; only a missing one gives FALSE.
  for (int i = 0; i < int(index); ++i) {
    nStart = strDoc.Find('\n', nStart);
    if (nStart < 0) return FALSE;
    ++nStart;
  }
  const int nEnd = strDoc.Find('\n', nStart);
  rString = nEnd < 0 ? strDoc.Mid(nStart) : strDoc.Mid(nStart, nEnd - nStart);
  return TRUE;
}

CDocument* CDocTemplate::CreateNewDocument() {
  auto* pDoc = m_pDocClass ? dynamic_cast<CDocument*>(m_pDocClass->CreateObject()) : nullptr;
  // The document's destructor uses this pointer to clear the single-document template's
  // m_pOnlyDoc.
  if (pDoc) pDoc->m_pDocTemplate = this;
  return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc) {
  auto* pFrame = m_pFrameClass ? dynamic_cast<CFrameWnd*>(m_pFrameClass->CreateObject()) : nullptr;
  if (!pFrame) return nullptr;
  // The context may live on the stack because LoadFrame creates the window and its view before it
  // returns; nobody may keep its address.
  CCreateContext context;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pCurrentDoc = pDoc;
  context.m_pNewDocTemplate = this;
  context.m_pCurrentFrame = pFrame;
  if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
    delete pFrame;
    return nullptr;
  }
  return pFrame;
}

CSingleDocTemplate::~CSingleDocTemplate() {
  // A document that outlives its template must not reach back into it.
  if (m_pOnlyDoc) m_pOnlyDoc->m_pDocTemplate = nullptr;
}

// The path is ignored: the result is a fresh document, or null while one is still open.
CDocument* CSingleDocTemplate::OpenDocumentFile(const char*, BOOL bMakeVisible) {
  if (m_pOnlyDoc) return nullptr;  // one document only
  CDocument* pDoc = CreateNewDocument();
  if (!pDoc) return nullptr;
  // Set before the frame exists, so GetDocument already works while the frame and view are being
  // created. On the failure paths below the document's destructor resets it.
  m_pOnlyDoc = pDoc;
  CFrameWnd* pFrame = CreateNewFrame(pDoc);
  if (!pFrame) {
    delete pDoc;
    return nullptr;
  }
  if (!pDoc->OnNewDocument()) {
    // The window goes first: the frame and view delete themselves and the view leaves the
    // document's list, and then the document can be deleted.
    pFrame->DestroyWindow();
    delete pDoc;
    return nullptr;
  }
  if (CWinApp* pApp = AfxGetApp()) {
    // An existing main window is kept. This comes before InitialUpdateFrame, so the views'
    // OnInitialUpdate finds the main window set.
    if (!pApp->m_pMainWnd) pApp->m_pMainWnd = pFrame;
  }
  pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
  return pDoc;
}
