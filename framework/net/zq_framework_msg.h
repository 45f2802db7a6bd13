// The framework-level messages every game of the lobby shares: their ids, the
// readers of their bodies and the builders of the framework's requests.
// Portable: no window code. Every reader checks the body length before it
// reads a field and takes names and texts only when they end inside their
// fields; a reader that returns false has read nothing usable.
#pragma once

#include "framework/net/zq_msg.h"
#include "framework/services/zq_launch_args.h"

#include <cstddef>
#include <string>
#include <vector>

// Incoming framework messages; never renumbered.
constexpr DWORD ZQID_REGISTER_PROCESS = 417;
constexpr DWORD ZQID_SERVER_NOTICE = 549;
constexpr DWORD ZQID_PLAYER_OFFLINE = 553;
constexpr DWORD ZQID_PLAYER_BACK = 554;
constexpr DWORD ZQID_CAN_LEAVE = 557;
constexpr DWORD ZQID_SERVER_QUESTION = 560;
constexpr DWORD ZQID_LOCAL_ADDRESS = 561;
constexpr DWORD ZQID_SERVER_MSGBOX = 564;
constexpr DWORD ZQID_USER_RECORD = 580;
constexpr DWORD ZQID_WEB_NOTICE = 585;
constexpr DWORD ZQID_LOGIN_REPLY = 0x80000200u;
constexpr DWORD ZQID_PLAYER_LEFT = 0x80000202u;
constexpr DWORD ZQID_GAME_OVER_CLOSE = 0x80000219u;
constexpr DWORD ZQID_TRUST_EXIT = 0x8000021Au;  // also the reply to ZQID_LEAVE_REQUEST
constexpr DWORD ZQID_TRUST_STATE = 0x8000021Bu;
constexpr DWORD ZQID_LEAVE_RULE = 0x8000021Cu;
constexpr DWORD ZQID_WEALTH_RESULT = 0x80000233u;

// Requests and answers of the framework.
constexpr DWORD ZQID_KEEPALIVE = 513;
constexpr DWORD ZQID_BYE = 514;
constexpr DWORD ZQID_FORCE_EXIT = 515;
constexpr DWORD ZQID_CLIENT_READY = 520;
constexpr DWORD ZQID_LEAVE_REQUEST = 538;
constexpr DWORD ZQID_QUESTION_ANSWER = 0x80000230u;
constexpr DWORD ZQID_LOCAL_ADDRESS_REPLY = 0x80000231u;

// Names on the wire are 20-byte fields.
constexpr size_t ZQ_NAME_FIELD = 20;
// Players of a channel of this game.
constexpr int ZQ_CHANNEL_PLAYERS = 4;
// The login request's body.
constexpr size_t ZQ_LOGIN_BODY = 108;

// A name field made safe to use: ends inside its 20 bytes (a field that fills
// all 20 bytes is cut before its last whole character).
void ZQReadNameField(const BYTE* pField, char szOut[ZQ_NAME_FIELD]);

// 549: a notice, optionally with a link and the close or end flags.
struct ZQServerNotice {
  int32_t nTextId;  // -1 no text, 0 the text is in the message, else a "String" key
  DWORD dwStyle;
  int32_t nAnswer;    // the button result that lets the link open
  int32_t nLinkFlag;  // -1 no link
  BOOL bClose;
  BOOL bEnd;
  UINT nCodePage;       // of the inline text; 936 when the message does not say
  std::string strText;  // with text id 0
  std::string strLink;
};
bool ZQReadServerNotice(const ZQMsgHeader* pMsg, ZQServerNotice* pOut);

// 553, 554 (name at the start of the body) and 0x80000202, 0xFFFFFFFF (name after
// the result word, which is again the start of the body).
bool ZQReadBodyName(const ZQMsgHeader* pMsg, char szName[ZQ_NAME_FIELD]);
// 557: the 32-bit word at the start of the body.
bool ZQReadBodyWord(const ZQMsgHeader* pMsg, DWORD* pdwValue);

// 560: a question, answered with 0x80000230.
struct ZQServerQuestion {
  DWORD dwQuestionId;
  DWORD dwStyle;
  int32_t nSeconds;
  BOOL bWantsAnswer;
  std::string strText;
};
enum class ZQQuestionRead { Bad, NoText, Ok };
ZQQuestionRead ZQReadServerQuestion(const ZQMsgHeader* pMsg, ZQServerQuestion* pOut);

// 564: a message box by string id or with its text inline.
struct ZQServerMsgBox {
  DWORD dwTextId;  // 0: the text is in the message
  DWORD dwStyle;
  int32_t nSeconds;
  std::string strText;
};
bool ZQReadServerMsgBox(const ZQMsgHeader* pMsg, ZQServerMsgBox* pOut);

// 585: a web page pushed to the player.
struct ZQWebNoticeMsg {
  std::string strTitle;
  std::string strUrl;
  int32_t nWidth;
  int32_t nHeight;
};
bool ZQReadWebNotice(const ZQMsgHeader* pMsg, ZQWebNoticeMsg* pOut);

// 0x8000021B: the trust state of a player.
struct ZQTrustState {
  BOOL bAccepted;
  WORD wKind;    // 0 trust play ended, 1 started by the player, 2 after a time-out
  WORD wCounts;  // low byte times used in this game, high byte the maximum
  char szName[ZQ_NAME_FIELD];
};
bool ZQReadTrustState(const ZQMsgHeader* pMsg, ZQTrustState* pOut);

// 0x80000233: one row per player of the wealth result.
struct ZQWealthRow {
  char szName[ZQ_NAME_FIELD];
  DWORD dwScore;
  int32_t nChange;
};
constexpr size_t ZQ_WEALTH_ROW = 28;
std::vector<ZQWealthRow> ZQReadWealthRows(const ZQMsgHeader* pMsg);

// One player of the login answer, as on the wire (48 bytes).
struct ZQLoginPlayer {
  DWORD dwSeat;  // low 16 bits the seat; on the wire the high 16 bits name the
                 // code page of the shown name
  char szUserName[ZQ_NAME_FIELD];
  char szShownName[ZQ_NAME_FIELD];
  DWORD dwValue;  // the per-seat value (the player's gender)
};
static_assert(sizeof(ZQLoginPlayer) == 48, "login player entry");
static_assert(offsetof(ZQLoginPlayer, szUserName) == 4 && offsetof(ZQLoginPlayer, dwValue) == 44,
              "login player entry");

// 0x80000200: the login's answer.
enum class ZQLoginResult { Accepted, IllegalUser, Refused, Malformed };
struct ZQLoginReply {
  WORD wServerCodePage;
  int nPlayers;
  ZQLoginPlayer aPlayers[ZQ_CHANNEL_PLAYERS];
  DWORD dwAttrLength;   // as the server gave it
  std::string strAttr;  // the attribute text, up to its first zero
};
// An accepted answer must hold four players and an attribute text that fits
// the body; names are read as they end inside their fields. The seats are
// handed on as sent: the channel step places the players and refuses seats
// that leave a side empty.
ZQLoginResult ZQReadLoginReply(const ZQMsgHeader* pMsg, ZQLoginReply* pOut);

// Whole messages, ready for SendMsg.
std::vector<BYTE> ZQBuildMessage(DWORD dwMsgID, const void* pBody, size_t nBody,
                                 DWORD dwResult = 0);
// 512: user name, login text, room name, login number, seat, then 3 and zeros.
std::vector<BYTE> ZQBuildLogin(const ZQLaunchArgs& args);
// 538: the own user name.
std::vector<BYTE> ZQBuildLeaveRequest(const char* pszUserName);
// 0x80000230: the question id, the button and the entered text (none: null).
std::vector<BYTE> ZQBuildQuestionAnswer(DWORD dwQuestionId, int nButton, const char* pszAnswer);
// 0x80000231: the local address and port as they are in a socket address
// (network order).
std::vector<BYTE> ZQBuildLocalAddress(DWORD dwAddrNetOrder, WORD wPortNetOrder);

// The text of the wealth result box: the heading, then "[name] : change" rows.
std::string ZQFormatWealthText(const char* pszHeading, const std::vector<ZQWealthRow>& rows);

// An address the shell may be asked to open: http or https, a host, and only
// printable ASCII without blanks or quotes (so it stays one argument).
bool ZQIsWebAddress(const char* pszUrl);
