/*
 * Keeps the link between a document and its views in step on both sides, so either may be
 * destroyed first. Closing finds the frames through the views, destroys those windows and then
 * deletes the document itself.
 */
#include "afx/document.h"

#include "afx/frame.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::~CDocument() {
  // Views that outlive their document must not reach back into it.
  for (CView* pView : m_views) pView->m_pDocument = nullptr;
  if (auto* pSingle = dynamic_cast<CSingleDocTemplate*>(m_pDocTemplate)) {
    if (pSingle->m_pOnlyDoc == this) pSingle->m_pOnlyDoc = nullptr;
  }
}

void CDocument::AddView(CView* pView) {
  if (!pView || pView->m_pDocument) return;
  m_views.push_back(pView);
  pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView) {
  auto it = std::find(m_views.begin(), m_views.end(), pView);
  if (it == m_views.end()) return;
  m_views.erase(it);
  pView->m_pDocument = nullptr;
}

void CDocument::OnCloseDocument() {
  // Each frame once: several views may share one.
  std::vector<CFrameWnd*> frames;
  for (CView* pView : m_views) {
    CFrameWnd* pFrame = pView->GetParentFrame();
    if (pFrame && std::find(frames.begin(), frames.end(), pFrame) == frames.end())
      frames.push_back(pFrame);
  }
  for (CFrameWnd* pFrame : frames) pFrame->DestroyWindow();
  // Nothing may use the document after this; the destructor clears the pointer in views that are
  // still alive.
  delete this;
}
