// Arbitrary bodies for every incoming game message: each reader its handler
// starts with must stay inside the message, and a read arrangement must build
// back into a report that reads the same.
//
// Input: byte 0 picks the message id, the rest is the body (after the header
// and, for an id with bit 31, the result word).
#include "game/game_messages.h"
#include "tests/game/sample_messages.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 70000) return 0;
  const uint32_t id = g_adwGameMessageIds[data[0] % ZQ_GAME_MESSAGE_COUNT];
  const size_t header = ZQHeaderSize(id);
  const size_t body = size - 1;
  // Exactly the message's size: a read past it is caught by the sanitizer.
  uint8_t* p = static_cast<uint8_t*>(std::malloc(header + body));
  std::memset(p, 0, header);
  std::memcpy(p, &id, 4);
  const uint32_t len = uint32_t(body);
  std::memcpy(p + 4, &len, 4);
  if (body) std::memcpy(p + header, data + 1, body);
  const ZQMsgHeader* msg = reinterpret_cast<const ZQMsgHeader*>(p);

  ReadAsItsHandler(msg);
  if (id == ZQID_DIY_CARDS) {
    ZQDiyCardsInfo d;
    if (ZQReadDiyCards(msg, &d)) {
      const std::vector<BYTE> again = ZQMakeDiyCards("x", d.groups);
      ZQDiyCardsInfo back;
      if (!ZQReadDiyCards(reinterpret_cast<const ZQMsgHeader*>(again.data()), &back) ||
          back.groups.CardCount() != d.groups.CardCount())
        std::abort();
    }
  }
  std::free(p);
  return 0;
}
