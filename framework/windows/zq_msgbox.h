// The message-box front ends. Every question and notice the framework and the
// connection put to the player goes through these; what shows the box is a
// replaceable host, so tests can answer boxes without a person.
#pragma once

#include "afx/types.h"

// Style word: low 12 bits as the Win32 MessageBox styles (buttons, icon,
// default button); bit 31 masks the answer field of ZQInputBox.
constexpr UINT ZQMB_PASSWORD = 0x80000000u;

// Shows a text with a style and a countdown in seconds (0: none); returns the
// Win32 result code of the button that ended it (or the default one).
int ZQMessageBox(const char* pszText, UINT nStyle = 0, int nSeconds = 0);
// The same with a text of the resource library.
int ZQMessageBoxId(UINT nTextId, UINT nStyle = 0, int nSeconds = 0);
// With ppszAnswer non-null the box has an answer field; the answer comes back
// in a malloc'ed buffer (null when empty), released by the caller with free.
int ZQInputBox(const char* pszText, UINT nStyle, int nSeconds, char** ppszAnswer);

class IZQMessageBoxHost {
 public:
  virtual ~IZQMessageBoxHost() = default;
  // nTextId is the resource string id for ZQMessageBoxId (0 for a plain text).
  virtual int Show(const char* pszText, UINT nTextId, UINT nStyle, int nSeconds, char** ppszAnswer) = 0;
};

// Installs a host (null: the built-in one); returns the previous host.
IZQMessageBoxHost* ZQSetMessageBoxHost(IZQMessageBoxHost* pHost);

// The result a box gives when its countdown runs out: its default button's.
int ZQDefaultResult(UINT nStyle);
