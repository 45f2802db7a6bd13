/*
 * Translates between raw messages and the game's typed records, in both directions. A reader
 * copies the fixed part through ZQCopyRecord, checks with ZQMsgHolds that the variable part lies
 * inside the message, and only then copies the entries. Builders start from a zeroed record made
 * by Request, fill in their fields and, where the size varies, correct dwLength afterwards.
 * Nothing is kept between calls. The readers expect a complete header in memory, since the
 * message's size is taken from it.
 */
#include "game/game_messages.h"

#include "framework/services/zq_text_utils.h"

#include <algorithm>
#include <cstring>

// The order is the registration order, and the number of entries has to match
// ZQ_GAME_MESSAGE_COUNT: too few would leave zero ids at the end without a compile error.
const DWORD g_adwGameMessageIds[ZQ_GAME_MESSAGE_COUNT] = {
    ZQID_CONTINUE,         ZQID_INITIALIZE,       ZQID_INITCARD,
    ZQID_TAKEOUT,          ZQID_TAKEOUT_ERROR,    ZQID_PASS,
    ZQID_GAME_SHOW,        ZQID_WATCHABLE,        ZQID_ROOM_TEXT,
    ZQID_AD_NOTIFY,        ZQID_GAME_RESULT,      ZQID_PLACE_RESULT,
    ZQID_IGNORED_20F,      ZQID_IGNORED_20E,      ZQID_LOGGED_217,
    ZQID_PLAYER_STATES,    ZQID_IGNORED_245,      ZQID_NET_SKIN,
    ZQID_FEEDBACK_URL,     ZQID_TABLE_STATE,      ZQID_ROOM_DATA,
    ZQID_IGNORED_80002031, ZQID_SCHEDULE,         ZQID_SHANGGONG,
    ZQID_SHANGGONG_FAIL,   ZQID_SHANGGONG_RESULT, ZQID_HUANGONG,
    ZQID_HUANGONG_FAIL,    ZQID_HUANGONG_RESULT,  ZQID_JIEFENG,
    ZQID_KANGGONG,         ZQID_GAMEOVER_CARDS,   ZQID_ALIVE,
    ZQID_WATCH_CARDS,      ZQID_PARTNER_CARDS,    ZQID_PROP_LIST,
    ZQID_USE_PROP_REPLY,   ZQID_DIY_CARDS,        ZQID_GIFT_BEANS,
    ZQID_DECORATION,
};

// nRead is what the handler needs and may be less than the record. A message between the two sizes
// is accepted, and the fields it lacks read as zero. On refusal the record is all zero.
bool ZQCopyRecord(const ZQMsgHeader* p, size_t nRead, void* pRecord, size_t cbRecord) {
  std::memset(pRecord, 0, cbRecord);
  size_t nSize = ZQMsgSize(p);
  if (nSize < nRead) return false;
  std::memcpy(pRecord, p, std::min(nSize, cbRecord));
  return true;
}

std::string ZQReadText(const ZQMsgHeader* p, size_t nOffset, size_t nMax) {
  size_t nSize = ZQMsgSize(p);
  if (nOffset >= nSize || nMax == 0) return std::string();
  const char* psz = reinterpret_cast<const char*>(ZQMsgAt(p, nOffset));
  // With the default nMax only the message's end limits the text, so an unterminated text stops
  // there.
  size_t nAvail = std::min(nSize - nOffset, nMax);
  size_t n = 0;
  while (n < nAvail && psz[n]) ++n;
  // A text that fills its whole field keeps room for the field's terminator.
  if (n == nMax) n = ZQMbcsPrefixLength(psz, nMax - 1);
  return std::string(psz, n);
}

std::string ZQNameText(const char (&szField)[ZQ_NAME_SIZE]) {
  char buf[ZQ_NAME_SIZE];
  // The field may arrive without a terminator, so a copy is terminated at its last byte before its
  // length is measured.
  std::memcpy(buf, szField, ZQ_NAME_SIZE);
  buf[ZQ_NAME_SIZE - 1] = 0;
  return std::string(buf, ZQMbcsPrefixLength(buf, ZQ_NAME_SIZE - 1));
}

// The comparison ends at the first terminator, so bytes left behind it in a field do not matter;
// case does.
bool ZQSameName(const char* pszA, const char* pszB) {
  return std::strncmp(pszA, pszB, ZQ_NAME_SIZE) == 0;
}

bool ZQReadInitCard(const ZQMsgHeader* p, ZQInitCardInfo* pOut) {
  std::memset(pOut, 0, sizeof *pOut);
  if (!ZQReadRecord(p, &pOut->record)) return false;
  int n = pOut->record.nCount;
  // The sign is tested before the cast, which would turn -1 into a huge size. The full count must
  // fit the message, even though fewer values may be kept.
  if (n < 0 || !ZQMsgHolds(p, sizeof(ZQInitCardRecord), size_t(n))) return false;
  // record.nCount keeps the count as sent; loops over abyValues must use this cut one.
  pOut->nCount = std::min(n, kHandCapacity);
  std::memcpy(pOut->abyValues, ZQMsgAt(p, sizeof(ZQInitCardRecord)), size_t(pOut->nCount));
  return true;
}

bool ZQReadTakeOut(const ZQMsgHeader* p, ZQTakeOutInfo* pOut) {
  std::memset(pOut, 0, sizeof *pOut);
  if (!ZQReadRecord(p, &pOut->record)) return false;
  int n = pOut->record.nCount;
  if (n < 0 || !ZQMsgHolds(p, sizeof(ZQTakeOutRecord), size_t(n) * sizeof(CardRecord)))
    return false;
  // The card array is bounded here as well, while record.nCount still holds the number sent.
  pOut->nCount = std::min(n, kTableCapacity);
  std::memcpy(pOut->aCards, ZQMsgAt(p, sizeof(ZQTakeOutRecord)),
              size_t(pOut->nCount) * sizeof(CardRecord));
  return true;
}

namespace {

// Bytes of n entries, or SIZE_MAX when that cannot be a message.
size_t EntryBytes(uint64_t n, size_t cbEntry) {
  // The product can wrap, so n is also tested by division. With a 32-bit size_t, 200,000,000
  // entries of 24 bytes exceed the range and give SIZE_MAX, which ZQMsgHolds refuses at any offset
  // above 0.
  uint64_t b = n * cbEntry;
  return n > SIZE_MAX / cbEntry || b > SIZE_MAX ? SIZE_MAX : size_t(b);
}

template <class T>
void CopyEntries(const ZQMsgHeader* p, size_t nOffset, size_t n, std::vector<T>* pOut) {
  // Call this only after ZQMsgHolds has accepted the same range: n sets the allocation as well as
  // the number of bytes read.
  pOut->resize(n);
  if (n) std::memcpy(pOut->data(), ZQMsgAt(p, nOffset), n * sizeof(T));
}

}  // namespace

bool ZQReadPlayerStates(const ZQMsgHeader* p, std::vector<ZQPlayerStateEntry>* pOut) {
  pOut->clear();
  ZQPlayerStatesRecord rec;
  if (!ZQReadRecord(p, &rec)) return false;
  if (!ZQMsgHolds(p, sizeof rec, EntryBytes(rec.dwCount, sizeof(ZQPlayerStateEntry)))) return false;
  CopyEntries(p, sizeof rec, rec.dwCount, pOut);
  return true;
}

bool ZQReadTributeResult(const ZQMsgHeader* p, ZQTributeResultInfo* pOut) {
  std::memset(pOut, 0, sizeof *pOut);
  // Only the 12 bytes before the entries are required, so a result with one entry (20 bytes) is
  // accepted and the second entry stays zero.
  if (!ZQReadRecord(p, offsetof(ZQTributeResultRecord, aEntries), &pOut->record)) return false;
  // The count is bounded before the size check, unlike in the card readers: a count of 5 needs
  // only two entries present, and a negative one needs none.
  int n = std::clamp(pOut->record.nCount, 0, ZQ_MAX_TRIBUTE_ENTRIES);
  if (!ZQMsgHolds(p, offsetof(ZQTributeResultRecord, aEntries), size_t(n) * sizeof(ZQTributeEntry)))
    return false;
  pOut->nEntries = n;
  return true;
}

bool ZQReadGameOverCards(const ZQMsgHeader* p, ZQGameOverCardsInfo* pOut) {
  std::memset(pOut, 0, sizeof *pOut);
  if (!ZQReadRecord(p, &pOut->record)) return false;
  // A count outside 1..27 is treated as no cards rather than cut: 28 gives 0, not 27.
  auto usable = [](int n) { return n >= 1 && n <= ZQ_MAX_LEFT_CARDS ? n : 0; };
  pOut->nLastCount = usable(pOut->record.byLastCount);
  pOut->nThirdCount = usable(pOut->record.byThirdCount);
  size_t nOffset = sizeof(ZQGameOverCardsRecord);
  if (!ZQMsgHolds(p, nOffset, size_t(pOut->nLastCount) + size_t(pOut->nThirdCount))) return false;
  std::memcpy(pOut->abyLast, ZQMsgAt(p, nOffset), size_t(pOut->nLastCount));
  // The third player's values follow the last player's directly: with counts 5 and 7 they lie at
  // +12..+16 and +17..+23.
  std::memcpy(pOut->abyThird, ZQMsgAt(p, nOffset + size_t(pOut->nLastCount)),
              size_t(pOut->nThirdCount));
  return true;
}

bool ZQReadWatchCards(const ZQMsgHeader* p, ZQWatchCardsInfo* pOut) {
  std::memset(pOut, 0, sizeof *pOut);
  // Ten bytes are enough, so a message without cards may end before the two unused bytes.
  if (!ZQReadRecord(p, offsetof(ZQWatchCardsRecord, abyUnused), &pOut->record)) return false;
  int n = pOut->record.byCount;
  // The test for n > 0 matters for such a short message: ZQMsgHolds would refuse offset 12 in 10
  // bytes even for zero cards.
  if (n > 0 && !ZQMsgHolds(p, sizeof(ZQWatchCardsRecord), size_t(n) * sizeof(CardRecord)))
    return false;
  pOut->nCount = std::min(n, kHandCapacity);
  if (pOut->nCount)
    std::memcpy(pOut->aCards, ZQMsgAt(p, sizeof(ZQWatchCardsRecord)),
                size_t(pOut->nCount) * sizeof(CardRecord));
  return true;
}

bool ZQReadPartnerCards(const ZQMsgHeader* p, ZQPartnerCardsInfo* pOut) {
  std::memset(pOut, 0, sizeof *pOut);
  if (!ZQReadRecord(p, &pOut->record)) return false;
  int n = pOut->record.nCount;
  if (n < 0 || !ZQMsgHolds(p, sizeof(ZQPartnerCardsRecord), size_t(n))) return false;
  pOut->nCount = std::min(n, kHandCapacity);
  std::memcpy(pOut->abyValues, ZQMsgAt(p, sizeof(ZQPartnerCardsRecord)), size_t(pOut->nCount));
  return true;
}

bool ZQReadPropList(const ZQMsgHeader* p, ZQPropListInfo* pOut) {
  // Both lists are emptied first, so a refused message leaves no entries of an earlier one.
  pOut->items.clear();
  pOut->effects.clear();
  if (!ZQReadRecord(p, &pOut->record)) return false;
  // The counts are widened to 64 bits so that their sum cannot wrap; one check then covers both
  // lists, whose entries are 16 bytes each.
  uint64_t nItems = pOut->record.dwItemCount, nEffects = pOut->record.dwEffectCount;
  if (!ZQMsgHolds(p, sizeof(ZQPropListRecord), EntryBytes(nItems + nEffects, 16))) return false;
  CopyEntries(p, sizeof(ZQPropListRecord), size_t(nItems), &pOut->items);
  // Effects begin behind the last item: with 3 items at 40 + 48 = 88.
  CopyEntries(p, sizeof(ZQPropListRecord) + size_t(nItems) * 16, size_t(nEffects), &pOut->effects);
  return true;
}

bool ZQReadUseProp(const ZQMsgHeader* p, ZQUsePropInfo* pOut) {
  pOut->effects.clear();
  if (!ZQReadRecord(p, &pOut->record)) return false;
  uint64_t nEffects = pOut->record.dwEffectCount;
  if (!ZQMsgHolds(p, sizeof(ZQUsePropRecord), EntryBytes(nEffects, 16))) return false;
  CopyEntries(p, sizeof(ZQUsePropRecord), size_t(nEffects), &pOut->effects);
  return true;
}

int ZQHandArrangement::CardCount() const {
  size_t n = mid.size();
  for (const auto& c : left) n += c.size();
  for (const auto& c : right) n += c.size();
  return int(n);
}

bool ZQReadDiyCards(const ZQMsgHeader* p, ZQDiyCardsInfo* pOut) {
  pOut->groups = ZQHandArrangement();
  if (!ZQReadRecord(p, &pOut->record)) return false;
  const ZQDiyCardsRecord& r = pOut->record;
  // The column counts and the middle group are limited before anything is read; the total over the
  // groups is limited in take.
  if (r.wLeft > ZQ_MAX_HAND_COLUMNS || r.wRight > ZQ_MAX_HAND_COLUMNS || r.wMid > kHandCapacity)
    return false;
  size_t nAt = sizeof(ZQDiyCardsRecord);
  int nCards = 0;
  // Moves n values from the cursor nAt into one group. nCards runs on across the groups, so
  // together they cannot exceed one hand.
  auto take = [&](size_t n, std::vector<BYTE>* pOutValues) {
    if (!ZQMsgHolds(p, nAt, n)) return false;
    nCards += int(n);
    if (nCards > kHandCapacity) return false;
    pOutValues->assign(ZQMsgAt(p, nAt), ZQMsgAt(p, nAt) + n);
    nAt += n;
    return true;
  };
  auto columns = [&](int nColumns, std::vector<std::vector<BYTE>>* pCols) {
    for (int i = 0; i < nColumns; ++i) {
      if (!ZQMsgHolds(p, nAt, 1)) return false;
      // A column is a count byte followed by that many values: 3 a b c 1 d is two columns. The
      // middle group has no count byte, as its length is wMid.
      size_t n = *ZQMsgAt(p, nAt++);
      pCols->emplace_back();
      if (!take(n, &pCols->back())) return false;
    }
    return true;
  };
  // The order left, middle, right is the order in the message; each step starts where the one
  // before left the cursor.
  if (!columns(r.wLeft, &pOut->groups.left) || !take(r.wMid, &pOut->groups.mid) ||
      !columns(r.wRight, &pOut->groups.right)) {
    // Columns read before the failure are dropped, so the caller never sees half an arrangement.
    pOut->groups = ZQHandArrangement();
    return false;
  }
  return true;
}

bool ZQReadDecoration(const ZQMsgHeader* p, ZQDecorationInfo* pOut) {
  pOut->strText1.clear();
  pOut->strText2.clear();
  if (!ZQReadRecord(p, &pOut->record)) return false;
  pOut->strText1 = ZQNameText(pOut->record.szText1);
  pOut->strText2 = ZQReadText(p, sizeof(ZQDecorationRecord));
  return true;
}

// ---- building requests ------------------------------------------------------------------

namespace {

// Zeroing the whole record keeps unset fields and padding from carrying stray memory into the
// message. dwLength leaves out the header, whose size depends on the id: a seat request of 12
// bytes has dwLength 4.
template <class R>
R Request(DWORD dwId) {
  R r;
  std::memset(&r, 0, sizeof r);
  r.header.dwMsgID = dwId;
  r.header.dwLength = DWORD(sizeof(R) - ZQHeaderSize(dwId));
  return r;
}

// A null name is sent as an empty one.
void PutName(char (&szField)[ZQ_NAME_SIZE], const char* pszName) {
  ZQCopyText(szField, ZQ_NAME_SIZE, pszName ? pszName : "");
}

}  // namespace

ZQContinueRecord ZQMakeContinue(int nSeat, BOOL bEnableWatch) {
  auto r = Request<ZQContinueRecord>(ZQID_CONTINUE);
  r.dwSeat = DWORD(nSeat);
  r.bEnableWatch = DWORD(bEnableWatch);
  r.dwStart = 1;
  return r;
}

ZQTakeOutRequest ZQMakeTakeOut(int nSeat, const CardRecord* pCards, int nCount) {
  auto r = Request<ZQTakeOutRequest>(ZQID_TAKEOUT);
  // The clamp has to come before the copy, since aCards holds kMaxHandCards records; a negative
  // count becomes 0.
  nCount = std::clamp(nCount, 0, kMaxHandCards);
  r.dwSeat = DWORD(nSeat);
  r.dwCount = DWORD(nCount);
  if (nCount) std::memcpy(r.aCards, pCards, size_t(nCount) * sizeof(CardRecord));
  // Replaces the length Request computed for the full array. Two cards give 28 + 24 = 52, so with
  // the 8-byte header only the first 60 bytes belong to the message.
  r.header.dwLength = DWORD(28 + 12 * nCount);
  return r;
}

ZQPassRecord ZQMakePass(int nSeat) {
  auto r = Request<ZQPassRecord>(ZQID_PASS);
  r.wSeat = WORD(nSeat);
  r.byNextTakeOut = 0xFF;
  return r;
}

ZQSeatRequest ZQMakeOverTime(int nSeat) {
  auto r = Request<ZQSeatRequest>(ZQID_OVERTIME);
  r.dwSeat = DWORD(nSeat);
  return r;
}

// One layout serves both tribute requests; dwId tells them apart.
ZQTributeCardRecord ZQMakeTributeCard(DWORD dwId, int nSeat, int nColor, int nWhat, int nVal) {
  auto r = Request<ZQTributeCardRecord>(dwId);
  r.bySeat = BYTE(nSeat);
  r.byColor = BYTE(nColor);
  r.byWhat = BYTE(nWhat);
  r.byVal = BYTE(nVal);
  return r;
}

ZQTrustRequest ZQMakeTrust(DWORD dwType, const char* pszUserName) {
  auto r = Request<ZQTrustRequest>(ZQID_TRUST);
  r.dwType = dwType;
  PutName(r.szUserName, pszUserName);
  return r;
}

ZQWatchableRecord ZQMakeWatchable(int nSeat, BOOL bEnable) {
  auto r = Request<ZQWatchableRecord>(ZQID_WATCHABLE);
  r.wSeat = WORD(nSeat);
  r.bEnableWatch = DWORD(bEnable);
  return r;
}

// Filled by hand because the reply is a bare header without the header member that Request needs.
ZQReplyHeader ZQMakeAliveReply() {
  ZQReplyHeader r;
  r.dwMsgID = ZQID_ALIVE_REPLY;
  r.dwLength = 0;
  r.dwResult = 1;
  return r;
}

ZQNamedValueRequest ZQMakeNamedValue(DWORD dwId, const char* pszUserName, DWORD dwValue) {
  auto r = Request<ZQNamedValueRequest>(dwId);
  PutName(r.szUserName, pszUserName);
  r.dwValue = dwValue;
  return r;
}

ZQUsePropRequest ZQMakeUseProp(const char* pszUserName, DWORD dwPropId, DWORD dwPropType) {
  auto r = Request<ZQUsePropRequest>(ZQID_USE_PROP);
  PutName(r.szUserName, pszUserName);
  r.dwPropId = dwPropId;
  r.dwPropType = dwPropType;
  return r;
}

// Writes the layout ZQReadDiyCards takes apart: the record, the left columns, the middle values,
// the right columns.
std::vector<BYTE> ZQMakeDiyCards(const char* pszUserName, const ZQHandArrangement& groups) {
  auto r = Request<ZQDiyCardsRecord>(ZQID_DIY_CARDS);
  PutName(r.szUserName, pszUserName);
  r.wLeft = WORD(groups.left.size());
  r.wMid = WORD(groups.mid.size());
  r.wRight = WORD(groups.right.size());
  std::vector<BYTE> out(reinterpret_cast<const BYTE*>(&r),
                        reinterpret_cast<const BYTE*>(&r) + sizeof r);
  auto columns = [&out](const std::vector<std::vector<BYTE>>& cols) {
    for (const auto& c : cols) {
      // The count is a single byte, so a column must not exceed 255 values.
      out.push_back(BYTE(c.size()));
      out.insert(out.end(), c.begin(), c.end());
    }
  };
  columns(groups.left);
  out.insert(out.end(), groups.mid.begin(), groups.mid.end());
  columns(groups.right);
  // Known only once the groups are appended. One left column of 3 values and a middle group of 2
  // make 36 + 4 + 2 = 42 bytes, so dwLength is 34.
  DWORD dwLength = DWORD(out.size() - sizeof(ZQMsgHeader));
  std::memcpy(out.data() + offsetof(ZQMsgHeader, dwLength), &dwLength, sizeof dwLength);
  return out;
}
