// The progress bar's numbers, apart from its window: range, position, step
// and the moving segment of a wrapping bar. Portable.
#pragma once

#include "afx/types.h"

constexpr DWORD OD_PBS_WRAP = 0x8000;
constexpr DWORD OD_PBS_REVERSE = 0x4000;  // flipped each time a wrapping bar starts over

class CODProgressModel {
 public:
  virtual ~CODProgressModel() = default;

  // Attributes
  void GetRange(int& nLower, int& nUpper) const { nLower = m_nLower, nUpper = m_nUpper; }
  void SetRange(int nLower, int nUpper);
  int GetPos() const { return m_nPos; }
  int GetStep() const { return m_nStep; }
  int GetSegmentStart() const { return m_nSegStart; }
  int GetSegmentLength() const { return m_nSegLength; }
  void SetSegment(int nStart, int nLength) { m_nSegStart = nStart, m_nSegLength = nLength; }
  DWORD GetStyle() const { return m_dwStyle; }

  // Operations: each returns the position before the call.
  int SetPos(int nPos);
  int OffsetPos(int nDelta);
  int SetStep(int nStep);
  int StepIt() { return OffsetPos(m_nStep); }
  void MovePos(int nPos, bool bForce);
  virtual void ModifyStyle(DWORD dwRemove, DWORD dwAdd);

  // Overridables
  virtual BOOL OnPosChanging(int /*nOld*/, int /*nNew*/) { return TRUE; }
  virtual void OnPosChanged(int /*nNew*/) {}
  virtual void OnInvalidate() {}

 private:
  BOOL WrapPos(int nValue, bool bRelative);

  DWORD m_dwStyle = 0;
  int m_nPos = 0;
  int m_nLower = 0;
  int m_nUpper = 100;
  int m_nStep = 10;
  int m_nSegStart = 0;
  int m_nSegLength = 0;
};
