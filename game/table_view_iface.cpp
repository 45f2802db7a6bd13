/*
 * Hands sound requests to the Windows PlaySoundA call or to the shared g_soundManager, dropping
 * file and music requests that have a null path.
 */
#include "game/table_view_iface.h"

#include "framework/services/zq_sound_manager.h"

#include "afx/module.h"

#include <mmsystem.h>

void CZQGameSounds::PlayResource(UINT nId) {
  ::PlaySoundA(MAKEINTRESOURCEA(nId), AfxGetResourceHandle(), SND_RESOURCE | SND_ASYNC);
}

// PlaySoundA takes a null name as an order to stop the current sound, hence the test.
void CZQGameSounds::PlayFile(const char* pszPath) {
  if (pszPath) ::PlaySoundA(pszPath, nullptr, SND_FILENAME | SND_ASYNC);
}

void CZQGameSounds::PlayCachedWave(UINT nId) { g_soundManager.PlayWave(nId, 0); }

void CZQGameSounds::PlayMusic(const char* pszFile, int nValue) {
  if (pszFile) g_soundManager.PlayMusic(pszFile, nValue);
}

void CZQGameSounds::StopMusic(const char* pszFile) {
  if (pszFile) g_soundManager.StopMusic(pszFile);
}

void CZQGameSounds::CloseAllMusic() { g_soundManager.CloseAllMusic(); }

void CZQGameSounds::SetEnabled(BOOL bEnabled) { g_soundManager.SetEnabled(bEnabled); }
