// The game's own messages above the framing: their ids, their records byte by
// byte, the bounded readers the document's handlers use and the builders of the
// requests it sends. Portable: the same layouts on every build.
//
// A reader never looks past the message it is given (header plus dwLength):
// a message too short for what its handler reads is refused whole (FALSE), and
// a count larger than the array it fills is cut to that array.
#pragma once

#include "afx/types.h"
#include "framework/net/zq_msg.h"
#include "game/rules/card_record.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- message ids (never renumbered) ----------------------------------------------

// Incoming, in the order the document registers them.
constexpr DWORD ZQID_CONTINUE = 0x80050000u;  // also the request
constexpr DWORD ZQID_INITIALIZE = 0x50001u;
constexpr DWORD ZQID_INITCARD = 0x50002u;
constexpr DWORD ZQID_TAKEOUT = 0x50011u;  // also the request
constexpr DWORD ZQID_TAKEOUT_ERROR = 0x50012u;
constexpr DWORD ZQID_PASS = 0x50015u;  // also the request
constexpr DWORD ZQID_GAME_SHOW = 0x80050030u;
constexpr DWORD ZQID_WATCHABLE = 0x50031u;  // also the request
constexpr DWORD ZQID_ROOM_TEXT = 0x206u;
constexpr DWORD ZQID_AD_NOTIFY = 0x205u;
constexpr DWORD ZQID_GAME_RESULT = 0x50020u;
constexpr DWORD ZQID_PLACE_RESULT = 0x50019u;
constexpr DWORD ZQID_IGNORED_20F = 0x20Fu;
constexpr DWORD ZQID_IGNORED_20E = 0x20Eu;
constexpr DWORD ZQID_LOGGED_217 = 0x217u;
constexpr DWORD ZQID_PLAYER_STATES = 0x8000022Bu;
constexpr DWORD ZQID_IGNORED_245 = 0x245u;
constexpr DWORD ZQID_NET_SKIN = 0x248u;
constexpr DWORD ZQID_FEEDBACK_URL = 0x201Fu;
constexpr DWORD ZQID_TABLE_STATE = 0x201Eu;
constexpr DWORD ZQID_ROOM_DATA = 0x80002028u;
constexpr DWORD ZQID_IGNORED_80002031 = 0x80002031u;
constexpr DWORD ZQID_SCHEDULE = 0x50010u;
constexpr DWORD ZQID_SHANGGONG = 0x50005u;  // also the request
constexpr DWORD ZQID_SHANGGONG_FAIL = 0x80050005u;
constexpr DWORD ZQID_SHANGGONG_RESULT = 0x50006u;
constexpr DWORD ZQID_HUANGONG = 0x50007u;  // also the request
constexpr DWORD ZQID_HUANGONG_FAIL = 0x80050007u;
constexpr DWORD ZQID_HUANGONG_RESULT = 0x50008u;
constexpr DWORD ZQID_JIEFENG = 0x50014u;
constexpr DWORD ZQID_KANGGONG = 0x50009u;
constexpr DWORD ZQID_GAMEOVER_CARDS = 0x50021u;
constexpr DWORD ZQID_ALIVE = 0x50041u;
constexpr DWORD ZQID_WATCH_CARDS = 0x50032u;
constexpr DWORD ZQID_PARTNER_CARDS = 0x50022u;
constexpr DWORD ZQID_PROP_LIST = 0x80050050u;
constexpr DWORD ZQID_USE_PROP_REPLY = 0x80050051u;
constexpr DWORD ZQID_DIY_CARDS = 0x50042u;  // also the request
constexpr DWORD ZQID_GIFT_BEANS = 0x80050061u;
constexpr DWORD ZQID_DECORATION = 0x80050052u;

// Requests only.
constexpr DWORD ZQID_OVERTIME = 0x200Bu;
constexpr DWORD ZQID_TRUST = 0x21Bu;
constexpr DWORD ZQID_ALIVE_REPLY = 0x80050041u;
constexpr DWORD ZQID_REFRESH_PROPS = 0x50050u;
constexpr DWORD ZQID_USE_PROP = 0x50051u;
constexpr DWORD ZQID_SWITCH_PROP = 0x50053u;

// The incoming ids in registration order.
constexpr int ZQ_GAME_MESSAGE_COUNT = 40;
extern const DWORD g_adwGameMessageIds[ZQ_GAME_MESSAGE_COUNT];

// ---- fields ------------------------------------------------------------------------

constexpr int ZQ_NAME_SIZE = 20;  // every name on the wire is a 20-byte field
constexpr int ZQ_NO_NEXT_SEAT = 255;
// A tribute result holds at most two entries; the table view keeps its first 28 bytes.
constexpr int ZQ_MAX_TRIBUTE_ENTRIES = 2;
constexpr size_t ZQ_TRIBUTE_RESULT_COPY = 28;
// The view's arranged hand: at most 40 columns on each side.
constexpr int ZQ_MAX_HAND_COLUMNS = 40;
// Cards per player in the end-of-game hands.
constexpr int ZQ_MAX_LEFT_CARDS = 27;

// ---- records (offsets count from the first byte of the header) ------------------

struct ZQContinueRecord {  // 0x80050000, both ways
  ZQReplyHeader header;
  DWORD dwSeat;        // +12
  DWORD bEnableWatch;  // +16
  DWORD adwLevel[4];   // +20 team level by seat
  DWORD dwStart;       // +36 the request carries 1
  DWORD dwBanker;      // +40 seat of the next game's banker
  DWORD dwSpare;       // +44
};
static_assert(sizeof(ZQContinueRecord) == 48 && offsetof(ZQContinueRecord, dwSeat) == 12 &&
                  offsetof(ZQContinueRecord, bEnableWatch) == 16 &&
                  offsetof(ZQContinueRecord, adwLevel) == 20 &&
                  offsetof(ZQContinueRecord, dwStart) == 36 &&
                  offsetof(ZQContinueRecord, dwBanker) == 40,
              "ZQID_CONTINUE layout");
constexpr size_t ZQ_CONTINUE_READ = 44;

struct ZQInitializeRecord {  // 0x50001
  ZQMsgHeader header;
  WORD wRoomLevel;      // +8
  WORD wRoomValue;      // +10 the room's second level word: 8 in a passed-ten room
  WORD wSettleTime;     // +12
  WORD wOverTime;       // +14
  DWORD bAllowExit;     // +16
  DWORD dwUnused20;     // +20
  WORD wReadyTime;      // +24 logged only
  WORD wCommonTime;     // +26
  int32_t anScore[4];   // +28 logged only
  WORD wFirstPlayTime;  // +44
  WORD wUnused46;
};
static_assert(sizeof(ZQInitializeRecord) == 48 && offsetof(ZQInitializeRecord, wRoomValue) == 10 &&
                  offsetof(ZQInitializeRecord, wOverTime) == 14 &&
                  offsetof(ZQInitializeRecord, bAllowExit) == 16 &&
                  offsetof(ZQInitializeRecord, wReadyTime) == 24 &&
                  offsetof(ZQInitializeRecord, wCommonTime) == 26 &&
                  offsetof(ZQInitializeRecord, anScore) == 28 &&
                  offsetof(ZQInitializeRecord, wFirstPlayTime) == 44,
              "ZQID_INITIALIZE layout");
constexpr size_t ZQ_INITIALIZE_READ = 46;

struct ZQInitCardRecord {  // 0x50002; the card values follow at +20
  ZQMsgHeader header;
  int32_t nCount;   // +8
  int32_t nBanker;  // +12 negative: none
  DWORD dwKept;     // +16
};
static_assert(sizeof(ZQInitCardRecord) == 20 && offsetof(ZQInitCardRecord, nBanker) == 12,
              "ZQID_INITCARD layout");

struct ZQTakeOutRecord {  // 0x50011 broadcast; the card records follow at +36
  ZQMsgHeader header;
  DWORD dwSeat;         // +8
  int32_t nCount;       // +12 0: the player passed
  BYTE byNotice;        // +16
  BYTE abyUnused17[7];  // the request's 20 zero bytes start here
  BYTE byNextTakeOut;   // +24 255: none
  BYTE abyUnused25[3];
  DWORD IsLastOne;  // +28
  DWORD dwKept;     // +32
};
static_assert(sizeof(ZQTakeOutRecord) == 36 && offsetof(ZQTakeOutRecord, byNotice) == 16 &&
                  offsetof(ZQTakeOutRecord, byNextTakeOut) == 24 &&
                  offsetof(ZQTakeOutRecord, IsLastOne) == 28 &&
                  offsetof(ZQTakeOutRecord, dwKept) == 32,
              "ZQID_TAKEOUT layout");

struct ZQTakeOutRequest {  // 0x50011 request: dwLength 28 + 12 n
  ZQMsgHeader header;
  DWORD dwSeat;
  DWORD dwCount;
  BYTE abyZero[20];
  CardRecord aCards[kMaxHandCards];
};
static_assert(offsetof(ZQTakeOutRequest, dwCount) == 12 && offsetof(ZQTakeOutRequest, aCards) == 36,
              "ZQID_TAKEOUT request layout");

struct ZQTakeOutErrorRecord {  // 0x50012
  ZQMsgHeader header;
  int32_t nCode;  // +8
};
static_assert(sizeof(ZQTakeOutErrorRecord) == 12, "ZQID_TAKEOUT_ERROR layout");

struct ZQPassRecord {  // 0x50015, both ways: dwLength 4
  ZQMsgHeader header;
  WORD wSeat;          // +8
  BYTE byNextTakeOut;  // +10 the request carries 0xFF
  BYTE byUnused11;
};
static_assert(sizeof(ZQPassRecord) == 12 && offsetof(ZQPassRecord, byNextTakeOut) == 10,
              "ZQID_PASS layout");
constexpr size_t ZQ_PASS_READ = 11;

struct ZQWatchableRecord {  // 0x50031, both ways: dwLength 8
  ZQMsgHeader header;
  WORD wSeat;  // +8
  WORD wUnused10;
  DWORD bEnableWatch;  // +12
};
static_assert(sizeof(ZQWatchableRecord) == 16 && offsetof(ZQWatchableRecord, bEnableWatch) == 12,
              "ZQID_WATCHABLE layout");

struct ZQGameResultRecord {  // 0x50020
  ZQMsgHeader header;
  BYTE abyPlace[4];  // +8 by seat
  BYTE abyUnused12[12];
  int32_t anScore[4];         // +24 by seat
  DWORD bPassA;               // +40
  DWORD dwUnused44;           //
  int32_t nPassARewardScore;  // +48
  int32_t anDecScore[4];      // +52 by seat
};
static_assert(sizeof(ZQGameResultRecord) == 68 && offsetof(ZQGameResultRecord, anScore) == 24 &&
                  offsetof(ZQGameResultRecord, bPassA) == 40 &&
                  offsetof(ZQGameResultRecord, nPassARewardScore) == 48 &&
                  offsetof(ZQGameResultRecord, anDecScore) == 52,
              "ZQID_GAME_RESULT layout");

struct ZQPlaceResultRecord {  // 0x50019
  ZQMsgHeader header;
  BYTE bySeat;   // +8
  BYTE byPlace;  // +9
  BYTE abyUnused[2];
};
static_assert(sizeof(ZQPlaceResultRecord) == 12 && offsetof(ZQPlaceResultRecord, byPlace) == 9,
              "ZQID_PLACE_RESULT layout");
constexpr size_t ZQ_PLACE_RESULT_READ = 10;

struct ZQPlayerStatesRecord {  // 0x8000022B; entries of ZQPlayerStateEntry follow at +20
  ZQReplyHeader header;
  DWORD dwUnused12;
  DWORD dwCount;  // +16
};
struct ZQPlayerStateEntry {
  char szUserName[ZQ_NAME_SIZE];
  DWORD dwFlags;
};
static_assert(sizeof(ZQPlayerStatesRecord) == 20 && offsetof(ZQPlayerStatesRecord, dwCount) == 16 &&
                  sizeof(ZQPlayerStateEntry) == 24,
              "ZQID_PLAYER_STATES layout");

constexpr size_t ZQ_NET_SKIN_DATA = 12;  // 0x248: the skin data from +12 to the end

struct ZQFeedbackUrlRecord {  // 0x201F; the text follows at +12
  ZQMsgHeader header;
  DWORD bPresent;  // +8
};
static_assert(sizeof(ZQFeedbackUrlRecord) == 12, "ZQID_FEEDBACK_URL layout");

struct ZQTableStateRecord {  // 0x201E
  ZQMsgHeader header;
  int32_t nValue;  // +8
};
static_assert(sizeof(ZQTableStateRecord) == 12, "ZQID_TABLE_STATE layout");

struct ZQRoomDataRecord {  // 0x80002028
  ZQReplyHeader header;
  BYTE abyData[20];  // +12, only with a non-zero dwResult
};
static_assert(sizeof(ZQRoomDataRecord) == 32 && offsetof(ZQRoomDataRecord, abyData) == 12,
              "ZQID_ROOM_DATA layout");

struct ZQScheduleRecord {  // 0x50010
  ZQMsgHeader header;
  int32_t nSchedule;  // +8
  int32_t nData;      // +12 the leading seat (5) or packed tribute data (3, 4)
};
static_assert(sizeof(ZQScheduleRecord) == 16 && offsetof(ZQScheduleRecord, nData) == 12,
              "ZQID_SCHEDULE layout");

struct ZQTributeCardRecord {  // 0x50005 / 0x50007, both ways: dwLength 16
  ZQMsgHeader header;
  BYTE bySeat;  // +8
  BYTE byUnused9;
  BYTE byColor;  // +10
  BYTE byWhat;   // +11
  BYTE byVal;    // +12
  BYTE abyZero[11];
};
static_assert(sizeof(ZQTributeCardRecord) == 24 && offsetof(ZQTributeCardRecord, byColor) == 10 &&
                  offsetof(ZQTributeCardRecord, byWhat) == 11 &&
                  offsetof(ZQTributeCardRecord, byVal) == 12,
              "ZQID_SHANGGONG layout");
constexpr size_t ZQ_TRIBUTE_CARD_READ = 13;

struct ZQTributeEntry {
  BYTE bySeatFrom;
  BYTE bySeatTo;
  BYTE byColor;
  BYTE byWhat;
  DWORD dwValue;
};
struct ZQTributeResultRecord {  // 0x50006 / 0x50008
  ZQMsgHeader header;
  int32_t nCount;                                   // +8
  ZQTributeEntry aEntries[ZQ_MAX_TRIBUTE_ENTRIES];  // +12
};
static_assert(sizeof(ZQTributeEntry) == 8 && offsetof(ZQTributeEntry, dwValue) == 4 &&
                  sizeof(ZQTributeResultRecord) == ZQ_TRIBUTE_RESULT_COPY &&
                  offsetof(ZQTributeResultRecord, aEntries) == 12,
              "ZQID_SHANGGONG_RESULT layout");

struct ZQSeatPairRecord {  // 0x50014 (from, to) and 0x50009 (seat 1, seat 2)
  ZQMsgHeader header;
  WORD wSeat1;  // +8
  WORD wSeat2;  // +10
};
static_assert(sizeof(ZQSeatPairRecord) == 12, "ZQID_JIEFENG layout");

struct ZQGameOverCardsRecord {  // 0x50021; the values follow at +12
  ZQMsgHeader header;
  BYTE byLastSeat;    // +8
  BYTE byThirdSeat;   // +9
  BYTE byLastCount;   // +10
  BYTE byThirdCount;  // +11
};
static_assert(sizeof(ZQGameOverCardsRecord) == 12, "ZQID_GAMEOVER_CARDS layout");

struct ZQWatchCardsRecord {  // 0x50032; the card records follow at +12
  ZQMsgHeader header;
  BYTE bySeat;   // +8
  BYTE byCount;  // +9
  BYTE abyUnused[2];
};
static_assert(sizeof(ZQWatchCardsRecord) == 12, "ZQID_WATCH_CARDS layout");

struct ZQPartnerCardsRecord {  // 0x50022; the values follow at +16
  ZQMsgHeader header;
  DWORD dwSeat;    // +8
  int32_t nCount;  // +12
};
static_assert(sizeof(ZQPartnerCardsRecord) == 16, "ZQID_PARTNER_CARDS layout");

// Prop types and effect types.
constexpr DWORD ZQPROP_CARD_COUNTER = 1;
constexpr DWORD ZQPROP_DOUBLE_SCORE = 2;
constexpr DWORD ZQEFFECT_BY_COUNT = 1;
constexpr DWORD ZQEFFECT_BY_TIME = 2;

struct ZQPropItem {
  DWORD dwPropId;
  DWORD dwPropType;
  DWORD dwAmount;
  DWORD dwEffectType;
};
struct ZQPropEffect {
  DWORD wEffectId;
  DWORD dwPropType;
  DWORD dwEffectType;
  DWORD dwAmountOrTime;  // a count, or an end time in seconds since 1970
};
static_assert(sizeof(ZQPropItem) == 16 && sizeof(ZQPropEffect) == 16, "prop entries");

struct ZQPropListRecord {  // 0x80050050; items, then effects, follow at +40
  ZQReplyHeader header;
  char szUserName[ZQ_NAME_SIZE];  // +12
  DWORD dwItemCount;              // +32
  DWORD dwEffectCount;            // +36
};
static_assert(sizeof(ZQPropListRecord) == 40 && offsetof(ZQPropListRecord, dwItemCount) == 32,
              "ZQID_PROP_LIST layout");

struct ZQUsePropRecord {  // 0x80050051; effects follow at +56
  ZQReplyHeader header;
  char szUserName[ZQ_NAME_SIZE];  // +12
  DWORD dwPropId;                 // +32
  DWORD dwPropType;               // +36
  DWORD dwAmount;                 // +40
  DWORD dwEffectType;             // +44
  DWORD dwEffectCount;            // +48
  DWORD bActiveThisRound;         // +52
};
static_assert(sizeof(ZQUsePropRecord) == 56 && offsetof(ZQUsePropRecord, dwEffectCount) == 48 &&
                  offsetof(ZQUsePropRecord, bActiveThisRound) == 52,
              "ZQID_USE_PROP reply layout");

struct ZQDiyCardsRecord {  // 0x50042, both ways; the groups follow at +36
  ZQMsgHeader header;
  char szUserName[ZQ_NAME_SIZE];  // +8
  WORD wLeft;                     // +28
  WORD wMid;                      // +30
  WORD wRight;                    // +32
  WORD wUnused34;
};
static_assert(sizeof(ZQDiyCardsRecord) == 36 && offsetof(ZQDiyCardsRecord, wLeft) == 28 &&
                  offsetof(ZQDiyCardsRecord, wRight) == 32,
              "ZQID_DIY_CARDS layout");

struct ZQGiftBeansRecord {  // 0x80050061
  ZQReplyHeader header;
  char szUserName[ZQ_NAME_SIZE];  // +12
  int32_t nChargeCoin;            // +32
};
static_assert(sizeof(ZQGiftBeansRecord) == 36, "ZQID_GIFT_BEANS layout");

struct ZQDecorationRecord {  // 0x80050052; the second text follows at +60
  ZQReplyHeader header;
  char szUserName[ZQ_NAME_SIZE];  // +12
  DWORD dwItemID;                 // +32
  DWORD dwItemScore;              // +36
  char szText1[ZQ_NAME_SIZE];     // +40
};
static_assert(sizeof(ZQDecorationRecord) == 60 && offsetof(ZQDecorationRecord, szText1) == 40,
              "ZQID_DECORATION layout");

// Framework messages that reach the document through the connection's callbacks.
struct ZQTrustAnswerRecord {      // 0x8000021B
  ZQReplyHeader header;           // dwResult 1: granted
  WORD wType;                     // +12 1 or 2 now on trust, 0 trust ended
  WORD wCounts;                   // +14 low byte used, high byte the most allowed
  char szUserName[ZQ_NAME_SIZE];  // +16
};
struct ZQTrustExitRecord {        // 0x8000021A
  ZQReplyHeader header;           // dwResult 1: granted
  char szUserName[ZQ_NAME_SIZE];  // +12
};
struct ZQPlayerNoticeRecord {  // 553 offline, 554 back
  ZQMsgHeader header;
  char szUserName[ZQ_NAME_SIZE];  // +8
};
static_assert(sizeof(ZQTrustAnswerRecord) == 36 &&
                  offsetof(ZQTrustAnswerRecord, szUserName) == 16 &&
                  sizeof(ZQTrustExitRecord) == 32 && sizeof(ZQPlayerNoticeRecord) == 28,
              "framework notices the document reads");

// Requests with a layout of their own.
struct ZQSeatRequest {  // 0x200B time-out: dwLength 4
  ZQMsgHeader header;
  DWORD dwSeat;
};
struct ZQTrustRequest {  // 0x21B: dwLength 24
  ZQMsgHeader header;
  DWORD dwType;  // 1 trust on, 2 time-out, 0 cancel
  char szUserName[ZQ_NAME_SIZE];
};
struct ZQNamedValueRequest {  // 0x50050 (item id) and 0x50053 (prop id): dwLength 24
  ZQMsgHeader header;
  char szUserName[ZQ_NAME_SIZE];
  DWORD dwValue;  // +28
};
struct ZQUsePropRequest {  // 0x50051: dwLength 28
  ZQMsgHeader header;
  char szUserName[ZQ_NAME_SIZE];
  DWORD dwPropId;    // +28
  DWORD dwPropType;  // +32
};
static_assert(sizeof(ZQSeatRequest) == 12 && sizeof(ZQTrustRequest) == 32 &&
                  sizeof(ZQNamedValueRequest) == 32 &&
                  offsetof(ZQNamedValueRequest, dwValue) == 28 && sizeof(ZQUsePropRequest) == 36 &&
                  offsetof(ZQUsePropRequest, dwPropType) == 32,
              "request layouts");

// ---- reading -----------------------------------------------------------------------

// The whole message's size: header plus dwLength (the receive path allocates
// exactly that much).
inline size_t ZQMsgSize(const ZQMsgHeader* p) {
  uint64_t n = ZQMessageSize(p);
  return n > SIZE_MAX ? SIZE_MAX : size_t(n);
}
inline bool ZQMsgHolds(const ZQMsgHeader* p, size_t nOffset, size_t nBytes) {
  size_t n = ZQMsgSize(p);
  return nOffset <= n && nBytes <= n - nOffset;
}
inline const BYTE* ZQMsgAt(const ZQMsgHeader* p, size_t nOffset) {
  return reinterpret_cast<const BYTE*>(p) + nOffset;
}

// Copies the fixed part of a message into its record: FALSE when the message
// ends before nRead bytes; bytes of the record beyond the message are zero.
bool ZQCopyRecord(const ZQMsgHeader* p, size_t nRead, void* pRecord, size_t cbRecord);
template <class R>
bool ZQReadRecord(const ZQMsgHeader* p, size_t nRead, R* pRecord) {
  return ZQCopyRecord(p, nRead, pRecord, sizeof(R));
}
template <class R>
bool ZQReadRecord(const ZQMsgHeader* p, R* pRecord) {
  return ZQCopyRecord(p, sizeof(R), pRecord, sizeof(R));
}

// A zero-terminated text from nOffset, ending at the message's end or after
// nMax bytes at the most (with double-byte care at a cut).
std::string ZQReadText(const ZQMsgHeader* p, size_t nOffset, size_t nMax = SIZE_MAX);
// A name field as a text of at most 19 bytes.
std::string ZQNameText(const char (&szField)[ZQ_NAME_SIZE]);
// Name fields compare as the program's records do: byte for byte within 20 bytes.
bool ZQSameName(const char* pszA, const char* pszB);

struct ZQInitCardInfo {
  ZQInitCardRecord record;
  int nCount;  // cut to kHandCapacity
  BYTE abyValues[kHandCapacity];
};
bool ZQReadInitCard(const ZQMsgHeader* p, ZQInitCardInfo* pOut);

struct ZQTakeOutInfo {
  ZQTakeOutRecord record;
  int nCount;  // cut to kTableCapacity
  CardRecord aCards[kTableCapacity];
};
bool ZQReadTakeOut(const ZQMsgHeader* p, ZQTakeOutInfo* pOut);

bool ZQReadPlayerStates(const ZQMsgHeader* p, std::vector<ZQPlayerStateEntry>* pOut);

struct ZQTributeResultInfo {
  ZQTributeResultRecord record;  // the first 28 bytes, the rest zero
  int nEntries;                  // the count bounded to 0..2
};
bool ZQReadTributeResult(const ZQMsgHeader* p, ZQTributeResultInfo* pOut);

struct ZQGameOverCardsInfo {
  ZQGameOverCardsRecord record;
  int nLastCount;  // 0 when the count is 0 or above 27
  BYTE abyLast[ZQ_MAX_LEFT_CARDS];
  int nThirdCount;
  BYTE abyThird[ZQ_MAX_LEFT_CARDS];
};
bool ZQReadGameOverCards(const ZQMsgHeader* p, ZQGameOverCardsInfo* pOut);

struct ZQWatchCardsInfo {
  ZQWatchCardsRecord record;
  int nCount;  // cut to kHandCapacity
  CardRecord aCards[kHandCapacity];
};
bool ZQReadWatchCards(const ZQMsgHeader* p, ZQWatchCardsInfo* pOut);

struct ZQPartnerCardsInfo {
  ZQPartnerCardsRecord record;
  int nCount;  // cut to kHandCapacity
  BYTE abyValues[kHandCapacity];
};
bool ZQReadPartnerCards(const ZQMsgHeader* p, ZQPartnerCardsInfo* pOut);

struct ZQPropListInfo {
  ZQPropListRecord record;
  std::vector<ZQPropItem> items;
  std::vector<ZQPropEffect> effects;
};
bool ZQReadPropList(const ZQMsgHeader* p, ZQPropListInfo* pOut);

struct ZQUsePropInfo {
  ZQUsePropRecord record;
  std::vector<ZQPropEffect> effects;
};
bool ZQReadUseProp(const ZQMsgHeader* p, ZQUsePropInfo* pOut);

// An arranged hand as card values: columns on the left, the middle group, columns
// on the right. The request and the broadcast carry it the same way.
struct ZQHandArrangement {
  std::vector<std::vector<BYTE>> left;
  std::vector<BYTE> mid;
  std::vector<std::vector<BYTE>> right;
  int CardCount() const;
};
struct ZQDiyCardsInfo {
  ZQDiyCardsRecord record;
  ZQHandArrangement groups;
};
// Refused when a group lies beyond the message, a side has more than 40 columns
// or the groups hold more cards than a hand.
bool ZQReadDiyCards(const ZQMsgHeader* p, ZQDiyCardsInfo* pOut);

struct ZQDecorationInfo {
  ZQDecorationRecord record;
  std::string strText1;  // at most 19 bytes of its field
  std::string strText2;  // to the message's end
};
bool ZQReadDecoration(const ZQMsgHeader* p, ZQDecorationInfo* pOut);

// ---- building requests --------------------------------------------------------------

ZQContinueRecord ZQMakeContinue(int nSeat, BOOL bEnableWatch);
// nCount is cut to a full hand.
ZQTakeOutRequest ZQMakeTakeOut(int nSeat, const CardRecord* pCards, int nCount);
ZQPassRecord ZQMakePass(int nSeat);
ZQSeatRequest ZQMakeOverTime(int nSeat);
ZQTributeCardRecord ZQMakeTributeCard(DWORD dwId, int nSeat, int nColor, int nWhat, int nVal);
ZQTrustRequest ZQMakeTrust(DWORD dwType, const char* pszUserName);
ZQWatchableRecord ZQMakeWatchable(int nSeat, BOOL bEnable);
ZQReplyHeader ZQMakeAliveReply();
ZQNamedValueRequest ZQMakeNamedValue(DWORD dwId, const char* pszUserName, DWORD dwValue);
ZQUsePropRequest ZQMakeUseProp(const char* pszUserName, DWORD dwPropId, DWORD dwPropType);
// The arrangement report: 36 bytes of record, then the groups.
std::vector<BYTE> ZQMakeDiyCards(const char* pszUserName, const ZQHandArrangement& groups);
