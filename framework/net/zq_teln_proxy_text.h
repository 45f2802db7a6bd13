// The texts of the interconnect proxy: the scrambled names of "TelnProxy.dat",
// the proxy lines of the language ini and the lines of "TelnProxy.log".
// Portable: no window code.
#pragma once

#include <ctime>
#include <string>

// The byte every name of "TelnProxy.dat" is combined with before it is
// written as hexadecimal; the same for every reader and writer of the file.
constexpr unsigned char ZQ_TELN_NAME_KEY = 0x37;

// With scrambling on, the upper-case hexadecimal form of the name's bytes,
// each combined with the key first ("Setting" gives 14 digits); otherwise the
// name unchanged. An empty name gives an empty result.
std::string ZQTelnScrambleName(const char* pszName, bool bScramble);

// One line of section TelnProxy: "address;port;port...". TRUE when one of its
// ports is nPort; *pAddress gets the address (at most 39 characters).
bool ZQTelnLineServesPort(const char* pszLine, int nPort, std::string* pAddress);

// "%y/%m/%d %H:%M:%S %5d %s\n" of a local time, a process id and a message.
std::string ZQTelnLogLine(const std::tm& when, unsigned long nProcessId, const char* pszMessage);
