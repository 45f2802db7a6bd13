// The server's advertisement record (game message 0x205) and its prepared
// form: numbers taken over, texts made into local page addresses.
//   0   slot id (below 0x100000: a banner slot)
//   4   ad id
//   8   banner values: low word first, high word second
//   12  page mode in the high word, display time (seconds) in the low word
//   16  not read
//   20  page size: high word first, low word second
//   24  four text lengths, then the four texts back to back
#pragma once

#include "afx/types.h"

#include <string>

constexpr size_t ZQ_AD_RECORD_HEAD = 28;
constexpr DWORD ZQ_AD_BANNER_SLOT_LIMIT = 0x100000;
constexpr int ZQ_AD_TEXT_COUNT = 4;
constexpr size_t ZQ_AD_TEXT_SIZE = 256;

enum ZQAdText { ZQ_AD_IMAGE = 0, ZQ_AD_LINK = 1, ZQ_AD_PAGE = 2, ZQ_AD_CAPTION = 3 };

enum ZQAdPageMode : WORD {
  ZQ_AD_POPUP = 1,
  ZQ_AD_POPUP_MODE2 = 2,
  ZQ_AD_PAGE_MODE3 = 3,
  ZQ_AD_PAGE_MODE4 = 4,
};

struct ZQPreparedAd {
  DWORD dwSlotId;
  DWORD dwAdId;
  WORD wBanner1, wBanner2;
  WORD wPageMode, wDisplayTime;
  WORD wSize1, wSize2;
  char szText[ZQ_AD_TEXT_COUNT][ZQ_AD_TEXT_SIZE];
};

// Whether a file exists (the Windows side asks the file system).
typedef bool (*ZQFileExistsFn)(const std::string& strPath);

// The slot's default page in the shared folder ("file://<share>\gg.htm", ...).
std::string GetDefaultAdPage(DWORD dwSlotId, const std::string& strShareFolder);

// Prepares a record of cbRecord bytes; FALSE for a record too short for its
// head or for the text lengths it gives. A server file name that would leave
// the ad's folder ("..", "\", "/", ":") counts as missing. The replacement
// texts (both or neither) take the places of "%1" and "%2", URL-encoded in
// the three addresses and as they are in the caption.
BOOL ZQPrepareAd(const BYTE* pRecord, size_t cbRecord, const std::string& strShareFolder,
                 const char* pszReplace1, const char* pszReplace2, ZQFileExistsFn pfnExists,
                 ZQPreparedAd* pAd);

// Every byte outside the URL-safe letters, digits and "-_.~" as %XX.
std::string ZQPercentEncode(const std::string& strText);
// ASCII letters in lower case; the bytes of double-byte characters unchanged.
std::string ZQLowerDbcs(const std::string& strText);
