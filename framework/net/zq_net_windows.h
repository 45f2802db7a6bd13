// The windows the connection shows its framework messages through. The
// connection knows them only by these small interfaces; the table view, the
// chat pane and the application hand it the real windows (and tests recording
// ones):
//   IZQFloatText    the table view's floating notice lines (m_pFloatText)
//   IZQChatScore    the chat control wrapper that takes the wealth rows (m_pChatWnd)
//   IZQWebNotice    the web notice popup of message 585 (m_pWebNotice)
//   IZQNoticeWindow the notice shown while the channel is entered
//   IZQNetWindowFactory  makes the last two on demand
#pragma once

#include "afx/types.h"

#include <memory>

class CWnd;

class IZQFloatText {
 public:
  virtual ~IZQFloatText() = default;
  // One line; FALSE when it was dropped.
  virtual BOOL AddText(const char* pszText) = 0;
};

class IZQChatScore {
 public:
  virtual ~IZQChatScore() = default;
  // The control's window exists.
  virtual BOOL IsWindowAlive() const = 0;
  virtual void SetUserScore(const char* pszUserName, DWORD dwScore) = 0;
};

class IZQWebNotice {
 public:
  virtual ~IZQWebNotice() = default;
  // Builds a fresh popup of the size; FALSE when it could not.
  virtual BOOL CreatePopup(int nWidth, int nHeight) = 0;
  virtual void SetTitle(const char* pszTitle) = 0;
  virtual BOOL Navigate(const char* pszUrl) = 0;
};

class IZQNoticeWindow {
 public:
  virtual ~IZQNoticeWindow() = default;  // destroys the window
  virtual void ShowText(const char* pszText, BOOL bWithCancel) = 0;
  virtual void ShowTextId(UINT nTextId, BOOL bWithCancel) = 0;
};

class IZQNetWindowFactory {
 public:
  virtual ~IZQNetWindowFactory() = default;
  // The skinned wait notice; none: the plain one is shown.
  virtual std::unique_ptr<IZQNoticeWindow> CreateWaitNotice() = 0;
  // A web notice popup owned by pParent (the main window); none: pushed pages
  // are not shown.
  virtual std::unique_ptr<IZQWebNotice> CreateWebNotice(CWnd* pParent) = 0;
};
