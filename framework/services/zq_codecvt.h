// The code-page converter: bound at start-up when the resource library names
// the program's code page (string 29936).
#pragma once

#include "outside/zq_outside_api.h"

#include <windows.h>

// The resource library's string 29936 as the program's code page; binds
// "codecvt.dll" once. TRUE when the converter is bound.
BOOL LoadCodeConverter();
BOOL ZQIsCodeConverterBound();
// The program's code page: string 29936 of the resource library LoadCodeConverter
// read last, 0 when it had none.
UINT ZQGetProgramCodePage();
// The raw export; none when the converter is absent. Its destination must hold
// 4 x strlen(source) + 1 bytes: callers with a smaller field use ZQTranStrCodePage.
PFN_TranStrCodePage ZQGetTranStrCodePage();
// Converts into a destination of nDestSize bytes, cut between whole characters
// of the target code page; without the converter, or when conversion fails,
// the text is copied unchanged (cut the same way). Returns the length.
int ZQTranStrCodePage(const char* pszSource, char* pszDest, int nDestSize, UINT nFromCodePage,
                      UINT nToCodePage);
