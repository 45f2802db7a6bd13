// The edit control's text, apart from its window: bytes of code page 936,
// the caret, the selection and the byte limit. A byte of 0x80 and above
// starts a double-byte character; no operation here ever leaves the caret
// or a deletion inside one. Portable.
#pragma once

#include "afx/types.h"

#include <functional>
#include <string>

struct ODEditStyle {
  bool bPassword = false;
  bool bReadOnly = false;
  bool bNumber = false;
};

// The two flags of typing, shared by every edit of the program: the byte
// after a lead byte belongs to it, whether the lead was taken or refused.
struct ODLeadByteState {
  bool bLeadPending = false;
  bool bLeadRefused = false;
};

enum class ODTypeResult : int {
  kDefault,       // not ours: default processing only
  kRefused,       // over the limit
  kInsertedLead,  // first byte of a double-byte character: no change hook yet
  kInserted,      // a whole character went in
};

class CODEditText {
 public:
  static constexpr int kNoLimit = -1;

  // Attributes
  const std::string& GetText() const { return m_strText; }
  int GetLength() const { return static_cast<int>(m_strText.size()); }
  int GetCaret() const { return m_nCaret; }
  int GetSelStart() const;
  int GetSelLength() const { return m_nSelLength; }
  int GetSelAnchor() const { return m_nSelAnchor; }
  bool HasSelection() const { return m_nSelStart >= 0 && m_nSelLength != 0; }
  void SetLimit(int nMaxBytes) { m_nLimit = nMaxBytes < 0 ? kNoLimit : nMaxBytes; }
  int GetLimit() const { return m_nLimit; }
  void SetStyle(const ODEditStyle& style) { m_style = style; }
  const ODEditStyle& GetStyle() const { return m_style; }

  // Byte helpers: the size of the character starting at a position, and the
  // start of the character ending just before it.
  int CharSizeAt(int nPos) const;
  int CharStartBefore(int nPos) const;
  bool IsInsideChar(int nPos) const;

  // Operations
  void SetText(std::string strText);  // CR/LF stripped at both ends, caret to the end
  void SetSel(int nStart, int nEnd);  // end inclusive, -1 = to the end
  void ClearSelection();
  std::string GetSelText() const;
  void DeleteSelection();                     // nothing in a read-only edit
  void SelectRange(int nAnchor, int nCaret);  // mouse selection from the drag anchor
  void SetCaret(int nPos);                    // moved off a trail byte

  ODTypeResult TypeByte(BYTE b, ODLeadByteState& state);
  bool Paste(const std::string& strClip);  // TRUE when the text changed
  bool Backspace();
  bool Delete();
  void Home(bool bShift);
  void End(bool bShift);
  void Left(bool bShift);
  void Right(bool bShift);

  // The caller's copy: what lstrcpyn puts into a buffer of nSize bytes; the
  // count of bytes copied, not counting the terminator, is returned, as
  // WM_GETTEXT promises (also when the text is cut). A password edit gives
  // nothing.
  int CopyOut(char* pBuffer, int nSize) const;
  int GetTextLengthForCaller() const;

  // The character whose right edge, less the scroll offset, first passes x;
  // widthOfPrefix(n) is the drawn width of the first n bytes.
  int CharFromPoint(int x, int nScroll, const std::function<int(int)>& widthOfPrefix) const;

 private:
  void InsertAtCaret(const std::string& strBytes);
  void ExtendSelection(int nDelta);

  std::string m_strText;
  ODEditStyle m_style;
  int m_nLimit = kNoLimit;
  int m_nCaret = 0;
  int m_nSelStart = -1;
  int m_nSelAnchor = -1;
  int m_nSelLength = 0;  // negative when extended left of the anchor
};

// The theme's "TextFont": "face,height,weight,italic,underline", the parts
// on the right optional; the height in pixels of the characters, italic and
// underline 1 for on. A part left empty or 0 keeps the default font's.
struct ODEditFontParts {
  std::string strFace;
  int nHeight = 0;
  int nWeight = 0;
  bool bItalic = false;
  bool bUnderline = false;
};
// False for an empty description: the edit keeps its default font.
bool ODParseEditFont(const char* pszText, ODEditFontParts* pFont);

// Horizontal scrolling: the offset that keeps the caret's x inside a text
// area of width nWidth after the caret moved right or left.
int ODEditScrollRight(int nCaretX, int nOffset, int nWidth);
int ODEditScrollLeft(int nCaretX, int nOffset, int nWidth, int nTextOffset);
// After a new text: by the right edge, then by the left one, so that a text
// shorter than the one before never leaves the caret out of sight.
int ODEditScrollForText(int nCaretX, int nOffset, int nWidth, int nTextOffset);
