/*
 * Keeps a progress position inside its range and, in wrap style, runs a segment past the upper end
 * and round again. SetPos and OffsetPos try WrapPos first; without that style MovePos clamps,
 * stores and announces the new value.
 */
#include "odctrl/od_progress_model.h"

#include <algorithm>
#include <cstdlib>

void CODProgressModel::SetRange(int nLower, int nUpper) {
  m_nLower = nLower;
  m_nUpper = nUpper;
  MovePos(m_nPos, true);
}

void CODProgressModel::ModifyStyle(DWORD dwRemove, DWORD dwAdd) {
  m_dwStyle = dwAdd | (m_dwStyle & ~dwRemove);
  OnInvalidate();
}

int CODProgressModel::SetPos(int nPos) {
  const int nOld = m_nPos;
  if (!WrapPos(nPos, false)) MovePos(nPos, true);
  return nOld;
}

int CODProgressModel::OffsetPos(int nDelta) {
  const int nOld = m_nPos;
  if (!WrapPos(nDelta, true)) MovePos(m_nPos + nDelta, true);
  return nOld;
}

int CODProgressModel::SetStep(int nStep) {
  const int nOld = m_nStep;
  m_nStep = nStep;
  return nOld;
}

void CODProgressModel::MovePos(int nPos, bool bForce) {
  nPos = std::max(std::min(nPos, m_nUpper), m_nLower);
  if (nPos == m_nPos) return;
  if (OnPosChanging(m_nPos, nPos) || bForce) {
    m_nPos = nPos;
    OnPosChanged(nPos);
    OnInvalidate();
  }
}

BOOL CODProgressModel::WrapPos(int nValue, bool bRelative) {
  if (!(m_dwStyle & OD_PBS_WRAP)) return FALSE;
  int nTarget = nValue;
  if (bRelative) {
    // MovePos clamped the stored position, so the overshoot is rebuilt from the segment start:
    // range 0 to 100, length 20, start 90 gives 110, and a step of 10 reaches 120.
    if (m_nPos == m_nUpper && m_nPos - m_nSegStart < m_nSegLength)
      m_nPos = m_nSegStart + m_nSegLength;
    nTarget = m_nPos + std::abs(nValue);  // a backward step moves forward too
  }
  const int nLast = m_nUpper + m_nSegLength;
  // With the same numbers a target of 125 passes 120 and restarts at 5.
  if (nTarget > nLast) {
    nTarget = std::min(nTarget + m_nLower - m_nSegLength - m_nUpper, nLast);
    ModifyStyle(m_dwStyle & OD_PBS_REVERSE, ~m_dwStyle & OD_PBS_REVERSE);
  }
  m_nSegStart = std::max(nTarget - m_nSegLength, m_nLower);
  MovePos(nTarget, true);
  return TRUE;
}
