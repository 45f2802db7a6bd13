// Ids of the resource library that its own code and its .rc files share; also read
// by windres, so only #define lines here.
#pragma once

#define IDC_STATIC (-1)

// The rules dialogs the lobby shows through GetProperty and ShowProperty.
#define IDD_RULES_SET 186
#define IDD_RULES_VIEW 207
#define IDC_ROUND_SCORING 1001
#define IDC_ROUNDS 1004
#define IDC_RECORD_SCORE 1066
#define IDC_CHAT_MODE 1068
#define IDC_SECONDS 1069

// Dialog initialisation data (DLGINIT) and its message that adds a combo box item.
#define RT_ZQ_DLGINIT 240
#define ZQ_DLGINIT_ADDSTRING 0x0403
