/*
 * Turns reports into tagged, length-prefixed fields and back, and splits a server address into
 * host and port. The writer appends each tag, length and value, little-endian, to one string. The
 * reader walks the same layout in three steps: Feed gathers bytes in m_unit until m_need are
 * there, then the Take method of the current step uses them and sets the next step and size. An
 * end field moves the reader to Done, and a broken rule moves it to Error, where it stays.
 */
#include "outside/crix/zq_crix_wire.h"

#include <algorithm>
#include <cstring>

namespace {

// Lowest byte first whatever the host's byte order: 0x0102 in two bytes gives 02 01. Bits above
// nBytes are dropped.
void PutLe(std::string* out, uint64_t v, int nBytes) {
  for (int i = 0; i < nBytes; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint64_t GetLe(const std::string& s, size_t at, int nBytes) {
  uint64_t v = 0;
  // Starts at the highest byte and shifts down to the lowest. The cast to uint8_t matters where
  // char is signed: 0x80 would otherwise set all the upper bits. The caller makes sure that at +
  // nBytes lies within s.
  for (int i = nBytes - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[at + size_t(i)]);
  return v;
}

bool IsAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Dotted IPv4: four numbers 0..255 without leading zeros.
bool IsIpv4(const std::string& s) {
  int parts = 0;
  size_t i = 0;
  // The "<=" gives a trailing dot one more round: "1.2.3." comes back with an empty group and is
  // refused below, as is an empty string.
  while (i <= s.size()) {
    size_t j = i;
    while (j < s.size() && IsDigit(s[j])) ++j;
    const size_t n = j - i;
    // At most three digits reach std::stoi, so it cannot throw. "0" passes, "01" does not.
    if (n == 0 || n > 3 || (n > 1 && s[i] == '0')) return false;
    if (std::stoi(s.substr(i, n)) > 255) return false;
    ++parts;
    if (j == s.size()) break;
    if (s[j] != '.') return false;
    i = j + 1;
  }
  return parts == 4;
}

// Host names: labels of letters, digits and "-" (not at a label's ends), 1..63
// each, 253 in all. A name of digits and dots alone must be an IPv4 address.
bool IsHostName(const std::string& s) {
  if (s.empty() || s.size() > 253) return false;
  bool numeric = true;
  size_t start = 0;
  // Runs one past the last character so that the end closes the final label just as a dot does.
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == '.') {
      const size_t n = i - start;
      // n == 0 is tested first, so s[i - 1] always lies inside the label. It also refuses "a..b"
      // and a trailing dot.
      if (n == 0 || n > 63 || s[start] == '-' || s[i - 1] == '-') return false;
      start = i + 1;
    } else if (IsAlnum(s[i]) || s[i] == '-') {
      if (!IsDigit(s[i])) numeric = false;
    } else {
      return false;
    }
  }
  // "1.2.3" keeps the label rules but is refused here; "1a.2.3" counts as a name.
  return !numeric || IsIpv4(s);
}

// Enough of IPv6 to keep anything else out: hex groups, colons, an embedded
// IPv4 tail; the resolver has the last word.
bool IsIpv6(const std::string& s) {
  if (s.size() < 2 || s.size() > 45 || s.find(':') == std::string::npos) return false;
  for (char c : s) {
    if (!IsHex(c) && c != ':' && c != '.') return false;
  }
  return true;
}

bool ParsePort(const std::string& s, int* pPort) {
  // Five digits keep v at 99999 or less, so it cannot overflow. Leading zeros are accepted:
  // "00080" is 80.
  if (s.empty() || s.size() > 5) return false;
  int v = 0;
  for (char c : s) {
    if (!IsDigit(c)) return false;
    v = v * 10 + (c - '0');
  }
  if (v < 1 || v > 65535) return false;
  *pPort = v;
  return true;
}

// Only these tags get the duplicate and size checks in TakeFieldHead. Each is also a bit number in
// the 64-bit m_seen, so a tag added here must stay below 64.
bool IsKnownTag(uint16_t tag) {
  switch (tag) {
    case kCrixProject:
    case kCrixVersion:
    case kCrixTitle:
    case kCrixUser:
    case kCrixProcessId:
    case kCrixTime:
    case kCrixExceptionCode:
    case kCrixExceptionAddress:
    case kCrixThreadId:
    case kCrixDumpPath:
    case kCrixDump:
    case kCrixLevel:
    case kCrixCategory:
    case kCrixDetails:
    case kCrixLogTitle:
      return true;
    default:
      return false;
  }
}

// The exact length of a number field; 0 for texts and bytes.
size_t NumberSize(uint16_t tag) {
  switch (tag) {
    case kCrixProcessId:
    case kCrixExceptionCode:
    case kCrixThreadId:
    case kCrixLevel:
      return 4;
    case kCrixTime:
    case kCrixExceptionAddress:
      return 8;
    default:
      return 0;
  }
}

}  // namespace

// pOut is written only when the result is None. "[::1]:80" gives host "::1" and port 80.
ZQCrixAddressError ZQParseCrixServer(const char* pszText, int nDefaultPort, ZQCrixServer* pOut) {
  if (!pszText) return ZQCrixAddressError::Empty;
  std::string s(pszText);
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return ZQCrixAddressError::Empty;
  s = s.substr(b, s.find_last_not_of(" \t") - b + 1);

  std::string host;
  std::string portText;
  bool hasPort = false;
  if (s[0] == '[') {
    const size_t close = s.find(']');
    if (close == std::string::npos) return ZQCrixAddressError::BadHost;
    // For "[::1]" close is 4, so three characters are taken. "[]" yields an empty host, which
    // IsIpv6 refuses.
    host = s.substr(1, close - 1);
    if (!IsIpv6(host)) return ZQCrixAddressError::BadHost;
    if (close + 1 < s.size()) {
      if (s[close + 1] != ':') return ZQCrixAddressError::BadHost;
      portText = s.substr(close + 2);
      hasPort = true;
    }
  } else {
    const size_t colon = s.find(':');
    if (colon != std::string::npos && s.find(':', colon + 1) != std::string::npos) {
      return ZQCrixAddressError::BadHost;  // a bare IPv6 address needs its brackets
    }
    // Without a colon the count is npos, which takes the whole text.
    host = s.substr(0, colon);
    if (!IsHostName(host)) return ZQCrixAddressError::BadHost;
    if (colon != std::string::npos) {
      portText = s.substr(colon + 1);
      hasPort = true;
    }
  }
  int port = nDefaultPort;
  // "host:" has hasPort set with an empty port text, so it is BadPort and does not fall back to
  // the default.
  if (hasPort && !ParsePort(portText, &port)) return ZQCrixAddressError::BadPort;
  // ParsePort has checked a port from the text; this catches an nDefaultPort out of range before
  // the cast to 16 bits.
  if (port < 1 || port > 65535) return ZQCrixAddressError::BadPort;
  pOut->host = host;
  pOut->port = static_cast<uint16_t>(port);
  return ZQCrixAddressError::None;
}

// ---- Writing -------------------------------------------------------------------------
std::string CZQCrixWriter::Head(ZQCrixKind kind) {
  // The magic has no terminating zero, so its length must be given.
  std::string out(kCrixMagic, 4);
  PutLe(&out, kCrixVersion1, 2);
  PutLe(&out, static_cast<uint16_t>(kind), 2);
  return out;
}

// Six zero bytes read back as tag kCrixEnd with length 0, the only length the reader accepts
// there.
std::string CZQCrixWriter::End() { return std::string(kCrixFieldHeadSize, '\0'); }

void CZQCrixWriter::FieldHead(ZQCrixTag tag, uint32_t nLength) {
  PutLe(&m_bytes, tag, 2);
  PutLe(&m_bytes, nLength, 4);
}

void CZQCrixWriter::Text(ZQCrixTag tag, const std::string& text) {
  size_t n = text.size();
  if (n > kCrixMaxText) {
    // text[n] is the first byte left out. While it is a continuation byte (10xxxxxx) the cut would
    // split a character, so n moves back to that character's lead byte. A three-byte character at
    // 4094 to 4096 is dropped whole, leaving n = 4094.
    n = kCrixMaxText;
    while (n > 0 && (static_cast<uint8_t>(text[n]) & 0xC0) == 0x80) --n;
  }
  FieldHead(tag, static_cast<uint32_t>(n));
  m_bytes.append(text, 0, n);
}

void CZQCrixWriter::U32(ZQCrixTag tag, uint32_t value) {
  FieldHead(tag, 4);
  PutLe(&m_bytes, value, 4);
}

void CZQCrixWriter::U64(ZQCrixTag tag, uint64_t value) {
  FieldHead(tag, 8);
  PutLe(&m_bytes, value, 8);
}

// ---- Reading -------------------------------------------------------------------------
void CZQCrixReader::Fail(ZQCrixReadError e) {
  m_state = State::Error;
  m_error = e;
}

CZQCrixReader::State CZQCrixReader::Feed(const void* pData, size_t nLength) {
  const char* p = static_cast<const char*>(pData);
  // Catches bytes in a later call; the same test after the loop catches those that follow the end
  // field within one call.
  if (m_state == State::Done && nLength > 0) Fail(ZQCrixReadError::TrailingBytes);
  while (m_state == State::NeedMore && nLength > 0) {
    // Never takes more than the current unit lacks, so m_unit cannot outgrow m_need. If the 8-byte
    // head arrives as 3 bytes and then 10, the second call takes 5 to finish it and leaves 5 for
    // the field head.
    const size_t take = std::min(nLength, m_need - m_unit.size());
    m_unit.append(p, take);
    p += take;
    nLength -= take;
    if (m_unit.size() < m_need) break;
    switch (m_step) {
      case Step::Head:
        TakeHead();
        break;
      case Step::FieldHead:
        TakeFieldHead();
        break;
      case Step::FieldBody:
        TakeFieldBody();
        break;
    }
  }
  if (m_state == State::Done && nLength > 0) Fail(ZQCrixReadError::TrailingBytes);
  return m_state;
}

void CZQCrixReader::TakeHead() {
  if (std::memcmp(m_unit.data(), kCrixMagic, 4) != 0) return Fail(ZQCrixReadError::BadMagic);
  if (GetLe(m_unit, 4, 2) != kCrixVersion1) return Fail(ZQCrixReadError::BadVersion);
  const uint64_t kind = GetLe(m_unit, 6, 2);
  // Compared before the cast, so m_report.kind holds only Crash or Log.
  if (kind != uint16_t(ZQCrixKind::Crash) && kind != uint16_t(ZQCrixKind::Log)) {
    return Fail(ZQCrixReadError::BadKind);
  }
  m_report.kind = static_cast<ZQCrixKind>(kind);
  m_unit.clear();
  m_step = Step::FieldHead;
  m_need = kCrixFieldHeadSize;
}

void CZQCrixReader::TakeFieldHead() {
  m_tag = static_cast<uint16_t>(GetLe(m_unit, 0, 2));
  const uint64_t length = GetLe(m_unit, 2, 4);
  m_unit.clear();
  if (m_tag == kCrixEnd) {
    if (length != 0) return Fail(ZQCrixReadError::BadFieldSize);
    const bool crash = m_report.kind == ZQCrixKind::Crash;
    const uint16_t own = crash ? kCrixExceptionCode : kCrixLevel;
    // Required fields are checked only at the end, so fields may come in any order.
    if (!(m_seen & (1ull << kCrixProject)) || !(m_seen & (1ull << own))) {
      return Fail(ZQCrixReadError::MissingField);
    }
    m_state = State::Done;
    return;
  }
  if (IsKnownTag(m_tag)) {
    // The shift is defined only for bits below 64, so IsKnownTag has to come first. Unknown tags
    // may repeat.
    if (m_seen & (1ull << m_tag)) return Fail(ZQCrixReadError::FieldTwice);
    m_seen |= 1ull << m_tag;
    const size_t number = NumberSize(m_tag);
    // TakeFieldBody relies on this when it reads 4 or 8 bytes without looking at the size of
    // m_unit.
    if (number != 0 && length != number) return Fail(ZQCrixReadError::BadFieldSize);
  }
  const uint64_t limit = m_tag == kCrixDump ? kCrixMaxDump : kCrixMaxText;
  // Refused before any of the body is gathered, so a huge length cannot make m_unit grow. Unknown
  // tags fall under the text limit.
  if (length > limit) return Fail(ZQCrixReadError::FieldTooLong);
  m_need = static_cast<size_t>(length);
  m_step = Step::FieldBody;
  // An empty field is already complete, so it is stored without waiting for another byte.
  if (m_need == 0) TakeFieldBody();
}

void CZQCrixReader::TakeFieldBody() {
  ZQCrixReport& r = m_report;
  switch (m_tag) {
    case kCrixProject:
      r.project = m_unit;
      break;
    case kCrixVersion:
      r.version = m_unit;
      break;
    case kCrixTitle:
      r.title = m_unit;
      break;
    case kCrixUser:
      r.user = m_unit;
      break;
    case kCrixProcessId:
      r.processId = uint32_t(GetLe(m_unit, 0, 4));
      break;
    case kCrixTime:
      r.time = GetLe(m_unit, 0, 8);
      break;
    case kCrixExceptionCode:
      r.exceptionCode = uint32_t(GetLe(m_unit, 0, 4));
      break;
    case kCrixExceptionAddress:
      r.exceptionAddress = GetLe(m_unit, 0, 8);
      break;
    case kCrixThreadId:
      r.threadId = uint32_t(GetLe(m_unit, 0, 4));
      break;
    case kCrixDumpPath:
      r.dumpPath = m_unit;
      break;
    case kCrixDump:
      r.dump = m_unit;
      break;
    case kCrixLevel:
      // Undoes the cast in the writer's I32: 0xFFFFFFFF comes back as -1.
      r.level = int32_t(uint32_t(GetLe(m_unit, 0, 4)));
      break;
    case kCrixCategory:
      r.category = m_unit;
      break;
    case kCrixDetails:
      r.details = m_unit;
      break;
    case kCrixLogTitle:
      r.logTitle = m_unit;
      break;
    default:
      break;  // an unknown field is skipped
  }
  // The next field head is gathered in the same buffer, so it must start empty.
  m_unit.clear();
  m_step = Step::FieldHead;
  m_need = kCrixFieldHeadSize;
}

const char* ZQCrixReadErrorName(ZQCrixReadError e) {
  switch (e) {
    case ZQCrixReadError::None:
      return "none";
    case ZQCrixReadError::BadMagic:
      return "bad magic";
    case ZQCrixReadError::BadVersion:
      return "bad version";
    case ZQCrixReadError::BadKind:
      return "bad kind";
    case ZQCrixReadError::FieldTooLong:
      return "field too long";
    case ZQCrixReadError::BadFieldSize:
      return "bad field size";
    case ZQCrixReadError::FieldTwice:
      return "field twice";
    case ZQCrixReadError::MissingField:
      return "missing field";
    case ZQCrixReadError::TrailingBytes:
      return "trailing bytes";
  }
  return "?";
}

std::string ZQCrixAnswer(uint32_t nStatus) {
  std::string out(kCrixAnswerMagic, 4);
  PutLe(&out, nStatus, 4);
  return out;
}

bool ZQReadCrixAnswer(const void* pData, size_t nLength, uint32_t* pStatus) {
  // The length is tested first, so memcmp never reads past a short buffer. On false *pStatus is
  // left as it was.
  if (nLength != kCrixAnswerSize || std::memcmp(pData, kCrixAnswerMagic, 4) != 0) return false;
  const std::string s(static_cast<const char*>(pData), nLength);
  *pStatus = static_cast<uint32_t>(GetLe(s, 4, 4));
  return true;
}
