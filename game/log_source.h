// The source names of the program's log lines: a line's "%s(%d)" takes the
// name of the part of the program that writes it and the line number there.
// Parts with no name of their own (the document, the rules, the connection)
// give their source file's name without folders.
#pragma once

constexpr char kLogApp[] = "Vorl";               // the application object
constexpr char kLogTicket[] = "TicketTransfer";  // the ticket request
constexpr char kLogGameView[] = "GameView";      // the table view
constexpr char kLogSetupDlg[] = "SetupDlg";      // the setup dialog
constexpr char kLogMainFrm[] = "MainFrm";        // the main frame

// The two values of "%s(%d)": ZQ_LOGPOS(kLogGameView), or ZQ_LOGFILE.
#define ZQ_LOGPOS(source) source, __LINE__
#define ZQ_LOGFILE __FILE_NAME__, __LINE__
