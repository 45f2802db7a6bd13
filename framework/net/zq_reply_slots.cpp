#include "framework/net/zq_reply_slots.h"

int CZQReplySlots::Take(DWORD dwWaitId) {
  for (int i = 0; i < kCount; ++i) {
    Slot& s = m_slots[i];
    if (s.bActive) continue;
    s.pReply.reset();
    s.dwWaitId = dwWaitId;
    s.bAnswered = FALSE;
    s.bActive = TRUE;
    return i;
  }
  return -1;
}

int CZQReplySlots::Match(ZQMsgPtr& msg) {
  for (int i = 0; i < kCount; ++i) {
    Slot& s = m_slots[i];
    // An answered slot keeps its first reply: a second message of the same id
    // goes on to the next waiter or to the handler.
    if (!s.bActive || s.bAnswered || s.dwWaitId != msg->dwMsgID) continue;
    s.pReply = std::move(msg);
    s.bAnswered = TRUE;
    return i;
  }
  return -1;
}

void CZQReplySlots::Reset() {
  for (Slot& s : m_slots) s = Slot();
}

int CZQReplySlots::ActiveCount() const {
  int n = 0;
  for (const Slot& s : m_slots) n += s.bActive ? 1 : 0;
  return n;
}
