// Console input and output of the test tools that peers drive line by line.
#pragma once

#include <windows.h>

#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

// One line to the peer, at once: it waits for it.
inline void Say(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Standard input blocks, so a thread reads it; its lines wait in a queue until the
// tool's loop is back at its top (a command may run a nested message loop, and the
// next line must not start inside it).
class StdinLines {
 public:
  enum Got { kLine, kNothing, kEnd };

  StdinLines() : m_hReady(::CreateEventA(nullptr, FALSE, FALSE, nullptr)) {
    m_reader = std::thread([this] { Read(); });
  }
  StdinLines(const StdinLines&) = delete;
  StdinLines& operator=(const StdinLines&) = delete;
  // Only after standard input ended (or detach first): the reader may still wait on it.
  ~StdinLines() {
    if (m_reader.joinable()) m_reader.join();
    ::CloseHandle(m_hReady);
  }
  void Detach() { m_reader.detach(); }

  Got Next(std::string& line) {
    std::lock_guard<std::mutex> g(m_lock);
    if (!m_lines.empty()) {
      line = std::move(m_lines.front());
      m_lines.pop_front();
      return kLine;
    }
    return m_bEnd ? kEnd : kNothing;
  }

  // Waits for a line or a window message; pumps the messages that came.
  template <class Pump>
  void Wait(DWORD dwMilliseconds, Pump pump) {
    if (::MsgWaitForMultipleObjects(1, &m_hReady, FALSE, dwMilliseconds, QS_ALLINPUT) ==
        WAIT_OBJECT_0 + 1)
      pump();
  }

 private:
  void Read() {
    static char buf[1 << 17];
    while (std::fgets(buf, sizeof buf, stdin)) {
      std::string line(buf);
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
      std::lock_guard<std::mutex> g(m_lock);
      m_lines.push_back(std::move(line));
      ::SetEvent(m_hReady);
    }
    std::lock_guard<std::mutex> g(m_lock);
    m_bEnd = true;
    ::SetEvent(m_hReady);
  }

  HANDLE m_hReady;
  std::mutex m_lock;
  std::deque<std::string> m_lines;
  bool m_bEnd = false;
  std::thread m_reader;
};
