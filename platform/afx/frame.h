// The document/view pieces of the one-window program.
//   CCreateContext      what a frame hands to the views it creates
//   CView               a child window that shows its document
//   CFrameWnd           the main window: client views, command routing to the
//                       active view and the document, close of the document
//   CDocTemplate,
//   CSingleDocTemplate  makes the one document, its frame and its view
//
// Ownership follows MFC: views and frames live on the heap and delete
// themselves after their window's last message (PostNcDestroy); the frame
// deletes its document when it closes.
#pragma once

#include "afx/document.h"
#include "afx/wnd.h"

class CDocTemplate;
class CFrameWnd;
class CView;

// The first pane's control id; a splitter numbers its panes from it.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
// The frame adds the document's title to its caption.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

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

 protected:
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
};

class CFrameWnd : public CWnd {
  DECLARE_DYNAMIC(CFrameWnd)

 public:
  CFrameWnd() = default;
  ~CFrameWnd() override;

  // Creates the frame window as a top-level overlapped window; pContext tells
  // the view and document that OnCreateClient puts into it. On FALSE the
  // object is still the caller's.
  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

  // attributes
  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* pView) { m_pViewActive = pView; }
  CDocument* GetActiveDocument() const;
  UINT GetResourceId() const { return m_nIDResource; }

  // operations
  // Creates a view of pContext's class as a child with control id nID.
  CView* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
  // Sends every view its OnInitialUpdate, then shows the frame (unless
  // bMakeVisible is FALSE).
  void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
  // Sizes the first pane (the view or the splitter) to the client area.
  virtual void RecalcLayout();

  // overridables
  // The client area: one view by default.
  virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  BOOL OnCmdMsg(WPARAM wParam, LPARAM lParam) override;
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

 protected:
  int OnCreate(LPCREATESTRUCT lpcs) override;
  void OnSize(UINT nType, int cx, int cy) override;
  // Closes the document (which destroys this frame with it).
  void OnClose() override;
  void OnDestroy() override;
  void PostNcDestroy() override {
    if (m_bAutoDelete) delete this;
  }

 private:
  // Cleared while LoadFrame runs: a frame whose creation fails is deleted by
  // its creator, once, whether or not its window came at all.
  BOOL m_bAutoDelete = TRUE;
  CView* m_pViewActive = nullptr;
  UINT m_nIDResource = 0;
  BOOL m_bInRecalcLayout = FALSE;
};

class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)

 public:
  CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
               const CRuntimeClass* pViewClass);

  // Makes a fresh document: for a single-document template the one document
  // with its frame and view. Null when any of them could not be made.
  virtual CDocument* OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible = TRUE) = 0;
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
