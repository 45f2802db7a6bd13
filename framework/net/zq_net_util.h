// Small Windows helpers of the connection: registry values that must fit
// their fields, and IPv4 name resolution.
#pragma once

#include <winsock2.h>

// A DWORD value; FALSE when it is missing or of another type.
BOOL ZQRegReadDword(HKEY hKey, const char* pszName, DWORD* pValue);
// A string value that fits nSize bytes with its terminating zero; otherwise
// FALSE and the buffer cleared.
BOOL ZQRegReadString(HKEY hKey, const char* pszName, char* pBuf, DWORD nSize);
// A dotted IPv4 address, else the first address of a host look-up; on failure
// *pnError gets the resolver's code (11001 when it gives none).
BOOL ZQResolveIPv4(const char* pszHost, in_addr* pAddr, int* pnError);
