/*
 * Text, caret and selection are kept as byte offsets into one string, and each edit moves them
 * together so that they stay consistent. Typing, pasting and deleting pass through DeleteSelection
 * and, for new bytes, InsertAtCaret, after checks of style and limit. Shifted caret moves record
 * the change in ExtendSelection before the caret itself moves. Character boundaries are found by
 * walking from the start of the text. The free functions at the end work out scroll offsets from
 * pixel values and split the theme's font description.
 */
#include "odctrl/od_edit_text.h"

#include "odctrl/od_theme_values.h"

#include <algorithm>
#include <cstring>

namespace {

// char may be signed, in which case 0x80 and above would be negative and the plain comparison
// would fail.
bool IsHighByte(char c) { return static_cast<BYTE>(c) >= 0x80; }

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

}  // namespace

// Gives the left edge whichever way the selection grew: anchor 5 with length -3 gives 2. Without a
// selection start it is -1.
int CODEditText::GetSelStart() const {
  if (m_nSelStart < 0) return -1;
  return m_nSelLength < 0 ? m_nSelAnchor + m_nSelLength : m_nSelStart;
}

// Meaningful only when nPos is the start of a character. A high byte with nothing after it counts
// as a single byte, and a position outside the text gives 0.
int CODEditText::CharSizeAt(int nPos) const {
  if (nPos < 0 || nPos >= GetLength()) return 0;
  return IsHighByte(m_strText[nPos]) && nPos + 1 < GetLength() ? 2 : 1;
}

// Walks from the start, because in code page 936 a trail byte can look like a lead byte or like
// ASCII, so looking back one byte proves nothing. For the bytes B0 A1 41, position 3 gives 2 and
// position 2 gives 0.
int CODEditText::CharStartBefore(int nPos) const {
  int i = 0;
  while (i < nPos) {
    // At least one byte per step, since CharSizeAt gives 0 past the end and the loop would never
    // finish.
    const int nNext = i + std::max(1, CharSizeAt(i));
    if (nNext >= nPos) return i;
    i = nNext;
  }
  return 0;
}

bool CODEditText::IsInsideChar(int nPos) const {
  int i = 0;
  while (i < nPos) i += std::max(1, CharSizeAt(i));
  // The walk steps over nPos when it lies on a trail byte: with B0 A1 and position 1 it stops at
  // 2.
  return i != nPos;
}

// Line breaks inside the text stay. The byte limit is not applied here; it governs typing and
// pasting.
void CODEditText::SetText(std::string strText) {
  ClearSelection();
  size_t nFirst = 0;
  while (nFirst < strText.size() && IsLineBreak(strText[nFirst])) ++nFirst;
  size_t nLast = strText.size();
  while (nLast > nFirst && IsLineBreak(strText[nLast - 1])) --nLast;
  m_strText = strText.substr(nFirst, nLast - nFirst);
  m_nCaret = GetLength();
}

void CODEditText::ClearSelection() {
  m_nSelStart = -1;
  m_nSelAnchor = -1;
  m_nSelLength = 0;
}

// The end is inclusive: (1, 3) on "abcdef" selects three bytes and puts the caret at 4. An end
// before the start selects nothing and leaves the caret alone.
void CODEditText::SetSel(int nStart, int nEnd) {
  if (nStart < 0 || nStart >= GetLength()) {
    // Past the end there is nothing to select: the selection stays inside the text.
    ClearSelection();
    return;
  }
  m_nSelStart = nStart;
  m_nSelAnchor = nStart;
  if (nEnd == -1)
    m_nSelLength = GetLength() - nStart;
  else if (nEnd >= nStart)
    m_nSelLength = std::min(nEnd - nStart + 1, GetLength() - nStart);
  else
    m_nSelLength = 0;
  if (m_nSelLength != 0) m_nCaret = nStart + m_nSelLength;
}

std::string CODEditText::GetSelText() const {
  if (!HasSelection()) return std::string();
  return m_strText.substr(GetSelStart(), std::abs(m_nSelLength));
}

void CODEditText::DeleteSelection() {
  // Every way of removing the selection comes here: a read-only text keeps it.
  if (m_style.bReadOnly) return;
  // An empty selection can still hold an anchor; clearing it keeps the next shifted move from
  // extending from an old place.
  if (!HasSelection()) {
    ClearSelection();
    return;
  }
  const int nStart = GetSelStart();
  m_strText.erase(nStart, std::abs(m_nSelLength));
  m_nCaret = nStart;
  ClearSelection();
}

// The length keeps its sign so the drag direction is not lost: anchor 5 and caret 2 give start 2
// and length -3.
void CODEditText::SelectRange(int nAnchor, int nCaret) {
  nAnchor = std::clamp(nAnchor, 0, GetLength());
  nCaret = std::clamp(nCaret, 0, GetLength());
  m_nCaret = nCaret;
  m_nSelAnchor = nAnchor;
  m_nSelLength = nCaret - nAnchor;
  m_nSelStart = std::min(nAnchor, nCaret);
}

void CODEditText::SetCaret(int nPos) {
  nPos = std::clamp(nPos, 0, GetLength());
  if (IsInsideChar(nPos)) nPos = CharStartBefore(nPos);
  m_nCaret = nPos;
}

// Checks neither limit nor style and leaves the selection alone; callers deal with those first.
void CODEditText::InsertAtCaret(const std::string& strBytes) {
  m_strText.insert(static_cast<size_t>(m_nCaret), strBytes);
  m_nCaret += static_cast<int>(strBytes.size());
}

ODTypeResult CODEditText::TypeByte(BYTE b, ODLeadByteState& state) {
  if (b == '\r' || m_style.bReadOnly) return ODTypeResult::kDefault;
  if (m_style.bNumber && !((b >= '0' && b <= '9') || b == '-')) return ODTypeResult::kDefault;
  // Taken before the flags are changed below, as it decides whether this byte begins a character
  // or completes one.
  const bool bTrail = state.bLeadPending || state.bLeadRefused;
  // The second half of a refused character is swallowed; on its own it would go in as a stray
  // character.
  if (state.bLeadRefused) {
    state.bLeadRefused = false;
    return ODTypeResult::kRefused;
  }
  if (m_nLimit != kNoLimit) {
    // The selection is about to be replaced, so its bytes count as free: 4 bytes with 2 selected
    // use 2.
    const int nUsed = GetLength() - std::abs(HasSelection() ? m_nSelLength : 0);
    if (nUsed >= m_nLimit) {
      state.bLeadPending = false;
      return ODTypeResult::kRefused;
    }
    // A lead byte needs room for its partner too: with a limit of 5 and 4 bytes used, it is
    // refused rather than leaving half a character.
    if (!bTrail && b >= 0x80 && nUsed + 2 > m_nLimit) {
      state.bLeadRefused = true;
      return ODTypeResult::kRefused;
    }
  }
  // Control characters, such as the one that follows a Backspace key, are not text; key handling
  // does their work.
  if (b < 0x20 || b == 0x7f) {
    state.bLeadPending = false;
    return ODTypeResult::kDefault;
  }
  DeleteSelection();
  InsertAtCaret(std::string(1, static_cast<char>(b)));
  if (!bTrail && b >= 0x80) {
    // Kept with or without a maximum: the change hook never sees half a character.
    state.bLeadPending = true;
    return ODTypeResult::kInsertedLead;
  }
  state.bLeadPending = false;
  return ODTypeResult::kInserted;
}

bool CODEditText::Paste(const std::string& strClip) {
  if (strClip.empty() || m_style.bPassword || m_style.bReadOnly) return false;
  const std::string strBefore = m_strText;
  // Removing the selection first makes its room available to the pasted text.
  DeleteSelection();
  if (m_nLimit == kNoLimit) {
    InsertAtCaret(strClip);
  } else {
    size_t i = 0;
    while (i < strClip.size()) {
      // Goes in whole characters: with room for 3 bytes and two double-byte characters, one is
      // inserted and a byte stays free.
      const size_t nSize = IsHighByte(strClip[i]) && i + 1 < strClip.size() ? 2 : 1;
      if (GetLength() + static_cast<int>(nSize) > m_nLimit) break;
      InsertAtCaret(strClip.substr(i, nSize));
      i += nSize;
    }
  }
  return m_strText != strBefore;
}

bool CODEditText::Backspace() {
  if (m_style.bReadOnly) return false;
  if (HasSelection()) {
    DeleteSelection();
    return true;
  }
  if (m_nCaret <= 0) return false;
  // Removes the whole character before the caret, one byte or two.
  const int nStart = CharStartBefore(m_nCaret);
  m_strText.erase(nStart, m_nCaret - nStart);
  m_nCaret = nStart;
  return true;
}

bool CODEditText::Delete() {
  if (m_style.bReadOnly) return false;
  if (HasSelection()) {
    DeleteSelection();
    return true;
  }
  const int nSize = CharSizeAt(m_nCaret);
  // Zero means the caret is at the end, with nothing to its right to remove.
  if (nSize == 0) return false;
  m_strText.erase(m_nCaret, nSize);
  return true;
}

// nDelta is the move the caret is about to make, so this must run before m_nCaret changes. From
// caret 4, two steps left give lengths -1 and -2 and start 2; a step back right gives -1 and start
// 3.
void CODEditText::ExtendSelection(int nDelta) {
  if (m_nSelAnchor < 0) {
    m_nSelAnchor = m_nCaret;
    m_nSelLength = 0;
  }
  m_nSelLength += nDelta;
  m_nSelStart = m_nSelLength < 0 ? m_nSelAnchor + m_nSelLength : m_nSelAnchor;
}

void CODEditText::Home(bool bShift) {
  if (bShift)
    ExtendSelection(-m_nCaret);
  else
    ClearSelection();
  m_nCaret = 0;
}

void CODEditText::End(bool bShift) {
  if (bShift)
    ExtendSelection(GetLength() - m_nCaret);
  else
    ClearSelection();
  m_nCaret = GetLength();
}

void CODEditText::Left(bool bShift) {
  if (m_nCaret <= 0) {
    // At the edge the caret cannot move, but an unshifted key still drops the selection.
    if (!bShift) ClearSelection();
    return;
  }
  const int nSize = m_nCaret - CharStartBefore(m_nCaret);
  if (bShift)
    ExtendSelection(-nSize);
  else
    ClearSelection();
  m_nCaret -= nSize;
}

void CODEditText::Right(bool bShift) {
  if (m_nCaret >= GetLength()) {
    if (!bShift) ClearSelection();
    return;
  }
  // Relies on the caret standing at the start of a character, so the step covers both bytes of a
  // double-byte one.
  const int nSize = CharSizeAt(m_nCaret);
  if (bShift)
    ExtendSelection(nSize);
  else
    ClearSelection();
  m_nCaret += nSize;
}

int CODEditText::CopyOut(char* pBuffer, int nSize) const {
  if (m_style.bPassword || pBuffer == nullptr || nSize <= 0) return 0;
  // One byte is reserved for the terminator: "abcdef" into a buffer of 4 gives "abc" and returns
  // 3.
  const int nCopied = std::min(GetLength(), nSize - 1);
  std::memcpy(pBuffer, m_strText.data(), static_cast<size_t>(nCopied));
  pBuffer[nCopied] = '\0';
  return nCopied;
}

int CODEditText::GetTextLengthForCaller() const { return m_style.bPassword ? 0 : GetLength(); }

// With characters 10 wide and no scroll, x 14 gives 1, since 10 does not pass it and 20 does. An x
// beyond the last character gives the text's length.
int CODEditText::CharFromPoint(int x, int nScroll,
                               const std::function<int(int)>& widthOfPrefix) const {
  int i = 0;
  while (i < GetLength()) {
    const int nNext = i + CharSizeAt(i);
    if (widthOfPrefix(nNext) - nScroll > x) return i;
    i = nNext;
  }
  return GetLength();
}

// Caret x 120 in a width of 100 moves offset 0 to 20, which puts the caret at the right edge. A
// caret that fits without scrolling resets the offset to 0.
int ODEditScrollRight(int nCaretX, int nOffset, int nWidth) {
  if (nCaretX - nOffset > nWidth) nOffset = nCaretX - nWidth;
  if (nCaretX < nWidth) nOffset = 0;
  return nOffset;
}

// Caret x 150 with offset 200 and text offset 1 gives 149, which brings the caret to the left
// edge.
int ODEditScrollLeft(int nCaretX, int nOffset, int nWidth, int nTextOffset) {
  if (nCaretX - nOffset < nTextOffset) nOffset = nCaretX - nTextOffset;
  if (nCaretX < nWidth) nOffset = 0;
  return nOffset;
}

// A shorter text can leave the old offset far too large: caret x 120 with offset 300, width 100
// and text offset 1 gives 119.
int ODEditScrollForText(int nCaretX, int nOffset, int nWidth, int nTextOffset) {
  if (nCaretX - nOffset > nWidth) nOffset = nCaretX - nWidth;
  if (nCaretX - nOffset < nTextOffset) nOffset = nCaretX - nTextOffset;
  if (nCaretX < nWidth) nOffset = 0;
  return nOffset;
}

bool ODParseEditFont(const char* pszText, ODEditFontParts* pFont) {
  *pFont = ODEditFontParts();
  if (!pszText || !*pszText) return false;
  constexpr int kParts = 5;
  constexpr size_t kPartSize = 64;
  // Zeroed, so a part the description leaves out reads as an empty string and then as 0.
  char szPart[kParts][kPartSize] = {};
  char* const parts[kParts] = {szPart[0], szPart[1], szPart[2], szPart[3], szPart[4]};
  ODSplitString(',', pszText, kParts, parts, kPartSize);
  pFont->strFace = szPart[0];
  // A negative number becomes 0, which the caller takes as "keep the default", as it does for a
  // missing part.
  pFont->nHeight = std::max(ODParseValue(szPart[1], 0), 0);
  pFont->nWeight = std::max(ODParseValue(szPart[2], 0), 0);
  pFont->bItalic = ODParseValue(szPart[3], 0) != 0;
  pFont->bUnderline = ODParseValue(szPart[4], 0) != 0;
  return true;
}
