// The running client seen from another process: its main window and table
// view, mouse messages posted to the view, the view's pixels read from the
// screen, and the four player records read from the client's memory.
#pragma once

#include <windows.h>

#include <string>

struct PlayerInfo;

struct ClientCounts {
  int anHand[4] = {};
  int anPlayed[4] = {};
  int anCurrent[4] = {};
  unsigned adwStatus[4] = {};
};

class CClientWindow {
 public:
  CClientWindow() = default;
  ~CClientWindow();
  CClientWindow(const CClientWindow&) = delete;
  CClientWindow& operator=(const CClientWindow&) = delete;

  // Waits for a top-level window holding the table view (first splitter pane,
  // child 1); FALSE after the time.
  BOOL Attach(DWORD dwMilliseconds);
  HWND View() const { return m_hView; }
  HWND Frame() const { return m_hFrame; }
  DWORD ProcessId() const { return m_dwPid; }
  SIZE ClientSize() const;
  // The process still runs and its window answers within the time.
  BOOL Answers(DWORD dwMilliseconds) const;

  // Mouse messages to the view, in client coordinates.
  void Move(int x, int y) const;
  void Click(int x, int y) const;
  // A key pressed and released through the system's input, with its modifier
  // key (0 for none) held, once the program's window is the foreground one;
  // FALSE when it never became so.
  BOOL Key(WORD wVk, WORD wModifier) const;
  // The last line of the chat pane's output ("" when it has none); FALSE when
  // the program has no chat output window.
  BOOL LastChatLine(std::string* pLine) const;

  // The view's client area as the screen shows it: a 32-bit top-down DIB the
  // caller deletes, its bits in *ppBits.
  HBITMAP Capture(const DWORD** ppBits, SIZE* pSize) const;
  // Writes the view's client area as a PNG.
  BOOL Shot(const char* pszPath) const;

  // The browser control of a page the client shows (the browser library's
  // recording control, in any window of the client), or none.
  HWND PageControl() const;

  // Finds the application's four player records (screen order, the own one
  // last) by the own user name; then reads their counts.
  BOOL FindPlayers(const char* pszOwnName);
  BOOL ReadCounts(ClientCounts* pCounts) const;
  // The four shown names, by side (the own one last).
  BOOL ReadShownNames(std::string astrNames[4]) const;
  ULONG_PTR PlayersAddress() const { return m_uPlayers; }

 private:
  // The four records as they are in the client's memory now.
  BOOL ReadPlayers(PlayerInfo aRecords[4]) const;

  HWND m_hFrame = nullptr;
  HWND m_hView = nullptr;
  DWORD m_dwPid = 0;
  HANDLE m_hProcess = nullptr;
  ULONG_PTR m_uPlayers = 0;
};
