/*
 * Converts between raw server messages and the program's own structures, in both directions. The
 * readers view a message as a Body and check each offset against its length; those that fill an
 * output do so only after the last check, so a failed read leaves the caller's data as it was. The
 * builders lay out a body and hand it to ZQBuildMessage, which adds the header. Numbers are copied
 * in the machine's own byte order.
 */
#include "framework/net/zq_framework_msg.h"

#include "framework/services/zq_text_utils.h"

#include <cstdio>
#include <cstring>

namespace {

// The body as the receive path holds it: the buffer always has dwLength bytes
// after the header.
struct Body {
  const BYTE* p;
  size_t n;
};
Body BodyOf(const ZQMsgHeader* pMsg) { return {ZQMsgBody(pMsg), pMsg->dwLength}; }

bool Word(const Body& b, size_t nOffset, DWORD* pValue) {
  // The first test keeps the subtraction from wrapping; with 10 bytes, offset 8 leaves 2 and
  // fails. The memcpy below also serves offsets that are not aligned.
  if (nOffset > b.n || b.n - nOffset < 4) return false;
  std::memcpy(pValue, b.p + nOffset, 4);
  return true;
}
bool Int(const Body& b, size_t nOffset, int32_t* pValue) {
  DWORD v = 0;
  if (!Word(b, nOffset, &v)) return false;
  *pValue = int32_t(v);
  return true;
}
bool Half(const Body& b, size_t nOffset, WORD* pValue) {
  if (nOffset > b.n || b.n - nOffset < 2) return false;
  std::memcpy(pValue, b.p + nOffset, 2);
  return true;
}

// A zero-terminated text that starts at nOffset and ends before the end of
// the body (or of nLimit bytes); *pNext is the offset after its zero.
bool TextAt(const Body& b, size_t nOffset, size_t nLimit, std::string* pOut, size_t* pNext) {
  if (nOffset > b.n) return false;
  size_t room = b.n - nOffset;
  if (nLimit < room) room = nLimit;
  const void* end = std::memchr(b.p + nOffset, 0, room);
  if (!end) return false;
  size_t len = size_t(static_cast<const BYTE*>(end) - (b.p + nOffset));
  pOut->assign(reinterpret_cast<const char*>(b.p + nOffset), len);
  if (pNext) *pNext = nOffset + len + 1;
  return true;
}

// A fixed text field: the text up to its zero, or the field cut before its
// last whole character when it has none.
std::string FixedText(const BYTE* pField, size_t nField) {
  std::string s(reinterpret_cast<const char*>(pField), nField);
  // The string adds a zero after the field, so strlen stops at nField at the latest, and that
  // value means the field itself had no zero.
  size_t len = std::strlen(s.c_str());
  if (len == nField) len = ZQMbcsPrefixLength(s.c_str(), nField - 1);
  s.resize(len);
  return s;
}

void PutWord(std::vector<BYTE>& v, size_t nOffset, DWORD dw) {
  std::memcpy(v.data() + nOffset, &dw, 4);
}

void PutText(BYTE* pField, size_t nField, const char* psz) {
  std::memset(pField, 0, nField);
  // Always leaves a zero after the text.
  if (psz) std::memcpy(pField, psz, ZQMbcsPrefixLength(psz, nField - 1));
}

}  // namespace

// FixedText gives at most ZQ_NAME_FIELD - 1 bytes, so the cleared output ends in a zero. The
// caller must have checked that the input field is complete.
void ZQReadNameField(const BYTE* pField, char szOut[ZQ_NAME_FIELD]) {
  std::string s = FixedText(pField, ZQ_NAME_FIELD);
  std::memset(szOut, 0, ZQ_NAME_FIELD);
  std::memcpy(szOut, s.data(), s.size());
}

bool ZQReadServerNotice(const ZQMsgHeader* pMsg, ZQServerNotice* pOut) {
  const Body b = BodyOf(pMsg);
  DWORD style = 0, close = 0, end = 0, position = 0;
  int32_t textId = 0, answer = 0, link = 0;
  if (!Int(b, 0, &textId) || !Word(b, 4, &style) || !Int(b, 8, &answer) || !Int(b, 12, &link) ||
      !Word(b, 16, &close) || !Word(b, 20, &end) || !Word(b, 24, &position))
    return false;
  constexpr size_t kTexts = 28;
  std::string text, linkText;
  // Seven words come first, then the texts. With a nonzero text id no text is read, and the link
  // text is looked for right at 28.
  size_t next = kTexts;
  if (textId == 0 && !TextAt(b, kTexts, b.n, &text, &next)) return false;
  // The link text may be left out altogether; when it is there it must end.
  if (next < b.n && !TextAt(b, next, b.n, &linkText, nullptr)) return false;
  DWORD codePage = 936;
  // The position counts from the start of the texts. The sum is made in 64 bits because 0xFFFFFFFC
  // + 28 would wrap to 24 in 32 bits and could pass the test; a position out of range leaves 936
  // in place.
  const uint64_t cpOffset = uint64_t(kTexts) + position;
  if (cpOffset + 4 <= b.n) Word(b, size_t(cpOffset), &codePage);

  pOut->nTextId = textId;
  pOut->dwStyle = style;
  pOut->nAnswer = answer;
  pOut->nLinkFlag = link;
  pOut->bClose = close != 0;
  pOut->bEnd = end != 0;
  pOut->nCodePage = UINT(codePage);
  pOut->strText = std::move(text);
  pOut->strLink = std::move(linkText);
  return true;
}

bool ZQReadBodyName(const ZQMsgHeader* pMsg, char szName[ZQ_NAME_FIELD]) {
  const Body b = BodyOf(pMsg);
  if (b.n < ZQ_NAME_FIELD) return false;
  ZQReadNameField(b.p, szName);
  return true;
}

bool ZQReadBodyWord(const ZQMsgHeader* pMsg, DWORD* pdwValue) {
  return Word(BodyOf(pMsg), 0, pdwValue);
}

ZQQuestionRead ZQReadServerQuestion(const ZQMsgHeader* pMsg, ZQServerQuestion* pOut) {
  const Body b = BodyOf(pMsg);
  ZQServerQuestion q = {};
  DWORD wants = 0;
  if (!Word(b, 0, &q.dwQuestionId) || !Word(b, 4, &q.dwStyle) || !Int(b, 8, &q.nSeconds) ||
      !Word(b, 12, &wants))
    return ZQQuestionRead::Bad;
  // The four words alone are a question without text: the caller gets NoText and no data. With one
  // byte more, a terminated text is required.
  if (b.n == 16) return ZQQuestionRead::NoText;
  if (!TextAt(b, 16, b.n, &q.strText, nullptr)) return ZQQuestionRead::Bad;
  q.bWantsAnswer = wants != 0;
  *pOut = std::move(q);
  return ZQQuestionRead::Ok;
}

bool ZQReadServerMsgBox(const ZQMsgHeader* pMsg, ZQServerMsgBox* pOut) {
  const Body b = BodyOf(pMsg);
  ZQServerMsgBox m = {};
  if (!Word(b, 0, &m.dwTextId) || !Word(b, 4, &m.dwStyle) || !Int(b, 8, &m.nSeconds)) return false;
  if (m.dwTextId == 0 && !TextAt(b, 12, b.n, &m.strText, nullptr)) return false;
  *pOut = std::move(m);
  return true;
}

bool ZQReadWebNotice(const ZQMsgHeader* pMsg, ZQWebNoticeMsg* pOut) {
  const Body b = BodyOf(pMsg);
  constexpr size_t kTitle = 128, kUrl = 512;
  int32_t width = 0, height = 0;
  // The second number ends at byte 648, so once both are read the title field is known to be
  // complete and FixedText needs no check of its own.
  if (!Int(b, kTitle + kUrl, &width) || !Int(b, kTitle + kUrl + 4, &height)) return false;
  std::string url;
  // A cut address would lead somewhere else: it must end inside its field.
  if (!TextAt(b, kTitle, kUrl, &url, nullptr)) return false;
  pOut->strTitle = FixedText(b.p, kTitle);
  pOut->strUrl = std::move(url);
  pOut->nWidth = width;
  pOut->nHeight = height;
  return true;
}

bool ZQReadTrustState(const ZQMsgHeader* pMsg, ZQTrustState* pOut) {
  const Body b = BodyOf(pMsg);
  ZQTrustState t = {};
  if (!Half(b, 0, &t.wKind) || !Half(b, 2, &t.wCounts) || b.n < 4 + ZQ_NAME_FIELD) return false;
  ZQReadNameField(b.p + 4, t.szName);
  t.bAccepted = ZQMsgResult(pMsg) == 1;
  *pOut = t;
  return true;
}

std::vector<ZQWealthRow> ZQReadWealthRows(const ZQMsgHeader* pMsg) {
  const Body b = BodyOf(pMsg);
  // Rounds down: bytes after the last whole row are ignored, and an empty body gives no rows. The
  // reads below need ZQ_WEALTH_ROW to be at least 28.
  std::vector<ZQWealthRow> rows(b.n / ZQ_WEALTH_ROW);
  for (size_t i = 0; i < rows.size(); ++i) {
    const BYTE* p = b.p + i * ZQ_WEALTH_ROW;
    ZQReadNameField(p, rows[i].szName);
    std::memcpy(&rows[i].dwScore, p + 20, 4);
    std::memcpy(&rows[i].nChange, p + 24, 4);
  }
  return rows;
}

ZQLoginResult ZQReadLoginReply(const ZQMsgHeader* pMsg, ZQLoginReply* pOut) {
  // Only the low byte decides, and it is tested before the body, so a refusal needs no body.
  const BYTE result = BYTE(ZQMsgResult(pMsg) & 0xFF);
  if (result == 4) return ZQLoginResult::IllegalUser;
  if (result != 1) return ZQLoginResult::Refused;
  const Body b = BodyOf(pMsg);
  WORD count = 0, codePage = 0;
  if (!Half(b, 0, &count) || !Half(b, 2, &codePage)) return ZQLoginResult::Malformed;
  if (count != ZQ_CHANNEL_PLAYERS) return ZQLoginResult::Malformed;
  const size_t attrAt = 4 + sizeof(ZQLoginPlayer) * count;
  DWORD attrLen = 0;
  if (!Word(b, attrAt, &attrLen)) return ZQLoginResult::Malformed;
  if (uint64_t(attrAt) + 4 + attrLen > b.n) return ZQLoginResult::Malformed;

  ZQLoginReply r = {};
  for (int i = 0; i < count; ++i) {
    const BYTE* p = b.p + 4 + sizeof(ZQLoginPlayer) * size_t(i);
    ZQLoginPlayer& e = r.aPlayers[i];
    std::memcpy(&e.dwSeat, p, 4);
    ZQReadNameField(p + 4, e.szUserName);
    ZQReadNameField(p + 24, e.szShownName);
    std::memcpy(&e.dwValue, p + 44, 4);
  }
  const char* attr = reinterpret_cast<const char*>(b.p + attrAt + 4);
  // The text ends at its first zero or at attrLen; dwAttrLength keeps the length as sent, which
  // may be greater than that of strAttr.
  size_t attrText = 0;
  while (attrText < attrLen && attr[attrText]) ++attrText;
  r.wServerCodePage = codePage;
  r.nPlayers = count;
  r.dwAttrLength = attrLen;
  r.strAttr.assign(attr, attrText);
  *pOut = std::move(r);
  return ZQLoginResult::Accepted;
}

// The header's size follows from the id; dwResult is written only for ids with a reply header and
// is otherwise dropped. The length word counts the body alone.
std::vector<BYTE> ZQBuildMessage(DWORD dwMsgID, const void* pBody, size_t nBody, DWORD dwResult) {
  const size_t head = ZQHeaderSize(dwMsgID);
  std::vector<BYTE> m(head + nBody, 0);
  PutWord(m, 0, dwMsgID);
  PutWord(m, 4, DWORD(nBody));
  if (head == sizeof(ZQReplyHeader)) PutWord(m, 8, dwResult);
  if (nBody) std::memcpy(m.data() + head, pBody, nBody);
  return m;
}

// Texts are cut to 19 or 39 bytes at a whole character, so each field ends in a zero; the numbers
// follow at 100 and 102. ZQ_LOGIN_BODY has to be at least 105.
std::vector<BYTE> ZQBuildLogin(const ZQLaunchArgs& args) {
  BYTE body[ZQ_LOGIN_BODY] = {};
  PutText(body + 0, 20, args.szUserName);
  PutText(body + 20, 40, args.szLoginText);
  PutText(body + 60, 40, args.szRoomName);
  const WORD seat = WORD(args.nSeat);
  std::memcpy(body + 100, &args.wLoginNo, 2);
  std::memcpy(body + 102, &seat, 2);
  body[104] = 3;
  return ZQBuildMessage(ZQID_LOGIN, body, sizeof body);
}

std::vector<BYTE> ZQBuildLeaveRequest(const char* pszUserName) {
  BYTE body[ZQ_NAME_FIELD] = {};
  PutText(body, sizeof body, pszUserName);
  return ZQBuildMessage(ZQID_LEAVE_REQUEST, body, sizeof body);
}

std::vector<BYTE> ZQBuildQuestionAnswer(DWORD dwQuestionId, int nButton, const char* pszAnswer) {
  std::vector<BYTE> body(8);
  std::memcpy(body.data(), &dwQuestionId, 4);
  std::memcpy(body.data() + 4, &nButton, 4);
  // A null or empty answer adds nothing, not even a zero: the body is then 8 bytes, while "ok"
  // makes it 11.
  if (pszAnswer && *pszAnswer)
    body.insert(body.end(), pszAnswer, pszAnswer + std::strlen(pszAnswer) + 1);
  return ZQBuildMessage(ZQID_QUESTION_ANSWER, body.data(), body.size());
}

// The values go out as they are given, with no byte swapping; the last two bytes stay zero.
std::vector<BYTE> ZQBuildLocalAddress(DWORD dwAddrNetOrder, WORD wPortNetOrder) {
  BYTE body[8] = {};
  std::memcpy(body, &dwAddrNetOrder, 4);
  std::memcpy(body + 4, &wPortNetOrder, 2);
  return ZQBuildMessage(ZQID_LOCAL_ADDRESS_REPLY, body, sizeof body);
}

std::string ZQFormatWealthText(const char* pszHeading, const std::vector<ZQWealthRow>& rows) {
  std::string text = pszHeading ? pszHeading : "";
  char line[64];
  for (const ZQWealthRow& r : rows) {
    std::snprintf(line, sizeof line, "[%s] : %d\n", r.szName, int(r.nChange));
    text += line;
  }
  return text;
}

bool ZQIsWebAddress(const char* pszUrl) {
  if (!pszUrl) return false;
  // Without a colon this is the whole string: plain "http" matches the scheme and then fails the
  // "://" test.
  const std::string scheme(pszUrl, std::strcspn(pszUrl, ":"));
  size_t skip = 0;
  if (ZQEqualNoCase(scheme.c_str(), "http"))
    skip = 7;
  else if (ZQEqualNoCase(scheme.c_str(), "https"))
    skip = 8;
  else
    return false;
  if (std::strncmp(pszUrl + scheme.size(), "://", 3) != 0) return false;
  if (pszUrl[skip] == '\0' || pszUrl[skip] == '/') return false;
  for (const char* p = pszUrl; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    // Spaces, control characters, bytes outside ASCII and the listed marks are refused, so an
    // address must carry them percent-encoded.
    if (c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}", c)) return false;
  }
  return true;
}
