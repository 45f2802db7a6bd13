// The process's one GDI+ session. The program starts it at start-up, for the
// rest of the process; code that draws with GDI+ in a host without that
// start-up (a test, a tool) starts it on first use instead.
#pragma once

#include <windows.h>

// Starts the session (version 1, no debug callback, GDI+'s own background
// thread): its token, 0 when GDI+ did not start.
ULONG_PTR ZQGdiplusStartup();
// TRUE when a session is up: the program's, else one started here once.
BOOL ZQEnsureGdiplusSession();
