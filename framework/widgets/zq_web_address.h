// What the web popups accept from outside: only absolute http and https
// addresses are navigated to, and a pushed popup's size stays on the screen.
#pragma once

#include <string>

// "http://" or "https://" (any case) followed by a host; no control characters.
bool ZQIsWebAddress(const std::string& strUrl);

// n held within 1 .. nLimit (a limit below 1 counts 1).
int ZQClampExtent(int n, int nLimit);
