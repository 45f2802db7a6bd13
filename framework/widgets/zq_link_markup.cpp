#include "framework/widgets/zq_link_markup.h"

#include "framework/services/zq_text_utils.h"

#include <cctype>
#include <cstring>

namespace {

bool IsLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool IsBreakChar(char c) { return c == '\r' || c == '\n'; }

// The text at i begins with the ASCII word, without regard to case.
bool StartsNoCase(const char* p, size_t nLength, size_t i, const char* pszWord) {
  const size_t n = std::strlen(pszWord);
  if (nLength - i < n) return false;
  for (size_t k = 0; k < n; ++k)
    if (std::tolower(static_cast<unsigned char>(p[i + k])) !=
        std::tolower(static_cast<unsigned char>(pszWord[k])))
      return false;
  return true;
}

// "https://" counts too: a secure address is a link like any other, not text.
bool StartsAddress(const char* p, size_t nLength, size_t i) {
  return StartsNoCase(p, nLength, i, "www.") || StartsNoCase(p, nLength, i, "http://") ||
         StartsNoCase(p, nLength, i, "https://");
}

constexpr char kAnchor[] = "<a href=\"";  // eight characters and the double quote
constexpr size_t kAnchorLength = sizeof kAnchor - 1;
constexpr char kAnchorEnd[] = "</a>";
constexpr size_t kAnchorEndLength = sizeof kAnchorEnd - 1;

// An anchor's address ends at a double quote, blank, comma, closing parenthesis,
// a high byte that begins no double-byte character, or the end; double-byte
// characters are taken whole.
size_t AnchorAddressEnd(const char* p, size_t nLength, size_t i) {
  while (i < nLength) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (c == '"' || c == ' ' || c == ',' || c == ')') break;
    if (c >= 0x80) {
      if (!IsLead(c) || i + 1 >= nLength) break;
      i += 2;
      continue;
    }
    ++i;
  }
  return i;
}

// A bare address ends at a blank, comma, closing parenthesis, any high byte or the end.
size_t BareAddressEnd(const char* p, size_t nLength, size_t i) {
  while (i < nLength) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (c == ' ' || c == ',' || c == ')' || c >= 0x80) break;
    ++i;
  }
  return i;
}

// The first "</a>" at or after i (double-byte characters stepped over whole), or nLength.
size_t FindAnchorEnd(const char* p, size_t nLength, size_t i) {
  while (i < nLength) {
    if (StartsNoCase(p, nLength, i, kAnchorEnd)) return i;
    i += IsLead(static_cast<unsigned char>(p[i])) && i + 1 < nLength ? 2 : 1;
  }
  return nLength;
}

std::string CutAddress(const char* p, size_t nLength) {
  const std::string s(p, nLength);
  return s.substr(0, ZQMbcsPrefixLength(s.c_str(), kZQLinkAddressMax));
}

}  // namespace

std::vector<ZQLinkToken> ZQScanLinkMarkup(const char* p, size_t nLength) {
  std::vector<ZQLinkToken> tokens;
  if (!p) return tokens;
  size_t i = 0;
  while (i < nLength) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (IsBreakChar(p[i])) {
      const size_t n = i + 1 < nLength && IsBreakChar(p[i + 1]) ? 2 : 1;
      tokens.push_back({ZQLINK_BREAK, i, n, {}});
      i += n;
    } else if (c == '\\' && i + 1 < nLength && p[i + 1] == 'n') {
      tokens.push_back({ZQLINK_BREAK, i, 2, {}});
      i += 2;
    } else if (IsLead(c) && i + 1 < nLength) {
      tokens.push_back({ZQLINK_TEXT, i, 2, {}});
      i += 2;
    } else if (StartsNoCase(p, nLength, i, kAnchorEnd)) {
      i += kAnchorEndLength;
    } else if (StartsNoCase(p, nLength, i, kAnchor) &&
               StartsAddress(p, nLength, i + kAnchorLength)) {
      const size_t nAddress = i + kAnchorLength;
      const size_t nAddressEnd = AnchorAddressEnd(p, nLength, nAddress);
      // The link text follows the closing quote and the '>'.
      const size_t nText = nAddressEnd + 2 < nLength ? nAddressEnd + 2 : nLength;
      const size_t nTextEnd = FindAnchorEnd(p, nLength, nText);
      tokens.push_back(
          {ZQLINK_LINK, nText, nTextEnd - nText, CutAddress(p + nAddress, nAddressEnd - nAddress)});
      i = nTextEnd;
    } else if (StartsAddress(p, nLength, i)) {
      const size_t nEnd = BareAddressEnd(p, nLength, i);
      tokens.push_back({ZQLINK_LINK, i, nEnd - i, CutAddress(p + i, nEnd - i)});
      i = nEnd;
    } else {
      tokens.push_back({ZQLINK_TEXT, i, 1, {}});
      ++i;
    }
  }
  return tokens;
}

std::vector<ZQLinkPlacedRun> ZQLayoutLinkRuns(const std::vector<ZQLinkToken>& tokens,
                                              const ZQLinkMeasure& measure, int nClientWidth,
                                              int nClientHeight) {
  std::vector<ZQLinkPlacedRun> runs;
  int x = 0, y = 0, nLineHeight = 0;
  for (size_t t = 0; t < tokens.size(); ++t) {
    const ZQLinkToken& token = tokens[t];
    if (token.nKind == ZQLINK_BREAK) {
      y += nLineHeight + 2;
      x = 0;
      continue;
    }
    const CSize size = measure(token.nStart, token.nLength);
    if (y + size.cy + 2 > nClientHeight) break;
    nLineHeight = size.cy;
    if (x + size.cx > nClientWidth && x > 0) {
      x = 0;
      y += size.cy + 2;
      // What wraps below the bottom is not drawn either.
      if (y + size.cy + 2 > nClientHeight) break;
    }
    runs.push_back({t, CRect(x, y, x + size.cx, y + size.cy)});
    x += size.cx;
  }
  return runs;
}

namespace {

bool IsHostChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
}

// Characters that have no place in an address handed to the shell.
bool IsRefusedChar(unsigned char c) {
  return c <= 0x20 || c == 0x7F || std::strchr("\"<>\\^`{|}", c) != nullptr;
}

}  // namespace

std::string ZQShellSafeLinkAddress(const std::string& strAddress) {
  std::string s = strAddress;
  if (StartsNoCase(s.c_str(), s.size(), 0, "www.")) s = "http://" + s;
  size_t nAuthority;
  if (StartsNoCase(s.c_str(), s.size(), 0, "http://"))
    nAuthority = 7;
  else if (StartsNoCase(s.c_str(), s.size(), 0, "https://"))
    nAuthority = 8;
  else
    return {};
  // The host: letters, digits, dots and hyphens, starting with a letter or digit,
  // no empty label; then an optional port of up to five digits.
  size_t i = nAuthority;
  while (i < s.size() && IsHostChar(s[i])) ++i;
  const std::string strHost = s.substr(nAuthority, i - nAuthority);
  if (strHost.empty() || !std::isalnum(static_cast<unsigned char>(strHost[0])) ||
      strHost.find("..") != std::string::npos)
    return {};
  if (i < s.size() && s[i] == ':') {
    const size_t nPort = ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    if (i == nPort || i - nPort > 5) return {};
  }
  if (i < s.size() && s[i] != '/' && s[i] != '?' && s[i] != '#') return {};
  std::string out = s.substr(0, i);
  static const char kHex[] = "0123456789ABCDEF";
  for (; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else if (IsRefusedChar(c)) {
      return {};
    } else {
      out += char(c);
    }
  }
  return out;
}
