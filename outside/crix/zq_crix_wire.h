// The crash reporter's portable half: its report framing (written and read) and
// the parsing of the report server's address. The format is described in
// outside/crix/crix.h. No sockets here: the library and the test server move the
// bytes.
//
//   ZQParseCrixServer   host text and default port -> host and port
//   CZQCrixWriter       builds a report's fields
//   CZQCrixReader       byte machine that reads one report, fed in any pieces
//   ZQCrixAnswer        the server's answer; ZQReadCrixAnswer reads one
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class ZQCrixKind : uint16_t { Crash = 1, Log = 2 };

enum ZQCrixTag : uint16_t {
  kCrixEnd = 0,
  kCrixProject = 1,
  kCrixVersion = 2,
  kCrixTitle = 3,
  kCrixUser = 4,
  kCrixProcessId = 5,
  kCrixTime = 6,
  kCrixExceptionCode = 16,
  kCrixExceptionAddress = 17,
  kCrixThreadId = 18,
  kCrixDumpPath = 19,
  kCrixDump = 20,
  kCrixLevel = 32,
  kCrixCategory = 33,
  kCrixDetails = 34,
  kCrixLogTitle = 35,
};

constexpr char kCrixMagic[4] = {'C', 'R', 'I', 'X'};
constexpr char kCrixAnswerMagic[4] = {'C', 'R', 'I', 'A'};
constexpr uint16_t kCrixVersion1 = 1;
constexpr size_t kCrixHeadSize = 8;
constexpr size_t kCrixFieldHeadSize = 6;
constexpr size_t kCrixAnswerSize = 8;
constexpr uint32_t kCrixMaxText = 4096;
constexpr uint32_t kCrixMaxDump = 64u << 20;

// ---- Server address ------------------------------------------------------------------
enum class ZQCrixAddressError {
  None,
  Empty,
  BadHost,  // not a host name, dotted IPv4 address or bracketed IPv6 address
  BadPort,  // not 1..65535
};

struct ZQCrixServer {
  std::string host;  // without brackets
  uint16_t port = 0;
};

// "host", "host:port", "[v6]" or "[v6]:port", blanks around it ignored; a port
// in the text wins over nDefaultPort.
ZQCrixAddressError ZQParseCrixServer(const char* pszText, int nDefaultPort, ZQCrixServer* pOut);

// ---- Writing -------------------------------------------------------------------------
// Builds fields; a report is Head(kind), the fields, then End().
class CZQCrixWriter {
 public:
  static std::string Head(ZQCrixKind kind);
  static std::string End();

  // Texts longer than kCrixMaxText are cut (at a UTF-8 character's start).
  void Text(ZQCrixTag tag, const std::string& text);
  void U32(ZQCrixTag tag, uint32_t value);
  void U64(ZQCrixTag tag, uint64_t value);
  void I32(ZQCrixTag tag, int32_t value) { U32(tag, static_cast<uint32_t>(value)); }
  // The head of a field whose nLength bytes the caller sends itself (the dump).
  void FieldHead(ZQCrixTag tag, uint32_t nLength);
  void Raw(const std::string& bytes) { m_bytes += bytes; }

  const std::string& Bytes() const { return m_bytes; }

 private:
  std::string m_bytes;
};

// ---- Reading -------------------------------------------------------------------------
struct ZQCrixReport {
  ZQCrixKind kind = ZQCrixKind::Log;
  std::string project, version, title, user;
  uint32_t processId = 0;
  uint64_t time = 0;
  uint32_t exceptionCode = 0;
  uint64_t exceptionAddress = 0;
  uint32_t threadId = 0;
  std::string dumpPath, dump;
  int32_t level = 0;
  std::string category, details, logTitle;
};

enum class ZQCrixReadError {
  None,
  BadMagic,
  BadVersion,
  BadKind,
  FieldTooLong,
  BadFieldSize,  // a number field of the wrong length
  FieldTwice,
  MissingField,   // project, or the kind's own required field
  TrailingBytes,  // bytes after the end field
};

class CZQCrixReader {
 public:
  enum class State { NeedMore, Done, Error };

  // Consumes what it can; after Done or Error further bytes are an error
  // (TrailingBytes) or ignored.
  State Feed(const void* pData, size_t nLength);
  State GetState() const { return m_state; }
  ZQCrixReadError Error() const { return m_error; }
  const ZQCrixReport& Report() const { return m_report; }

 private:
  enum class Step { Head, FieldHead, FieldBody };
  void Fail(ZQCrixReadError e);
  void TakeHead();
  void TakeFieldHead();
  void TakeFieldBody();

  State m_state = State::NeedMore;
  ZQCrixReadError m_error = ZQCrixReadError::None;
  Step m_step = Step::Head;
  std::string m_unit;  // bytes of the head, field head or field body being read
  size_t m_need = kCrixHeadSize;
  uint16_t m_tag = 0;
  uint64_t m_seen = 0;  // bit per known tag
  ZQCrixReport m_report;
};

const char* ZQCrixReadErrorName(ZQCrixReadError e);

// ---- The server's answer ---------------------------------------------------------------
std::string ZQCrixAnswer(uint32_t nStatus);
// True with the status when the 8 bytes are an answer.
bool ZQReadCrixAnswer(const void* pData, size_t nLength, uint32_t* pStatus);
