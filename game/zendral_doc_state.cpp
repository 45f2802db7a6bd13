// The document's construction, settings, start and handler table, its small
// sound operations and the rules' view of the player records.
#include "game/zendral_doc.h"

#include "framework/services/zq_file_utils.h"
#include "framework/services/zq_sound_manager.h"
#include "game/game_socket.h"
#include "game/zendral_app.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

IMPLEMENT_DYNCREATE(CZendralDoc, CDocument)

BEGIN_MESSAGE_MAP(CZendralDoc, CDocument)
  ON_COMMAND(ID_ZQ_OVERTIME, OnOverTime)
  ON_COMMAND(ID_ZQ_SHOW_PREVIOUS, OnShowPrevious)
END_MESSAGE_MAP()

namespace {

// Until the windows exist the document talks to these: there is no table yet
// to paint or invalidate, so every operation does nothing.
class CSilentView : public CZQTableView {
 public:
  void SetSchedule(int) override {}
  void ShowStartButton(BOOL) override {}
  void SetButtonState(int, int) override {}
  void InvalidateButtons() override {}
  void CalcButtonLayout(int) override {}
  void SetCurrentSide(int) override {}
  void PlaceClock() override {}
  void ClosePopup() override {}
  // Answers TRUE for any text that is not empty, although nothing appears.
  BOOL ShowNoticeWindow(CString s) override { return !s.IsEmpty(); }
  void ShowNotice(const char*) override {}
  int CountSelected() override { return 0; }
  void DeselectAll() override {}
  void SetHandCards(const CardRecord*, int) override {}
  void RemoveCards(const CardRecord*, int) override {}
  BOOL RemoveColumnCard(int) override { return FALSE; }
  void CalcHandColumnStep() override {}
  // SendDiyCards called before a view exists therefore builds its report from empty groups.
  ZQHandArrangement GetArrangement() const override { return ZQHandArrangement(); }
  BOOL ShowArrangement(const ZQHandArrangement&) override { return FALSE; }
  void InvalidateView(BOOL) override {}
  void UpdateView() override {}
  void InvalidateTableCards(int, BOOL) override {}
  void RedrawHand(int) override {}
  void InvalidateHandArea() override {}
  void InvalidateArrangeButtons() override {}
  void InvalidateReadyMarks() override {}
  void InvalidateCardCount(int) override {}
  void InvalidateRobotMark(int) override {}
  void InvalidateTrustPicture() override {}
  void InvalidateDoubleScore(int) override {}
  void InvalidateCardCounter() override {}
  void UpdateAvatarStatus(int) override {}
  void SetClock(int) override {}
  void ShowClockFrame(BOOL) override {}
  void StartClock(int) override {}
  void StopClock() override {}
  BOOL MoveClockTo(int, int) override { return FALSE; }
  void StartTimer(UINT, UINT) override {}
  void StopTimer(UINT) override {}
  void SendGameMessage(const char*) override {}
  void TakeFocus() override {}
  int GetClientWidth() override { return 0; }
  POINT GetTableCardsOrigin(int) override { return POINT{0, 0}; }
  POINT GetSeatAnchor(int) override { return POINT{0, 0}; }
};

// No frame yet: there is no window to show, flash or fill, so each request is
// dropped and each question answered "none".
class CSilentFrame : public CZQGameFrame {
 public:
  BOOL PostFrameMessage(UINT, WPARAM, LPARAM) override { return FALSE; }
  BOOL IsFrameVisible() override { return FALSE; }
  // Unlike the other questions this one is answered TRUE, so a caller that acts on an inactive
  // frame has nothing to do.
  BOOL IsFrameActive() override { return TRUE; }
  void FlashFrame(BOOL) override {}
  void ShowAtStart(int) override {}
  void ShowForPlay(int) override {}
  void NotifyDocWindow(const ZQMsgHeader*) override {}
  // FALSE here and in HasBackpack keeps OnGameResult from entering rounds and OnUseProp from
  // running scripts while there is no frame.
  BOOL HasScoreSheet() override { return FALSE; }
  BOOL IsScoreSheetVisible() override { return FALSE; }
  void AddRoundResult(int, const int*, const int*, const int*) override {}
  void InvalidateScoreSheet() override {}
  BOOL HasBackpack() override { return FALSE; }
  void RunBackpackScript(const char*) override {}
};

// The document points to this object from construction and does not own it, so the destructor
// closes the music but deletes nothing.
CZQGameSounds g_systemSounds;
// One shared record for failed lookups; Player resets it before each use.
PlayerInfo g_noPlayer;

// The folder comes back without a closing backslash, which is why callers add "\\" themselves:
// "C:\\Game\\a.exe" gives "C:\\Game". If the name cannot be read the zeroed buffer holds no
// backslash and the result is empty.
CString ProgramFolder() {
  char szPath[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
  CString s(szPath);
  int n = s.ReverseFind('\\');
  return n >= 0 ? s.Left(n) : CString();
}

// The connection's callbacks.
int CloseMainWindowHook(CZendralDoc* pDoc, int) {
  if (pDoc) pDoc->CloseMainWindow();
  return 0;
}
// The hooks are plain functions because the socket stores function pointers. They forward to the
// document they are given and do nothing on null.
void ServerCloseHook(CZendralDoc* pDoc, int) {
  if (pDoc) pDoc->CloseMainWindow();
}
void OfflineHook(CZendralDoc* pDoc, const ZQMsgHeader* pMsg) {
  if (pDoc) pDoc->OnPlayerOffline(pMsg);
}
void BackHook(CZendralDoc* pDoc, const ZQMsgHeader* pMsg) {
  if (pDoc) pDoc->OnPlayerBack(pMsg);
}
void TrustHook(CZendralDoc* pDoc, const ZQMsgHeader* pMsg) {
  if (pDoc) pDoc->OnTrustPlay(pMsg);
}
void TrustExitHook(CZendralDoc* pDoc, const ZQMsgHeader* pMsg) {
  if (pDoc) pDoc->OnTrustExit(pMsg);
}

}  // namespace

// The rules' lines go to the program's log as they are.
class CZendralDoc::CRulesLogSink : public IRulesLog {
 public:
  explicit CRulesLogSink(CZendralDoc* pDoc) : m_pDoc(pDoc) {}
  void Write(const char* pszLine) override {
    // The line is passed as an argument and not as the format, so a percent sign in it is printed
    // as it stands.
    if (m_pDoc->m_pApp) m_pDoc->m_pApp->m_log.Write("%s", pszLine);
  }

 private:
  // Not owned. The document deletes the sink in its destructor, so this pointer does not outlive
  // its target.
  CZendralDoc* m_pDoc;
};

// The order matters: m_strExeDir must be set before ReadSoundSwitches, because SoundIniPath is
// built from it, and before the default paths that start with it.
CZendralDoc::CZendralDoc(const char* pszExeDir) {
  std::srand(unsigned(std::time(nullptr)));
  m_pApp = ZQGetApp();
  // Without an application the socket and frame stay unset, SendRequest returns FALSE, and the
  // profile settings further down are skipped.
  if (m_pApp) {
    m_pSocket = &m_pApp->m_socket;
    m_pFrame = m_pApp->m_pFrame;
  }
  m_pSounds = &g_systemSounds;
  // Owned by the document: the destructor detaches it from the rules and then deletes it.
  m_pRulesLog = new CRulesLogSink(this);
  SetLog(m_pRulesLog);
  // View() is called when the reset happens, not now, so the reset reaches the real view once
  // there is one.
  SetFlushSuitReset([this] { View().m_nFlushSuit = -1; });
  // No seat is known until OnStart copies it from the own player's record.
  m_nSeat = -1;
  m_nSortMode = 1;

  m_strExeDir = pszExeDir ? CString(pszExeDir) : ProgramFolder();
  ReadSoundSwitches();
  m_strMusicFile = m_strExeDir + "\\sound\\bgm.mp3";
  if (m_pApp) {
    CZendralApp& app = *m_pApp;
    m_bScoreBoard = int(app.GetProfileInt("Settings", "ScoreBoard", 0));
    m_bClockFlowBlink = int(app.GetProfileInt("Settings", "ClockFlowBlink", 0));
    m_nShowOrder = int(app.GetProfileInt("Settings", "ShowOrder", 0));
    m_nSortMode = int(app.GetProfileInt("Settings", "SortMode", 1));
    m_bVoice = int(app.GetProfileInt("Settings", "Voice", 1));
    m_bNormalSound = int(app.GetProfileInt("Settings", "NormalSound", 0));
    m_bFlyMsg = int(app.GetProfileInt("Settings", "FlyMsg", 0));
    m_strSnapshotPath =
        app.GetProfileString("Settings", "SnapshotPath", m_strExeDir + "\\snapshot");
  }
  ResetCardCounter();
}

// Writes the sound switch where ReadSoundSwitches will look for it next time, and then the profile
// settings.
CZendralDoc::~CZendralDoc() {
  m_pSounds->CloseAllMusic();
  CString s;
  s.Format("%d", m_bSound);
  ::WritePrivateProfileStringA("SET", "SOUND", s, SoundIniPath());
  SaveSettings();
  // The rules must let go of the sink before it is deleted, or a later line would be written
  // through a dangling pointer.
  SetLog(nullptr);
  delete m_pRulesLog;
}

BOOL CZendralDoc::OnNewDocument() {
  Log("%s(%d) ", ZQ_LOGFILE);
  return TRUE;
}

void CZendralDoc::SaveSettings() {
  if (!m_pApp) return;
  CZendralApp& app = *m_pApp;
  app.WriteProfileInt("Settings", "Sound", m_bSound);
  app.WriteProfileInt("Settings", "SmallCard", m_bSmallCard);
  app.WriteProfileInt("Settings", "Order", m_bOrder);
  app.WriteProfileInt("Settings", "Voice", m_bVoice);
  app.WriteProfileInt("Settings", "NormalSound", m_bNormalSound);
  app.WriteProfileInt("Settings", "FlyMsg", m_bFlyMsg);
  // A run counter that stops at ten.
  app.WriteProfileInt("Settings", "ShowOrder", m_nShowOrder < 10 ? m_nShowOrder + 1 : m_nShowOrder);
  app.WriteProfileInt("Settings", "SortMode", m_nSortMode);
  app.WriteProfileString("Settings", "MusicFile", m_strMusicFile);
  app.WriteProfileString("Settings", "SnapshotPath", m_strSnapshotPath);
  // A watching session leaves the player's stored choice as it was.
  if (!app.m_bWatch) app.WriteProfileInt("Settings", "EnableWatch", m_bEnableWatch);
}

// Copies the application's room and seat values into the document, resets the player records and
// connects the handlers last, when those fields are ready.
int CZendralDoc::OnStart() {
  CZendralApp& app = App();
  Log("%s(%d) ", ZQ_LOGFILE);
  m_nSet = app.m_nRoomSet;
  m_nSeat = app.m_aPlayers[kOwnSide].wSeat;
  m_bOverTimeSent = FALSE;
  m_bFirstStage = TRUE;
  // The side of seat 0 stands in as banker until OnContinue names one.
  m_nBanker = GetSide(0);
  m_nLevel = app.m_nRoomLevel;
  Log("%s(%d), usernname:%s m_nSeat:%d [Start], m_nSet:%d m_nLevel:%d", ZQ_LOGFILE,
      Player(kOwnSide).szUserName, m_nSeat, m_nSet, m_nLevel);
  // Everyone starts as watchable. The own stored choice is applied after this loop, because the
  // loop would otherwise overwrite it.
  for (PlayerInfo& p : app.m_aPlayers) {
    p.bCurrent = 0;
    p.nHandCount = 0;
    p.bLastTenShown = 0;
    p.bEnableWatch = 1;
  }
  if (!app.m_bTrueWatch) {
    m_bEnableWatch = int(app.GetProfileInt("Settings", "EnableWatch", 1));
    Player(kOwnSide).bEnableWatch = m_bEnableWatch;
  }
  RegisterHandlers();
  Log("%s(%d) ", ZQ_LOGFILE);
  return 1;
}

void CZendralDoc::RegisterHandlers() {
  // Entry i handles the message id at g_adwGameMessageIds[i], so the two arrays must keep the same
  // order, and inserting or moving an entry means changing both. Too few entries would compile and
  // leave null pointers at the end.
  static const ZQGameHandler apfn[ZQ_GAME_MESSAGE_COUNT] = {
      &CZendralDoc::OnContinue,       &CZendralDoc::OnInitialize,      &CZendralDoc::InitCard,
      &CZendralDoc::OnTakeOut,        &CZendralDoc::OnTakeOutError,    &CZendralDoc::OnPassAnswer,
      &CZendralDoc::OnGameShow,       &CZendralDoc::OnWatchable,       &CZendralDoc::OnRoomText,
      &CZendralDoc::OnAdNotify,       &CZendralDoc::OnGameResult,      &CZendralDoc::OnSingleResult,
      &CZendralDoc::OnIgnored,        &CZendralDoc::OnIgnored,         &CZendralDoc::OnLogOnly,
      &CZendralDoc::OnPlayerStates,   &CZendralDoc::OnIgnored,         &CZendralDoc::OnNetSkinData,
      &CZendralDoc::OnNoticeText,     &CZendralDoc::OnTableState,      &CZendralDoc::OnRoomData,
      &CZendralDoc::OnIgnored,        &CZendralDoc::OnSchedule,        &CZendralDoc::OnShangGong,
      &CZendralDoc::OnShangGongFail,  &CZendralDoc::OnShangGongResult, &CZendralDoc::OnHuanGong,
      &CZendralDoc::OnHuanGongFail,   &CZendralDoc::OnHuanGongResult,  &CZendralDoc::OnJieFeng,
      &CZendralDoc::OnKangGongResult, &CZendralDoc::OnGameOverCards,   &CZendralDoc::OnAlive,
      &CZendralDoc::OnWatchCards,     &CZendralDoc::OnPartnerCards,    &CZendralDoc::OnPropList,
      &CZendralDoc::OnUseProp,        &CZendralDoc::OnDiyCards,        &CZendralDoc::OnGiftBeans,
      &CZendralDoc::OnDecoration,
  };
  CGameSocket& s = Socket();
  s.m_pContext = this;
  for (int i = 0; i < ZQ_GAME_MESSAGE_COUNT; ++i) {
    // When the socket's table is full the remaining ids are simply not registered.
    if (s.m_nHandlerCount >= CGameSocket::kMaxHandlers) break;
    s.RegisterHandler(g_adwGameMessageIds[i], apfn[i]);
  }
  s.m_pfnOnClose = &CloseMainWindowHook;
  s.m_pfnOnServerClose = &ServerCloseHook;
  s.m_pfnOnPlayerOffline = &OfflineHook;
  s.m_pfnOnPlayerBack = &BackHook;
  s.m_pfnOnTrustAnswer = &TrustHook;
  s.m_pfnOnTrustExitAnswer = &TrustExitHook;
  s.m_bAlsoOfflineBox = FALSE;
  s.m_bAlsoBackBox = FALSE;
}

// Fills the table's places for messages that need no action, so that the entries after them keep
// their positions.
void CZendralDoc::OnIgnored(const ZQMsgHeader*) {}

void CZendralDoc::OnLogOnly(const ZQMsgHeader*) { Log("%s(%d)", ZQ_LOGFILE); }

// ---- helpers ----------------------------------------------------------------------

CZQTableView& CZendralDoc::View() {
  // Created on the first call and kept until the program ends. m_pView is tested on every call, so
  // the real view takes over as soon as it is set.
  static CSilentView s_silent;
  return m_pView ? *m_pView : s_silent;
}

CZQGameFrame& CZendralDoc::Frame() {
  static CSilentFrame s_silent;
  // The frame may not have existed when the document was built, so it is looked up again until
  // found and then remembered.
  if (!m_pFrame && m_pApp) m_pFrame = m_pApp->m_pFrame;
  return m_pFrame ? *m_pFrame : s_silent;
}

// Returns the application's own record, so a write through the reference changes shared state even
// though the method is const.
PlayerInfo& CZendralDoc::Player(int nSide) const {
  if (!m_pApp || nSide < 0 || nSide >= kSideCount) {
    // Clearing the record first keeps a value written after one failed lookup from showing up in
    // the next. Failed lookups all return the same object, so a reference from one must not be
    // kept across another.
    g_noPlayer = PlayerInfo();
    return g_noPlayer;
  }
  return m_pApp->m_aPlayers[nSide];
}

// Seat numbers from messages go through here because GetSide is to see valid seats alone. Anything
// outside 0 to kSideCount - 1 becomes -1, which callers test before indexing.
int CZendralDoc::SeatSide(int nSeat) const {
  return nSeat >= 0 && nSeat < kSideCount ? GetSide(nSeat) : -1;
}

// Sides are searched in ascending order and the first match wins; -1 means that the name is not at
// the table.
int CZendralDoc::FindPlayer(const char* pszUserName) const {
  for (int i = 0; i < kSideCount; ++i)
    if (ZQSameName(Player(i).szUserName, pszUserName)) return i;
  return -1;
}

// ZQ_LOGFILE supplies two arguments, the file and the line, so a format that uses it must have
// "%s(%d)" at that point or the later arguments shift. Text beyond kBufferSize is cut off, and
// without an application nothing is formatted at all.
void CZendralDoc::Log(const char* pszFormat, ...) const {
  if (!m_pApp) return;
  char szLine[CLogFile::kBufferSize];
  va_list args;
  va_start(args, pszFormat);
  std::vsnprintf(szLine, sizeof szLine, pszFormat, args);
  va_end(args);
  m_pApp->m_log.Write("%s", szLine);
}

CString CZendralDoc::LoadText(UINT nId) {
  CString s;
  // If the resource is missing, s stays empty and the caller gets an empty text.
  s.LoadString(nId);
  return s;
}

BOOL CZendralDoc::IsWatching() const { return m_pApp && m_pApp->m_bWatch; }
BOOL CZendralDoc::IsTrueWatch() const { return m_pApp && m_pApp->m_bTrueWatch; }

BOOL CZendralDoc::SendRequest(const ZQMsgHeader* pMsg) {
  return m_pSocket ? m_pSocket->SendMsg(pMsg) : FALSE;
}

CString CZendralDoc::SoundIniPath() const { return m_strExeDir + "\\sound.ini"; }

// A missing key counts as 1, so without the ini file sound, pictures and music are all on.
void CZendralDoc::ReadSoundSwitches() {
  const CString ini = SoundIniPath();
  m_bSound = int(::GetPrivateProfileIntA("SET", "SOUND", 1, ini));
  m_bGif = int(::GetPrivateProfileIntA("SET", "GIF", 1, ini));
  m_bMusic = int(::GetPrivateProfileIntA("SET", "MUSIC", 1, ini));
}

void CZendralDoc::ResetCardCounter() {
  m_vecCardCounter.SetSize(15);
  // Two packs: thirteen ranks with 8 cards each and two jokers with 2 each, 13 * 8 + 2 * 2 = 108.
  for (int i = 0; i < 15; ++i) m_vecCardCounter[i] = i < 13 ? 8 : 2;
}

void CZendralDoc::HideActionButtons() {
  // The loop relies on the button ids from ZQBTN_TAKEOUT to ZQBTN_CANNOT_TAKE being consecutive; a
  // new id placed between them is hidden too.
  for (int b = ZQBTN_TAKEOUT; b <= ZQBTN_CANNOT_TAKE; ++b) View().SetButtonState(b, ZQBS_HIDDEN);
  View().InvalidateButtons();
}

void CZendralDoc::ShowCentreText(const char* pszText) { View().SendGameMessage(pszText); }

// ---- the rules' view of the player records -------------------------------------------

int CZendralDoc::GetHandCount(int nSide) const {
  return nSide >= 0 && nSide < kSideCount ? Player(nSide).nHandCount : 0;
}
void CZendralDoc::SetHandCount(int nSide, int nCount) {
  if (nSide >= 0 && nSide < kSideCount) Player(nSide).nHandCount = nCount;
}
int CZendralDoc::GetPlayedCount(int nSide) const {
  return nSide >= 0 && nSide < kSideCount ? Player(nSide).nPlayedCount : 0;
}
void CZendralDoc::SetPlayedCount(int nSide, int nCount) {
  if (nSide >= 0 && nSide < kSideCount) Player(nSide).nPlayedCount = nCount;
}
int CZendralDoc::GetPlayerSeat(int nSide) const {
  return nSide >= 0 && nSide < kSideCount ? Player(nSide).wSeat : 0;
}
// The pointer leads into the player record itself and is not a copy, so it shows later changes to
// the name.
const char* CZendralDoc::GetOwnUserName() const { return Player(kOwnSide).szUserName; }

// ---- sounds ------------------------------------------------------------------------------

void CZendralDoc::PlayResourceSound(unsigned nResourceId) {
  // Sounds stay silent while the main frame is not visible, even when the switch is on.
  if (!m_bSound || !IsMainFrameVisible()) return;
  try {
    m_pSounds->PlayResource(nResourceId);
  } catch (...) {
    // The sound's name as a resource's: "#" and the id.
    char szName[16];
    // The "#", at most ten digits and the closing zero take 12 of the 16 bytes.
    std::snprintf(szName, sizeof szName, "#%u", nResourceId);
    Log("%s(%d)播放声音失败 %s", ZQ_LOGFILE, szName);
  }
}

// A failed sound is logged and goes no further, so the message handler that asked for it carries
// on.
void CZendralDoc::PlayWaveFile(const char* pszFile) {
  if (!pszFile || !m_bSound || !IsMainFrameVisible()) return;
  try {
    m_pSounds->PlayFile(pszFile);
  } catch (...) {
    Log("%s(%d)播放声音失败 %s", ZQ_LOGFILE, pszFile);
  }
}

// Goes through the music player with 0 as the second argument, where PlayMusic passes 1.
void CZendralDoc::PlaySoundFile(const char* pszFile) {
  if (!pszFile || !m_bSound || !IsMainFrameVisible()) return;
  try {
    m_pSounds->PlayMusic(pszFile, 0);
  } catch (...) {
    Log("%s(%d)播放声音失败 %s", ZQ_LOGFILE, pszFile);
  }
}

// Depends on m_bMusic alone; m_bSound is merely logged.
void CZendralDoc::PlayMusic() {
  if (!m_bMusic) return;
  Log("%s(%d), usernname:%s , m_bSound:%d, m_strMusicFile:%s", ZQ_LOGFILE, GetOwnUserName(),
      m_bSound, static_cast<const char*>(m_strMusicFile));
  // The file is stopped first so that a repeated call starts it afresh.
  m_pSounds->StopMusic(m_strMusicFile);
  m_pSounds->PlayMusic(m_strMusicFile, 1);
}

// Finds the voice file and leaves the playing to PlayTheVoice. A negative nSide means the side to
// move, and 0 is returned when no side or application can supply a gender.
int CZendralDoc::PlayVoice(int nId, char* pszBuf, int nLen, int nSide) {
  if (!pszBuf || nLen <= 0) return 0;
  const int nWho = nSide >= 0 ? nSide : m_nCurSide;
  // Nobody to move (the trick ended): there is no gender to choose by.
  if (nWho < 0 || nWho >= kSideCount || !m_pApp) return 0;
  // The mask keeps the index between 0 and 3 whatever the record holds.
  const int nSeat = Player(nWho).wSeat & 3;
  // The lowest bit alone decides: 3 counts as female, 2 does not.
  const BOOL bFemale = (m_pApp->m_anGender[nSeat] & 1) != 0;
  return g_soundManager.PlayVoice(nId, bFemale, m_strExeDir, m_strLastVoice, pszBuf, nLen);
}

void CZendralDoc::PlayTheVoice(int nId, int nSide) {
  if (!m_bSound) return;
  char szPath[MAX_PATH];
  // szPath starts uninitialised, so it may be read only after PlayVoice has returned nonzero.
  if (PlayVoice(nId, szPath, sizeof szPath, nSide)) PlayWaveFile(szPath);
}
