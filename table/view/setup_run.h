// The setup dialog as the table view runs it: its ids and one call. The dialog's
// class itself (setup_dlg.h) stays out of the view's sources, whose table
// geometry does not mix with the skinned windows' own.
#pragma once

#include <windows.h>

class CWnd;
class CZendralDoc;

constexpr UINT IDD_ZQ_SETUP = 155;
constexpr UINT IDC_ZQ_SOUND_ON = 1045, IDC_ZQ_SOUND_OFF = 1046;
constexpr UINT IDC_ZQ_GIF_ON = 1047, IDC_ZQ_GIF_OFF = 1048;
constexpr UINT IDC_ZQ_MUSIC_ON = 1049, IDC_ZQ_MUSIC_OFF = 1050;
constexpr const char* kZQSetupSkinName = "Setup";

// Runs the setup dialog modally over pParent with the three switches (1 on,
// 0 off) in and out; the dialog's result (IDOK when confirmed).
int ZQRunSetupDialog(CZendralDoc* pDoc, CWnd* pParent, int* pnSound, int* pnGif, int* pnMusic);
