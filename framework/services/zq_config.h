// Configuration look-ups: the lobby's registry strings, the shared folder and
// its language ini "LangRsc.ini", the port-80 relay ports, the screen size.
// Every look-up reads afresh; none keeps a file open.
#pragma once

#include "afx/cstring.h"

#include <windows.h>

#include <string>

// The lobby's key of machine-wide settings; its value "Path" is the shared folder.
constexpr char ZQ_SHARE_KEY[] = "Software\\Brennolux\\Game\\Share";

int GetFullScreenWidth();
int GetFullScreenHeight();

// A text value of an HKCU subkey (at most 1,024 bytes), else the default (none: empty).
CString GetRegString(const char* pszSubKey, const char* pszValueName, const char* pszDefault);
// The shared folder written by the lobby; empty when it is not set.
std::string ZQGetShareFolder();

// Section "URL" of LangRsc.ini in the shared folder (at most 255 characters).
CString GetLangRscUrl(const char* pszKey);
// Section "String", key "<id>" (at most 1,023 characters).
CString GetLangRscString(int nTextId);

// The port-80 relay port of a server port, 0 when there is none.
int GetP80Port(int nServerPort);
// The same, seen from a given program folder.
int ZQP80PortFrom(const char* pszProgramFolder, int nServerPort);
