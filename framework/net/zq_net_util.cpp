/*
 * Reads typed registry values and turns a host name into an IPv4 address, with each helper
 * reporting failure as FALSE.
 */
#include "framework/net/zq_net_util.h"

#include "framework/net/zq_socks.h"

#include <cstring>

BOOL ZQRegReadDword(HKEY hKey, const char* pszName, DWORD* pValue) {
  DWORD type = 0, size = sizeof(DWORD);
  // The type is checked after the read, so *pValue may already be overwritten when this gives
  // FALSE.
  return ::RegQueryValueExA(hKey, pszName, nullptr, &type, reinterpret_cast<BYTE*>(pValue),
                            &size) == ERROR_SUCCESS &&
         type == REG_DWORD;
}

BOOL ZQRegReadString(HKEY hKey, const char* pszName, char* pBuf, DWORD nSize) {
  DWORD type = 0, size = nSize;
  std::memset(pBuf, 0, nSize);
  if (::RegQueryValueExA(hKey, pszName, nullptr, &type, reinterpret_cast<BYTE*>(pBuf), &size) !=
          ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    ::SecureZeroMemory(pBuf, nSize);
    return FALSE;
  }
  // The registry does not add a missing null. A value shorter than the buffer ends in the zeroes
  // set above; one that fills it must bring its own.
  if (size >= nSize && pBuf[nSize - 1] != '\0') {
    ::SecureZeroMemory(pBuf, nSize);
    return FALSE;
  }
  return TRUE;
}

BOOL ZQResolveIPv4(const char* pszHost, in_addr* pAddr, int* pnError) {
  BYTE dotted[4];
  // Dotted text needs no name lookup, and *pnError is then left untouched.
  if (ZQParseDottedIPv4(pszHost, dotted)) {
    std::memcpy(pAddr, dotted, 4);
    return TRUE;
  }
  hostent* he = ::gethostbyname(pszHost);
  if (!he || he->h_addrtype != AF_INET || !he->h_addr_list[0]) {
    *pnError = ::WSAGetLastError();
    if (*pnError == 0) *pnError = WSAHOST_NOT_FOUND;
    return FALSE;
  }
  std::memcpy(pAddr, he->h_addr_list[0], 4);
  return TRUE;
}
