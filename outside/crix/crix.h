// CRIX.dll: the crash and log reporter the program imports (link CRIX, its
// import library). Every export is a plain C call (__cdecl), exported
// undecorated. Texts passed in are ANSI in the process's code page; on the wire
// they are UTF-8.
//
// Life of a reporter: CRIX_CreateA gives a handle; the setters fill it in;
// CRIX_StartCrashHandler installs the unhandled-exception filter. On a crash the
// filter hands the exception to the reporter's own worker thread (so that even a
// stack overflow leaves room to work), which writes a minidump with dbghelp into
// the dump folder and, when automatic reports are on, sends it as a crash report
// to the report server. The crashing thread waits for that, bounded, and the
// process then ends with the exception's code.
//
// Dump folder: %LOCALAPPDATA%\CRIX\<project>\ (the temporary folder instead of
// %LOCALAPPDATA% when it is not set); dump files are named
// "<project>_<YYYYMMDD>_<HHMMSS>_<pid>.dmp". Dumps hold the threads' stacks and
// the module list only (MiniDumpNormal), no heap.
//
// Calls with a handle that is not a live one (0 among them) do nothing and
// fail with CRIX_ERROR_INVALID_HANDLE.
//
// ---- Wire format (one TCP connection per report, little-endian) -------------------
// Report: an 8-byte head, then fields, then an end field.
//   head   char[4] "CRIX", uint16 version (1), uint16 kind (1 crash, 2 log)
//   field  uint16 tag, uint32 length, length bytes
//   end    tag 0, length 0
// Tags (texts are UTF-8 without a NUL, at most 4096 bytes):
//   1 project  2 version  3 product title  4 user id     (texts)
//   5 process id (uint32)  6 time of the report (uint64, seconds since 1970, UTC)
//   crash: 16 exception code (uint32)  17 exception address (uint64)
//          18 thread id (uint32)  19 dump file path (text)  20 dump bytes (at most 64 MiB)
//   log:   32 level (int32)  33 category  34 details  35 title (texts)
// Project is required; a crash needs the exception code, a log its level. A tag
// given twice, a number field of the wrong length or an over-long field makes
// the report invalid; unknown tags of text size are skipped.
// Answer of the server: char[4] "CRIA", uint32 status (0: taken, else refused).
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#define CRIX_CALL __cdecl
#ifdef ZQ_CRIX_BUILD
#define CRIX_API __declspec(dllexport)
#else
#define CRIX_API __declspec(dllimport)
#endif

typedef void* CRIX_HANDLE;

// CRIX_GetLastError: the error of this thread's last failing call.
enum {
  CRIX_ERROR_NONE = 0,
  CRIX_ERROR_INVALID_HANDLE = 1,
  CRIX_ERROR_INVALID_ARGUMENT = 2,  // a missing text, a bad project code or server address
  CRIX_ERROR_NO_SERVER = 3,         // a report before CRIX_SetReportServerA
  CRIX_ERROR_NETWORK = 4,           // no connection, or it broke before the answer
  CRIX_ERROR_REFUSED = 5,           // the server answered with a non-zero status
  CRIX_ERROR_HANDLER_BUSY = 6,      // another reporter's crash handler is installed
  CRIX_ERROR_SYSTEM = 7             // sockets, a thread or the dump folder could not be had
};

// Project code: 1 to 32 letters, digits, "_" or "-" (it names the dump folder).
// Version and title: any text. A new reporter, or 0 (see CRIX_GetLastError).
CRIX_API CRIX_HANDLE CRIX_CALL CRIX_CreateA(const char* pszProject, const char* pszVersion,
                                            const char* pszTitle);
// Host: a name, a dotted IPv4 address or a bracketed IPv6 address, optionally
// followed by ":port", which then wins over nPort. Nothing is resolved yet.
CRIX_API int CRIX_CALL CRIX_SetReportServerA(CRIX_HANDLE h, const char* pszHost, int nPort);
CRIX_API int CRIX_CALL CRIX_SetUserIDA(CRIX_HANDLE h, const char* pszUserID);
// Deletes this project's dump files in the dump folder but the nKeep newest;
// the number deleted, or -1.
CRIX_API int CRIX_CALL CRIX_DeleteLocalDumpFile(CRIX_HANDLE h, int nKeep);
// Non-zero: a crash's dump is sent to the server; 0: it is only written.
CRIX_API int CRIX_CALL CRIX_SetAutoReport(CRIX_HANDLE h, int bAuto);
CRIX_API int CRIX_CALL CRIX_StartCrashHandler(CRIX_HANDLE h);
// Puts the filter that was installed before back.
CRIX_API int CRIX_CALL CRIX_StopCrashHandler(CRIX_HANDLE h);
// Stops the handler when it runs and frees the reporter.
CRIX_API void CRIX_CALL CRIX_Destroy(CRIX_HANDLE h);
// Sends one log report and waits for the server's answer (a few seconds at
// most). 1 when the server took it, 0 otherwise.
CRIX_API unsigned char CRIX_CALL CRIX_SendLog_TCPA(CRIX_HANDLE h, int nLevel,
                                                   const char* pszCategory, const char* pszDetails,
                                                   const char* pszTitle);
CRIX_API int CRIX_CALL CRIX_GetLastError(void);

#ifdef __cplusplus
}  // extern "C"
#endif
