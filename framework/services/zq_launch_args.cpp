/*
 * Builds a ZQLaunchArgs from one of two sources, a list of text values or a block of raw bytes.
 * Both ways zero the output first, accept only a 1-based seat in range and store it 0-based. The
 * output is therefore either all zeros or a complete record, and a caller that ignores FALSE still
 * finds no leftovers.
 */
#include "framework/services/zq_launch_args.h"

#include "framework/services/zq_text_utils.h"

#include <cstring>

namespace {

bool SeatInRange(int32_t nSeatOneBased) {
  return nSeatOneBased >= ZQ_LAUNCH_MIN_SEAT && nSeatOneBased <= ZQ_LAUNCH_MAX_SEAT;
}

// A text field as it came from another process: it must end inside its field.
template <size_t N>
void EndInside(char (&field)[N]) {
  // A field that already holds a terminator is left untouched. Otherwise the prefix is measured
  // over N - 1 bytes to leave room for one, at most 19 of text in a 20-byte field.
  if (std::memchr(field, '\0', N)) return;
  field[ZQMbcsPrefixLength(field, N - 1)] = '\0';
}

}  // namespace

BOOL ZQLaunchArgsFromValues(int nValues, const char* const* ppszValues, ZQLaunchArgs* pArgs) {
  if (!pArgs) return FALSE;
  std::memset(pArgs, 0, sizeof *pArgs);
  if ((nValues != 13 && nValues != 14) || !ppszValues) return FALSE;
  // Checking every pointer up front lets the fixed indexes below be read without further tests.
  for (int i = 0; i < nValues; ++i) {
    if (!ppszValues[i]) return FALSE;
  }
  const char* const* v = ppszValues;
  const int32_t nSeat = ZQAtol(v[0]);
  // A seat that is no number would come out as -1: refuse it here, not later.
  if (!SeatInRange(nSeat)) return FALSE;
  // Seat 5 becomes 4, the first spectator seat.
  pArgs->nSeat = nSeat - 1;
  ZQCopyText(pArgs->szUserName, sizeof pArgs->szUserName, v[1]);
  ZQCopyText(pArgs->szNickName, sizeof pArgs->szNickName, v[2]);
  ZQCopyText(pArgs->szRoomName, sizeof pArgs->szRoomName, v[3]);
  pArgs->wLoginNo = static_cast<uint16_t>(ZQAtol(v[4]));
  ZQCopyText(pArgs->szLoginText, sizeof pArgs->szLoginText, v[5]);
  ZQCopyText(pArgs->szGameServer, sizeof pArgs->szGameServer, v[6]);
  pArgs->wGamePort = static_cast<uint16_t>(ZQAtol(v[7]));
  ZQCopyText(pArgs->szSpare, sizeof pArgs->szSpare, v[8]);
  ZQCopyText(pArgs->szChatServer, sizeof pArgs->szChatServer, v[9]);
  pArgs->wChatPort = static_cast<uint16_t>(ZQAtol(v[10]));
  ZQCopyText(pArgs->szLevel, sizeof pArgs->szLevel, v[11]);
  pArgs->nScore = ZQAtol(v[12]);
  pArgs->nHiddenStart = nValues == 14 ? ZQAtol(v[13]) : 0;
  return TRUE;
}

BOOL ZQLaunchArgsFromRecord(const void* pRecord, size_t cbRecord, ZQLaunchArgs* pArgs) {
  if (!pArgs) return FALSE;
  std::memset(pArgs, 0, sizeof *pArgs);
  if (!pRecord || cbRecord < sizeof(ZQLaunchArgs)) return FALSE;
  ZQLaunchArgs rec;
  // One private copy is checked and then handed on, so a writer in another process cannot change a
  // field between its check and its use.
  std::memcpy(&rec, pRecord, sizeof rec);
  if (!SeatInRange(rec.nSeat)) return FALSE;
  EndInside(rec.szUserName);
  EndInside(rec.szNickName);
  EndInside(rec.szRoomName);
  EndInside(rec.szLoginText);
  EndInside(rec.szGameServer);
  EndInside(rec.szSpare);
  EndInside(rec.szChatServer);
  EndInside(rec.szLevel);
  rec.nSeat -= 1;
  *pArgs = rec;
  return TRUE;
}
