// Frame windows and the document/view pieces of the one-window program.
//   CFrameWnd   a top-level window that lays out its children (WM_SIZEPARENT),
//               shows tooltips for the tools its OnToolHitTest names, creates
//               its client in OnCreateClient, turns the keys of its accelerator
//               table into commands, routes commands to the active view and the
//               document, and closes the document on WM_CLOSE
//   WM_SIZEPARENT, AFX_SIZEPARENTPARAMS, AFX_IDW_PANE_FIRST   the layout protocol
//   CCreateContext      what a frame hands to the views it creates
//   CView               a child window that shows its document, and prints it
//   CDocTemplate,
//   CSingleDocTemplate  makes the one document, its frame and its view
//
// Ownership follows MFC for what a document template makes: views and such
// frames live on the heap and delete themselves after their window's last
// message (PostNcDestroy); the frame deletes its document when it closes. A
// frame made with Create belongs to its creator.
#pragma once

#include "afx/document.h"
#include "afx/wnd.h"

#include <windows.h>

#include <commctrl.h>

class CDocTemplate;
class CFrameWnd;
class CView;

// Sent by RecalcLayout to every child: a child that takes a border of the
// frame shrinks AFX_SIZEPARENTPARAMS::rect; what is left goes to the pane.
constexpr UINT WM_SIZEPARENT = 0x0361;
// The child that gets what the other children leave of the client area; a
// splitter numbers its panes from it.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
// The frame adds the document's title to its caption.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
// The framework's printing commands.
constexpr UINT ID_FILE_PRINT = 0xE107;
constexpr UINT ID_FILE_PRINT_DIRECT = 0xE108;
constexpr UINT ID_FILE_PRINT_PREVIEW = 0xE109;

struct AFX_SIZEPARENTPARAMS {
  HDWP hDWP;
  RECT rect;
  SIZE sizeTotal;
  BOOL bStretch;
};

struct CCreateContext {
  const CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)

 public:
  CView() = default;
  ~CView() override;

  // A view of pViewClass as a visible child of pParent with control id nID,
  // added to pContext's document; null (and nothing left behind) on failure.
  static CView* CreateFromClass(const CRuntimeClass* pViewClass, CWnd* pParent, UINT nID,
                                const RECT& rect, CCreateContext* pContext);

  // attributes
  CDocument* GetDocument() const { return m_pDocument; }
  // The frame the view sits in (its top-level parent), null outside a frame.
  CFrameWnd* GetParentFrame() const;

  // overridables
  // Paints the view; called by WM_PAINT with the paint DC.
  virtual void OnDraw(CDCHandle* pDC) = 0;
  // Once, after the frame and all its views exist.
  virtual void OnInitialUpdate() {}

  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

  // printing: one page of OnPrint, on the printer the print dialog chooses, on
  // the default printer, or in a preview window of that printer's page shape.
  // Without a printer nothing is printed or shown.
  void OnFilePrint();
  void OnFilePrintDirect();
  void OnFilePrintPreview();

 protected:
  // The page: the view's picture drawn to fill sizePage (device pixels).
  virtual void OnPrint(CDCHandle* pDC, SIZE sizePage) {
    (void)sizePage;
    OnDraw(pDC);
  }
  int OnCreate(LPCREATESTRUCT lpcs) override;
  void OnPaint() override;
  void PostNcDestroy() override {
    if (m_bAutoDelete) delete this;
  }

 private:
  friend class CDocument;
  // Cleared while the creator still owns the object (its window may fail).
  BOOL m_bAutoDelete = TRUE;
  CDocument* m_pDocument = nullptr;
  // A printer's device context from the print dialog, or the default printer's.
  static HDC PrinterDC(HWND hOwner, BOOL bDefault);
  void PrintPage(BOOL bDefaultPrinter);
  CString PrintTitle() const;
};

class CFrameWnd : public CWnd {
  DECLARE_DYNAMIC(CFrameWnd)

 public:
  CFrameWnd() = default;
  ~CFrameWnd() override;

  // creation: a top-level window of the given style (no menu here).
  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
              CWnd* pParentWnd = nullptr, DWORD dwExStyle = 0);
  // The document template's creation: an overlapped window whose client
  // OnCreateClient makes from pContext, with the icon and the accelerator table
  // of nIDResource. On success the frame deletes itself after its window's last
  // message; on FALSE the object is still the caller's.
  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

  // attributes
  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* pView) { m_pViewActive = pView; }
  CDocument* GetActiveDocument() const;
  UINT GetResourceId() const { return m_nIDResource; }
  HACCEL GetDefaultAccelerator() const { return m_hAccelTable; }

  // operations
  // Children take their borders (WM_SIZEPARENT), the pane the rest.
  virtual void RecalcLayout(BOOL bNotify = TRUE);
  // Tooltips for the tools OnToolHitTest names; their texts are asked of this
  // window with TTN_NEEDTEXT.
  void EnableToolTips(BOOL bEnable = TRUE);
  HWND GetToolTipWindow() const { return m_hWndToolTip; }
  // Creates a view of pContext's class as a child with control id nID.
  CView* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
  // Sends every view of the document its OnInitialUpdate, then shows the
  // frame with the application's show command (unless bMakeVisible is FALSE).
  void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);

  // overridables
  // The tool at a client point: its id (pTI filled: hwnd, uId, rect, text),
  // or -1 for none.
  virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The active view (and its document) first, then the frame's own map.
  BOOL OnCmdMsg(WPARAM wParam, LPARAM lParam) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  // The client area: one view of the context's class, when it names one.
  virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  void OnSize(UINT nType, int cx, int cy) override;
  // Closes the document (which destroys this frame with it), else the window.
  void OnClose() override;
  void OnDestroy() override;
  void PostNcDestroy() override {
    if (m_bAutoDelete) delete this;
  }

  // implementation
 private:
  // Keeps the tooltip's one tool on what is under the mouse.
  void FilterToolTipMessage(const MSG* pMsg);

  HWND m_hWndToolTip = nullptr;
  INT_PTR m_nLastHit = -1;
  BOOL m_bToolTips = FALSE;
  CView* m_pViewActive = nullptr;
  UINT m_nIDResource = 0;
  HACCEL m_hAccelTable = nullptr;  // a resource's: freed with its module
  BOOL m_bAutoDelete = FALSE;
};

class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)

 public:
  CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
               const CRuntimeClass* pViewClass);

  // The fields of the document string (the string resource of the template's
  // id), in this order, "\n" between them.
  enum DocStringIndex {
    windowTitle,
    docName,
    fileNewName,
    filterName,
    filterExt,
    regFileTypeId,
    regFileTypeName,
  };

  // Makes a fresh document: for a single-document template the one document
  // with its frame and view. Null when any of them could not be made.
  virtual CDocument* OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible = TRUE) = 0;
  // One field of the document string; FALSE (and empty) when the string has
  // no such field.
  virtual BOOL GetDocString(CString& rString, DocStringIndex index) const;
  CDocument* CreateNewDocument();
  CFrameWnd* CreateNewFrame(CDocument* pDoc);

 protected:
  UINT m_nIDResource;
  const CRuntimeClass* m_pDocClass;
  const CRuntimeClass* m_pFrameClass;
  const CRuntimeClass* m_pViewClass;
};

class CSingleDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CSingleDocTemplate)

 public:
  using CDocTemplate::CDocTemplate;
  ~CSingleDocTemplate() override;

  CDocument* OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible = TRUE) override;
  CDocument* GetDocument() const { return m_pOnlyDoc; }

 private:
  friend class CDocument;
  CDocument* m_pOnlyDoc = nullptr;
};
