// The score sheet's records and rules, apart from its window: the rows of one
// round, the level rule over a team's places, the place and level texts, the
// names cut for the sheet, and the paging and scroll thumb over the rounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

// One player's row of a round.
struct ScoreEntry {
  char szName[20];   // user name, at most 19 bytes and a NUL
  int32_t nPlace;    // 1 to 4
  int32_t nLevelUp;  // levels gained by the player's team (1 to 3), -1 when it lost
  int32_t nRoundScore;
  int32_t nDouble;  // > 0: played with the double-score prop
};
static_assert(offsetof(ScoreEntry, nPlace) == 20, "ScoreEntry layout");
static_assert(offsetof(ScoreEntry, nDouble) == 32, "ScoreEntry layout");
static_assert(sizeof(ScoreEntry) == 36, "ScoreEntry layout");

// One recorded round: entries in the order own seat, partner, left, right.
struct ScoreRecord {
  int32_t nRound;  // shown as the round's number
  ScoreEntry aEntry[4];
};
static_assert(offsetof(ScoreRecord, aEntry) == 4, "ScoreRecord layout");
static_assert(sizeof(ScoreRecord) == 148, "ScoreRecord layout");

constexpr int kScoreSides = 4;
// The sides in the order of the sheet's rows and head.
constexpr int kScoreRowSide[kScoreSides] = {3, 1, 2, 0};
// A name longer than this many bytes is cut and followed by "...".
constexpr size_t kScoreNameShown = 10;
// The sheet keeps at most this many rounds; the oldest go first.
constexpr size_t kMaxScoreRecords = 1000;

// Levels a team gains from its two members' places, in either order.
int LevelUpForTeam(int nPlaceA, int nPlaceB);
// "头游", "二游", "三游", "末游" for 1..4 (code page 936), else "".
std::string PlaceName(int nPlace);
// "失败" for -1, "升N级" for 1..3, else "".
std::string LevelUpText(int nLevels);
// The name as the sheet shows it: up to 10 bytes, then "..." when longer. A
// double-byte character is never split: it goes wholly to the cut part.
std::string ShownScoreName(const char* pszName);

// The round's record from per-side arrays (index = side); none without the
// scores or the places. ppszNames may be null (empty names).
std::optional<ScoreRecord> MakeScoreRecord(int nCounter, const char* const* ppszNames,
                                           const int* anScore, const int* anPlace,
                                           const int* anDouble);

// The rounds, newest first, and which one is shown.
class ScoreBook {
 public:
  void Add(const ScoreRecord& record);  // at the front; the shown index keeps its value
  size_t Count() const { return m_records.size(); }
  const ScoreRecord* At(int nIndex) const;  // null outside the records
  const ScoreRecord* Shown() const { return At(m_nShowIndex); }
  int ShowIndex() const { return m_nShowIndex; }
  void ShowNewest() { m_nShowIndex = 0; }
  // Negative delta: one round older; positive: one newer. True when it moved.
  bool Wheel(int nDelta);

 private:
  std::deque<ScoreRecord> m_records;
  int m_nShowIndex = 0;
};

// The scroll thumb's top (a third of the strip high) over a track from nTrackTop,
// or none when fewer than two rounds are kept.
std::optional<int> ScoreThumbTop(const ScoreBook& book, int nTrackTop, int nTrackHeight,
                                 int nThumbStripHeight);
