// A sound backend that plays nothing and records what the sound manager asks
// for: PlaySound calls, DirectSound objects with buffers that stay "playing"
// until the test ends them, and a music library of recording entry points.
// Thread-safe: the countdown clock plays from its own thread.
#pragma once

#include "framework/services/zq_sound_manager.h"
#include "outside/zqmpdll/zqmpdll.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// A PCM (or, with nFormatTag other than 1, a compressed) WAVE file in memory.
inline std::string MakeWaveFile(int nSamples = 64, WORD nFormatTag = 1) {
  // Appends v low byte first, as RIFF fields require whatever the host's byte order: 16000
  // (0x3E80) becomes 80 3E 00 00.
  auto u32 = [](std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [](std::string& s, uint16_t v) {
    s += char(v & 0xFF);
    s += char(v >> 8);
  };
  // The six fields come to 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes, the size of a plain PCM format chunk.
  // Another nFormatTag changes just the tag; the remaining fields and the samples stay as they
  // are.
  std::string fmt;
  u16(fmt, nFormatTag);
  u16(fmt, 1);      // mono
  u32(fmt, 8000);   // samples per second
  u32(fmt, 16000);  // bytes per second
  u16(fmt, 2);      // block align
  u16(fmt, 16);     // bits per sample
  // Two bytes per 16-bit mono sample, so the data length stays even and the chunk needs no pad
  // byte.
  std::string data(size_t(nSamples) * 2, '\x10');
  std::string body = "WAVE";
  body += "fmt ";
  u32(body, uint32_t(fmt.size()));
  body += fmt;
  body += "data";
  u32(body, uint32_t(data.size()));
  body += data;
  std::string file = "RIFF";
  // The RIFF size leaves out its own 8-byte header. With 64 samples the body is 4 + 8 + 16 + 8 +
  // 128 = 164 bytes and the returned file is 172.
  u32(file, uint32_t(body.size()));
  return file + body;
}

// The fakes hold a pointer to the backend, and the backend creates them, so the bodies that touch
// its members follow its definition further down.
class CRecordingSoundBackend;

// One buffer: Play makes it "playing" until End().
class CFakeSoundBuffer : public IDirectSoundBuffer {
 public:
  // Starts with one reference, which belongs to whoever receives the pointer. The constructor does
  // not register the buffer: its creator must raise m_nLiveObjects and add it to m_buffers,
  // because Release undoes both. pOwner is not owned and must outlive the buffer.
  CFakeSoundBuffer(CRecordingSoundBackend* pOwner, int nIndex, DWORD nBytes)
      : m_pOwner(pOwner), m_nIndex(nIndex), m_data(nBytes) {}

  STDMETHOD(QueryInterface)(REFIID, LPVOID* ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++m_nRefs; }
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(GetCaps)(LPDSBCAPS) override { return E_NOTIMPL; }
  STDMETHOD(GetCurrentPosition)(LPDWORD, LPDWORD) override { return E_NOTIMPL; }
  STDMETHOD(GetFormat)(LPWAVEFORMATEX, DWORD, LPDWORD) override { return E_NOTIMPL; }
  STDMETHOD(GetVolume)(LPLONG) override { return E_NOTIMPL; }
  STDMETHOD(GetPan)(LPLONG) override { return E_NOTIMPL; }
  STDMETHOD(GetFrequency)(LPDWORD) override { return E_NOTIMPL; }
  // No time passes for a fake buffer, so it reports playing from Play until Stop, or until the
  // test calls End.
  STDMETHOD(GetStatus)(LPDWORD pdwStatus) override {
    *pdwStatus = m_bPlaying ? DSBSTATUS_PLAYING : 0;
    return DS_OK;
  }
  STDMETHOD(Initialize)(LPDIRECTSOUND, LPCDSBUFFERDESC) override { return E_NOTIMPL; }
  // Hands out m_data itself as one region from its first byte, whatever offset is asked for, with
  // the length cut to the buffer: asking for 200 bytes of a 128-byte buffer gives 128. There is no
  // wrap-around, so the second region is empty.
  STDMETHOD(Lock)
  (DWORD, DWORD nBytes, LPVOID* pp1, LPDWORD pn1, LPVOID* pp2, LPDWORD pn2, DWORD) override {
    *pp1 = m_data.data();
    *pn1 = nBytes < m_data.size() ? nBytes : DWORD(m_data.size());
    if (pp2) *pp2 = nullptr;
    if (pn2) *pn2 = 0;
    return DS_OK;
  }
  STDMETHOD(Play)(DWORD, DWORD, DWORD) override;
  STDMETHOD(SetCurrentPosition)(DWORD) override { return DS_OK; }
  STDMETHOD(SetFormat)(LPCWAVEFORMATEX) override { return E_NOTIMPL; }
  STDMETHOD(SetVolume)(LONG) override { return DS_OK; }
  STDMETHOD(SetPan)(LONG) override { return DS_OK; }
  STDMETHOD(SetFrequency)(DWORD) override { return DS_OK; }
  STDMETHOD(Stop)() override {
    m_bPlaying = false;
    return DS_OK;
  }
  // Nothing to copy back: the caller wrote straight into m_data through the pointer from Lock.
  STDMETHOD(Unlock)(LPVOID, DWORD, LPVOID, DWORD) override { return DS_OK; }
  STDMETHOD(Restore)() override { return DS_OK; }

  void End() { m_bPlaying = false; }
  const std::vector<BYTE>& Data() const { return m_data; }

 private:
  // Private, so a buffer cannot live on the stack or be deleted from outside; it goes away through
  // Release.
  virtual ~CFakeSoundBuffer() = default;
  CRecordingSoundBackend* m_pOwner;
  int m_nIndex;  // 0 primary, 1..8 duplicates
  std::vector<BYTE> m_data;
  ULONG m_nRefs = 1;
  bool m_bPlaying = false;
};

// Makes the fake buffers and reports to the backend. Its reference count is separate from theirs:
// releasing it leaves its buffers alive, each still counted in m_nLiveObjects.
class CFakeDirectSound : public IDirectSound {
 public:
  explicit CFakeDirectSound(CRecordingSoundBackend* pOwner) : m_pOwner(pOwner) {}
  STDMETHOD(QueryInterface)(REFIID, LPVOID* ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++m_nRefs; }
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(CreateSoundBuffer)(LPCDSBUFFERDESC pDesc, LPDIRECTSOUNDBUFFER* pp, LPUNKNOWN) override;
  STDMETHOD(GetCaps)(LPDSCAPS) override { return E_NOTIMPL; }
  STDMETHOD(DuplicateSoundBuffer)(LPDIRECTSOUNDBUFFER pOriginal, LPDIRECTSOUNDBUFFER* pp) override;
  STDMETHOD(SetCooperativeLevel)(HWND hWnd, DWORD dwLevel) override;
  STDMETHOD(Compact)() override { return DS_OK; }
  STDMETHOD(GetSpeakerConfig)(LPDWORD) override { return E_NOTIMPL; }
  STDMETHOD(SetSpeakerConfig)(DWORD) override { return E_NOTIMPL; }
  STDMETHOD(Initialize)(LPCGUID) override { return DS_OK; }

 private:
  virtual ~CFakeDirectSound() = default;
  CRecordingSoundBackend* m_pOwner;
  ULONG m_nRefs = 1;
  // Counts attempts, including a failed one, and restarts with each new DirectSound object. It
  // also supplies the duplicate's index.
  int m_nDuplicates = 0;
};

// Stands in for the system under the sound manager. Tests set the public fields beforehand to
// choose results and failures, then read the recorded lines and counters. The fakes it hands out
// keep a bare pointer to it, so it must outlive them.
class CRecordingSoundBackend : public IZQSoundBackend {
 public:
  // Without a module the resource module and its WAVE resources are the
  // system's (the probe plays the resource library's effects this way).
  explicit CRecordingSoundBackend(HMODULE hModule = reinterpret_cast<HMODULE>(0x10000000))
      : m_hModule(hModule) {}

  // ---- settings ----
  HMODULE m_hModule;
  // A made-up handle that the fakes just test for null; set it to null to have SetCooperativeLevel
  // record "none".
  HWND m_hMainWnd = reinterpret_cast<HWND>(0x1234);
  // FindWave returns pointers into these strings, so leave an entry unchanged while a caller may
  // still be reading it.
  std::map<UINT, std::string> m_waves;  // WAVE id → file bytes (fake module only)
  bool m_bFailCreate = false;
  bool m_bFailCooperative = false;
  // 0 means no failure, since the count it is compared with is already at least 1.
  int m_nFailDuplicateAt = 0;  // 1..8: that duplicate fails
  bool m_bMusicPresent = false;
  std::vector<std::string> m_musicMissing;  // exports the fake library lacks
  int m_nMusicInitResult = 1;
  int m_nPick = 1;  // RandomPick's answer (clamped by the manager); 0: random
  // Called for every recorded line (the probe prints them).
  std::function<void(const std::string&)> m_fnOnLine;

  // ---- what happened ----
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_lines;
  }
  void Clear() {
    std::lock_guard<std::mutex> g(m_lock);
    m_lines.clear();
  }
  int m_nDirectSounds = 0;  // created
  int m_nLiveObjects = 0;   // DirectSound objects and buffers not yet released
  int m_nMusicLoads = 0;
  // Not owned. Release takes a buffer out before deleting it, so pointers left here can still be
  // used by EndAll.
  std::vector<CFakeSoundBuffer*> m_buffers;  // every buffer made, for End()

  // All effects end.
  void EndAll() {
    for (CFakeSoundBuffer* p : m_buffers) p->End();
  }

  // The callback is copied under the lock but called after it is released. The mutex is not
  // recursive, so a callback that used Lines or Clear would otherwise deadlock.
  void Record(const std::string& line) {
    std::function<void(const std::string&)> fn;
    {
      std::lock_guard<std::mutex> g(m_lock);
      m_lines.push_back(line);
      fn = m_fnOnLine;
    }
    if (fn) fn(line);
  }

  // ---- IZQSoundBackend ----
  BOOL PlaySound(LPCSTR pszSound, HMODULE hModule, DWORD dwFlags) override {
    char buf[MAX_PATH + 64];
    // The order of the tests matters: with SND_RESOURCE the pointer carries a number, not text,
    // and must not reach a %s. Id 5 from this module with SND_ASYNC gives "PlaySound resource 5
    // module async".
    if (!pszSound)
      std::snprintf(buf, sizeof buf, "PlaySound stop%s", (dwFlags & SND_PURGE) ? " purge" : "");
    else if (dwFlags & SND_RESOURCE)
      std::snprintf(buf, sizeof buf, "PlaySound resource %u %s%s",
                    unsigned(reinterpret_cast<uintptr_t>(pszSound)),
                    hModule == ResourceModule() ? "module" : "other",
                    (dwFlags & SND_ASYNC) ? " async" : "");
    else
      std::snprintf(buf, sizeof buf, "PlaySound file %s%s", pszSound,
                    (dwFlags & SND_ASYNC) ? " async" : "");
    Record(buf);
    return TRUE;
  }
  HMODULE ResourceModule() override {
    return m_hModule ? m_hModule : ZQSystemSoundBackend().ResourceModule();
  }
  BOOL FindWave(HMODULE hModule, UINT nId, const void** ppData, DWORD* pnSize) override {
    if (!m_hModule) return ZQSystemSoundBackend().FindWave(hModule, nId, ppData, pnSize);
    auto it = m_waves.find(nId);
    // A foreign module or an unknown id fails and leaves both outputs untouched.
    if (hModule != m_hModule || it == m_waves.end()) return FALSE;
    *ppData = it->second.data();
    *pnSize = DWORD(it->second.size());
    return TRUE;
  }
  HWND MainWindow() override { return m_hMainWnd; }
  HRESULT CreateDirectSound(IDirectSound** pp) override {
    // Fails before the counters move, so m_nDirectSounds counts objects really made.
    // m_nLiveObjects falls again on the final Release, so a test can check for leaks by expecting
    // 0.
    if (m_bFailCreate) return DSERR_NODRIVER;
    ++m_nDirectSounds;
    ++m_nLiveObjects;
    *pp = new CFakeDirectSound(this);
    return DS_OK;
  }
  HMODULE LoadMusicLibrary(const char* pszFileName) override {
    // Counted and recorded even when the library is set as absent, so a test can see repeated
    // attempts. The handle returned is just a non-null token; MusicProc and FreeMusicLibrary
    // ignore it.
    ++m_nMusicLoads;
    Record(std::string("LoadLibrary ") + pszFileName);
    return m_bMusicPresent ? reinterpret_cast<HMODULE>(0x20000000) : nullptr;
  }
  FARPROC MusicProc(HMODULE, const char* pszExport) override;
  void FreeMusicLibrary(HMODULE) override { Record("FreeLibrary"); }
  // The random case gives 1..n: with n = 8, a rand() of 13 gives 13 % 8 + 1 = 6. There n must not
  // be 0.
  int RandomPick(int n) override { return m_nPick > 0 ? m_nPick : std::rand() % n + 1; }

  // The backend the fake library's entry points report to.
  static CRecordingSoundBackend*& Current() {
    // The library's entry points are plain functions with no context argument, so they find their
    // backend here. It is returned by reference so that MusicProc can set it, and that backend
    // must still exist when an entry point is called.
    static CRecordingSoundBackend* s_p = nullptr;
    return s_p;
  }

 private:
  std::mutex m_lock;
  std::vector<std::string> m_lines;
};

// On the last reference the buffer leaves the owner's count and list before it is deleted, so
// EndAll cannot reach a dead object.
inline ULONG CFakeSoundBuffer::Release() {
  if (--m_nRefs) return m_nRefs;
  --m_pOwner->m_nLiveObjects;
  for (auto& p : m_pOwner->m_buffers)
    if (p == this) p = nullptr;
  std::vector<CFakeSoundBuffer*>& v = m_pOwner->m_buffers;
  // The index stays put after an erase, because the next element has moved into that slot.
  for (size_t i = 0; i < v.size();)
    if (!v[i])
      v.erase(v.begin() + long(i));
    else
      ++i;
  delete this;
  return 0;
}

inline HRESULT CFakeSoundBuffer::Play(DWORD, DWORD, DWORD dwFlags) {
  m_bPlaying = true;
  char buf[64];
  std::snprintf(buf, sizeof buf, "Play buffer %d flags %lu", m_nIndex,
                static_cast<unsigned long>(dwFlags));
  m_pOwner->Record(buf);
  return DS_OK;
}

inline ULONG CFakeDirectSound::Release() {
  if (--m_nRefs) return m_nRefs;
  --m_pOwner->m_nLiveObjects;
  delete this;
  return 0;
}

inline HRESULT CFakeDirectSound::CreateSoundBuffer(LPCDSBUFFERDESC pDesc, LPDIRECTSOUNDBUFFER* pp,
                                                   LPUNKNOWN) {
  char buf[96];
  // The format shows as 0 when the description has none, as for a primary buffer, whose format
  // pointer DirectSound requires to be null.
  std::snprintf(buf, sizeof buf, "CreateSoundBuffer flags 0x%lX bytes %lu format %u",
                static_cast<unsigned long>(pDesc->dwFlags),
                static_cast<unsigned long>(pDesc->dwBufferBytes),
                unsigned(pDesc->lpwfxFormat ? pDesc->lpwfxFormat->wFormatTag : 0));
  m_pOwner->Record(buf);
  auto* p = new CFakeSoundBuffer(m_pOwner, 0, pDesc->dwBufferBytes);
  ++m_pOwner->m_nLiveObjects;
  m_pOwner->m_buffers.push_back(p);
  *pp = p;
  return DS_OK;
}

inline HRESULT CFakeDirectSound::DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER pOriginal,
                                                      LPDIRECTSOUNDBUFFER* pp) {
  // With m_nFailDuplicateAt = 3, attempts 1 and 2 succeed, 3 returns DSERR_OUTOFMEMORY, and 4
  // succeeds with index 4.
  ++m_nDuplicates;
  if (m_nDuplicates == m_pOwner->m_nFailDuplicateAt) return DSERR_OUTOFMEMORY;
  // The cast relies on pOriginal being one of these fakes. The duplicate takes its size but not
  // its bytes, so its own data starts zeroed.
  auto* pSource = static_cast<CFakeSoundBuffer*>(pOriginal);
  auto* p = new CFakeSoundBuffer(m_pOwner, m_nDuplicates, DWORD(pSource->Data().size()));
  ++m_pOwner->m_nLiveObjects;
  m_pOwner->m_buffers.push_back(p);
  *pp = p;
  return DS_OK;
}

inline HRESULT CFakeDirectSound::SetCooperativeLevel(HWND hWnd, DWORD dwLevel) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "SetCooperativeLevel %s %lu", hWnd ? "window" : "none",
                static_cast<unsigned long>(dwLevel));
  // Recorded before the result is chosen, so a refused call shows up in the lines too.
  m_pOwner->Record(buf);
  return m_pOwner->m_bFailCooperative ? DSERR_INVALIDPARAM : DS_OK;
}

// ---- the fake music library's entry points ----
namespace recording_music {
inline int ZQMP_CALL Init() {
  CRecordingSoundBackend::Current()->Record("ZQMPInit");
  return CRecordingSoundBackend::Current()->m_nMusicInitResult;
}
// Gives the same result as Init but records nothing, so validity checks do not appear in the
// expected lines.
inline int ZQMP_CALL IsValid() { return CRecordingSoundBackend::Current()->m_nMusicInitResult; }
inline int ZQMP_CALL PlayFile(const char* pszFile, int nValue) {
  CRecordingSoundBackend::Current()->Record("ZQMPPlayFile " + std::string(pszFile) + " " +
                                            std::to_string(nValue));
  return 1;
}
inline int ZQMP_CALL StopPlayName(const char* pszFile) {
  CRecordingSoundBackend::Current()->Record("ZQMPStopPlayName " + std::string(pszFile));
  return 1;
}
inline int ZQMP_CALL CloseAll() {
  CRecordingSoundBackend::Current()->Record("ZQMPCloseAll");
  return 1;
}
}  // namespace recording_music

inline FARPROC CRecordingSoundBackend::MusicProc(HMODULE, const char* pszExport) {
  // Set before the lookup, so the backend asked most recently for an export is the one the entry
  // points report to.
  Current() = this;
  // Checked first, so a listed name is reported missing even though the fake implements it.
  for (const std::string& s : m_musicMissing)
    if (s == pszExport) return nullptr;
  // Erases the differing signatures into FARPROC; the caller must cast back to the exact type and
  // calling convention before calling.
  auto as = [](auto pfn) { return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(pfn)); };
  const std::string name(pszExport);
  if (name == "ZQMPInit") return as(&recording_music::Init);
  if (name == "ZQMPIsValid") return as(&recording_music::IsValid);
  if (name == "ZQMPPlayFile") return as(&recording_music::PlayFile);
  if (name == "ZQMPStopPlayName") return as(&recording_music::StopPlayName);
  if (name == "ZQMPCloseAll") return as(&recording_music::CloseAll);
  return nullptr;
}
