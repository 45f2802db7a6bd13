// CDocument: the data of the one document of the program. It takes the commands
// its frame routes to it through its message map (ON_COMMAND entries), and
// keeps the list of the views that show it.
#pragma once

#include "afx/wnd.h"

#include <vector>

class CDocTemplate;
class CView;

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)

 public:
  CDocument() = default;
  ~CDocument() override;
  CDocument(const CDocument&) = delete;
  CDocument& operator=(const CDocument&) = delete;

  // attributes
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  const std::vector<CView*>& GetViews() const { return m_views; }
  // The first view, null without one.
  CView* GetFirstView() const { return m_views.empty() ? nullptr : m_views.front(); }

  // operations
  void AddView(CView* pView);
  void RemoveView(CView* pView);

  // overridables
  // A fresh document: TRUE when it is ready.
  virtual BOOL OnNewDocument() { return TRUE; }
  // Destroys the frames of the views, then deletes the document.
  virtual void OnCloseDocument();

 private:
  friend class CDocTemplate;
  friend class CSingleDocTemplate;
  CDocTemplate* m_pDocTemplate = nullptr;
  std::vector<CView*> m_views;
};
