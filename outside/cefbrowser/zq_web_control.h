// Inside CefBrowser.dll: in recording mode the process's WebBrowser control
// class is the library's recording stand-in (cef_browser.h says what it does).
#pragma once

#include <string>

// The library's record (zq_cef_browser.cpp): one line.
void CefRecord(const std::string& line);

// The stand-in becomes the WebBrowser class of the calling thread's apartment;
// TRUE when it is (also when it already was).
bool CefRegisterWebControl();
// The system's control is the class again.
void CefRevokeWebControl();
