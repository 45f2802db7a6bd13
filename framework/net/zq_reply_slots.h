// The ten reply slots of a connection. A caller of SendMsg that waits takes a
// slot; an arriving message goes to the first slot, in index order, that waits
// for its id and has no answer yet.
#pragma once

#include "framework/net/zq_msg.h"

class CZQReplySlots {
 public:
  static constexpr int kCount = 10;

  struct Slot {
    BOOL bActive = FALSE;
    DWORD dwWaitId = 0;
    ZQMsgPtr pReply;  // held until the slot is taken again or reset
    BOOL bAnswered = FALSE;
  };

  // The first inactive slot, its earlier reply freed; -1 when all are busy.
  int Take(DWORD dwWaitId);
  // Gives a message to the slot waiting for it; returns the slot index, or -1
  // (the message stays with the caller).
  int Match(ZQMsgPtr& msg);
  // The wait of a slot ended; its reply (if any) stays held.
  void Release(int nSlot) { m_slots[nSlot].bActive = FALSE; }
  void Reset();

  const Slot& Get(int nSlot) const { return m_slots[nSlot]; }
  int ActiveCount() const;

 private:
  Slot m_slots[kCount];
};
