// Fuzz target for the framework messages' body readers and the relay
// tunnel's response reader: each input is one body (in a buffer of exactly its
// size) or one response stream.
#include "framework/net/zq_framework_msg.h"
#include "framework/net/zq_http_proto.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// The heap block ends with the body's last byte, so a reader that goes one byte too far leaves the
// allocation and a memory checker can report it.
void Body(DWORD id, const uint8_t* data, size_t size) {
  const size_t head = ZQHeaderSize(id);
  std::unique_ptr<BYTE[]> buf(new BYTE[head + size]);
  ZQReplyHeader h = {id, DWORD(size), DWORD(size ? data[0] : 0)};
  // Only the first head bytes of the reply header are copied, so the result word is included just
  // for ids whose header has one. It takes the value of the first body byte.
  std::memcpy(buf.get(), &h, head);
  if (size) std::memcpy(buf.get() + head, data, size);
  const ZQMsgHeader* m = reinterpret_cast<const ZQMsgHeader*>(buf.get());
  char name[ZQ_NAME_FIELD];
  DWORD word;
  switch (id) {
    case ZQID_SERVER_NOTICE: {
      ZQServerNotice n;
      // The link is looked at only after the reader has accepted the body.
      if (ZQReadServerNotice(m, &n)) ZQIsWebAddress(n.strLink.c_str());
      break;
    }
    case ZQID_PLAYER_OFFLINE:
      ZQReadBodyName(m, name);
      break;
    case ZQID_CAN_LEAVE:
      ZQReadBodyWord(m, &word);
      break;
    case ZQID_SERVER_QUESTION: {
      ZQServerQuestion q;
      ZQReadServerQuestion(m, &q);
      break;
    }
    case ZQID_SERVER_MSGBOX: {
      ZQServerMsgBox b;
      ZQReadServerMsgBox(m, &b);
      break;
    }
    case ZQID_WEB_NOTICE: {
      ZQWebNoticeMsg w;
      if (ZQReadWebNotice(m, &w)) ZQIsWebAddress(w.strUrl.c_str());
      break;
    }
    case ZQID_TRUST_STATE: {
      ZQTrustState t;
      ZQReadTrustState(m, &t);
      break;
    }
    case ZQID_WEALTH_RESULT:
      ZQFormatWealthText("", ZQReadWealthRows(m));
      break;
    case ZQID_LOGIN_REPLY: {
      ZQLoginReply r;
      ZQReadLoginReply(m, &r);
      break;
    }
    default:
      break;
  }
}

void Response(const uint8_t* data, size_t size) {
  CZQHeaderReader r;
  size_t pos = 0;
  while (r.GetState() == CZQHeaderReader::State::Reading && pos < size) {
    size_t n = r.Wanted();
    if (n > size - pos) n = size - pos;
    r.Feed(data + pos, n);
    pos += n;
  }
  // Input that ends before the blank line leaves a partial block, which is parsed all the same.
  const ZQDownAnswer a = ZQReadDownAnswer(r.Block());
  if (a.bRelayMoved) ZQRelayHostText(a.relay);
}

// The position in this table is the selector value, so reordering or inserting ids changes what
// saved inputs exercise.
const DWORD kIds[] = {ZQID_SERVER_NOTICE,   ZQID_PLAYER_OFFLINE, ZQID_CAN_LEAVE,
                      ZQID_SERVER_QUESTION, ZQID_SERVER_MSGBOX,  ZQID_WEB_NOTICE,
                      ZQID_TRUST_STATE,     ZQID_WEALTH_RESULT,  ZQID_LOGIN_REPLY};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // Nine ids and one extra mode make ten: a first byte of 12 selects entry 2, ZQID_CAN_LEAVE, and
  // 19 gives 9, the response reader.
  const size_t mode = data[0] % (sizeof kIds / sizeof kIds[0] + 1);
  if (mode == sizeof kIds / sizeof kIds[0])
    Response(data + 1, size - 1);
  else
    Body(kIds[mode], data + 1, size - 1);
  return 0;
}
