// The hyperlink static's text, apart from any window: its markup scanned into
// runs, line breaks and links; the runs laid out on lines of a client area; and
// which addresses may go to the shell. Portable; the text is code page 936.
#pragma once

#include "afx/geometry.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The most the static reads of its window text, and keeps of one address.
constexpr size_t kZQLinkTextMax = 1023;
constexpr size_t kZQLinkAddressMax = 255;

enum ZQLinkTokenKind : int {
  ZQLINK_TEXT,   // characters drawn in the text colour
  ZQLINK_BREAK,  // a line break
  ZQLINK_LINK,   // characters drawn as a link
};

struct ZQLinkToken {
  ZQLinkTokenKind nKind;
  size_t nStart;  // the drawn bytes
  size_t nLength;
  std::string strAddress;  // links only, at most 255 bytes, never a split character
};

// Line breaks (CR, LF, a CR LF or LF CR or LF LF pair, backslash-n), anchors
// `<A href="ADDRESS">TEXT</a>` and bare addresses, each address beginning with
// "www.", "http://" or "https://" (any case). Never reads past nLength.
std::vector<ZQLinkToken> ZQScanLinkMarkup(const char* pszText, size_t nLength);

// One drawn run: its token and where it goes.
struct ZQLinkPlacedRun {
  size_t nToken;
  CRect rc;  // x, y to x + cx, y + cy; a link's clickable box is 2 pixels higher
};

// Width and height of bytes [nStart, nStart + nLength) of the text.
using ZQLinkMeasure = std::function<CSize(size_t nStart, size_t nLength)>;

// Runs laid out from (0, 0): a run that would cross the right edge starts a new
// line (a link moves whole), lines are their last run's height plus 2 apart,
// and laying out stops at the first run that does not fit the height.
std::vector<ZQLinkPlacedRun> ZQLayoutLinkRuns(const std::vector<ZQLinkToken>& tokens,
                                              const ZQLinkMeasure& measure, int nClientWidth,
                                              int nClientHeight);

// What a link's address becomes before the shell sees it: "www." gets
// "http://"; only an absolute http or https address with a plain host name is
// accepted; bytes of 128 and above are percent-encoded. Empty when refused.
std::string ZQShellSafeLinkAddress(const std::string& strAddress);
