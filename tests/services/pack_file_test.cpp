/*
 * Builds pack files byte by byte and checks how CZQPackFile opens, scans and reads them. Header
 * and Entry produce the raw records, with sizes that can be made to disagree with the data, Make
 * writes them to the scratch folder, and ReadEntryText fetches an entry as text. The inflate
 * function is injected, so no compression library is needed. Much of the weight lies on damaged
 * packs: what is still listed, what is refused, and when the file on disk may be changed.
 */
#include "framework/services/zq_pack_file.h"

#include "tests/support/scratch_dir.h"
#include "tests/support/test_allocations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Stands in for the compression library: the "stream" is the bytes themselves.
UINT CopyInflate(void* dst, UINT cap, const void* src, UINT len) {
  // Returning 0 reports failure, as for a stream that does not fit its output buffer.
  if (len > cap) return 0;
  std::memcpy(dst, src, len);
  return len;
}
UINT FailingInflate(void*, UINT, const void*, UINT) { return 0; }

std::string Le32(int32_t v) {
  std::string s(4, '\0');
  std::memcpy(&s[0], &v, 4);
  return s;
}

std::string Header(int32_t version, const char* name = "pack") {
  ZQPackHeader h;
  std::memset(&h, 0, sizeof h);
  std::memcpy(h.szMagic, "ZQS", 4);
  std::strcpy(h.szName, name);
  h.nVersion = version;
  h.dDate = 44000.5;
  std::string s(reinterpret_cast<const char*>(&h), sizeof h);
  // A version 1 header is 8 bytes shorter than the 144 of the later one. The separator byte
  // follows in both, giving 137 and 145 bytes.
  if (version == ZQ_PACK_VERSION_1) s.resize(136);
  return s + '\x7F';  // the unused byte before the entries
}

std::string Entry(const std::string& name, const std::string& data, int32_t compressed = 0,
                  const std::string& extra = std::string(), int32_t extraSize = 0, int deleted = 0,
                  int32_t dataSize = -1) {
  ZQPackEntryHeader h;
  std::memset(&h, 0, sizeof h);
  h.byDeleted = BYTE(deleted);
  // Up to 263 characters are copied and no terminator is added: shorter names get theirs from the
  // zeroed struct, while one of 263 characters fills the space and stays unterminated.
  std::memcpy(h.szName, name.data(), name.size() < 263 ? name.size() : 263);
  // A dataSize of zero or more is written as given, which lets a test claim a size the data does
  // not have; -1 stands for the real size.
  h.nDataSize = dataSize >= 0 ? dataSize : int32_t(data.size());
  h.nCompressed = compressed;
  // Zero stands for the real size of extra, so a false size can be negative or too large but not
  // zero.
  h.nExtraSize = extraSize ? extraSize : int32_t(extra.size());
  return std::string(reinterpret_cast<const char*>(&h), sizeof h) + data + extra;
}

std::string ReadEntryText(CZQPackFile& pack, const char* name, bool* found = nullptr) {
  BYTE* data = nullptr;
  int size = 0;
  BOOL ok = pack.ReadEntry(name, &data, &size);
  if (found) *found = ok != FALSE;
  if (!ok) return "<none>";
  std::string s(reinterpret_cast<const char*>(data), size_t(size));
  std::free(data);
  return s;
}

class PackFileTest : public ::testing::Test {
 protected:
  // Writes over the same path on each call and returns it, so the result can go straight into
  // Open.
  std::string Make(const std::string& bytes) {
    ScratchDir::Write(path, bytes);
    return path;
  }
  ScratchDir dir;
  // Declared after dir because its initialiser uses it; members are set up in the order of
  // declaration.
  std::string path = dir.file("theme.zqs");
};

}  // namespace

TEST_F(PackFileTest, HeaderOnly144Bytes_OpensWithNoEntries) {
  std::string h = Header(ZQ_PACK_VERSION_257);
  // Drops the separator byte, leaving the bare 144-byte header. That is also what a newly created
  // pack looks like.
  h.pop_back();
  CZQPackFile pack(CopyInflate);
  ASSERT_TRUE(pack.Open(Make(h).c_str(), 0));
  EXPECT_EQ(0u, pack.GetEntries().size());
}

TEST_F(PackFileTest, Pack145Bytes_OpensWithNoEntries) {
  CZQPackFile pack(CopyInflate);
  ASSERT_TRUE(pack.Open(Make(Header(ZQ_PACK_VERSION_257)).c_str(), 0));
  EXPECT_EQ(0u, pack.GetEntries().size());
}

TEST_F(PackFileTest, BadHeaders_Fail) {
  std::string badMagic = Header(ZQ_PACK_VERSION_257);
  badMagic[2] = 'X';
  // Two unsupported versions, a wrong magic, and two headers cut off before their 144 bytes are
  // complete.
  const std::string cases[] = {Header(2), Header(0), badMagic,
                               Header(ZQ_PACK_VERSION_257).substr(0, 100),
                               Header(ZQ_PACK_VERSION_257).substr(0, 140)};
  for (const std::string& bytes : cases) {
    CZQPackFile pack(CopyInflate);
    // Opened writable on purpose: even then a bad header is an error and is not replaced by a
    // fresh one.
    EXPECT_FALSE(pack.Open(Make(bytes).c_str(), 1)) << bytes.size() << " bytes";
    EXPECT_FALSE(pack.IsOpen());
  }
}

TEST_F(PackFileTest, EntriesAreReadByNameWithoutCase) {
  CZQPackFile pack(CopyInflate);
  ASSERT_TRUE(pack.Open(Make(Header(ZQ_PACK_VERSION_257) + Entry("ZQTheme.ini", "[S]\nk=1\n") +
                             Entry("a.bmp", "BMdata"))
                            .c_str(),
                        0));
  EXPECT_EQ("[S]\nk=1\n", ReadEntryText(pack, "zqtheme.INI"));
  EXPECT_EQ("BMdata", ReadEntryText(pack, "A.BMP"));
  EXPECT_EQ("<none>", ReadEntryText(pack, "b.bmp"));
}

TEST_F(PackFileTest, OversizedThirdEntry_LeavesTwoAndCutsWritablePackThere) {
  const std::string good = Header(ZQ_PACK_VERSION_257) + Entry("one", "1111") + Entry("two", "22");
  // The third entry claims 5000 data bytes where only 3 follow, so the scan has to stop in front
  // of it.
  const std::string bytes = good + Entry("three", "333", 0, "", 0, 0, 5000);
  {
    CZQPackFile pack(CopyInflate);
    ASSERT_TRUE(pack.Open(Make(bytes).c_str(), 0));
    EXPECT_EQ(2u, pack.GetEntries().size());
  }
  EXPECT_EQ((long long)bytes.size(), ScratchDir::Size(path)) << "a read-only open cuts nothing";
  {
    CZQPackFile pack(CopyInflate);
    // Opening for writing cuts the file back to the end of the last good entry, so that later data
    // would follow directly on it. The block closes the pack before the size is measured.
    ASSERT_TRUE(pack.Open(path.c_str(), 1));
    EXPECT_EQ(2u, pack.GetEntries().size());
  }
  EXPECT_EQ((long long)good.size(), ScratchDir::Size(path));
}

TEST_F(PackFileTest, NoMemoryForTheEntryList_FailsTheOpenAndCutsNothing) {
  // A pack of many entries: the list outgrows its first storage.
  constexpr int kEntries = 40;
  std::string bytes = Header(ZQ_PACK_VERSION_257);
  for (int i = 0; i < kEntries; ++i) bytes += Entry("entry" + std::to_string(i), "data");
  Make(bytes);
  {
    // The limit is the size of sixteen list entries, far below what forty need, so it strikes
    // while the list is growing. The block lifts it again before the second open.
    test_allocations::FailFrom noRoom(16 * sizeof(CZQPackFile::Entry));
    CZQPackFile pack(CopyInflate);
    // Running out of memory must not look like a damaged entry: a writable open would otherwise
    // cut off good entries from that point on.
    EXPECT_FALSE(pack.Open(path.c_str(), 1));
  }
  EXPECT_EQ((long long)bytes.size(), ScratchDir::Size(path)) << "nothing cut after the failure";
  CZQPackFile pack(CopyInflate);
  ASSERT_TRUE(pack.Open(path.c_str(), 1));
  EXPECT_EQ(size_t(kEntries), pack.GetEntries().size());
  // Numbering starts at 0, so entry39 is the last one and shows that the list is complete.
  EXPECT_EQ("data", ReadEntryText(pack, "entry39"));
}

TEST_F(PackFileTest, Version1PackOpenedWritable_IsReadOnlyAndNeverCut) {
  // The 100 trailing bytes are too few for an entry header. In a current pack a writable open
  // would cut them away; in a version 1 pack they have to stay.
  const std::string bytes =
      Header(ZQ_PACK_VERSION_1) + Entry("one", "1111") + std::string(100, 'j');
  CZQPackFile pack(CopyInflate);
  ASSERT_TRUE(pack.Open(Make(bytes).c_str(), 1));
  EXPECT_TRUE(pack.IsReadOnly());
  EXPECT_EQ("1111", ReadEntryText(pack, "one"));
  EXPECT_EQ((long long)bytes.size(), ScratchDir::Size(path));
}

TEST_F(PackFileTest, DeletedEntry_IsNeverReturned) {
  CZQPackFile pack(CopyInflate);
  ASSERT_TRUE(pack.Open(Make(Header(ZQ_PACK_VERSION_257) + Entry("gone", "old", 0, "", 0, 1) +
                             Entry("dup", "first") + Entry("DUP", "second"))
                            .c_str(),
                        0));
  EXPECT_EQ("<none>", ReadEntryText(pack, "gone"));
  // Names compare without case, so "dup" and "DUP" are the same name, and the search ends at the
  // first live match.
  EXPECT_EQ("first", ReadEntryText(pack, "dup")) << "the earlier of two live entries";
}

TEST_F(PackFileTest, DeletedEarlierCopy_LaterLiveOneIsReturned) {
  CZQPackFile pack(CopyInflate);
  // The deleted copy comes first, so the search has to step over it and go on instead of giving up
  // at the first matching name.
  ASSERT_TRUE(pack.Open(
      Make(Header(ZQ_PACK_VERSION_257) + Entry("x", "old", 0, "", 0, 1) + Entry("x", "new"))
          .c_str(),
      0));
  EXPECT_EQ("new", ReadEntryText(pack, "x"));
}

TEST_F(PackFileTest, LengthWord1000InflatingTo800_Gives800) {
  const std::string stream(800, 's');
  CZQPackFile pack(CopyInflate);
  ASSERT_TRUE(
      pack.Open(Make(Header(ZQ_PACK_VERSION_257) + Entry("c", Le32(1000) + stream, 1)).c_str(), 0));
  EXPECT_EQ(stream, ReadEntryText(pack, "c"));
}

TEST_F(PackFileTest, CompressedEntriesThatCannotBeInflated_AreRefused) {
  // "short" has 3 bytes where the length word alone needs 4, and "huge" asks for one byte more
  // than the limit. "ok" differs from "huge" just in its length word.
  const std::string bytes = Header(ZQ_PACK_VERSION_257) +
                            Entry("short", "abc", 1) +            // shorter than its length word
                            Entry("zero", Le32(0) + "data", 1) +  // nothing to produce
                            Entry("huge", Le32(int32_t(ZQ_PACK_MAX_INFLATED + 1)) + "data", 1) +
                            Entry("ok", Le32(4) + "data", 1);
  CZQPackFile pack(CopyInflate);
  ASSERT_TRUE(pack.Open(Make(bytes).c_str(), 0));
  for (const char* name : {"short", "zero", "huge"}) {
    // Starts as true so that a false afterwards can only come from the read.
    bool found = true;
    ReadEntryText(pack, name, &found);
    EXPECT_FALSE(found) << name;
  }
  EXPECT_EQ("data", ReadEntryText(pack, "ok"));
}

TEST_F(PackFileTest, InflateFailureOrNoLibrary_LeavesOutputsUntouched) {
  const std::string bytes = Header(ZQ_PACK_VERSION_257) + Entry("c", Le32(4) + "data", 1);
  // The cast gives both list elements the same pointer type; with a bare nullptr the type of the
  // list could not be deduced.
  for (ZQInflateFn fn : {FailingInflate, static_cast<ZQInflateFn>(nullptr)}) {
    CZQPackFile pack(fn);
    ASSERT_TRUE(pack.Open(Make(bytes).c_str(), 0));
    BYTE* data = reinterpret_cast<BYTE*>(&pack);
    // No real entry size is negative, so finding -7 again proves that the failed read did not
    // write the size.
    int size = -7;
    EXPECT_FALSE(pack.ReadEntry("c", &data, &size));
    EXPECT_EQ(-7, size);
  }
}

TEST_F(PackFileTest, ExtraBlock_ReturnedBesideData_NegativeSizeMeansNone) {
  CZQPackFile pack(CopyInflate);
  // "e" has a real extra block of 4 bytes. "neg" claims -5 with none present, and "after" is there
  // to show where the scan went on.
  ASSERT_TRUE(pack.Open(Make(Header(ZQ_PACK_VERSION_257) + Entry("e", "dd", 0, "XTRA") +
                             Entry("neg", "nn", 0, "", -5) + Entry("after", "aa"))
                            .c_str(),
                        0));
  BYTE *data = nullptr, *extra = nullptr;
  int size = 0, extraSize = 0;
  ASSERT_TRUE(pack.ReadEntry("e", &data, &size, &extra, &extraSize));
  EXPECT_EQ("XTRA", std::string(reinterpret_cast<char*>(extra), size_t(extraSize)));
  std::free(data);
  std::free(extra);
  ASSERT_TRUE(pack.ReadEntry("neg", &data, &size, &extra, &extraSize));
  // The variable still holds the freed address from the read before, so null here means that
  // ReadEntry cleared it.
  EXPECT_EQ(nullptr, extra);
  EXPECT_EQ(0, extraSize);
  std::free(data);
  // Found only if the negative size counted as zero; stepping back 5 bytes would have put the scan
  // off the start of this entry.
  EXPECT_EQ("aa", ReadEntryText(pack, "after"));
}

TEST_F(PackFileTest, NameWithoutTerminator_IsLeftOutOthersStillFound) {
  CZQPackFile pack(CopyInflate);
  ASSERT_TRUE(pack.Open(
      Make(Header(ZQ_PACK_VERSION_257) + Entry(std::string(263, 'n'), "x") + Entry("next", "found"))
          .c_str(),
      0));
  // The entry with the unterminated name is missing from the list, but its sizes are still used to
  // step over it to the next one.
  ASSERT_EQ(1u, pack.GetEntries().size());
  EXPECT_EQ("found", ReadEntryText(pack, "next"));
}

TEST_F(PackFileTest, SizesNearTheLimit_EndTheScanWithoutWrapping) {
  const std::string bytes = Header(ZQ_PACK_VERSION_257) + Entry("one", "1") +
                            Entry("big", "x", 0, "", 0x7FFFFFFF, 0, 0x7FFFFFFF) +
                            Entry("hidden", "h");
  CZQPackFile pack(CopyInflate);
  ASSERT_TRUE(pack.Open(Make(bytes).c_str(), 0));
  // "hidden" is not listed either: once an entry does not fit, nothing after it can be located.
  EXPECT_EQ(1u, pack.GetEntries().size());
}

TEST_F(PackFileTest, EntryShrunkAfterScan_IsNotOverRead) {
  // Opening records 64 data bytes; after the cut 54 are left. The read must fail rather than hand
  // out a partly filled buffer.
  const std::string bytes = Header(ZQ_PACK_VERSION_257) + Entry("one", std::string(64, 'a'));
  CZQPackFile pack(CopyInflate);
  ASSERT_TRUE(pack.Open(Make(bytes).c_str(), 0));
  // Another writer cuts the file behind the pack's back.
  std::filesystem::resize_file(path, bytes.size() - 10);
  bool found = true;
  ReadEntryText(pack, "one", &found);
  EXPECT_FALSE(found);
}

TEST_F(PackFileTest, ReadOnlyOpenOfMissingPack_FailsAndCreatesNothing) {
  CZQPackFile pack(CopyInflate);
  // The fixture only names the path and creates no file, so the pack is absent here.
  EXPECT_FALSE(pack.Open(path.c_str(), 0));
  EXPECT_FALSE(ScratchDir::Exists(path));
}

TEST_F(PackFileTest, ReadOnlyOpenOfEmptyFile_FailsAndLeavesItEmpty) {
  CZQPackFile pack(CopyInflate);
  // An empty file is not taken for a new pack: with a read-only open no default header is written.
  EXPECT_FALSE(pack.Open(Make("").c_str(), 0));
  EXPECT_EQ(0, ScratchDir::Size(path));
}

TEST_F(PackFileTest, ReadOnlyOpenWithBackup_ReadsBackupWhereItLies) {
  // Only the backup exists, as path + ".bak"; the pack itself is absent.
  ScratchDir::Write(path + ".bak", Header(ZQ_PACK_VERSION_257) + Entry("k", "v"));
  CZQPackFile pack(CopyInflate);
  ASSERT_TRUE(pack.Open(path.c_str(), 0));
  EXPECT_EQ("v", ReadEntryText(pack, "k"));
  // A read-only open changes nothing on disk, so the backup is read in place and not renamed.
  EXPECT_FALSE(ScratchDir::Exists(path));
  EXPECT_TRUE(ScratchDir::Exists(path + ".bak"));
}

TEST_F(PackFileTest, WritableOpenWithBackup_MovesBackupIntoPlace) {
  ScratchDir::Write(path + ".bak", Header(ZQ_PACK_VERSION_257) + Entry("k", "v"));
  CZQPackFile pack(CopyInflate);
  ASSERT_TRUE(pack.Open(path.c_str(), 0 + 1));
  EXPECT_EQ("v", ReadEntryText(pack, "k"));
  // The writable open has given the backup the pack's own name, so the .bak file is gone.
  EXPECT_FALSE(ScratchDir::Exists(path + ".bak"));
}

TEST_F(PackFileTest, WritableOpenOfMissingPack_WritesDefaultHeader) {
  {
    CZQPackFile pack(CopyInflate);
    // Unlike a read-only open, this one creates the file. The block closes the pack before the
    // bytes are read back.
    ASSERT_TRUE(pack.Open(path.c_str(), 1));
    EXPECT_EQ(0u, pack.GetEntries().size());
  }
  const std::string bytes = ScratchDir::Read(path);
  // Has to stop the test on failure, because the copy below reads a whole header from this string.
  // The size also shows that no separator byte is written yet.
  ASSERT_EQ(144u, bytes.size());
  ZQPackHeader h;
  std::memcpy(&h, bytes.data(), sizeof h);
  EXPECT_STREQ("ZQS", h.szMagic);
  EXPECT_STREQ("\xCE\xB4\xC3\xFC\xC3\xFB", h.szName);
  EXPECT_EQ(ZQ_PACK_VERSION_257, h.nVersion);
  EXPECT_GT(h.dDate, 40000.0) << "a creation date after 2009";
}

TEST_F(PackFileTest, Reopen_StartsFromReset) {
  CZQPackFile pack(CopyInflate);
  ASSERT_TRUE(pack.Open(Make(Header(ZQ_PACK_VERSION_257) + Entry("k", "v")).c_str(), 0));
  // The failed open must drop the entries of the first pack; otherwise the object would still
  // answer for a file it has left.
  EXPECT_FALSE(pack.Open(dir.file("missing.zqs").c_str(), 0));
  EXPECT_EQ(0u, pack.GetEntries().size());
  EXPECT_EQ("<none>", ReadEntryText(pack, "k"));
}
