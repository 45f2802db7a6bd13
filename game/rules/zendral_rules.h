// CZendralRules: the card rules of the game document. It owns the four hands, the
// four rows of played cards, the level rank and the two hint tables, and offers
// decoding and sorting of cards, hand-type recognition with the wild card, the
// hint search and the group finders it is built from.
//
// The document derives from it and overrides the overridables below so that the
// card counts and the own user name come from the application's player records.
#pragma once

#include "game/rules/card_hint.h"
#include "game/rules/card_record.h"
#include "game/rules/rules_log.h"

#include <functional>
#include <utility>

class CZendralRules {
 public:
  CZendralRules();
  virtual ~CZendralRules() = default;
  CZendralRules(const CZendralRules&) = delete;
  CZendralRules& operator=(const CZendralRules&) = delete;

  // Attributes --------------------------------------------------------------

  // The log sink; null restores the silent default. The sink must outlive its use.
  void SetLog(IRulesLog* pLog);
  // Called when BuildFlushHints rebuilds the straight-flush list, so that the table
  // view forgets the suit its flush buttons last walked.
  void SetFlushSuitReset(std::function<void()> fnReset) { m_fnFlushSuitReset = std::move(fnReset); }

  // Card records, sorting and seats ------------------------------------------

  void DecodeCard(CardRecord* pCard, int nValue) const;
  void SortCards(CardRecord* pCards, int nCount, int nMode) const;
  // The table view's form: the flag is passed through and does not change the order.
  void SortCards(CardRecord* pCards, int nCount, int bFlag, int nMode) const;
  void SortPlayerCards(int nSide);
  void SortPlayerCards(int nSide, int bFlag);
  void ToggleSortOrder() { m_nSortMode = (m_nSortMode + 1) % 2; }
  int GetSide(int nSeat) const;
  int GetCardColor(const CardRecord* pCard) const { return pCard ? pCard->byColor : -1; }
  void AddTableCards(int nSide, int nWhat, int nColor, int nCount);
  void ClearMarks(CardRecord* pCards, int nCount, int bFull) const;
  void ClearHandMarks(int nSide);
  void ResetHandSelection(int nSide);
  int IsHun(const CardRecord* pCard) const {
    return pCard && pCard->byColor == SUIT_HEARTS && pCard->byWhat == m_nLevel;
  }
  int CountHun(const CardRecord* pCards, int nCount) const;
  void PlaySoundId(unsigned nResourceId) { PlayResourceSound(nResourceId); }

  // Hand-type recognition ----------------------------------------------------

  int GetCardType(CardRecord* pCards, int nCount);
  int IsSame(CardRecord* pCards, int nCount) const;
  int AllJokers(const CardRecord* pCards, int nCount) const;
  int HasJoker(const CardRecord* pCards, int nCount) const;
  int IsStraight(CardRecord* pCards, int nCount) const;
  int IsStraightFlush(CardRecord* pCards, int nCount) const;
  int IsFullHouse(CardRecord* pCards, int nCount) const;
  int IsManySame2(CardRecord* pCards, int nCount) const;
  int IsManySame3(CardRecord* pCards, int nCount) const;

  // Hint search --------------------------------------------------------------

  int Search(int nSide);
  int SearchByType(const CardRecord* pLast, int nLastCount, int nSide);
  void SearchAllSame(int nSize, int nLastWhat, int nLastCount, int nFree, CardRecord* pHand,
                     int nHandCount);
  int AddHint(int nCode, const CardRecord* pCards, int nCount);
  void SortHints();
  static int CompareHints(const CardHint& a, const CardHint& b);

  // Marks the hint table out of date; the next Search rebuilds it.
  void SetHintStale() { m_bHintStale = 1; }
  int IsHintStale() const { return m_bHintStale; }
  int GetHintCount() const { return m_nHintCount; }
  const CardHint& GetHint(int i) const { return m_aHints[i]; }

  // Group finders and the straight-flush list --------------------------------

  int SearchSameEx(int nWhat, int nSize, CardRecord* pCards, int nCount, int bSame, int bClearFirst,
                   int bReset) const;
  int SearchSame_Ex(int nPerRank, int nStart, int nLen, int nFree, CardRecord* pCards, int nCount,
                    int bClearFirst, int bSame, int bReset) const;
  int SearchSame2(int nStart, int nLen, int nFree, CardRecord* pCards, int nCount, int bClearFirst,
                  int bSame, int bReset) const;
  int SearchSame3(int nStart, int nLen, int nFree, CardRecord* pCards, int nCount, int bClearFirst,
                  int bSame, int bReset) const;
  int SearchStraight(int nStart, int nLen, int nFree, CardRecord* pCards, int nCount,
                     int bReset) const;
  int SearchFlush(int nStart, int nLen, int nFree, CardRecord* pCards, int nCount, int bReset,
                  int* pnUsed, int nSuit) const;
  int SearchFlushSuit(int nFree, CardRecord* pCards, int nCount, int bReset, int* pnUsed,
                      int nSuit) const;
  void BuildFlushHints();
  int AddFlushHint(int nCode, const CardRecord* pCards, int nCount, int nSuit);
  void SortFlushHints();

  int GetFlushCount() const { return m_nFlushCount; }
  const CardHint& GetFlushHint(int i) const { return m_aFlushHints[i]; }

  // Overridables: the card counts live in the application's player records ------

  virtual int GetHandCount(int nSide) const;
  virtual void SetHandCount(int nSide, int nCount);
  virtual int GetPlayedCount(int nSide) const;
  virtual void SetPlayedCount(int nSide, int nCount);
  // The absolute seat of a side; by default the inverse of GetSide.
  virtual int GetPlayerSeat(int nSide) const;
  virtual const char* GetOwnUserName() const { return ""; }
  virtual void PlayResourceSound(unsigned /*nResourceId*/) {}

  // State the document shares --------------------------------------------------

  int m_nLevel = 0;      // rank being played, 0 = "2" ... 12 = A; its hearts are wild
  int m_nSeat = 0;       // own absolute seat
  int m_nLastSide = -1;  // side of the last play, -1 none
  int m_nSortMode = 1;   // own hand order, 0 or 1
  CardRecord m_aHands[kSideCount][kHandCapacity] = {};
  CardRecord m_aTableCards[kSideCount][kTableCapacity] = {};

  // Hint table: at most 26 entries, the cursor of the hint button, the stale flag
  // and the last play the table was built against.
  CardHint m_aHints[kMaxHints] = {};
  int m_nHintCount = 0;
  int m_nHintIndex = 0;
  int m_bHintStale = 1;
  CardRecord m_aSearchLast[kTableCapacity] = {};
  int m_nSearchLastCount = 0;

  // Straight-flush list of the own hand, its cursor and a flag per suit (byColor).
  CardHint m_aFlushHints[kMaxFlushHints] = {};
  int m_nFlushCount = 0;
  int m_nFlushIndex = 0;
  int m_abFlushSuit[4] = {};

 protected:
  void Log(const char* pszFormat, ...) const
#ifdef __GNUC__
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  bool IsLogOn() const { return m_pLog->IsEnabled(); }

 private:
  // Implementation ------------------------------------------------------------

  int FindSame(int nPerRank, int nStart, int nLen, int nFree, CardRecord* pCards, int nCount,
               int bSame, bool bLog) const;
  int FindRun(int nStart, int nLen, int nFree, CardRecord* pCards, int nCount, int bReset,
              int nSuit, int* pnUsed) const;
  int LastRank(const CardRecord* pLast, int nLastCount, int nType, const CardRecord* pTyped) const;
  void SearchSingles(int nLast, CardRecord* pHand, int nHand);
  void SearchHigherGroups(int nPer, int nLast, int nLastCount, int nFree, CardRecord* pHand,
                          int nHand);
  void SearchPairs(int nLast, int nLastCount, int nFree, CardRecord* pHand, int nHand);
  void SearchTriples(int nLast, int nLastCount, int nFree, CardRecord* pHand, int nHand);
  void SearchFullHouses(int nLast, CardRecord* pHand, int nHand);
  void SearchFullHousePairs(int nTriple, int nPhase, CardRecord* pHand, int nHand);
  void SearchBombs(int nLastType, int nFree, CardRecord* pHand, int nHand);
  void SearchFlushBombs(int nFree, CardRecord* pHand, int nHand);
  void SearchFourJokers(CardRecord* pHand, int nHand);
  static void SortHintTable(CardHint* pHints, int nCount);
  bool HintsFull() const { return m_nHintCount >= kMaxHints; }
  int HintRank(int nWhat) const { return nWhat == m_nLevel ? kLevelRankKey : nWhat; }

  int m_anHandCount[kSideCount] = {};
  int m_anPlayedCount[kSideCount] = {};
  IRulesLog* m_pLog;
  std::function<void()> m_fnFlushSuitReset;
};
