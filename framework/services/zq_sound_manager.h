// Everything audible: WAVE resources and sound files through PlaySound, effects
// that may overlap themselves through a small cache of DirectSound buffers, the
// announcing voices chosen from "sound.ini", and the background music of the
// outside music library "ZQMPDll.dll".
//   IZQSoundBackend   the system calls the manager makes (tests record them)
//   CZQWaveSound      one cached effect: a primary buffer and 8 duplicates
//   CZQMusicPlayer    the binding of the music library
//   CZQSoundManager   the one global manager (g_soundManager)
#pragma once

#include "afx/cstring.h"

#include <windows.h>

#include <mmsystem.h>
// after the multimedia header, which declares its wave formats
#include <dsound.h>

#include <atomic>
#include <string>
#include <vector>

// The calls to the system and to the music library. The manager owns none of
// the objects it is handed; the default backend makes the real calls.
class IZQSoundBackend {
 public:
  virtual ~IZQSoundBackend() = default;

  // ::PlaySound of the multimedia library.
  virtual BOOL PlaySound(LPCSTR pszSound, HMODULE hModule, DWORD dwFlags) = 0;
  // The module WAVE resources come from (the resource library once loaded).
  virtual HMODULE ResourceModule() = 0;
  // The bytes of WAVE resource nId in hModule, or FALSE. They stay the module's.
  virtual BOOL FindWave(HMODULE hModule, UINT nId, const void** ppData, DWORD* pnSize) = 0;
  // The main window, or none; effects need it for their cooperative level.
  virtual HWND MainWindow() = 0;
  // DirectSoundCreate on the default device.
  virtual HRESULT CreateDirectSound(IDirectSound** ppDirectSound) = 0;
  // The music library, loaded by its full path in the program's folder, or none.
  virtual HMODULE LoadMusicLibrary(const char* pszFileName) = 0;
  virtual FARPROC MusicProc(HMODULE hLibrary, const char* pszExport) = 0;
  virtual void FreeMusicLibrary(HMODULE hLibrary) = 0;
  // A pick 1..n (n > 0) for the voices.
  virtual int RandomPick(int n) = 0;
};

// The real calls.
IZQSoundBackend& ZQSystemSoundBackend();

// The cache key of an effect: "%d_%d" with the module handle (signed decimal)
// and the WAVE id.
CString ZQWaveKey(HMODULE hModule, UINT nId);

// One cached effect: up to nine plays of it sound at once.
class CZQWaveSound {
 public:
  enum { kDuplicates = 8 };

  explicit CZQWaveSound(IZQSoundBackend* pBackend);
  virtual ~CZQWaveSound();
  CZQWaveSound(const CZQWaveSound&) = delete;
  CZQWaveSound& operator=(const CZQWaveSound&) = delete;

  // attributes
  const CString& GetKey() const { return m_strKey; }
  BOOL HasPrimary() const { return m_pPrimary != nullptr; }
  BOOL IsCreateFailed() const { return m_bCreateFailed; }
  // Some buffer of the effect reports DSBSTATUS_PLAYING.
  BOOL IsAnyPlaying() const;

  // operations
  // The DirectSound object and its cooperative level on the main window; the
  // ready flag.
  BOOL Open();
  void SetKey(const CString& strKey) { m_strKey = strKey; }
  // WAVE nId of the resource module into the primary buffer and its duplicates:
  // 1, or 0 on any failure (only PCM is accepted).
  int LoadResource(UINT nId);
  // The first silent buffer plays; with all nine playing, nothing happens.
  void Play(DWORD dwFlags);
  // 1 when the main window exists (sets the ready flag).
  int IsReady();

  // implementation
 private:
  BOOL CreateBuffers(const WAVEFORMATEX& format, const BYTE* pData, DWORD nSize);
  static BOOL IsPlaying(IDirectSoundBuffer* pBuffer);
  void Release();

  IZQSoundBackend* m_pBackend;
  IDirectSound* m_pDirectSound = nullptr;
  IDirectSoundBuffer* m_pPrimary = nullptr;
  IDirectSoundBuffer* m_apDuplicates[kDuplicates] = {};
  BOOL m_bReady = FALSE;
  BOOL m_bCreateFailed = FALSE;
  CString m_strKey;
};

// Music through "ZQMPDll.dll" (see outside/zqmpdll/zqmpdll.h for its exports).
class CZQMusicPlayer {
 public:
  explicit CZQMusicPlayer(IZQSoundBackend* pBackend) : m_pBackend(pBackend) {}
  ~CZQMusicPlayer() { Unload(); }
  CZQMusicPlayer(const CZQMusicPlayer&) = delete;
  CZQMusicPlayer& operator=(const CZQMusicPlayer&) = delete;

  // The library and its entry points, then ZQMPInit: its result, 0 when the
  // library or ZQMPInit is missing.
  int Load();
  // ZQMPIsValid's result; 0 when it is missing.
  int IsValid();
  int PlayFile(const char* pszFile, int nValue);
  int StopPlayName(const char* pszFile);
  int CloseAll();
  void Unload();
  // Only while unloaded.
  void SetBackend(IZQSoundBackend* pBackend) { m_pBackend = pBackend; }
  BOOL IsLoaded() const { return m_hLibrary != nullptr; }

 private:
  enum Entry {
    kInit,
    kIsValid,
    kPlayFile,
    kStopPlayName,
    kStopPlayID,
    kCloseAll,
    kDeleteMusic,
    kSetVolume,
    kSetMute,
    kGetMute,
    kSetVolumeF,
    kSetVolumeD,
    kEntryCount
  };

  IZQSoundBackend* m_pBackend;
  HMODULE m_hLibrary = nullptr;
  FARPROC m_apfn[kEntryCount] = {};
};

class CZQSoundManager {
 public:
  // The music library's file name, in the program's folder.
  static const char* const kMusicLibrary;  // "ZQMPDll.dll"

  // Without a backend: the system's.
  explicit CZQSoundManager(IZQSoundBackend* pBackend = nullptr);
  virtual ~CZQSoundManager();
  CZQSoundManager(const CZQSoundManager&) = delete;
  CZQSoundManager& operator=(const CZQSoundManager&) = delete;

  // attributes
  BOOL IsEnabled() const { return m_bEnabled; }
  void SetEnabled(BOOL bEnabled) { m_bEnabled = bEnabled; }
  // The readiness the last PlayWave found.
  BOOL GetLastReady() const { return m_bLastReady; }
  int GetWaveCount() const { return int(m_waves.size()); }
  const CZQWaveSound* GetWave(int i) const { return m_waves[size_t(i)]; }
  IZQSoundBackend* GetBackend() const { return m_pBackend; }
  // Tests swap the backend; none restores the system's. Drops the cache and
  // the music library first.
  void SetBackend(IZQSoundBackend* pBackend);

  // operations
  // When enabled: the current sound stops and WAVE nId of the resource module
  // plays asynchronously.
  void PlayResourceSound(UINT nId);
  // When enabled: the current sound stops and the file plays asynchronously.
  void PlayFileSound(const char* pszPath);
  // WAVE nId through the cache; dwFlags go to the buffer's Play.
  void PlayWave(UINT nId, DWORD dwFlags = 0);

  // The library's result; 0 when it is absent (it is tried again next time).
  int PlayMusic(const char* pszFile, int nValue);
  int PlayMusicEx(const char* pszFile, int nValue);
  void StopMusic(const char* pszFile);
  void CloseAllMusic();

  // The voice for a play or event nId: "sound.ini" in pszExeDir, section "%d",
  // key "FEMALE" or "MALE"; a random entry of that comma list, under
  // "sound\女" or "sound\男". Not the one in strLastVoice when another exists.
  // 1 with the path in the buffer (and in strLastVoice), else 0.
  int PlayVoice(int nId, BOOL bFemale, const char* pszExeDir, CString& strLastVoice, char* pszBuf,
                int nLen);

  // implementation
 private:
  void EvictSilent();
  int FindWave(const CString& strKey) const;
  void RemoveWave(int i);
  void ClearWaves();
  BOOL EnsureMusic();

  IZQSoundBackend* m_pBackend;
  // Read by the countdown clock's thread too.
  std::atomic<BOOL> m_bEnabled{TRUE};
  // Grows by 10 entries at a time.
  std::vector<CZQWaveSound*> m_waves;
  BOOL m_bLastReady = FALSE;
  CZQMusicPlayer m_music;
};

// The program's one sound manager, from static construction to process exit.
extern CZQSoundManager g_soundManager;
