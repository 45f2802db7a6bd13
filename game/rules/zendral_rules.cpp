/*
 * Log lines pass through a sink pointer that is never null, while range-checked accessors keep the
 * card counts for classes that don't override them.
 */
#include "game/rules/zendral_rules.h"

#include <cstdarg>
#include <cstdio>

namespace {
CNullRulesLog g_nullLog;
}  // namespace

CZendralRules::CZendralRules() : m_pLog(&g_nullLog) {}

void CZendralRules::SetLog(IRulesLog* pLog) { m_pLog = pLog ? pLog : &g_nullLog; }

void CZendralRules::Log(const char* pszFormat, ...) const {
  if (!m_pLog->IsEnabled()) return;
  char szLine[1024];
  va_list args;
  va_start(args, pszFormat);
  // Longer lines are cut to 1023 bytes plus the terminator.
  std::vsnprintf(szLine, sizeof szLine, pszFormat, args);
  va_end(args);
  m_pLog->Write(szLine);
}

int CZendralRules::GetHandCount(int nSide) const {
  return nSide >= 0 && nSide < kSideCount ? m_anHandCount[nSide] : 0;
}

void CZendralRules::SetHandCount(int nSide, int nCount) {
  // The count is stored unchecked; only the side is tested.
  if (nSide >= 0 && nSide < kSideCount) m_anHandCount[nSide] = nCount;
}

int CZendralRules::GetPlayedCount(int nSide) const {
  return nSide >= 0 && nSide < kSideCount ? m_anPlayedCount[nSide] : 0;
}

void CZendralRules::SetPlayedCount(int nSide, int nCount) {
  if (nSide >= 0 && nSide < kSideCount) m_anPlayedCount[nSide] = nCount;
}

// C++ remainders keep the sign, hence the second wrap: side 0 at seat 0 gives -3, then 1.
int CZendralRules::GetPlayerSeat(int nSide) const { return ((nSide + m_nSeat - 3) % 4 + 4) % 4; }
