// The exit choice's faces: which buttons the dialog offers and which question it
// asks, from whether asking the others is allowed and whether it is the trust
// exit variant.
#pragma once

constexpr unsigned kExitAskOthers = 1004;
constexpr unsigned kExitForce = 1003;
constexpr unsigned kExitTrust = 1028;
constexpr unsigned kExitCancel = 1152;
constexpr unsigned kExitQuestion = 1017;
constexpr unsigned kExitTrustQuestionString = 57674;

struct ExitFace {
  bool bAskOthers, bForce, bTrust, bCancel;
  bool bTrustQuestion;  // string 57674 replaces the template's question
};

constexpr ExitFace ExitFaceFor(bool bAskOthersAllowed, bool bTrustVariant) {
  if (bTrustVariant) return {false, false, true, true, true};
  return {bAskOthersAllowed, true, false, true, false};
}
