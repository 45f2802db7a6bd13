// File and folder helpers of start-up and the game document.
#pragma once

#include <windows.h>

#include <string>

// The full path of the module's file cut after its last backslash (which
// stays); returns 1.
int GetModuleDir(char* pszBuffer /* MAX_PATH */, HMODULE hModule);
// The path is given and names an existing folder.
BOOL IsDirectory(const char* pszPath);
// Every folder along the path exists or was made; the drive counts as existing.
// A path of MAX_PATH characters or more makes nothing and fails.
BOOL MakeDirectoryPath(const char* pszPath);
// The path is given and its attributes can be read.
bool FileExists(const char* pszPath);

// The program file's folder without a trailing backslash; empty when unknown.
std::string ZQGetProgramFolder();
// Loads a library by its full path in the folder (never through the search
// path); none when the folder is empty or not absolute.
HMODULE ZQLoadLibraryIn(const std::string& strFolder, const char* pszFileName,
                        std::string* pstrPath = nullptr);
