// The message-box front ends. Every question and notice the framework and the
// connection put to the player goes through these; what shows the box is a
// replaceable host, so tests can answer boxes without a person.
#pragma once

#include "afx/types.h"
#include "framework/services/zq_msgbox_style.h"

// Shows a text with a style and a countdown in seconds (0: none); returns the
// Win32 result code of the button that ended it (or the default one).
int ZQMessageBox(const char* pszText, UINT nStyle = 0, int nSeconds = 0);
// The same with a text of the resource library.
int ZQMessageBoxId(UINT nTextId, UINT nStyle = 0, int nSeconds = 0);
// With ppszAnswer non-null the box has an answer field; the answer comes back
// in a malloc'ed buffer (null when empty), released by the caller with free.
int ZQInputBox(const char* pszText, UINT nStyle, int nSeconds, char** ppszAnswer);
// Close the open popup modes of the main window first (CancelPopupModes).
int ZQMessageBoxClose(const char* pszText, UINT nStyle = 0, int nSeconds = 0);
int ZQMessageBoxIdClose(UINT nTextId, UINT nStyle = 0, int nSeconds = 0);
// Posts WM_CANCELMODE to every descendant of the thread's main window, so open
// menus, drop-down lists and captures end before a modal box takes over.
void CancelPopupModes();

class IZQMessageBoxHost {
 public:
  virtual ~IZQMessageBoxHost() = default;
  // nTextId is the resource string id for ZQMessageBoxId (0 for a plain text).
  virtual int Show(const char* pszText, UINT nTextId, UINT nStyle, int nSeconds,
                   char** ppszAnswer) = 0;
};

// Installs a host (null: the built-in plain one, the system's box without a
// countdown); returns the previous host. The program installs the skinned
// boxes at start-up; tests install recording hosts.
IZQMessageBoxHost* ZQSetMessageBoxHost(IZQMessageBoxHost* pHost);
