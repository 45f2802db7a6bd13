// CDocument: the data of the one document of the program. It takes the commands
// its frame routes to it through its message map (ON_COMMAND entries).
#pragma once

#include "afx/wnd.h"

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)

 public:
  CDocument() = default;
  ~CDocument() override = default;
  CDocument(const CDocument&) = delete;
  CDocument& operator=(const CDocument&) = delete;

  // overridables
  // A fresh document: TRUE when it is ready.
  virtual BOOL OnNewDocument() { return TRUE; }
};
