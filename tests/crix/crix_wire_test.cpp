/*
 * Checks the report format from both ends: reports built with CZQCrixWriter must read back
 * unchanged through CZQCrixReader, and fixed byte strings pin the layout, so that writer and
 * reader cannot drift together unnoticed. A report is a head, a run of fields with tag and length,
 * and an end mark. The reader takes bytes in pieces of any size and moves from NeedMore to Done or
 * Error. Broken reports are put together by hand, since they need bytes the writer is not asked to
 * make. The server's answer and the parsing of server addresses are tested at the end.
 */
#include "outside/crix/zq_crix_wire.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes the lowest n bytes of v, low byte first: Le(0x0102, 2) gives 02 01. Higher bytes are
// dropped.
std::string Le(uint64_t v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
  return s;
}
// Builds a field without the writer: two bytes of tag, four of length, then the body. It checks
// nothing, so tests can make fields of a wrong size.
std::string Field(uint16_t tag, const std::string& body) {
  return Le(tag, 2) + Le(body.size(), 4) + body;
}

// A log report as the library sends it.
std::string LogReport() {
  CZQCrixWriter w;
  w.Text(kCrixProject, "K_ZDL");
  w.Text(kCrixVersion, "2.21.6.4");
  w.Text(kCrixUser, u8"张三");
  w.U32(kCrixProcessId, 4242);
  w.U64(kCrixTime, 1700000000ull);
  // A negative level shows that the sign survives the trip.
  w.I32(kCrixLevel, -3);
  w.Text(kCrixCategory, "game start");
  w.Text(kCrixDetails, "can not enter channel,Vorl 617");
  w.Text(kCrixLogTitle, "can not enter channel");
  return CZQCrixWriter::Head(ZQCrixKind::Log) + w.Bytes() + CZQCrixWriter::End();
}

std::string CrashReport(const std::string& dump) {
  CZQCrixWriter w;
  w.Text(kCrixProject, "K_ZDL");
  w.U32(kCrixExceptionCode, 0xC0000005u);
  w.U64(kCrixExceptionAddress, 0x1122334455667788ull);
  w.Text(kCrixDumpPath, "C:\\d\\K_ZDL_1.dmp");
  // Only the dump's head goes through the writer; its bytes are appended after w.Bytes(). The dump
  // must therefore be the last field, and the length given here must be exactly what follows.
  w.FieldHead(kCrixDump, uint32_t(dump.size()));
  return CZQCrixWriter::Head(ZQCrixKind::Crash) + w.Bytes() + dump + CZQCrixWriter::End();
}

CZQCrixReader::State ReadAll(const std::string& bytes, CZQCrixReader* r) {
  return r->Feed(bytes.data(), bytes.size());
}

}  // namespace

TEST(CrixWire, LogReport_ReadsBackEveryField) {
  CZQCrixReader r;
  ASSERT_EQ(CZQCrixReader::State::Done, ReadAll(LogReport(), &r)) << ZQCrixReadErrorName(r.Error());
  const ZQCrixReport& rep = r.Report();
  EXPECT_EQ(ZQCrixKind::Log, rep.kind);
  EXPECT_EQ("K_ZDL", rep.project);
  EXPECT_EQ("2.21.6.4", rep.version);
  EXPECT_EQ(u8"张三", rep.user);
  EXPECT_EQ(4242u, rep.processId);
  EXPECT_EQ(1700000000ull, rep.time);
  EXPECT_EQ(-3, rep.level);
  EXPECT_EQ("game start", rep.category);
  EXPECT_EQ("can not enter channel,Vorl 617", rep.details);
  EXPECT_EQ("can not enter channel", rep.logTitle);
}

TEST(CrixWire, HeadAndFields_HaveTheDocumentedBytes) {
  // The length is given because the literal contains zero bytes, at which a plain string would
  // stop. After the four letters come version 1 and kind 2, two bytes each.
  EXPECT_EQ(std::string("CRIX\x01\x00\x02\x00", 8), CZQCrixWriter::Head(ZQCrixKind::Log));
  CZQCrixWriter w;
  w.U32(kCrixLevel, 0x01020304u);
  // Tag 0x20 in two bytes, length 4 in four, then the value low byte first, so 0x01020304 ends as
  // 04 03 02 01.
  EXPECT_EQ(std::string("\x20\x00\x04\x00\x00\x00\x04\x03\x02\x01", 10), w.Bytes());
  // The end mark is a field head with tag 0 and length 0, hence six zero bytes.
  EXPECT_EQ(std::string(6, '\0'), CZQCrixWriter::End());
  EXPECT_EQ(std::string("CRIA\x05\x00\x00\x00", 8), ZQCrixAnswer(5));
}

TEST(CrixWire, CrashReportFedInEveryTwoPieces_ReadsTheSame) {
  const std::string dump = "MDMP" + std::string(300, '\x5A');
  const std::string bytes = CrashReport(dump);
  // Tries every cut, so the break also falls inside the head, a field head, a number and the dump.
  // Both ends count: at cut 0 the first feed is empty, and at the full size the second is, which
  // must leave a finished reader Done.
  for (size_t cut = 0; cut <= bytes.size(); ++cut) {
    CZQCrixReader r;
    EXPECT_EQ(cut == bytes.size() ? CZQCrixReader::State::Done : CZQCrixReader::State::NeedMore,
              r.Feed(bytes.data(), cut))
        << "cut " << cut;
    ASSERT_EQ(CZQCrixReader::State::Done, r.Feed(bytes.data() + cut, bytes.size() - cut))
        << "cut " << cut << ": " << ZQCrixReadErrorName(r.Error());
    EXPECT_EQ(dump, r.Report().dump);
    EXPECT_EQ(0xC0000005u, r.Report().exceptionCode);
    EXPECT_EQ(0x1122334455667788ull, r.Report().exceptionAddress);
    EXPECT_EQ("C:\\d\\K_ZDL_1.dmp", r.Report().dumpPath);
  }
}

TEST(CrixWire, BrokenReports_AreRefusedWithTheirReason) {
  const std::string logHead = CZQCrixWriter::Head(ZQCrixKind::Log);
  const std::string project = Field(kCrixProject, "K");
  // Project and level together satisfy a log report, so most cases carry both and fail only for
  // the fault they are named after, not for a missing field.
  const std::string level = Field(kCrixLevel, Le(1, 4));
  const std::string end = CZQCrixWriter::End();
  // Each case breaks one rule. Two of the overlong cases stop right after the field head, so the
  // reader has to refuse on the announced length, before any body arrives. The limit holds for
  // unknown tags too, and the dump has its own, kCrixMaxDump. In the "version" case the first
  // Le(2, 2) is the bad version and the second is the valid kind for a log.
  struct Case {
    const char* name;
    std::string bytes;
    ZQCrixReadError error;
  } cases[] = {
      {"magic", "CRIY" + logHead.substr(4) + project + level + end, ZQCrixReadError::BadMagic},
      {"version", "CRIX" + Le(2, 2) + Le(2, 2) + project + level + end,
       ZQCrixReadError::BadVersion},
      {"kind", "CRIX" + Le(1, 2) + Le(3, 2) + project + level + end, ZQCrixReadError::BadKind},
      {"text too long", logHead + Field(kCrixDetails, std::string(kCrixMaxText + 1, 'x')),
       ZQCrixReadError::FieldTooLong},
      {"unknown tag too long", logHead + Le(99, 2) + Le(kCrixMaxText + 1, 4),
       ZQCrixReadError::FieldTooLong},
      {"dump too long",
       CZQCrixWriter::Head(ZQCrixKind::Crash) + Le(kCrixDump, 2) + Le(kCrixMaxDump + 1ull, 4),
       ZQCrixReadError::FieldTooLong},
      {"short number", logHead + project + Field(kCrixLevel, Le(1, 2)) + end,
       ZQCrixReadError::BadFieldSize},
      {"end with length", logHead + project + level + Le(0, 2) + Le(1, 4) + "x",
       ZQCrixReadError::BadFieldSize},
      {"project twice", logHead + project + project + level + end, ZQCrixReadError::FieldTwice},
      {"no project", logHead + level + end, ZQCrixReadError::MissingField},
      {"log without level", logHead + project + end, ZQCrixReadError::MissingField},
      {"crash without code", CZQCrixWriter::Head(ZQCrixKind::Crash) + project + level + end,
       ZQCrixReadError::MissingField},
      {"bytes after the end", logHead + project + level + end + "x",
       ZQCrixReadError::TrailingBytes},
  };
  for (const Case& c : cases) {
    CZQCrixReader r;
    EXPECT_EQ(CZQCrixReader::State::Error, ReadAll(c.bytes, &r)) << c.name;
    // Compares the names rather than the values, so a failure shows readable text.
    EXPECT_STREQ(ZQCrixReadErrorName(c.error), ZQCrixReadErrorName(r.Error())) << c.name;
  }
}

TEST(CrixWire, UnknownTag_IsSkipped) {
  // Tag 77 stands for a field this reader does not know. Its length, 5, tells the reader how far
  // to skip, and the level after it must still read as 2.
  const std::string bytes = CZQCrixWriter::Head(ZQCrixKind::Log) + Field(77, "later") +
                            Field(kCrixProject, "K") + Field(kCrixLevel, Le(2, 4)) +
                            CZQCrixWriter::End();
  CZQCrixReader r;
  ASSERT_EQ(CZQCrixReader::State::Done, ReadAll(bytes, &r)) << ZQCrixReadErrorName(r.Error());
  EXPECT_EQ(2, r.Report().level);
}

TEST(CrixWire, OverlongText_IsCutAtACharacterStart) {
  // 1365 three-byte characters and one more: 4098 bytes.
  std::string text;
  for (int i = 0; i < 1366; ++i) text += u8"张";
  CZQCrixWriter w;
  w.Text(kCrixDetails, text);
  const std::string& b = w.Bytes();
  // Sizes are unsigned, so without this check a buffer that is too short would make the
  // subtraction below wrap to a huge number.
  ASSERT_GE(b.size(), kCrixFieldHeadSize);
  // 4095 is 1365 times 3. A cut at a size that is not a multiple of three would leave part of a
  // character at the end.
  EXPECT_EQ(4095u, b.size() - kCrixFieldHeadSize);
  EXPECT_EQ(text.substr(0, 4095), b.substr(kCrixFieldHeadSize));
}

TEST(CrixWire, Answer_ReadsOnlyItsOwnForm) {
  uint32_t status = 99;
  const std::string ok = ZQCrixAnswer(0);
  EXPECT_TRUE(ZQReadCrixAnswer(ok.data(), ok.size(), &status));
  EXPECT_EQ(0u, status);
  // Seven bytes are one short of a whole answer.
  EXPECT_FALSE(ZQReadCrixAnswer(ok.data(), 7, &status));
  // Has the right length but the letters that open a report, where an answer has CRIA.
  EXPECT_FALSE(ZQReadCrixAnswer("CRIX\0\0\0\0", 8, &status));
}

TEST(CrixServerAddress, Cases) {
  // Blanks around the text are dropped, and defaultPort applies when the text names no port. An
  // IPv6 address needs brackets, since its colons would otherwise be confused with the one before
  // the port. Ports must be 1 to 65535, and that goes for the default as well: 0 and 70000 give
  // BadPort. Dotted numbers must form a full IPv4 address, so "1.2.3" is refused and not taken for
  // a name.
  struct Case {
    const char* text;
    int defaultPort;
    ZQCrixAddressError error;
    const char* host;
    int port;
  } cases[] = {
      {"crash.example", 10007, ZQCrixAddressError::None, "crash.example", 10007},
      {"  10.0.0.6\t", 10007, ZQCrixAddressError::None, "10.0.0.6", 10007},
      {"127.0.0.1:8000", 10007, ZQCrixAddressError::None, "127.0.0.1", 8000},
      {"[::1]", 10007, ZQCrixAddressError::None, "::1", 10007},
      {"[fe80::1]:65535", 10007, ZQCrixAddressError::None, "fe80::1", 65535},
      {"a-b.c9", 1, ZQCrixAddressError::None, "a-b.c9", 1},
      {"", 10007, ZQCrixAddressError::Empty, "", 0},
      {"   ", 10007, ZQCrixAddressError::Empty, "", 0},
      {"host name", 10007, ZQCrixAddressError::BadHost, "", 0},
      {"-a.example", 10007, ZQCrixAddressError::BadHost, "", 0},
      {"a..example", 10007, ZQCrixAddressError::BadHost, "", 0},
      {"a.example.", 10007, ZQCrixAddressError::BadHost, "", 0},
      {"999.1.1.1", 10007, ZQCrixAddressError::BadHost, "", 0},
      {"1.2.3", 10007, ZQCrixAddressError::BadHost, "", 0},
      {"01.2.3.4", 10007, ZQCrixAddressError::BadHost, "", 0},
      {"::1", 10007, ZQCrixAddressError::BadHost, "", 0},
      {"[::1", 10007, ZQCrixAddressError::BadHost, "", 0},
      {"[::1]x", 10007, ZQCrixAddressError::BadHost, "", 0},
      {"[g::1]", 10007, ZQCrixAddressError::BadHost, "", 0},
      {"a/b", 10007, ZQCrixAddressError::BadHost, "", 0},
      {"a.example:0", 10007, ZQCrixAddressError::BadPort, "", 0},
      {"a.example:65536", 10007, ZQCrixAddressError::BadPort, "", 0},
      {"a.example:", 10007, ZQCrixAddressError::BadPort, "", 0},
      {"a.example:8x", 10007, ZQCrixAddressError::BadPort, "", 0},
      {"a.example", 0, ZQCrixAddressError::BadPort, "", 0},
      {"a.example", 70000, ZQCrixAddressError::BadPort, "", 0},
  };
  for (const Case& c : cases) {
    ZQCrixServer s;
    EXPECT_EQ(int(c.error), int(ZQParseCrixServer(c.text, c.defaultPort, &s))) << c.text;
    // Host and port are compared only after a success; the empty host and port 0 in the failing
    // rows are fillers.
    if (c.error == ZQCrixAddressError::None) {
      EXPECT_EQ(c.host, s.host) << c.text;
      EXPECT_EQ(c.port, s.port) << c.text;
    }
  }
  ZQCrixServer s;
  // A null text counts as empty and is not an error of its own.
  EXPECT_EQ(int(ZQCrixAddressError::Empty), int(ZQParseCrixServer(nullptr, 1, &s)));
  // A DNS label may have at most 63 characters, so 64 is the shortest that must be refused.
  const std::string longLabel(64, 'a');
  EXPECT_EQ(int(ZQCrixAddressError::BadHost), int(ZQParseCrixServer(longLabel.c_str(), 1, &s)));
}
