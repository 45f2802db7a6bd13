// The text form of cards used by the rules probe, the tests and the benchmark:
// a suit letter (c d h s) and a rank (2-9 T J Q K A), or SJ / BJ for the jokers.
// A wild card that stands for another card is written "h7>s4". In a list, the
// second occurrence of a card is the other deck's copy (server value + 54).
#pragma once

#include "game/rules/card_record.h"

#include <string>
#include <vector>

class CZendralRules;

// Rank letter of byWhat 0..12 ("2" ... "A"), or -1.
int ParseRankLetter(char c);
// "cA", "SJ", ... for a suit and rank; "?" stands in for a part that names no card.
std::string FormatFace(int nColor, int nWhat);
// The face, and for a wild card with a role ">" and the card it stands for.
std::string FormatCard(const CardRecord& c);
std::string FormatCards(const CardRecord* p, int n);

// Copies of each of the 54 faces handed out so far, shared by the lists of one
// situation (the table and a hand hold different copies).
struct CardCopies {
  int anUsed[54] = {};
};

// Parses whitespace-separated cards into decoded records. The level of `rules`
// decides which card is the wild card that may carry a role. On failure the reason
// goes to *pError and false is returned.
bool ParseCards(const std::string& text, const CZendralRules& rules, CardCopies* pCopies,
                std::vector<CardRecord>* pOut, std::string* pError);
