/*
 * Defines the single test-record flag, which is off at program start.
 */
#include "framework/services/zq_test_records.h"

std::atomic<bool> g_bZQTestRecords{false};
