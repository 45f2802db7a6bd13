/*
 * Turns per-side results into rows for the sheet and keeps the rounds in a bounded list, newest
 * first. MakeScoreRecord reorders sides into rows and gives both members of a team the same level
 * result; the text functions turn those numbers into code page 936 strings. ScoreThumbTop reads
 * the book's count and index to place the thumb.
 */
#include "table/popups/score_sheet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

}  // namespace

int LevelUpForTeam(int nPlaceA, int nPlaceB) {
  const int lo = std::min(nPlaceA, nPlaceB), hi = std::max(nPlaceA, nPlaceB);
  // Only a team with the first place gains: places 1 and 3 give 2 levels, 3 and 4 give -1.
  if (lo != 1) return -1;
  switch (hi) {
    case 2:
      return 3;
    case 3:
      return 2;
    case 4:
      return 1;
    default:
      return -1;
  }
}

std::string PlaceName(int nPlace) {
  switch (nPlace) {
    case 1:
      return "\xCD\xB7\xD3\xCE";  // 头游
    case 2:
      return "\xB6\xFE\xD3\xCE";  // 二游
    case 3:
      return "\xC8\xFD\xD3\xCE";  // 三游
    case 4:
      return "\xC4\xA9\xD3\xCE";  // 末游
    default:
      return std::string();
  }
}

std::string LevelUpText(int nLevels) {
  if (nLevels == -1) return "\xCA\xA7\xB0\xDC";  // 失败
  if (nLevels < 1 || nLevels > 3) return std::string();
  char text[16];
  std::snprintf(text, sizeof text, "\xC9\xFD%d\xBC\xB6", nLevels);  // 升%d级
  return text;
}

std::string ShownScoreName(const char* pszName) {
  if (!pszName) return std::string();
  const size_t n = std::strlen(pszName);
  if (n <= kScoreNameShown) return pszName;
  size_t cut = 0;
  while (cut < kScoreNameShown) {
    const size_t step = IsLeadByte(static_cast<unsigned char>(pszName[cut])) ? 2 : 1;
    // Nine single bytes followed by a double-byte character stop at 9, since 9 + 2 exceeds 10.
    if (cut + step > kScoreNameShown) break;
    cut += step;
  }
  return std::string(pszName, cut) + "...";
}

std::optional<ScoreRecord> MakeScoreRecord(int nCounter, const char* const* ppszNames,
                                           const int* anScore, const int* anPlace,
                                           const int* anDouble) {
  if (!anScore || !anPlace) return std::nullopt;
  ScoreRecord r{};
  // The counter starts from 0, the shown number from 1.
  r.nRound = nCounter + 1;
  const int team31 = LevelUpForTeam(anPlace[3], anPlace[1]);
  const int team20 = LevelUpForTeam(anPlace[2], anPlace[0]);
  for (int row = 0; row < kScoreSides; ++row) {
    const int side = kScoreRowSide[row];
    ScoreEntry& e = r.aEntry[row];
    // The record starts zeroed, so a null name stays an empty string.
    if (ppszNames && ppszNames[side])
      std::snprintf(e.szName, sizeof e.szName, "%s", ppszNames[side]);
    e.nPlace = anPlace[side];
    e.nRoundScore = anScore[side];
    e.nDouble = anDouble ? anDouble[side] : 0;
    e.nLevelUp = (side == 3 || side == 1) ? team31 : team20;
  }
  return r;
}

void ScoreBook::Add(const ScoreRecord& record) {
  m_records.push_front(record);
  if (m_records.size() > kMaxScoreRecords) m_records.pop_back();
  m_nShowIndex = std::min(m_nShowIndex, int(m_records.size()) - 1);
}

const ScoreRecord* ScoreBook::At(int nIndex) const {
  if (nIndex < 0 || size_t(nIndex) >= m_records.size()) return nullptr;
  return &m_records[size_t(nIndex)];
}

bool ScoreBook::Wheel(int nDelta) {
  // Adding 1 to the index, not subtracting from the size, keeps an empty book from wrapping below
  // zero.
  if (nDelta < 0 && size_t(m_nShowIndex) + 1 < m_records.size()) {
    ++m_nShowIndex;
    return true;
  }
  if (nDelta > 0 && m_nShowIndex > 0) {
    --m_nShowIndex;
    return true;
  }
  return false;
}

std::optional<int> ScoreThumbTop(const ScoreBook& book, int nTrackTop, int nTrackHeight,
                                 int nThumbStripHeight) {
  if (book.Count() < 2) return std::nullopt;
  // With the track at 100, 90 high, and a strip of 60, the thumb is 20 high: the newest round puts
  // it at 100, the oldest at 170, any other at 120.
  const int thumb = nThumbStripHeight / 3;
  if (book.ShowIndex() == 0) return nTrackTop;
  if (size_t(book.ShowIndex()) + 1 == book.Count()) return nTrackTop + nTrackHeight - thumb;
  return nTrackTop + thumb;
}
