// The common dialogs the layer shows (open a file, printer set-up and choice),
// bound at their first use: comdlg32 brings the printing stack along, and a
// program that shows none of these dialogs never maps it.
#pragma once

#include <windows.h>

#include <commdlg.h>

// As GetOpenFileNameA and PrintDlgA; FALSE when the library cannot be bound.
BOOL AfxGetOpenFileName(OPENFILENAMEA* pOfn);
BOOL AfxPrintDlg(PRINTDLGA* pPd);
