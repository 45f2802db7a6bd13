/*
 * Plays sounds over three routes that share one backend pointer. Simple sounds go straight to
 * PlaySound. Effects go through PlayWave, which first frees silent cache entries, then replays a
 * cached CZQWaveSound or opens, loads and stores a new one. Music goes through CZQMusicPlayer,
 * which loads its library on the first play request and calls it through looked-up function
 * pointers. Choosing a voice only yields a path and plays nothing. The enabled flag gates simple
 * sounds and effects, but neither music nor voices.
 */
#include "framework/services/zq_sound_manager.h"

#include "framework/services/zq_file_utils.h"
#include "framework/services/zq_text_utils.h"
#include "outside/zqmpdll/zqmpdll.h"

#include "afx/app.h"
#include "afx/module.h"
#include "afx/wnd.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Built before main with the system backend. Construction only stores pointers; no device or
// library is touched until the first request.
CZQSoundManager g_soundManager;

const char* const CZQSoundManager::kMusicLibrary = "ZQMPDll.dll";

namespace {

// ---- the real calls -------------------------------------------------------------------

class CSystemSoundBackend : public IZQSoundBackend {
 public:
  BOOL PlaySound(LPCSTR pszSound, HMODULE hModule, DWORD dwFlags) override {
    return ::PlaySoundA(pszSound, hModule, dwFlags);
  }
  HMODULE ResourceModule() override { return AfxGetResourceHandle(); }
  // The pointer leads into the module's own mapped resource, so the caller frees nothing, and it
  // holds only while hModule stays loaded.
  BOOL FindWave(HMODULE hModule, UINT nId, const void** ppData, DWORD* pnSize) override {
    HRSRC hInfo = ::FindResourceA(hModule, MAKEINTRESOURCEA(nId), "WAVE");
    if (!hInfo) return FALSE;
    HGLOBAL hRes = ::LoadResource(hModule, hInfo);
    const void* p = hRes ? ::LockResource(hRes) : nullptr;
    if (!p) return FALSE;
    *ppData = p;
    *pnSize = ::SizeofResource(hModule, hInfo);
    return TRUE;
  }
  HWND MainWindow() override {
    CWnd* pWnd = AfxGetMainWnd();
    return pWnd ? pWnd->GetSafeHwnd() : nullptr;
  }
  HRESULT CreateDirectSound(IDirectSound** ppDirectSound) override {
    return ::DirectSoundCreate(nullptr, ppDirectSound, nullptr);
  }
  HMODULE LoadMusicLibrary(const char* pszFileName) override {
    return ZQLoadLibraryIn(ZQGetProgramFolder(), pszFileName);
  }
  FARPROC MusicProc(HMODULE hLibrary, const char* pszExport) override {
    return ::GetProcAddress(hLibrary, pszExport);
  }
  void FreeMusicLibrary(HMODULE hLibrary) override { ::FreeLibrary(hLibrary); }
  // n must be positive, since the remainder divides by it. With n = 3 the remainders 0..2 become
  // picks 1..3.
  int RandomPick(int n) override { return std::rand() % n + 1; }
};

// Chunk walking over a WAVE file held in memory.
struct CMemoryWave {
  HMMIO hFile = nullptr;
  // Closes the file on each early return of LoadResource.
  ~CMemoryWave() {
    if (hFile) ::mmioClose(hFile, 0);
  }
};

// Same order as CZQMusicPlayer::Entry: Load uses one index for both, so a name added or moved here
// needs the same change there.
const char* const kMusicExports[] = {"ZQMPInit",         "ZQMPIsValid",    "ZQMPPlayFile",
                                     "ZQMPStopPlayName", "ZQMPStopPlayID", "ZQMPCloseAll",
                                     "ZQMPDeleteMusic",  "ZQMPSetVolume",  "ZQMPSetMute",
                                     "ZQMPGetMute",      "ZQMPSetVolumeF", "ZQMPSetVolumeD"};

// T must match the export's real signature and calling convention; the cast checks neither.
template <class T>
T CallAs(FARPROC p) {
  return reinterpret_cast<T>(reinterpret_cast<void*>(p));
}

// The name as the library takes it: at most 259 bytes, never half a character.
void CopyMusicName(char (&szName)[MAX_PATH], const char* pszFile) {
  ZQCopyText(szName, sizeof szName, pszFile ? pszFile : "");
}

// Entries of a comma-separated list; a trailing comma adds none.
std::vector<std::string> SplitList(const char* pszList) {
  std::vector<std::string> entries;
  std::string cur;
  for (const char* p = pszList; *p; ++p) {
    // Empty entries between commas are kept: "a,,b" gives three, the middle one empty. Blanks are
    // not trimmed.
    if (*p == ',') {
      entries.push_back(cur);
      cur.clear();
    } else {
      cur += *p;
    }
  }
  if (!cur.empty()) entries.push_back(cur);
  return entries;
}

}  // namespace

// A function-local static, so it exists as soon as g_soundManager's constructor asks for it,
// whatever the order of static construction. It is also destroyed after that manager, whose
// destructor still calls the backend.
IZQSoundBackend& ZQSystemSoundBackend() {
  static CSystemSoundBackend s_backend;
  return s_backend;
}

// The module is part of the key, so the same id from another resource module is a separate effect.
// Handle 0x400000 with id 101 gives "4194304_101".
CString ZQWaveKey(HMODULE hModule, UINT nId) {
  CString s;
  s.Format("%d_%d", int(intptr_t(hModule)), int(nId));
  return s;
}

// ---- CZQWaveSound ------------------------------------------------------------------------

CZQWaveSound::CZQWaveSound(IZQSoundBackend* pBackend) : m_pBackend(pBackend) {}

CZQWaveSound::~CZQWaveSound() { Release(); }

// Buffers go before the DirectSound object that created them. Each pointer is cleared, so a second
// call releases nothing twice.
void CZQWaveSound::Release() {
  for (IDirectSoundBuffer*& p : m_apDuplicates) {
    if (p) p->Release();
    p = nullptr;
  }
  if (m_pPrimary) m_pPrimary->Release();
  m_pPrimary = nullptr;
  if (m_pDirectSound) m_pDirectSound->Release();
  m_pDirectSound = nullptr;
}

// A missing buffer, or one whose status can't be read, counts as silent.
BOOL CZQWaveSound::IsPlaying(IDirectSoundBuffer* pBuffer) {
  DWORD dwStatus = 0;
  return pBuffer && SUCCEEDED(pBuffer->GetStatus(&dwStatus)) && (dwStatus & DSBSTATUS_PLAYING);
}

BOOL CZQWaveSound::IsAnyPlaying() const {
  if (IsPlaying(m_pPrimary)) return TRUE;
  for (IDirectSoundBuffer* p : m_apDuplicates)
    if (IsPlaying(p)) return TRUE;
  return FALSE;
}

// Call once per object: m_pDirectSound is overwritten, not released. A result of FALSE may still
// leave a DirectSound object behind, which the destructor releases; m_bCreateFailed is set only
// when the creation itself failed.
BOOL CZQWaveSound::Open() {
  HWND hMain = m_pBackend->MainWindow();
  m_bReady = hMain != nullptr;
  if (FAILED(m_pBackend->CreateDirectSound(&m_pDirectSound)) || !m_pDirectSound) {
    m_pDirectSound = nullptr;
    m_bCreateFailed = TRUE;
    m_bReady = FALSE;
    return FALSE;
  }
  if (!hMain || FAILED(m_pDirectSound->SetCooperativeLevel(hMain, DSSCL_NORMAL))) m_bReady = FALSE;
  return m_bReady;
}

// Asks for the main window afresh, so an effect opened earlier stops being ready once the window
// is gone.
int CZQWaveSound::IsReady() {
  m_bReady = m_pDirectSound != nullptr && m_pBackend->MainWindow() != nullptr;
  return m_bReady ? 1 : 0;
}

// Finds the RIFF form, reads its format, then its samples, and hands both to CreateBuffers. Needs
// a successful DirectSound creation in Open. After a failure the object may hold some buffers;
// PlayWave deletes it then.
int CZQWaveSound::LoadResource(UINT nId) {
  if (!m_pDirectSound) return 0;
  const void* pRes = nullptr;
  DWORD nResSize = 0;
  if (!m_pBackend->FindWave(m_pBackend->ResourceModule(), nId, &pRes, &nResSize) || !pRes ||
      nResSize == 0)
    return 0;
  // The memory file reads a copy: the module's pages keep their protection.
  std::vector<BYTE> bytes(static_cast<const BYTE*>(pRes),
                          static_cast<const BYTE*>(pRes) + nResSize);

  MMIOINFO info = {};
  info.fccIOProc = FOURCC_MEM;
  info.pchBuffer = reinterpret_cast<HPSTR>(bytes.data());
  info.cchBuffer = LONG(bytes.size());
  // Declared after the bytes it reads, so it is closed before they are freed.
  CMemoryWave file;
  file.hFile = ::mmioOpenA(nullptr, &info, MMIO_READ);
  if (!file.hFile) return 0;

  MMCKINFO riff = {};
  riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  if (::mmioDescend(file.hFile, &riff, nullptr, MMIO_FINDRIFF) != MMSYSERR_NOERROR) return 0;
  MMCKINFO chunk = {};
  chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
  if (::mmioDescend(file.hFile, &chunk, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return 0;
  WAVEFORMATEX format = {};
  // A PCM format chunk may be 16 bytes long, without the cbSize field that makes the structure 18.
  // Such a chunk is read as 16, a longer one is cut to 18, and anything under 16 is refused.
  const LONG nFormat = chunk.cksize < sizeof format ? LONG(chunk.cksize) : LONG(sizeof format);
  if (nFormat < 16 || ::mmioRead(file.hFile, reinterpret_cast<HPSTR>(&format), nFormat) != nFormat)
    return 0;
  if (format.wFormatTag != WAVE_FORMAT_PCM) return 0;
  format.cbSize = 0;
  ::mmioAscend(file.hFile, &chunk, 0);
  // The ascend has left the format chunk, so the next search starts behind it and finds a data
  // chunk only if it follows the format.
  chunk = {};
  chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
  if (::mmioDescend(file.hFile, &chunk, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return 0;
  if (chunk.cksize == 0) return 0;
  std::vector<BYTE> pcm(chunk.cksize);
  if (::mmioRead(file.hFile, reinterpret_cast<HPSTR>(pcm.data()), LONG(pcm.size())) !=
      LONG(pcm.size()))
    return 0;
  return CreateBuffers(format, pcm.data(), DWORD(pcm.size())) ? 1 : 0;
}

// Fills the primary buffer first and duplicates it afterwards. Duplicates share the primary's
// sample memory, so the samples are written once. On failure the buffers made so far stay in the
// members for Release.
BOOL CZQWaveSound::CreateBuffers(const WAVEFORMATEX& format, const BYTE* pData, DWORD nSize) {
  WAVEFORMATEX fmt = format;
  DSBUFFERDESC desc = {};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
  desc.dwBufferBytes = nSize;
  desc.lpwfxFormat = &fmt;
  if (FAILED(m_pDirectSound->CreateSoundBuffer(&desc, &m_pPrimary, nullptr)) || !m_pPrimary) {
    m_pPrimary = nullptr;
    return FALSE;
  }
  void* p1 = nullptr;
  void* p2 = nullptr;
  DWORD n1 = 0, n2 = 0;
  // The lock may return the range in two pieces; the second copy continues at pData + n1. Both
  // copies are limited to nSize, so neither reads past the samples.
  if (FAILED(m_pPrimary->Lock(0, nSize, &p1, &n1, &p2, &n2, 0))) return FALSE;
  if (p1) std::memcpy(p1, pData, n1 < nSize ? n1 : nSize);
  if (p2 && n1 < nSize) std::memcpy(p2, pData + n1, (nSize - n1) < n2 ? (nSize - n1) : n2);
  m_pPrimary->Unlock(p1, n1, p2, n2);
  for (IDirectSoundBuffer*& pDup : m_apDuplicates) {
    if (FAILED(m_pDirectSound->DuplicateSoundBuffer(m_pPrimary, &pDup)) || !pDup) {
      pDup = nullptr;
      return FALSE;
    }
  }
  return TRUE;
}

// If the primary and the first duplicate are still playing, a third request starts the second
// duplicate. Sounds already running are not restarted.
void CZQWaveSound::Play(DWORD dwFlags) {
  if (!m_pPrimary) return;
  if (!IsPlaying(m_pPrimary)) {
    m_pPrimary->Play(0, 0, dwFlags);
    return;
  }
  for (IDirectSoundBuffer* p : m_apDuplicates) {
    if (p && !IsPlaying(p)) {
      p->Play(0, 0, dwFlags);
      return;
    }
  }
}

// ---- CZQMusicPlayer ------------------------------------------------------------------

int CZQMusicPlayer::Load() {
  Unload();
  m_hLibrary = m_pBackend->LoadMusicLibrary(CZQSoundManager::kMusicLibrary);
  if (!m_hLibrary) return 0;
  for (int i = 0; i < kEntryCount; ++i)
    m_apfn[i] = m_pBackend->MusicProc(m_hLibrary, kMusicExports[i]);
  // Without its start the library counts as absent.
  if (!m_apfn[kInit]) {
    Unload();
    return 0;
  }
  return CallAs<PFN_ZQMPInit>(m_apfn[kInit])();
}

int CZQMusicPlayer::IsValid() {
  if (!m_hLibrary || !m_apfn[kIsValid]) return 0;
  return CallAs<PFN_ZQMPIsValid>(m_apfn[kIsValid])();
}

// Hands the library a local copy of the name, cut to fit MAX_PATH; a null name becomes an empty
// one.
int CZQMusicPlayer::PlayFile(const char* pszFile, int nValue) {
  if (!m_apfn[kPlayFile]) return 0;
  char szName[MAX_PATH];
  CopyMusicName(szName, pszFile);
  return CallAs<PFN_ZQMPPlayFile>(m_apfn[kPlayFile])(szName, nValue);
}

int CZQMusicPlayer::StopPlayName(const char* pszFile) {
  if (!m_apfn[kStopPlayName]) return 0;
  char szName[MAX_PATH];
  CopyMusicName(szName, pszFile);
  return CallAs<PFN_ZQMPStopPlayName>(m_apfn[kStopPlayName])(szName);
}

int CZQMusicPlayer::CloseAll() {
  if (!m_apfn[kCloseAll]) return 0;
  return CallAs<PFN_ZQMPCloseAll>(m_apfn[kCloseAll])();
}

// The entry points lead into the library, so they are cleared along with it, and later calls
// return 0 instead of jumping into freed code.
void CZQMusicPlayer::Unload() {
  for (FARPROC& p : m_apfn) p = nullptr;
  if (m_hLibrary) m_pBackend->FreeMusicLibrary(m_hLibrary);
  m_hLibrary = nullptr;
}

// ---- CZQSoundManager -----------------------------------------------------------------

CZQSoundManager::CZQSoundManager(IZQSoundBackend* pBackend)
    : m_pBackend(pBackend ? pBackend : &ZQSystemSoundBackend()), m_music(m_pBackend) {}

CZQSoundManager::~CZQSoundManager() {
  ClearWaves();
  m_music.Unload();
}

// Cached effects and the music library must go while the old backend is still set: the effects
// hold its pointer, and the library has to be freed by the backend that loaded it.
void CZQSoundManager::SetBackend(IZQSoundBackend* pBackend) {
  ClearWaves();
  m_music.Unload();
  m_pBackend = pBackend ? pBackend : &ZQSystemSoundBackend();
  m_music.SetBackend(m_pBackend);
}

void CZQSoundManager::PlayResourceSound(UINT nId) {
  if (!m_bEnabled) return;
  // A null sound name stops what PlaySound is playing.
  m_pBackend->PlaySound(nullptr, nullptr, SND_PURGE);
  m_pBackend->PlaySound(MAKEINTRESOURCEA(nId), m_pBackend->ResourceModule(),
                        SND_RESOURCE | SND_ASYNC);
}

void CZQSoundManager::PlayFileSound(const char* pszPath) {
  if (!m_bEnabled || !pszPath) return;
  m_pBackend->PlaySound(nullptr, nullptr, SND_PURGE);
  m_pBackend->PlaySound(pszPath, nullptr, SND_FILENAME | SND_ASYNC);
}

// Runs from the last entry to the first, because RemoveWave shifts the later entries down; the
// indexes still to visit stay valid.
void CZQSoundManager::EvictSilent() {
  for (int i = int(m_waves.size()) - 1; i >= 0; --i) {
    CZQWaveSound* p = m_waves[size_t(i)];
    if (p->HasPrimary() && !p->IsAnyPlaying()) RemoveWave(i);
  }
}

int CZQSoundManager::FindWave(const CString& strKey) const {
  for (size_t i = 0; i < m_waves.size(); ++i)
    if (ZQEqualNoCase(m_waves[i]->GetKey(), strKey)) return int(i);
  return -1;
}

// Deletes the effect, which also cuts off its buffers, and closes the gap. Indexes above i change.
void CZQSoundManager::RemoveWave(int i) {
  delete m_waves[size_t(i)];
  m_waves.erase(m_waves.begin() + i);
}

void CZQSoundManager::ClearWaves() {
  for (CZQWaveSound* p : m_waves) delete p;
  m_waves.clear();
}

void CZQSoundManager::PlayWave(UINT nId, DWORD dwFlags) {
  // Done before the enabled test, so effects that have ended are freed even while sound is off. An
  // entry found below was therefore still sounding a moment ago; one that had fallen silent is
  // loaded anew.
  EvictSilent();
  const CString strKey = ZQWaveKey(m_pBackend->ResourceModule(), nId);
  if (!m_bEnabled) return;

  const int nFound = FindWave(strKey);
  if (nFound >= 0) {
    CZQWaveSound* p = m_waves[size_t(nFound)];
    // If the main window is gone, the entry is dropped and this request plays nothing.
    m_bLastReady = p->IsReady();
    if (m_bLastReady)
      p->Play(dwFlags);
    else
      RemoveWave(nFound);
    return;
  }

  CZQWaveSound* p = new CZQWaveSound(m_pBackend);
  m_bLastReady = p->Open();
  if (!m_bLastReady) {
    delete p;
    return;
  }
  p->SetKey(strKey);
  // A missing or unsupported resource isn't cached, so the next request tries it again.
  // m_bLastReady stays TRUE, as it tells only about the device and window.
  if (!p->LoadResource(nId)) {
    delete p;
    return;
  }
  if (m_waves.size() == m_waves.capacity()) m_waves.reserve(m_waves.capacity() + 10);
  // From here the cache owns the effect; RemoveWave or ClearWaves deletes it.
  m_waves.push_back(p);
  p->Play(dwFlags);
}

// Loads the library only when it doesn't report itself valid, then asks it again rather than
// relying on the result of Load.
BOOL CZQSoundManager::EnsureMusic() {
  if (!m_music.IsValid()) m_music.Load();
  return m_music.IsValid() != 0;
}

int CZQSoundManager::PlayMusic(const char* pszFile, int nValue) {
  if (!EnsureMusic()) return 0;
  return m_music.PlayFile(pszFile, nValue);
}

int CZQSoundManager::PlayMusicEx(const char* pszFile, int nValue) {
  if (!EnsureMusic()) return 0;
  return m_music.PlayFile(pszFile, nValue);
}

// Doesn't load the library: without a valid one there is no music to stop.
void CZQSoundManager::StopMusic(const char* pszFile) {
  if (m_music.IsValid()) m_music.StopPlayName(pszFile);
}

void CZQSoundManager::CloseAllMusic() {
  if (m_music.IsValid()) m_music.CloseAll();
}

int CZQSoundManager::PlayVoice(int nId, BOOL bFemale, const char* pszExeDir, CString& strLastVoice,
                               char* pszBuf, int nLen) {
  if (!pszBuf || nLen <= 0 || !pszExeDir) return 0;
  char szSection[16];
  std::snprintf(szSection, sizeof szSection, "%d", nId);
  const std::string strIni = std::string(pszExeDir) + "\\sound.ini";
  char szList[1024] = {};
  ::GetPrivateProfileStringA(szSection, bFemale ? "FEMALE" : "MALE", "", szList, sizeof szList,
                             strIni.c_str());
  const std::vector<std::string> entries = SplitList(szList);
  const int n = int(entries.size());
  if (n == 0) return 0;

  // Builds the path of entry k, counted from 1. Refuses a path that wouldn't fit the caller's
  // buffer with its closing zero, so a cut path is never returned.
  auto pathOf = [&](int k, std::string* pOut) {
    char szPath[MAX_PATH * 2];
    const int w =
        std::snprintf(szPath, sizeof szPath, bFemale ? "%s\\sound\\女\\%s" : "%s\\sound\\男\\%s",
                      pszExeDir, entries[size_t(k - 1)].c_str());
    if (w < 0 || w >= nLen || size_t(w) >= sizeof szPath) return false;
    *pOut = szPath;
    return true;
  };
  int k = m_pBackend->RandomPick(n);
  if (k < 1 || k > n) k = 1;
  std::string path;
  if (!pathOf(k, &path) || !FileExists(path.c_str())) return 0;
  // The picked voice was the last one, so the next entry is taken, wrapping at the end: with n =
  // 3, k = 3 becomes 3 % 3 + 1 = 1. A single entry gives 0 instead of a repeat.
  if (strLastVoice == path.c_str()) {
    if (n == 1) return 0;
    k = k % n + 1;
    if (!pathOf(k, &path) || !FileExists(path.c_str())) return 0;
  }
  // Reached only on success, so a failed call leaves both the last voice and the buffer as they
  // were.
  strLastVoice = path.c_str();
  std::snprintf(pszBuf, size_t(nLen), "%s", path.c_str());
  return 1;
}
