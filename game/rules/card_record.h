// The vocabulary of the card rules: the card record that hands, table rows, hints
// and the play messages carry, the hand-type codes, the sort modes and the limits.
#pragma once

#include <cstddef>
#include <cstdint>

// One card, exactly as it travels inside the play messages (12 bytes, no padding):
//   0 bySortKey      group key from SortCards: 255 unset, same-rank count, 51 level rank,
//                    55 small joker, 56 big joker
//   1 byColor        0 clubs, 1 diamonds, 2 hearts, 3 spades; 52 / 53 jokers
//   2 byWhat         0 = "2" ... 8 = "10", 9 J, 10 Q, 11 K, 12 A; 52 / 53 jokers
//   3 bHidden        not drawn
//   4 bySelected     raised by the player
//   5 bMark          chosen by recognition or the hint search
//   6 bFilled        1 once filled from a server value or put on the table
//   7 byVal          server value 0..107
//   8 bHun           this wild card stands for another card
//   9 nReplacedColor suit it stands for (255 none)
//  10 nReplacedWhat  rank it stands for (255 none)
//  11 byGroupCount   same-rank count for level-rank cards and jokers
struct CardRecord {
  uint8_t bySortKey;
  uint8_t byColor;
  uint8_t byWhat;
  uint8_t bHidden;
  uint8_t bySelected;
  uint8_t bMark;
  uint8_t bFilled;
  uint8_t byVal;
  uint8_t bHun;
  uint8_t nReplacedColor;
  uint8_t nReplacedWhat;
  uint8_t byGroupCount;
};

static_assert(sizeof(CardRecord) == 12, "CardRecord is a wire layout");
static_assert(offsetof(CardRecord, bySortKey) == 0 && offsetof(CardRecord, byColor) == 1 &&
                  offsetof(CardRecord, byWhat) == 2 && offsetof(CardRecord, bHidden) == 3 &&
                  offsetof(CardRecord, bySelected) == 4 && offsetof(CardRecord, bMark) == 5 &&
                  offsetof(CardRecord, bFilled) == 6 && offsetof(CardRecord, byVal) == 7 &&
                  offsetof(CardRecord, bHun) == 8 && offsetof(CardRecord, nReplacedColor) == 9 &&
                  offsetof(CardRecord, nReplacedWhat) == 10 &&
                  offsetof(CardRecord, byGroupCount) == 11,
              "CardRecord field offsets are part of the wire layout");

// Suits (byColor) and the special ranks.
enum CardSuit : int { SUIT_CLUBS = 0, SUIT_DIAMONDS = 1, SUIT_HEARTS = 2, SUIT_SPADES = 3 };
constexpr int kRankAce = 12;
constexpr int kSmallJoker = 52;
constexpr int kBigJoker = 53;
constexpr int kNoCard = 255;       // nReplacedColor / nReplacedWhat / bySortKey unset
constexpr int kLevelRankKey = 51;  // sort key and hint rank of the level rank

// Values of GetCardType. Codes 14 and above are bombs; 2 and 3 also name the
// six-card runs, told apart by the card count.
enum CardType : int {
  CARDTYPE_INVALID = 0,
  CARDTYPE_SINGLE = 1,
  CARDTYPE_PAIR = 2,    // or three consecutive pairs (6 cards)
  CARDTYPE_TRIPLE = 3,  // or two consecutive triples (6 cards)
  CARDTYPE_STRAIGHT = 4,
  CARDTYPE_FULLHOUSE = 6,
  CARDTYPE_FOUR = 14,
  CARDTYPE_FIVE = 15,
  CARDTYPE_STRAIGHTFLUSH = 16,
  CARDTYPE_SIX = 17,  // 17..21: six to ten of a kind
  CARDTYPE_TEN = 21,
  CARDTYPE_FOURJOKERS = 22,
};

// SortCards modes: 0 and 1 are the player's hand orders, 2 and 4 the working order of
// recognition and search, 3 the descending working order of a reported arrangement.
enum SortMode : int {
  SORT_GROUPS = 0,
  SORT_RANK = 1,
  SORT_WORKING = 2,
  SORT_WORKING_DESC = 3,
  SORT_WORKING_SAME = 4,
};

// Limits: a full hand is 27 cards; the document's arrays hold a deal of 41 and a
// play broadcast of 40.
constexpr int kMaxHandCards = 27;
constexpr int kHandCapacity = 41;
constexpr int kTableCapacity = 40;
constexpr int kSideCount = 4;
constexpr int kOwnSide = 3;
constexpr int kPartnerSide = 1;

inline bool IsJokerCard(const CardRecord& c) { return c.byColor >= kSmallJoker; }
inline bool IsJokerRank(int nWhat) { return nWhat == kSmallJoker || nWhat == kBigJoker; }

// Group size of a sorted record: the count in bySortKey, or byGroupCount where the key
// holds the level or joker mark.
inline int GroupSize(const CardRecord& c) {
  return c.bySortKey >= kLevelRankKey ? c.byGroupCount : c.bySortKey;
}
