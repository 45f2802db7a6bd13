/*
 * Checks a raw advertisement record and builds a ZQPreparedAd of plain numbers and terminated
 * texts. ZQPrepareAd first proves that the head and the four texts fit, then splits the head into
 * words. The texts then pass through a fixed order of steps: local address, default image,
 * replacement of marks, copy into the fixed fields. The result is built in a local structure and
 * handed over at the end, so a rejected record leaves the caller's output untouched.
 */
#include "framework/controls/zq_ad_record.h"

#include "framework/services/zq_text_utils.h"

#include <cstdio>
#include <cstring>

namespace {

// Built byte by byte, so the pointer needs no alignment: 78 56 34 12 gives 0x12345678. The caller
// must have checked that four bytes exist.
DWORD Word32(const BYTE* p) {
  return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

// At most 255 bytes, never half a double-byte character.
void PutText(char* pszField, const std::string& strText) {
  ZQCopyText(pszField, ZQ_AD_TEXT_SIZE, strText.c_str());
}

// "%1" and "%2" in one pass, so a replacement is never searched again.
std::string ReplaceMarks(const std::string& strText, const std::string& str1,
                         const std::string& str2) {
  std::string out;
  for (size_t i = 0; i < strText.size(); ++i) {
    // A "%" at the end or before another character is copied as it is. In "%12" the mark is "%1"
    // and the "2" stays as text.
    if (strText[i] == '%' && i + 1 < strText.size() &&
        (strText[i + 1] == '1' || strText[i + 1] == '2')) {
      out += strText[i + 1] == '1' ? str1 : str2;
      ++i;
    } else {
      out += strText[i];
    }
  }
  return out;
}

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

// A double-byte character of code page 936 starts at i.
bool IsDoubleByte(const std::string& s, size_t i) {
  // The index must be at the start of a character, because a trail byte can itself look like a
  // lead byte. A lead byte at the very end counts as a single byte.
  return i + 1 < s.size() && IsLeadByte(static_cast<unsigned char>(s[i])) &&
         IsTrailByte(static_cast<unsigned char>(s[i + 1]));
}

// The part of a server file name that names the file: before a "?" that is
// not the first character, trailing blanks dropped.
std::string FilePart(const std::string& strName) {
  size_t q = strName.find('?');
  // "page.htm ?id=5" becomes "page.htm": the blank before the query is dropped after the cut.
  std::string s = (q != std::string::npos && q > 0) ? strName.substr(0, q) : strName;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A name that stays inside the ad's own folder.
bool IsPlainFileName(const std::string& strFile) {
  // Two dots are refused anywhere, so "a..b.htm" fails too.
  if (strFile.empty() || strFile.find("..") != std::string::npos) return false;
  for (size_t i = 0; i < strFile.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(strFile[i]);
    if (IsDoubleByte(strFile, i)) {
      ++i;  // a trail byte may look like "\" in code page 936
      continue;
    }
    if (c == '\\' || c == '/' || c == ':' || c < 0x20) return false;
  }
  return true;
}

std::string LocalPage(const std::string& strText, const ZQPreparedAd& ad,
                      const std::string& strShare, ZQFileExistsFn pfnExists) {
  std::string strLower = ZQLowerDbcs(strText);
  std::string strFile = FilePart(strLower);
  char szAd[16];
  std::snprintf(szAd, sizeof szAd, "%lu", static_cast<unsigned long>(ad.dwAdId));
  std::string strPath = strShare + "\\Advert\\" + szAd + "\\" + strFile;
  // The name is tested before the callback runs, so a refused name causes no disk access. A null
  // callback gives the default page.
  if (!IsPlainFileName(strFile) || !pfnExists || !pfnExists(strPath))
    return GetDefaultAdPage(ad.dwSlotId, strShare);
  return "file://" + strShare + "\\Advert\\" + szAd + "\\" + strLower;
}

}  // namespace

std::string ZQLowerDbcs(const std::string& strText) {
  std::string s = strText;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // Trail bytes can fall in the range of "A" to "Z"; changing one would turn the pair into
    // another character.
    if (IsDoubleByte(s, i))
      ++i;
    else if (c >= 'A' && c <= 'Z')
      s[i] = char(c - 'A' + 'a');
  }
  return s;
}

std::string ZQPercentEncode(const std::string& strText) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned type keeps the shift below within 0 to 15 for bytes above 0x7F: 0xB0 becomes
  // "%B0".
  for (unsigned char c : strText) {
    bool bSafe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_' || c == '.' || c == '~';
    if (bSafe) {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// The last fallback: the page is returned without a test that it exists.
std::string GetDefaultAdPage(DWORD dwSlotId, const std::string& strShareFolder) {
  const char* pszPage;
  switch (dwSlotId) {
    case 1003:
    case 1009:
      pszPage = "default_vkq.htm";
      break;
    case 1004:
      pszPage = "warning60.htm";
      break;
    case 1006:
      pszPage = "exitad.htm";
      break;
    case 1007:
      pszPage = "exdlgad.htm";
      break;
    default:
      pszPage = "gg.htm";
      break;
  }
  return "file://" + strShareFolder + "\\" + pszPage;
}

BOOL ZQPrepareAd(const BYTE* pRecord, size_t cbRecord, const std::string& strShareFolder,
                 const char* pszReplace1, const char* pszReplace2, ZQFileExistsFn pfnExists,
                 ZQPreparedAd* pAd) {
  // This must come first, since the text lengths are read from bytes 24 to 27.
  if (!pRecord || !pAd || cbRecord < ZQ_AD_RECORD_HEAD) return FALSE;
  size_t cbTexts = 0;
  for (int i = 0; i < ZQ_AD_TEXT_COUNT; ++i) cbTexts += pRecord[24 + i];
  // The sum is at most 4 x 255, so it cannot overflow. Extra bytes after the texts are accepted
  // and ignored.
  if (ZQ_AD_RECORD_HEAD + cbTexts > cbRecord) return FALSE;

  ZQPreparedAd ad{};
  ad.dwSlotId = Word32(pRecord);
  ad.dwAdId = Word32(pRecord + 4);
  DWORD dwBanner = Word32(pRecord + 8), dwPage = Word32(pRecord + 12),
        dwSize = Word32(pRecord + 20);
  ad.wBanner1 = WORD(dwBanner & 0xFFFF);
  ad.wBanner2 = WORD(dwBanner >> 16);
  // For example, 0x0002001E is mode 2 with 30 seconds.
  ad.wPageMode = WORD(dwPage >> 16);
  ad.wDisplayTime = WORD(dwPage & 0xFFFF);
  ad.wSize1 = WORD(dwSize >> 16);
  ad.wSize2 = WORD(dwSize & 0xFFFF);

  std::string texts[ZQ_AD_TEXT_COUNT];
  size_t off = ZQ_AD_RECORD_HEAD;
  for (int i = 0; i < ZQ_AD_TEXT_COUNT; ++i) {
    size_t n = pRecord[24 + i];
    const char* p = reinterpret_cast<const char*>(pRecord + off);
    texts[i].assign(p, strnlen(p, n));  // a text ends at its length or at a zero
    // Advances by the stated length, not by the text kept: with a first length of 10 the second
    // text starts at 38, even if a zero ended the first one early.
    off += n;
  }
  // Only a text that begins with the web prefix is an address: one that holds
  // it further on (in a query) is still a file name of the ad's folder.
  for (int i = ZQ_AD_IMAGE; i <= ZQ_AD_PAGE; ++i) {
    if (!texts[i].empty() && ZQLowerDbcs(texts[i]).rfind("http://", 0) != 0)
      texts[i] = LocalPage(texts[i], ad, strShareFolder, pfnExists);
  }
  if (texts[ZQ_AD_IMAGE].empty() && ad.dwSlotId <= 2)
    texts[ZQ_AD_IMAGE] = GetDefaultAdPage(ad.dwSlotId, strShareFolder);
  if (pszReplace1 && pszReplace2) {
    // Done after the file lookup, so replacement texts neither affect which file is found nor get
    // lowered.
    for (int i = 0; i < ZQ_AD_TEXT_COUNT; ++i) {
      // Encoding stops a replacement from breaking up an address: "a&b" goes in as "a%26b".
      bool bAddress = i != ZQ_AD_CAPTION;
      texts[i] = bAddress ? ReplaceMarks(texts[i], ZQPercentEncode(pszReplace1),
                                         ZQPercentEncode(pszReplace2))
                          : ReplaceMarks(texts[i], pszReplace1, pszReplace2);
    }
  }
  // The length limit applies here, to the text with its replacements already in.
  for (int i = 0; i < ZQ_AD_TEXT_COUNT; ++i) PutText(ad.szText[i], texts[i]);
  *pAd = ad;
  return TRUE;
}
