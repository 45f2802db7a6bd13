#include "game/table_view_iface.h"

#include "afx/module.h"

#include <mmsystem.h>

void CZQGameSounds::PlayResource(UINT nId) {
  ::PlaySoundA(MAKEINTRESOURCEA(nId), AfxGetResourceHandle(), SND_RESOURCE | SND_ASYNC);
}

void CZQGameSounds::PlayFile(const char* pszPath) {
  if (pszPath) ::PlaySoundA(pszPath, nullptr, SND_FILENAME | SND_ASYNC);
}
