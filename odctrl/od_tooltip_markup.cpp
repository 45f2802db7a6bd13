/*
 * Reads a tooltip's tag text into tokens, lays them out on a canvas, places the balloon and
 * computes its gradient bands and effect images. ODLayoutMarkup parses the text on each call and
 * runs one CMarkupPass over the tokens. A measuring pass has to come first: it fills the
 * ODMarkupLines whose widths and heights the drawing pass reads back to align each line and seat
 * its contents. The placement, gradient and effect functions keep no state. CODDib owns its memory
 * block and, on Windows, a DIB section built from it; ODEffectPixels yields palette indices, and
 * ODFillEffectPalette sets the colours they select.
 */
#include "odctrl/od_tooltip_markup.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// ---- reading ---------------------------------------------------------------

class CMarkupReader {
 public:
  // Keeps a reference, so the string has to outlive the reader. The position only moves forward.
  explicit CMarkupReader(const std::string& s) : m_s(s) {}

  bool AtEnd() const { return m_p >= m_s.size(); }
  // A zero byte inside the text looks the same as the end here, so the loops test AtEnd as well.
  char Peek() const { return AtEnd() ? '\0' : m_s[m_p]; }

  // Collects text up to a tab, a line feed or a tag, and leaves that character unread. Carriage
  // returns are dropped and "<<" becomes one "<", so "a<<b" gives "a<b". An empty result means the
  // end was reached or something other than text comes next.
  std::string ReadRun() {
    std::string run;
    while (!AtEnd()) {
      const char c = m_s[m_p];
      if (c == '\t' || c == '\n') break;
      if (c == '\r') {
        ++m_p;
        continue;
      }
      if (c == '<') {
        if (m_p + 1 < m_s.size() && m_s[m_p + 1] == '<') {
          run += '<';
          m_p += 2;
          continue;
        }
        if (m_p + 1 < m_s.size()) break;  // a tag; a "<" at the very end is text
      }
      run += c;
      ++m_p;
    }
    return run;
  }

  void Skip() { ++m_p; }

  // A tag name; a tab or line feed before any letter is the name itself and
  // stays unread, so that the step past the tag consumes it.
  std::string ReadName(bool bAttribute) {
    while (!AtEnd() &&
           (Peek() == ' ' || Peek() == '\r' || (bAttribute && (Peek() == '\t' || Peek() == '\n'))))
      ++m_p;
    if (!bAttribute && (Peek() == '\t' || Peek() == '\n')) return std::string(1, Peek());
    std::string name;
    // Line ends inside a name are dropped, so a name may be split over two lines. A space ends the
    // name and is consumed, while "=" and ">" stay unread for ReadValue and SkipPastTag.
    while (!AtEnd()) {
      const char c = Peek();
      if (c == '\t' || c == '\n' || c == '\r') {
        ++m_p;
        continue;
      }
      if (c == ' ') {
        ++m_p;
        break;
      }
      if (c == '=' || c == '>') break;
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      ++m_p;
    }
    return name;
  }

  // Gives an empty string unless "=" comes next. ReadName has already consumed one space after the
  // name, so "br =3" still has the value 3, but with two spaces before the "=" it has none.
  std::string ReadValue() {
    SkipBlanks();
    if (Peek() != '=') return std::string();
    ++m_p;
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++m_p;
    std::string value;
    while (!AtEnd()) {
      const char c = Peek();
      if (c == '\t' || c == '\n' || c == '\r') {
        ++m_p;
        continue;
      }
      if (c == ' ') {
        ++m_p;
        break;
      }
      if (c == '>') break;
      value += c;
      ++m_p;
    }
    return value;
  }

  // Consumes exactly one terminator. For a bare tab or line feed, which ReadName leaves unread,
  // that is the character itself, and this is what lets the loop in ODReadMarkup move on.
  void SkipPastTag() {
    while (!AtEnd() && Peek() != '>' && Peek() != '\t' && Peek() != '\n') ++m_p;
    if (!AtEnd()) ++m_p;
  }

 private:
  void SkipBlanks() {
    while (!AtEnd() && (Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++m_p;
  }

  const std::string& m_s;
  size_t m_p = 0;
};

// Read as by the C library's unsigned long of 32 bits, wherever long is wider: a
// number past 32 bits is the largest one, a minus sign negates modulo 2^32.
DWORD Number(const std::string& strValue, DWORD dwDefault, bool* pbPercent = nullptr) {
  // Only a missing value gives the default; text that is no number gives 0. Base 0 accepts
  // decimal, 0x hexadecimal and octal with a leading 0, so "010" is 8.
  if (strValue.empty()) return dwDefault;
  const char* psz = strValue.c_str();
  char* pEnd = nullptr;
  // strtoull sets errno on overflow but does not reset it, so an old ERANGE would be taken for a
  // new one.
  errno = 0;
  const unsigned long long n = std::strtoull(psz, &pEnd, 0);
  if (pbPercent) *pbPercent = pEnd && *pEnd == '%';
  constexpr DWORD kLargest = 0xFFFFFFFFu;
  if (errno == ERANGE) return kLargest;
  while (std::isspace(static_cast<unsigned char>(*psz))) ++psz;
  const bool bNegative = *psz == '-';
  // strtoull has already negated the number in its own width, so this recovers the magnitude for
  // the 32-bit check. "-1" comes back as 2^64 - 1, has magnitude 1 and leaves as 0xFFFFFFFF.
  const unsigned long long nMagnitude = bNegative ? 0 - n : n;
  if (nMagnitude > kLargest) return kLargest;
  const DWORD dw = static_cast<DWORD>(nMagnitude);
  return bNegative ? 0 - dw : dw;
}

// A tag's number as pixels: no more than one tag may cover, however large it was written.
int Bounded(DWORD dwValue) {
  return static_cast<int>(std::min<DWORD>(dwValue, DWORD(OD_TIP_MAX_ADVANCE)));
}

// One row for each spelling of a tag. Without bValue nothing after the name is read as a value,
// and dwDefault goes into the token as it is.
struct TagName {
  const char* pszName;
  ODTagKind kind;
  bool bValue;
  DWORD dwDefault;
  int nAttributes;  // attributes read after the value
};

// Names are compared after ReadName has lowered their case, so they have to be lower case here. A
// bare tab and line feed are rows too, which makes them act like "t" and "br" with a count of 1.
const TagName kTags[] = {
    {"b", ODTagKind::kBold, false, 0, 0},
    {"i", ODTagKind::kItalic, false, 0, 0},
    {"u", ODTagKind::kUnderline, false, 0, 0},
    {"s", ODTagKind::kStrike, false, 0, 0},
    {"br", ODTagKind::kBreak, true, 1, 0},
    {"\n", ODTagKind::kBreak, false, 1, 0},
    {"t", ODTagKind::kTab, true, 1, 0},
    {"\t", ODTagKind::kTab, false, 1, 0},
    {"ct", ODTagKind::kTextColor, true, 0, 0},
    {"cti", ODTagKind::kTextColorIndex, true, OD_TIP_COLOR_TEXT, 0},
    {"cb", ODTagKind::kBackColor, true, 0, 0},
    {"cbi", ODTagKind::kBackColorIndex, true, OD_TIP_COLOR_BK_BEGIN, 0},
    {"al", ODTagKind::kAlignLeft, false, 0, 0},
    {"al_l", ODTagKind::kAlignLeft, false, 0, 0},
    {"al_c", ODTagKind::kAlignCenter, false, 0, 0},
    {"al_r", ODTagKind::kAlignRight, false, 0, 0},
    {"hr", ODTagKind::kRule, true, 100, 0},
    {"img", ODTagKind::kImage, true, 0, 2},
    {"ilst", ODTagKind::kImageList, true, 0, 0},
    {"icon", ODTagKind::kIcon, true, 0, 2},
    {"bmp", ODTagKind::kBitmap, true, 0, 3},
};

void ReadAttributes(CMarkupReader& reader, int nCount, ODMarkupToken& token) {
  // An unknown name still uses up one of the nCount places: "icon=5 id=1 cx=16 cy=16" reads id and
  // cx, and cy is skipped with the rest of the tag.
  for (int i = 0; i < nCount && !reader.AtEnd() && reader.Peek() != '>'; ++i) {
    const std::string name = reader.ReadName(true);
    const std::string value = reader.ReadValue();
    if (name == "cx") {
      token.cx = Bounded(Number(value, 0));
    } else if (name == "cy") {
      token.cy = Bounded(Number(value, 0));
    } else if (name == "mask" && token.kind == ODTagKind::kBitmap) {
      token.bMask = true;
      token.crMask = Number(value, OD_DEFAULT_MASK);
    }
  }
}

}  // namespace

// Each turn of the loop yields a run of text or consumes one tag, so it ends. "a<<b<br=2>c"
// becomes the text "a<b", a break of 2 and the text "c". A tag missing from the table leaves no
// token.
std::vector<ODMarkupToken> ODReadMarkup(const std::string& strText) {
  std::vector<ODMarkupToken> tokens;
  CMarkupReader reader(strText);
  while (!reader.AtEnd()) {
    ODMarkupToken token;
    token.strText = reader.ReadRun();
    if (!token.strText.empty()) {
      tokens.push_back(token);
      continue;
    }
    if (reader.AtEnd()) break;
    if (reader.Peek() == '<') reader.Skip();
    std::string name = reader.ReadName(false);
    // The table holds opening names only, so the slash is moved into bClose before the lookup.
    if (!name.empty() && name[0] == '/') {
      token.bClose = true;
      name.erase(0, 1);
    }
    const TagName* pTag = nullptr;
    for (const TagName& tag : kTags)
      if (name == tag.pszName) pTag = &tag;
    if (pTag != nullptr) {
      token.kind = pTag->kind;
      token.strText.clear();
      if (pTag->bValue) {
        const std::string value = reader.ReadValue();
        // Lets the colour tags tell a missing value from a written 0, which is black.
        token.bHasValue = !value.empty();
        if (token.kind == ODTagKind::kImage)
          token.strText = value;
        else
          token.dwValue = Number(value, pTag->dwDefault, &token.bPercent);
      } else {
        token.dwValue = pTag->dwDefault;
      }
      ReadAttributes(reader, pTag->nAttributes, token);
      tokens.push_back(token);
    }
    reader.SkipPastTag();
  }
  return tokens;
}

// ---- the layout pass ---------------------------------------------------------

namespace {

// MulDiv's rounding: half away from zero; a zero divisor gives -1. The result
// is left wide: it need not fit an int.
long long MulDivRound(int a, int b, int c) {
  // Half the divisor is added to the magnitude before dividing, and the sign is put back at the
  // end: 5 * 1 / 2 gives 3 and -5 * 1 / 2 gives -3. The product is taken in 64 bits because two
  // ints can overflow one.
  if (c == 0) return -1;
  const long long n = static_cast<long long>(a) * b;
  const long long nAbs = (n < 0 ? -n : n) + std::abs(c) / 2;
  const long long q = nAbs / std::abs(c);
  return (n < 0) != (c < 0) ? -q : q;
}

// The count of a "br" or "t" tag: at least one, and no more than the pixels one tag may cover.
int Count(DWORD dwValue) { return std::max(Bounded(dwValue), 1); }

// n steps of nStep pixels, no farther than OD_TIP_MAX_ADVANCE unless one step is.
int Advance(int n, int nStep) {
  // The count is cut before multiplying so that the product cannot overflow. With steps of 16
  // pixels at most 32767 / 16 = 2047 are taken, which is 32752 pixels; a step of 40000 is taken
  // once.
  if (n <= 0 || nStep <= 0) return 0;
  return std::min(n, std::max(OD_TIP_MAX_ADVANCE / nStep, 1)) * nStep;
}

class CMarkupPass {
 public:
  // Holds references to the pass, the lines and the canvas, which have to outlive it. m_percent
  // gets the first line's entry here and Break appends the next one, so back() is the current
  // line's.
  CMarkupPass(const ODMarkupPass& pass, ODMarkupLines& lines, IODMarkupCanvas& canvas)
      : m_pass(pass), m_lines(lines), m_canvas(canvas), m_font(pass.baseFont) {
    m_x = pass.nLeft;
    m_y = pass.nTop;
    m_nRunHeight = pass.nBaseHeight;
    if (pass.bMeasure) {
      lines.widths.clear();
      lines.heights.clear();
    } else if (!lines.heights.empty()) {
      m_nRunHeight = static_cast<int>(lines.heights[0]);
    }
    m_percent.push_back(0);
  }

  // The font is selected before any token because text extents depend on it.
  void Run(const std::vector<ODMarkupToken>& tokens) {
    m_canvas.SelectFont(m_font);
    for (const ODMarkupToken& token : tokens) Take(token);
    Break(1);  // the end of the text ends the last line
    if (m_pass.bMeasure) {
      // Percentages are of the widest line, which is known only now. With a widest line of 200, a
      // line of 40 holding a 50 percent rule is recorded as 140. m_nMaxWidth stays as it was, so
      // percent rules do not widen the measured result.
      for (size_t i = 0; i < m_lines.widths.size() && i < m_percent.size(); ++i)
        if (m_percent[i] != 0)
          m_lines.widths[i] += static_cast<UINT>(PercentWidth(m_nMaxWidth, m_percent[i]));
    }
  }

  ODMarkupSize Result() const { return {m_nMaxWidth, m_y - m_pass.nTop}; }

 private:
  int LineHeight() const {
    if (m_i < m_lines.heights.size()) return static_cast<int>(m_lines.heights[m_i]);
    return m_pass.nBaseHeight;
  }
  int LineWidth() const {
    return m_i < m_lines.widths.size() ? static_cast<int>(m_lines.widths[m_i]) : 0;
  }

  // Runs at the first text or image of a line, so an alignment tag that comes later on the line
  // takes effect on the next one. Measuring stays at the left edge, since the line's width is not
  // known yet.
  void StartLine() {
    if (!m_bLineStart) return;
    m_bLineStart = false;
    if (m_pass.bMeasure) return;
    // With edges at 10 and 110 and a line of 40, the free space is 60: centred text starts at 40,
    // right-aligned text at 70.
    const int nSpace = m_pass.nRight - m_pass.nLeft - LineWidth();
    if (m_align == ODTagKind::kAlignCenter) m_x = m_pass.nLeft + (nSpace >> 1);
    if (m_align == ODTagKind::kAlignRight) m_x = m_pass.nRight - LineWidth();
  }

  // Both passes move the pen by the same extent, so the drawn line matches its recorded width.
  // Drawing sets the text cell on the bottom of the line: on a line of 32 with a base height of
  // 16, the text goes 16 pixels down.
  void Text(const std::string& strText) {
    StartLine();
    const ODMarkupSize size = m_canvas.TextExtent(strText);
    if (m_pass.bMeasure)
      m_nRunHeight = std::max(m_nRunHeight, size.cy);
    else
      m_canvas.DrawText(m_x, m_y + LineHeight() - m_pass.nBaseHeight, strText);
    m_x += size.cx;
  }

  // Ends the current line. However large n is, one line is recorded, so the drawing pass meets the
  // same indices as the measuring pass.
  void Break(int n) {
    if (m_pass.bMeasure) {
      const int nWidth = m_x - m_pass.nLeft;
      m_nMaxWidth = std::max(m_nMaxWidth, nWidth);
      m_lines.widths.push_back(static_cast<UINT>(nWidth));
      m_lines.heights.push_back(static_cast<UINT>(m_nRunHeight));
    } else {
      m_nMaxWidth = std::max(m_nMaxWidth, LineWidth());
    }
    // LineHeight looks up m_i, so this has to come after the height is recorded and before m_i is
    // stepped. A break of 3 on a line of 20 moves down 60.
    m_y += Advance(n, LineHeight());
    ++m_i;
    m_x = m_pass.nLeft;
    m_bLineStart = true;
    m_nRunHeight = m_pass.nBaseHeight;
    m_percent.push_back(0);
  }

  void Tab(int n) {
    // Tab stops lie four average characters apart, counted from the left edge. A width of 0
    // returns early, as the remainder below would divide by it.
    const int nTab = 4 * m_pass.nAveWidth;
    if (nTab <= 0) return;
    const int r = (m_x - m_pass.nLeft) % nTab;
    // Reaching the next stop counts as the first tab. With stops every 24 pixels, an offset of 30
    // and n = 2, the pen goes to 48 and then to 72.
    if (r != 0) {
      m_x += nTab - r;
      --n;
    }
    m_x += Advance(n, nTab);
  }

  // nPercent of nWidth pixels, no wider than one tag may cover.
  static int PercentWidth(int nWidth, int nPercent) {
    constexpr long long kMost = OD_TIP_MAX_ADVANCE;
    return static_cast<int>(std::clamp(MulDivRound(nWidth, nPercent, 100), -kMost, kMost));
  }

  // A rule in pixels moves the pen in both passes. A percent rule cannot be sized while measuring,
  // so its share is summed for the line, where 30 and 20 make 50, and Run adds the width at the
  // end. Drawing takes the percentage of the space between the edges.
  void Rule(const ODMarkupToken& token) {
    const int nValue = Bounded(token.dwValue);
    if (token.bPercent) {
      if (m_pass.bMeasure) {
        m_percent.back() += nValue;
        return;
      }
      const int nWidth = PercentWidth(m_pass.nRight - m_pass.nLeft, nValue);
      m_canvas.DrawRule(m_x, m_y + LineHeight() / 2, nWidth);
      m_x += nWidth;
      return;
    }
    if (!m_pass.bMeasure) m_canvas.DrawRule(m_x, m_y + LineHeight() / 2, nValue);
    m_x += nValue;
  }

  void Image(const ODMarkupToken& token) {
    StartLine();
    const ODMarkupSize size = m_canvas.ImageSize(token);
    if (m_pass.bMeasure) {
      m_nRunHeight = std::max(m_nRunHeight, size.cy);
    } else {
      // Entries of an image list hang from the top of the line, other images stand on its bottom.
      const int y = token.kind == ODTagKind::kImageList ? m_y : m_y + LineHeight() - size.cy;
      m_canvas.DrawImage(token, m_x, y);
    }
    m_x += size.cx;
  }

  // Without a colour table every entry is black. The index is not checked here, so the callers
  // compare it with OD_TIP_COLOR_COUNT first.
  COLORREF Entry(DWORD dwIndex) const { return m_pass.pColors ? m_pass.pColors[dwIndex] : 0; }

  // Colours do not change any extent, so measuring skips them. A tag without a value, as closing
  // tags usually are, falls back to the table's own text or background colour, and closing a
  // background tag also makes the background transparent.
  void Colour(const ODMarkupToken& token) {
    if (m_pass.bMeasure) return;
    switch (token.kind) {
      case ODTagKind::kTextColor:
        m_canvas.SetTextColor(token.bHasValue ? token.dwValue : Entry(OD_TIP_COLOR_TEXT));
        break;
      case ODTagKind::kTextColorIndex:
        if (token.dwValue < OD_TIP_COLOR_COUNT) m_canvas.SetTextColor(Entry(token.dwValue));
        break;
      case ODTagKind::kBackColor:
        m_canvas.SetTextBack(token.bHasValue ? token.dwValue : Entry(OD_TIP_COLOR_BK_BEGIN),
                             !token.bClose);
        break;
      case ODTagKind::kBackColorIndex:
        if (token.dwValue < OD_TIP_COLOR_COUNT)
          m_canvas.SetTextBack(Entry(token.dwValue), !token.bClose);
        break;
      default:
        break;
    }
  }

  void Font(const ODMarkupToken& token) {
    const bool bOn = !token.bClose;
    switch (token.kind) {
      case ODTagKind::kBold:
        // Worked out from the base font and not the current one, so nested bold tags do not add up
        // and one closing tag ends them. A weight of 400 becomes 800, and 700 is held at 900.
        m_font.nWeight = bOn ? std::min(2 * m_pass.baseFont.nWeight, 900) : m_pass.baseFont.nWeight;
        break;
      case ODTagKind::kItalic:
        m_font.bItalic = bOn;
        break;
      case ODTagKind::kUnderline:
        m_font.bUnderline = bOn;
        break;
      case ODTagKind::kStrike:
        m_font.bStrike = bOn;
        break;
      default:
        break;
    }
    // Needed in both passes, as the extents of the following text depend on the font.
    m_canvas.SelectFont(m_font);
  }

  void Take(const ODMarkupToken& token) {
    switch (token.kind) {
      case ODTagKind::kText:
        Text(token.strText);
        break;
      case ODTagKind::kBold:
      case ODTagKind::kItalic:
      case ODTagKind::kUnderline:
      case ODTagKind::kStrike:
        Font(token);
        break;
      case ODTagKind::kBreak:
        Break(Count(token.dwValue));
        break;
      case ODTagKind::kTab:
        Tab(Count(token.dwValue));
        break;
      case ODTagKind::kTextColor:
      case ODTagKind::kTextColorIndex:
      case ODTagKind::kBackColor:
      case ODTagKind::kBackColorIndex:
        Colour(token);
        break;
      case ODTagKind::kAlignLeft:
      case ODTagKind::kAlignCenter:
      case ODTagKind::kAlignRight:
        m_align = token.kind;
        break;
      case ODTagKind::kRule:
        Rule(token);
        break;
      case ODTagKind::kImage:
      case ODTagKind::kImageList:
      case ODTagKind::kIcon:
      case ODTagKind::kBitmap:
        Image(token);
        break;
    }
  }

  const ODMarkupPass& m_pass;
  ODMarkupLines& m_lines;
  IODMarkupCanvas& m_canvas;
  ODMarkupFont m_font;
  // Stays in force across lines until another alignment tag changes it.
  ODTagKind m_align = ODTagKind::kAlignLeft;
  int m_x = 0, m_y = 0;
  // The current line's index into the recorded widths and heights.
  size_t m_i = 0;
  bool m_bLineStart = true;
  // Tallest text or image so far on the line being measured, never below the base height.
  int m_nRunHeight = 0;
  int m_nMaxWidth = 0;
  // Percent of rules on each line, used by the measuring pass. It has one entry more than there
  // are finished lines.
  std::vector<int> m_percent;
};

}  // namespace

ODMarkupSize ODLayoutMarkup(const std::string& strText, const ODMarkupPass& pass,
                            ODMarkupLines& lines, IODMarkupCanvas& canvas) {
  // An empty text returns without touching the canvas, and measuring it discards the lines of any
  // earlier text.
  if (strText.empty()) {
    if (pass.bMeasure) lines = ODMarkupLines();
    return {};
  }
  CMarkupPass run(pass, lines, canvas);
  run.Run(ODReadMarkup(strText));
  // The tags may have left another font selected, so the canvas gets the base font back.
  canvas.SelectFont(pass.baseFont);
  return run.Result();
}

// ---- placement and colours -----------------------------------------------------

ODTipPlacement ODPlaceTip(UINT uDirection, int xAnchor, int yAnchor, int nWidth, int nHeight,
                          int nTailOffset, int nScreenWidth, int nScreenHeight) {
  ODTipPlacement out;
  // Bit 0 chooses the side: clear puts the balloon mostly left of the anchor, set mostly right.
  // Bit 1 chooses the height: clear is above the anchor, set is below.
  out.uDirection = uDirection & 3;
  auto placeX = [&](UINT d, int& left) {
    int right;
    if (d == 0 || d == 2) {
      right = std::min(xAnchor + nTailOffset, nScreenWidth);
      left = right - nWidth;
    } else {
      left = xAnchor < nTailOffset ? 0 : xAnchor - nTailOffset;
      right = left + nWidth;
    }
    return left >= 0 && right <= nScreenWidth;
  };
  auto placeY = [&](UINT d, int& top) {
    int bottom;
    if (d == 0 || d == 1) {
      bottom = std::min(yAnchor, nScreenHeight);
      top = bottom - nHeight;
    } else {
      top = std::max(yAnchor, 0);
      bottom = top + nHeight;
    }
    return top >= 0 && bottom <= nScreenHeight;
  };
  // One flip is tried on each axis; if that does not fit either, the balloon goes to 0 and keeps
  // the flipped direction. With anchor 50, tail 20, width 200 and screen 1000, direction 0 gives
  // left -130, so it becomes 1 with left 30.
  if (!placeX(out.uDirection, out.nLeft)) {
    out.uDirection ^= 1;  // 0 and 1, 2 and 3
    if (!placeX(out.uDirection, out.nLeft)) out.nLeft = 0;
  }
  if (!placeY(out.uDirection, out.nTop)) {
    out.uDirection ^= 2;  // 0 and 2, 1 and 3
    if (!placeY(out.uDirection, out.nTop)) out.nTop = 0;
  }
  return out;
}

namespace {

// A COLORREF holds red in its lowest byte, then green, then blue.
int Red(COLORREF cr) { return static_cast<int>(cr & 0xFF); }
int Green(COLORREF cr) { return static_cast<int>((cr >> 8) & 0xFF); }
int Blue(COLORREF cr) { return static_cast<int>((cr >> 16) & 0xFF); }
COLORREF Rgb(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// The weights have to add up to nDiv, which keeps each channel within 0 to 255; Rgb would cut a
// larger one to its low byte. The division drops fractions.
COLORREF Mix(COLORREF a, int wa, COLORREF b, int wb, int nDiv) {
  return Rgb((Red(a) * wa + Red(b) * wb) / nDiv, (Green(a) * wa + Green(b) * wb) / nDiv,
             (Blue(a) * wa + Blue(b) * wb) / nDiv);
}

}  // namespace

// k = 0 gives crFrom and k = 64 gives crTo, so the last of the 64 bands, k = 63, stops one step
// short of crTo.
COLORREF ODGradientBandColor(COLORREF crFrom, COLORREF crTo, int k) {
  return Mix(crFrom, 64 - k, crTo, k, 64);
}

// Multiplying before the shift keeps the fraction, so neighbouring bands meet and k = 64 lands on
// nTo. From 0 to 100 the first edges are 0, 1 and 3.
int ODGradientBandEdge(int nFrom, int nTo, int k) { return nFrom + (((nTo - nFrom) * k) >> 6); }

// ---- the 8-bit image -----------------------------------------------------------

BYTE* CODDib::Create(int nWidth, int nHeight, int nBitCount) {
  // Comes before the checks, so a refused size also leaves an empty object with width and height
  // 0. Pointers from an earlier Create or GetBits are no longer valid.
  Destroy();
  if (nWidth <= 0 || nHeight <= 0) return nullptr;
  const int nPalette = nBitCount == 1 ? 2 : nBitCount == 4 ? 16 : nBitCount == 8 ? 256 : 0;
  // Rows are padded to whole 4-byte units: 10 pixels of 8 bits are 80 bits and take 12 bytes. The
  // sizes are worked out in 64 bits so that the limit below sees the true value.
  const int64_t nStride = ((int64_t(nWidth) * nBitCount + 31) / 32) * 4;
  const int64_t nImage = nStride * nHeight;
  const int64_t nBlock = int64_t(sizeof(ODDibHeader)) + 4 * nPalette + nImage;
  if (nImage > 0x7FFFFFFF) return nullptr;
  try {
    m_block.assign(size_t(nBlock), 0);
  } catch (const std::bad_alloc&) {
    m_block.clear();
    return nullptr;
  }
  m_header = {};
  m_header.biSize = sizeof(ODDibHeader);
  m_header.biWidth = nWidth;
  m_header.biHeight = nHeight;
  m_header.biPlanes = 1;
  m_header.biBitCount = WORD(nBitCount);
  m_header.biSizeImage = DWORD(nImage);  // BI_RGB: compression 0
  // The block needs its own copy because Draw passes it to the system as a BITMAPINFO. The getters
  // read m_header, so a change made in the block does not reach them.
  std::memcpy(m_block.data(), &m_header, sizeof m_header);
  m_nStride = int(nStride);
  m_nPalette = nPalette;
  return m_block.data();
}

void CODDib::Destroy() {
  FreeSection();
  m_block.clear();
  m_block.shrink_to_fit();
  m_header = {};
  m_nStride = 0;
  m_nPalette = 0;
}

BYTE* CODDib::GetBits() { return m_block.empty() ? nullptr : Palette() + 4 * m_nPalette; }

void CODDib::SetPaletteEntry(int nIndex, int nRed, int nGreen, int nBlue) {
  // Wraps like a byte, so 256 means entry 0 and -1 means entry 255.
  const int n = nIndex & 0xFF;
  if (m_block.empty() || n >= m_nPalette) return;
  BYTE* p = Palette() + 4 * n;
  p[0] = BYTE(nBlue), p[1] = BYTE(nGreen), p[2] = BYTE(nRed), p[3] = 0;
}

COLORREF CODDib::GetPaletteEntry(int nIndex) const {
  const int n = nIndex & 0xFF;
  if (m_block.empty() || n >= m_nPalette) return 0;
  const BYTE* p = Palette() + 4 * n;
  return Rgb(p[2], p[1], p[0]);
}

void CODDib::BlendPalette(COLORREF cr, int nPercent) {
  const int p = std::min(std::max(nPercent, 0), 100);
  for (int i = 0; i < m_nPalette; ++i) {
    const COLORREF mixed = Mix(cr, p, GetPaletteEntry(i), 100 - p, 100);
    SetPaletteEntry(i, Red(mixed), Green(mixed), Blue(mixed));
  }
}

void CODDib::Clear(BYTE value) {
  if (BYTE* pBits = GetBits()) std::memset(pBits, value, size_t(m_header.biSizeImage));
}

// Holds for one byte per pixel only, so both callers check the bit count first. In an image 3 rows
// high with a stride of 12, the top row starts at byte 24.
size_t CODDib::PixelOffset(int x, int y) const {
  // Rows are stored bottom row first.
  return size_t(m_header.biHeight - 1 - y) * size_t(m_nStride) + size_t(x);
}

void CODDib::SetPixelIndex(int x, int y, BYTE value) {
  if (m_block.empty() || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return;
  if (m_header.biBitCount != 8) return;  // the effects are 8-bit images
  GetBits()[PixelOffset(x, y)] = value;
}

BYTE CODDib::GetPixelIndex(int x, int y) const {
  if (m_block.empty() || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return 0;
  if (m_header.biBitCount != 8) return 0;
  return Palette()[4 * m_nPalette + PixelOffset(x, y)];
}

#ifdef _WIN32
// The image on a device context: a DIB section made once, the pixels copied in every time.
int CODDib::Draw(HDC hDC, int x, int y) {
  if (m_block.empty()) return 0;
  // The section takes its colours from the block when it is made, and later draws copy pixels
  // only, so the palette has to be set before the first draw. The members are assigned once both
  // objects exist, so a failed attempt is repeated by the next call.
  if (!m_hSection) {
    void* pBits = nullptr;
    HBITMAP hSection = ::CreateDIBSection(hDC, reinterpret_cast<const BITMAPINFO*>(m_block.data()),
                                          DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (!hSection || !pBits) {
      if (hSection) ::DeleteObject(hSection);
      return 0;
    }
    HDC hMem = ::CreateCompatibleDC(hDC);
    if (!hMem) {
      ::DeleteObject(hSection);
      return 0;
    }
    m_hSection = hSection;
    m_hMemDC = hMem;
    m_hOldBitmap = ::SelectObject(hMem, hSection);
    m_pSectionBits = static_cast<BYTE*>(pBits);
  }
  ::GdiFlush();
  // The system may still hold batched drawing on the section, so GdiFlush has to run before its
  // memory is written directly.
  std::memcpy(m_pSectionBits, GetBits(), size_t(m_header.biSizeImage));
  return ::BitBlt(hDC, x, y, GetWidth(), GetHeight(), static_cast<HDC>(m_hMemDC), 0, 0, SRCCOPY);
}

void CODDib::FreeSection() {
  // The old bitmap goes back into the context first, because a bitmap should not be deleted while
  // it is selected into one.
  if (m_hMemDC) {
    ::SelectObject(static_cast<HDC>(m_hMemDC), static_cast<HGDIOBJ>(m_hOldBitmap));
    ::DeleteDC(static_cast<HDC>(m_hMemDC));
  }
  if (m_hSection) ::DeleteObject(static_cast<HBITMAP>(m_hSection));
  m_hSection = m_hMemDC = m_hOldBitmap = nullptr;
  m_pSectionBits = nullptr;
}

#else
void CODDib::FreeSection() {}
#endif

void ODFillEffectPalette(CODDib& dib, COLORREF crBegin, COLORREF crMid, COLORREF crEnd) {
  auto set = [&dib](int n, COLORREF cr) { dib.SetPaletteEntry(n, Red(cr), Green(cr), Blue(cr)); };
  // Entry 0 is crEnd and entry 128 is crMid. The second loop starts at entry 128 again, so that
  // one ends up a 128th of the way towards crBegin, and entry 255 is crBegin itself.
  for (int i = 0; i <= 128; ++i) set(i, Mix(crEnd, 128 - i, crMid, i, 128));
  for (int j = 1; j <= 128; ++j) set(127 + j, Mix(crMid, 128 - j, crBegin, j, 128));
  // Entry 255 already is crBegin and stays the same. A channel of 0 elsewhere becomes 10 when
  // crBegin has 200 there.
  dib.BlendPalette(crBegin, 5);
}

// ---- effect pixels -------------------------------------------------------------

namespace {

// The divisions of the generator's range: a zero divisor (an image wider
// than the range) counts as one.
int RandOver(const std::function<int()>& rand, int nSpan) {
  // The result can reach nSpan and even pass it: for 200 the divisor is 163, and 32767 / 163 is
  // 201. Callers have to check positions made from it.
  const int nDivisor = nSpan > 0 ? 32767 / nSpan : 0;
  return rand() / std::max(nDivisor, 1);
}

// Keeps the sign and flattens the middle: 128 gives 128, 64 gives 16 and -127 gives -125.
int Cube16K(int t) { return t * t * t / 16384; }

class CEffectImage {
 public:
  CEffectImage(int w, int h) : m_w(w), m_h(h), m_bits(static_cast<size_t>(w) * h, 0) {}
  // r counted from the bottom row, as the effects are written.
  BYTE& AtRow(int x, int r) { return m_bits[static_cast<size_t>(m_h - 1 - r) * m_w + x]; }
  // Drops positions outside the image, which do occur because RandOver can return a start on or
  // past the edge.
  void SetFromTop(int x, int y, int v) {
    if (x < 0 || y < 0 || x >= m_w || y >= m_h) return;
    m_bits[static_cast<size_t>(y) * m_w + x] = static_cast<BYTE>(v & 0xFF);
  }
  // Moves the pixels out, so the image is not to be used afterwards.
  std::vector<BYTE> Take() { return std::move(m_bits); }

 private:
  int m_w, m_h;
  std::vector<BYTE> m_bits;
};

void EffectFourteenBands(CEffectImage& image, int W, int H, int G,
                         const std::function<int()>& noise) {
  // B is the bands' greatest width and Q scales the curve. Both are divisors below: B is 0 when W
  // is under 6, Q when H is 1.
  const int B = std::min(W / 6, 16);
  const int Q = H * H / 4;
  // A bar too narrow or too low for bands keeps the bump alone.
  if (B == 0 || Q == 0) return;
  for (int r = 0; r < H; ++r) {
    // A parabola over the rows. With W = 96 and H = 40, B is 16 and Q is 400: the middle row has e
    // = 32, which covers columns 0 to 15 and 81 to 95, while row 0 has e = 48 and no band.
    const int e = ((r * B - B * (H / 2)) * (r - H / 2)) / Q + W / 2 - B;
    for (int k = 0; k < W; ++k) {
      BYTE& px = image.AtRow(k, r);
      if (e < k - W / 2) px = static_cast<BYTE>((G + (128 * (W - k)) / B) & 0xFF);
      if (e + k - W / 2 < 0) px = static_cast<BYTE>(((255 - G) - (128 * k) / B) & 0xFF);
    }
    for (int k = 0; k < W; ++k) {
      BYTE& px = image.AtRow(k, r);
      px = static_cast<BYTE>((px + noise()) & 0xFF);
    }
  }
}

void EffectFifteenStrokes(CEffectImage& image, int W, int H, const std::function<int()>& rand) {
  for (int s = 0; s < 200; ++s) {
    const int x0 = RandOver(rand, W);
    const int y0 = RandOver(rand, H);
    const int L = RandOver(rand, std::min(W, H));
    // Gives 0 to 40, the room that effect 15 leaves free in its own D.
    const int v = rand() / 819;
    for (int j = 0; j < L / 2; ++j) {
      if (x0 - j > 0 && y0 + j < H) image.SetFromTop(x0 - j, y0 + j, v);
      if (x0 + j < W && y0 - j > 0) image.SetFromTop(W - x0 + j, y0 - j, v);
    }
  }
}

}  // namespace

// Rows come without padding and from the top, unlike those in a CODDib, so the result cannot be
// copied into one as a single block.
std::vector<BYTE> ODEffectPixels(UINT uEffect, int W, int H, DWORD dwGranularity,
                                 const std::function<int()>& rand) {
  if (W <= 0 || H <= 0 || uEffect < 7 || uEffect > 15) return {};
  CEffectImage image(W, H);
  const int G = static_cast<int>(dwGranularity & 0xFF);
  const int S = G == 0 ? 1 : 2 * G;
  // With G = 10, u gives 0 to 20 and noise -10 to 10. Each call draws from rand, so the order of
  // the calls decides the picture for a given sequence.
  auto u = [&] { return RandOver(rand, S); };
  auto noise = [&] { return u() - G; };
  // The strokes have to be in the image before the loop, which reads each pixel as a starting
  // value and then overwrites it.
  if (uEffect == 15) EffectFifteenStrokes(image, W, H, rand);
  for (int r = 0; r < H; ++r) {
    for (int x = 0; x < W; ++x) {
      // Rows count from the bottom, so tr rises from -127 towards 127, while tx falls from 128 at
      // the left edge.
      const int tr = r * 255 / H - 127;
      const int tx = (W - x) * 255 / W - 127;
      int v = 0;
      switch (uEffect) {
        case 7:
          v = 128 + noise();
          break;
        case 8: {
          // Each slope gets half of what the noise leaves free. With G = 10, D is 117, and 117 +
          // 117 + 20 = 254 still fits a byte.
          const int D = (255 - 2 * G) / 2;
          v = r * D / H + (W - x) * D / W + u();
          break;
        }
        case 9:
          v = r * (255 - 2 * G) / H + u();
          break;
        case 10:
          v = (W - x) * (255 - 2 * G) / W + u();
          break;
        case 11:
          v = (Cube16K(tr) * (128 - G)) / 128 + 128 + noise();
          break;
        case 12:
          v = (Cube16K(tx) * (128 - G)) / 128 + 128 + noise();
          break;
        case 13:
          v = ((Cube16K(tr) + Cube16K(tx)) * (128 - G)) / 128 + 128;
          // The two cubes together can pass the byte range, so the sum is limited before the
          // noise: G = 10 holds it to 10 to 245, and the noise then reaches 0 to 255 at most.
          v = std::min(std::max(v, G), 255 - G) + noise();
          break;
        case 14:
          // The slope is narrower than in effect 11 because EffectFourteenBands adds noise a
          // second time.
          v = (Cube16K(tr) * (64 - G) * 2) / 128 + 128 + noise();
          break;
        case 15: {
          const int D = (255 - 2 * G - 40) / 2;
          v = image.AtRow(x, r) + r * D / H + (W - x) * D / W + u();
          break;
        }
        default:
          break;
      }
      image.AtRow(x, r) = static_cast<BYTE>(v & 0xFF);
    }
  }
  if (uEffect == 14) EffectFourteenBands(image, W, H, G, noise);
  return image.Take();
}
