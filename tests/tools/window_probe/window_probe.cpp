// window_probe: the command loop. Commands come from the probe_*.cpp files;
// "quit" (or the end of standard input) ends the loop.
#include "tests/tools/window_probe/probe.h"

#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

// Reads standard input line by line and runs the handler registered under the first word,
// dispatching window messages while it waits so that windows of this thread stay alive. Handlers
// get in through ProbeCommand objects, whose constructor fills this table. The table sits inside a
// function so that it exists at the first registration, whatever order the static objects of
// different files are built in.
std::map<std::string, ProbeHandler>& Commands() {
  static std::map<std::string, ProbeHandler> s_commands;
  return s_commands;
}

ProbeLine Split(const std::string& text) {
  ProbeLine line;
  line.text = text;
  std::istringstream in(text);
  std::string w;
  while (in >> w) line.words.push_back(w);
  return line;
}

void PumpPending() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

}  // namespace

ProbeCommand::ProbeCommand(const char* pszName, ProbeHandler pfn) { Commands()[pszName] = pfn; }

// Returns the text after nWords words with its inner spaces kept: for "title 0x10  a b", Rest(2)
// gives "a b". Running out of words gives an empty string.
std::string ProbeLine::Rest(size_t nWords) const {
  size_t pos = 0;
  for (size_t i = 0; i < nWords; ++i) {
    pos = text.find_first_not_of(' ', pos);
    if (pos == std::string::npos) return std::string();
    pos = text.find(' ', pos);
    if (pos == std::string::npos) return std::string();
  }
  pos = text.find_first_not_of(' ', pos);
  return pos == std::string::npos ? std::string() : text.substr(pos);
}

// Base 0 takes decimal, 0x and leading-zero octal, so "010" is 8; trailing characters give the
// default.
long ProbeLine::Number(size_t i, long nDefault) const {
  if (i >= words.size()) return nDefault;
  char* end = nullptr;
  long n = std::strtol(words[i].c_str(), &end, 0);
  return (end && *end == 0) ? n : nDefault;
}

unsigned long ProbeLine::Hex(size_t i, unsigned long nDefault) const {
  if (i >= words.size()) return nDefault;
  char* end = nullptr;
  unsigned long n = std::strtoul(words[i].c_str(), &end, 16);
  return (end && *end == 0) ? n : nDefault;
}

std::string ProbeHex(const void* p) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%llX",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)));
  return buf;
}

// A backslash before another character, or at the very end, stays as it is.
std::string ProbeUnescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char c = s[i + 1];
      if (c == 'n') {
        out += '\n';
        ++i;
        continue;
      }
      if (c == 'r') {
        out += '\r';
        ++i;
        continue;
      }
      if (c == '\\') {
        out += '\\';
        ++i;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

int main() {
  // In text mode each newline would go out as a carriage return and a newline.
  _setmode(_fileno(stdout), _O_BINARY);
  StdinLines input;
  input.Detach();
  for (;;) {
    std::string text;
    StdinLines::Got got = input.Next(text);
    if (got == StdinLines::kEnd) break;
    if (got == StdinLines::kNothing) {
      input.Wait(INFINITE, PumpPending);
      PumpPending();
      continue;
    }
    ProbeLine line = Split(text);
    if (line.words.empty()) continue;
    if (line.words[0] == "quit") break;
    auto it = Commands().find(line.words[0]);
    if (it == Commands().end()) {
      Say("error unknown " + line.words[0]);
      continue;
    }
    it->second(line);
  }
  std::fflush(stdout);
  std::_Exit(0);  // the reader thread may still block on standard input
}
