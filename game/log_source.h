// The source names of the program's log lines: a line's "%s(%d)" takes the
// name of the part of the program that writes it and the line number there.
#pragma once

constexpr char kLogApp[] = "Vorl";               // the application object
constexpr char kLogTicket[] = "TicketTransfer";  // the ticket request
constexpr char kLogDoc[] = "ZendralDoc";         // the game document
constexpr char kLogRules[] = "ZendralRules";     // the card rules and the hint search
constexpr char kLogGameView[] = "GameView";      // the table view
constexpr char kLogSetupDlg[] = "SetupDlg";      // the setup dialog
constexpr char kLogMainFrm[] = "MainFrm";        // the main frame

// The two values of "%s(%d)": ZQ_LOGPOS(kLogDoc).
#define ZQ_LOGPOS(source) source, __LINE__
