// Records that only tests read: what the table view invalidated, the frames an
// animated picture drew. Kept only while a test program switches them on; the
// program itself never does, and pays one test of a flag for each.
#pragma once

#include <atomic>

extern std::atomic<bool> g_bZQTestRecords;  // read on the pictures' threads too

inline bool ZQTestRecordsOn() { return g_bZQTestRecords.load(std::memory_order_relaxed); }
inline void ZQSetTestRecords(bool bOn) { g_bZQTestRecords.store(bOn, std::memory_order_relaxed); }
