// CZendralDoc: the game document. It holds every piece of game state that is
// not a player record or a room setting, is the context of every game message
// from the server and sends the player's requests. It drives the table view,
// the main frame and the chat pane only through their operations and the few
// fields it writes (game/table_view_iface.h); the card rules are operations of
// the same object.
//
//   zendral_doc_state.cpp     construction, settings, OnStart, handler table, sounds
//   zendral_doc_phases.cpp    phases, countdown, time-outs
//   zendral_doc_play.cpp      deal, plays, passes, partner's hand, previous plays
//   zendral_doc_tribute.cpp   tribute and return tribute, the lead passed on, resisted tribute
//   zendral_doc_results.cpp   room times, places, results, continue, liveness
//   zendral_doc_trust.cpp     trust play, trust exit, player states
//   zendral_doc_props.cpp     props, gifts, decorations, watching, hand arrangement, room data
#pragma once

#include "afx/collections.h"
#include "afx/cstring.h"
#include "afx/document.h"
#include "framework/net/zq_msg.h"
#include "game/game_messages.h"
#include "game/rules/zendral_rules.h"
#include "game/table_view_iface.h"

#include <vector>

class CGameSocket;
class CZendralApp;
struct PlayerInfo;

// Phases (m_nSchedule).
constexpr int SCHEDULE_READY = 1;
constexpr int SCHEDULE_DEAL = 2;
constexpr int SCHEDULE_TRIBUTE = 3;
constexpr int SCHEDULE_RETURN = 4;
constexpr int SCHEDULE_STARTTRICK = 5;
constexpr int SCHEDULE_PLAY = 7;
constexpr int SCHEDULE_LASTPLAY = 8;
constexpr int SCHEDULE_RESULT = 9;

// How a side's given tribute card lies on the table: face down from its giving
// until the phase's result turns the cards up.
enum class TributeCardFace : BYTE { Up, DownTribute, DownReturn };

// WAVE resources the document plays.
constexpr UINT IDW_ZQ_REFUSED = 172;
// The lead the server refused: a bigger single, pair, run of pairs, three pairs
// or two triples is still out, so the lead must start low.
constexpr UINT IDS_ZQ_LEAD_LOW_SINGLE = 57687;
constexpr UINT IDS_ZQ_LEAD_LOW_PAIR = 57688;
constexpr UINT IDS_ZQ_LEAD_LOW_RUN = 57689;
constexpr UINT IDS_ZQ_LEAD_LOW_PAIRS = 57690;
constexpr UINT IDS_ZQ_LEAD_LOW_TRIPLES = 57691;
constexpr UINT IDW_ZQ_TRUST = 189;

// Voices: the numbered lists of sound.ini, each in a male and a female voice.
constexpr int kVoicePass = 0;
constexpr int kVoicePartnerLeads = 4;
constexpr int kVoiceSingle2 = 5;  // 5..17: a single 2 .. ace, by rank
constexpr int kVoiceSmallJoker = 18;
constexpr int kVoiceBigJoker = 19;
constexpr int kVoicePairOf2 = 20;  // 20..32: a pair of 2s .. aces, by rank
constexpr int kVoiceSmallJokerPair = 33;
constexpr int kVoiceBigJokerPair = 34;
constexpr int kVoiceThreePairs = 35;
constexpr int kVoiceTriple = 36;
constexpr int kVoiceTwoTriples = 37;
constexpr int kVoiceFullHouse = 38;
constexpr int kVoiceStraight = 39;
constexpr int kVoiceBomb = 40;
constexpr int kVoiceStraightFlush = 41;
constexpr int kVoiceFourJokers = 42;

// The partner's hand once the own hand is out (m_nPartnerMode): it arrives,
// and with the next play it shows in the own area, played from there.
constexpr int kPartnerHandNone = 0;
constexpr int kPartnerHandArrived = 1;
constexpr int kPartnerHandShown = 2;

class CZendralDoc : public CDocument, public CZendralRules {
  DECLARE_DYNCREATE(CZendralDoc)

 public:
  // The program's folder comes from the program file unless one is given.
  explicit CZendralDoc(const char* pszExeDir = nullptr);
  ~CZendralDoc() override;

  // ---- wiring (the windows store themselves as they are first shown) -----------------
  void SetApp(CZendralApp* pApp) { m_pApp = pApp; }
  void SetSocket(CGameSocket* pSocket) { m_pSocket = pSocket; }
  void SetFrame(CZQGameFrame* pFrame) { m_pFrame = pFrame; }
  void SetSounds(CZQGameSounds* pSounds) { m_pSounds = pSounds; }
  CZQGameSounds* GetSounds() const { return m_pSounds; }
  CZendralApp& App() const { return *m_pApp; }
  CGameSocket& Socket() const { return *m_pSocket; }

  // ---- fields, in the order of the document's record -------------------------------
  CZQTableView* m_pView = nullptr;
  CZQChatPane* m_pChatView = nullptr;
  int m_nResultPanelState = -1;
  // m_nSeat is the rules' member: the own absolute seat.
  int m_nDealCount = 0;
  int m_nSchedule = 0;
  int m_nCurSide = -1;
  // m_nLastSide is the rules' member.
  int m_nHuanGongData = -1;
  int m_nShangGongData = -1;
  BOOL m_bOverTimeSent = FALSE;
  // m_aHands and m_aTableCards are the rules' members.
  int m_anPrevCounts[4] = {};
  CardRecord m_aSavedTableCards[4][kTableCapacity] = {};
  int m_anSavedCounts[4] = {};
  BOOL m_bActionPending = FALSE;
  BOOL m_bTakeOutSent = FALSE;
  BOOL m_bFirstTakeOut = FALSE;
  BOOL m_bInitCard = TRUE;
  CString m_strRoomText;
  BOOL m_bSmallCard = TRUE;
  BOOL m_bSound = TRUE;
  BOOL m_bGif = TRUE;
  BOOL m_bMusic = TRUE;
  CString m_strMusicFile;
  CString m_strExeDir;
  BOOL m_bEnableWatch = TRUE;
  BOOL m_bScoreBoard = FALSE;
  BOOL m_bClockFlowBlink = FALSE;
  BOOL m_bOrder = TRUE;
  int m_nShowOrder = 0;
  // m_nSortMode is the rules' member.
  BOOL m_bTrustPlay = FALSE;
  BOOL m_bTrustExit = FALSE;
  BOOL m_bVoice = TRUE;
  BOOL m_bNormalSound = FALSE;
  BOOL m_bFlyMsg = FALSE;
  CString m_strLastVoice;
  BOOL m_bShowingPrev = FALSE;
  CString m_strSnapshotPath;
  int m_nTableState = 0;
  BYTE m_abRoomData[20] = {};
  BOOL m_bFirstStage = TRUE;
  // m_nLevel is the rules' member.
  int m_nOppLevel = 0;
  int m_nOwnLevel = 0;
  int m_nBanker = -1;
  int m_nSet = 0;
  int m_anTotalScore[4] = {};
  BOOL m_abReady[4] = {};
  int m_anFlushButtons[4] = {};
  int m_nWhoFirstTakeOut = 0;
  int m_nPartnerMode = 0;
  int m_nKangGongSide1 = -1;
  int m_nKangGongSide2 = -1;
  BOOL m_bCounterOwned = FALSE;
  BOOL m_bUsingJipai = FALSE;
  CArray<int, int> m_vecCardCounter;  // 15 counts: ranks 0..12, small and big jokers
  int m_nJipaiNumbers = 0;
  int m_nDoubleNumbers = 0;
  int m_nUsingDouble[4] = {};
  CArray<int, int> m_vecTimedCounterIds;
  int m_nOwnMultiple = 1;
  int m_nOppMultiple = 1;
  int m_nRemeberLeftTime = -1;
  int m_nDoubleLeftTime = -1;
  BOOL m_bCountdownOn = TRUE;
  BOOL m_bShangGonging = FALSE;
  BOOL m_bHuanGonging = FALSE;
  BOOL m_bShangGongDone = FALSE;
  BOOL m_bFinishHuanGong = FALSE;
  TributeCardFace m_aTributeFace[kSideCount] = {};  // by side
  int m_nDoubleWin = -1;
  int m_nGiftBeans = 0;
  int m_nLastPlayCount = 0;
  BOOL m_bAutoPassPending = FALSE;

  // ---- start --------------------------------------------------------------------------
  BOOL OnNewDocument() override;
  int OnStart();
  void RegisterHandlers();
  void SaveSettings();

  // ---- overridables, in slot order -------------------------------------------------------
  virtual void PlaySelectedCards();
  virtual void PlaceResultClock();
  virtual void OnTakeOutError(const ZQMsgHeader* pMsg);
  virtual void OnInitialize(const ZQMsgHeader* pMsg);

  // ---- phases and countdown ---------------------------------------------------------------
  void SetSchedule(int nSchedule);
  void OnSchedule(const ZQMsgHeader* pMsg);
  void StartCountdown(BOOL bOn);
  void OnOverTime();
  void Delay(int nHalfSeconds);
  BOOL IsMainFrameVisible();

  // ---- deal and play -----------------------------------------------------------------------
  void InitCard(const ZQMsgHeader* pMsg);
  void OnTakeOut(const ZQMsgHeader* pMsg);
  void OnPassAnswer(const ZQMsgHeader* pMsg);
  void OnPartnerCards(const ZQMsgHeader* pMsg);
  void PlayAsWoodenBoard();
  void PlayAsSteelPlate();
  void SendPass();
  void OnShowPrevious();
  void FlashMainWindow();

  // ---- tribute -------------------------------------------------------------------------------
  int SendShangGong();
  int SendHuanGong();
  void AutoShangGong();
  void AutoHuanGong();
  // The side's table cards are drawn as backs: its given card still waits for the result.
  BOOL IsTributeCardFaceDown(int nSide) const;
  void OnShangGong(const ZQMsgHeader* pMsg);
  void OnShangGongFail(const ZQMsgHeader* pMsg);
  void OnShangGongResult(const ZQMsgHeader* pMsg);
  void OnHuanGong(const ZQMsgHeader* pMsg);
  void OnHuanGongFail(const ZQMsgHeader* pMsg);
  void OnHuanGongResult(const ZQMsgHeader* pMsg);
  void OnJieFeng(const ZQMsgHeader* pMsg);
  void OnKangGongResult(const ZQMsgHeader* pMsg);

  // ---- results and the next game ---------------------------------------------------------------
  void OnContinue(const ZQMsgHeader* pMsg);
  void OnSingleResult(const ZQMsgHeader* pMsg);
  void OnGameResult(const ZQMsgHeader* pMsg);
  void OnGameOverCards(const ZQMsgHeader* pMsg);
  void OnAlive(const ZQMsgHeader* pMsg);
  void SendContinue();
  int GetLevelUp();

  // ---- trust play and player states
  // ---------------------------------------------------------------
  void SendTrust(DWORD dwType);
  void OnTrustPlay(const ZQMsgHeader* pMsg);
  void OnTrustExit(const ZQMsgHeader* pMsg);
  void OnPlayerOffline(const ZQMsgHeader* pMsg);
  void OnPlayerBack(const ZQMsgHeader* pMsg);
  void OnPlayerStates(const ZQMsgHeader* pMsg);
  void RefreshTrustState();
  void ForceExit();
  void CloseMainWindow();

  // ---- props, gifts, decorations, watching
  // ----------------------------------------------------------
  void SendRefreshProps(DWORD nItemId);
  void SendUseProp(DWORD dwPropId, DWORD dwPropType);
  void SendSwitchProp(DWORD dwPropId, DWORD dwPropType);
  int GetSmallestPropId();
  void SetEnableWatch(BOOL bEnable);
  void SendWatchable(BOOL bEnable);
  void SendDiyCards();
  void OnPropList(const ZQMsgHeader* pMsg);
  void OnUseProp(const ZQMsgHeader* pMsg);
  void OnGiftBeans(const ZQMsgHeader* pMsg);
  void OnDecoration(const ZQMsgHeader* pMsg);
  void OnWatchable(const ZQMsgHeader* pMsg);
  void OnWatchCards(const ZQMsgHeader* pMsg);
  void OnDiyCards(const ZQMsgHeader* pMsg);
  void OnGameShow(const ZQMsgHeader* pMsg);
  void OnRoomText(const ZQMsgHeader* pMsg);
  void OnAdNotify(const ZQMsgHeader* pMsg);
  void OnNetSkinData(const ZQMsgHeader* pMsg);
  void OnNoticeText(const ZQMsgHeader* pMsg);
  void OnTableState(const ZQMsgHeader* pMsg);
  void OnRoomData(const ZQMsgHeader* pMsg);
  void OnIgnored(const ZQMsgHeader* pMsg);
  void OnLogOnly(const ZQMsgHeader* pMsg);

  // ---- small operations of the view's commands -------------------------------------------------
  void ToggleDirection() { m_bOrder = !m_bOrder; }
  int GetDirection() const { return m_bOrder; }

  // ---- sounds
  // ------------------------------------------------------------------------------------
  void PlayResourceSound(unsigned nResourceId) override;
  void PlayWaveFile(const char* pszFile);
  void PlaySoundFile(const char* pszFile);
  int PlayVoice(int nId, char* pszBuf, int nLen, int nSide);
  void PlayMusic();

  // ---- the rules' view of the player records
  // --------------------------------------------------------
  int GetHandCount(int nSide) const override;
  void SetHandCount(int nSide, int nCount) override;
  int GetPlayedCount(int nSide) const override;
  void SetPlayedCount(int nSide, int nCount) override;
  int GetPlayerSeat(int nSide) const override;
  const char* GetOwnUserName() const override;

  // The view the document drives: the table view, or a silent stand-in before it exists.
  CZQTableView& View();
  CZQGameFrame& Frame();
  // A side's record; its index is bounded to 0..3.
  PlayerInfo& Player(int nSide) const;
  // The side of the first record with that user name (20-byte comparison), -1 none.
  int FindPlayer(const char* pszUserName) const;
  // The side of a seat a message names, -1 for a seat off the table: GetSide
  // would bring any number round onto a player, so the handlers refuse it.
  int SeatSide(int nSeat) const;
  // The document's log line: "%s(%d) ..." and the rest as the format says.
  void Log(const char* pszFormat, ...) const
#ifdef __GNUC__
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  // The text of a string of the resource library.
  static CString LoadText(UINT nId);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void ReadSoundSwitches();
  void ResetCardCounter();
  // Holds a time-based card counter's id, unless it is held already.
  void AddTimedCounterId(int nPropId);
  BOOL IsWatching() const;
  BOOL IsTrueWatch() const;
  BOOL IsOnTrust() const { return m_bTrustPlay || m_bTrustExit; }
  BOOL SendRequest(const ZQMsgHeader* pMsg);
  CString SoundIniPath() const;
  void HideActionButtons();
  void ShowCentreText(const char* pszText);
  void PlayTheVoice(int nId, int nSide);
  void PlayEffect(int nSide, int nType, int nCount);
  // The steps of a play broadcast (OnTakeOut), in their order.
  int PutPlayOnTable(int nSide, ZQTakeOutInfo& t);
  void CountPlayedCards(const CardRecord* pCards, int n);
  bool IsShownInOwnArea(int nSide) const;
  void RemoveFromOwnArea(const CardRecord* pCards, int n);
  // The cards the server let stand stay on the table, the others go back: their count.
  int TakeBackRefusedCards(int nSide, int n, int nNotice);
  void PassTurnAfterPlay(int nSide, int nNextSeat, int nLastOne);
  void KeepLastCardsToBeat(int nSide, int n);
  void FollowTrick(int nSide, int n);
  void AnnouncePlay(int nSide, int nType, const CardRecord* pCards, int n);
  static int PlayVoiceOf(int nType, const CardRecord* pCards, int n);
  void PlaceTributeCard(int nSide, const ZQTributeEntry& e);
  void TurnTributeCardsUp();
  void TakeOwnCardByValue(int nValue, bool bLogTribute);
  void CopyTributeResult(const ZQMsgHeader* pMsg, ZQTributeResultCopy* pCopy);
  void SendSelectedCards(int nVariant);
  void ClearSelectedCard();
  int SelectedHandIndex() const;

  CZendralApp* m_pApp = nullptr;
  CGameSocket* m_pSocket = nullptr;
  CZQGameFrame* m_pFrame = nullptr;
  CZQGameSounds* m_pSounds = nullptr;
  class CRulesLogSink;
  CRulesLogSink* m_pRulesLog = nullptr;
};
