/*
 * Pins down how ini text is parsed, looked up, deciphered and written back. Most parsing tests
 * load text from memory and read it through Get, where an unchanged buffer means that the key was
 * not found. The rewrite tests load a file whose form, plain or enciphered, differs from the one
 * asked for; the file is then replaced when the object is cleared or destroyed, so they look at
 * the disk only after that. The memory tests make large allocations fail for a short scope and
 * expect a plain failure result.
 */
#include "framework/services/zq_ini_file.h"

#include "framework/services/zq_block_cipher.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_allocations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

const char kKey[] = "TESTKEYZ";

// With no default, a missing key leaves the buffer alone. The starting text therefore tells "not
// found" apart from an empty value.
std::string Get(CZQIniFile& ini, const char* section, const char* key) {
  char buf[256] = "<untouched>";
  ini.GetString(section, key, nullptr, buf, sizeof buf);
  return buf;
}

BOOL Load(CZQIniFile& ini, const std::string& text) {
  return ini.LoadBuffer(text.data(), int(text.size()));
}

// Ini text as it would stand in an enciphered file, marker included. A null key selects the build
// key.
std::string Enciphered(const std::string& text, const char* key) {
  CZQNothrowList<BYTE> image;
  EXPECT_TRUE(CZQIniFile::MakeFileImage(text.data(), text.size(), TRUE, key, &image));
  return std::string(image.begin(), image.end());
}

}  // namespace

TEST(IniParse, SpacesAroundKeyValueAndComment_AreDropped) {
  CZQIniFile ini;
  ASSERT_TRUE(Load(ini, "[S]\n k = v ;c\n"));
  EXPECT_EQ("v", Get(ini, "S", "k"));
}

TEST(IniParse, EmptyValueOrEmptyKey_StoresNothing) {
  CZQIniFile ini;
  // None of these four lines makes a key: one has no value, two have no name and one has no equals
  // sign.
  ASSERT_TRUE(Load(ini, "[S]\nk=\n=v\n  =w\nplain line\n"));
  char buf[8];
  EXPECT_EQ(0, ini.GetSectionKeys("S", buf, sizeof buf));
}

TEST(IniParse, HeaderWithSpacesAndTrailingText_NamesBracketedText) {
  CZQIniFile ini;
  // Spaces next to the brackets are dropped, the one inside the name stays, and text after the
  // closing bracket is ignored.
  ASSERT_TRUE(Load(ini, "[  My Sect  ] trailing\nk=1\n"));
  EXPECT_EQ("1", Get(ini, "My Sect", "k"));
}

TEST(IniParse, TabBeforeHeader_IsNoHeader) {
  CZQIniFile ini;
  // Only spaces may stand before a header. The tab turns the line into ordinary text without a
  // key, so k still goes to A.
  ASSERT_TRUE(Load(ini, "[A]\n\t[B]\nk=1\n"));
  EXPECT_EQ("1", Get(ini, "A", "k"));
  EXPECT_EQ("<untouched>", Get(ini, "B", "k"));
}

TEST(IniParse, MissingBracketOrEmptyName_KeepsCurrentSection) {
  CZQIniFile ini;
  ASSERT_TRUE(Load(ini, "[A]\n[B\n[ ]\nk=1\n"));
  EXPECT_EQ("1", Get(ini, "A", "k"));
}

TEST(IniParse, RepeatedSectionsInOtherCase_Merge) {
  CZQIniFile ini;
  ASSERT_TRUE(Load(ini, "[Sec]\na=1\n[other]\nx=9\n[SEC]\nb=2\n"));
  EXPECT_EQ("1", Get(ini, "sec", "a"));
  EXPECT_EQ("2", Get(ini, "sec", "b"));
}

TEST(IniParse, RepeatedKey_KeepsFirstPlaceTakesLastValue) {
  CZQIniFile ini;
  ASSERT_TRUE(Load(ini, "[S]\nk=1\nj=2\nK=3\n"));
  EXPECT_EQ("3", Get(ini, "S", "k"));
  char buf[16];
  // Five bytes are "k", "j", a NUL after each and one more NUL to end the list. K=3 changed the
  // value but neither the place nor the spelling of the first k.
  ASSERT_EQ(5, ini.GetSectionKeys("S", buf, sizeof buf));
  EXPECT_EQ(0, std::memcmp("k\0j\0\0", buf, 5));
}

TEST(IniParse, KeysBeforeFirstHeader_AreInTheNamelessSection) {
  CZQIniFile ini;
  ASSERT_TRUE(Load(ini, "top=1\r\n[S]\r\nk=2"));
  EXPECT_EQ("1", Get(ini, nullptr, "top"));
  EXPECT_EQ("2", Get(ini, "S", "k")) << "a last line without a line end is parsed";
}

TEST(IniLoad, NulInsideText_Fails) {
  CZQIniFile ini;
  // The explicit length of 9 carries the NUL into the string; built from the literal alone, it
  // would end there.
  const std::string text("[S]\nk=1\0\n", 9);
  EXPECT_FALSE(Load(ini, text));
  // Even the key before the NUL is missing, so such text is refused as a whole, unlike text with
  // an overlong line.
  EXPECT_EQ("<untouched>", Get(ini, "S", "k"));
}

TEST(IniLoad, LineOf8191Characters_FailsButKeepsEarlierLines) {
  CZQIniFile ini;
  // The limit itself is already too long: 8191 characters fail, 8190 load. Reading stops at that
  // line, so k is kept and j is never reached.
  std::string text = "[S]\nk=1\n" + std::string(ZQ_INI_MAX_LINE, 'x') + "\nj=2\n";
  EXPECT_FALSE(Load(ini, text));
  // Look-ups still answer from the lines read so far, so a found key does not prove a complete
  // load.
  EXPECT_FALSE(ini.IsLoaded());
  EXPECT_EQ("1", Get(ini, "S", "k"));
  EXPECT_EQ("<untouched>", Get(ini, "S", "j"));
}

TEST(IniLoad, LineOf8190Characters_Loads) {
  CZQIniFile ini;
  EXPECT_TRUE(Load(ini, "[S]\n" + std::string(ZQ_INI_MAX_LINE - 1, 'x') + "\nk=1\n"));
}

TEST(IniLoad, EmptyText_LoadsEmpty) {
  CZQIniFile ini;
  EXPECT_TRUE(ini.LoadBuffer(nullptr, 0));
}

TEST(IniGetString, MissingKey_DefaultOrUntouched) {
  CZQIniFile ini;
  ASSERT_TRUE(Load(ini, "[S]\nk=1\n"));
  char buf[8] = "keep";
  EXPECT_EQ(0, ini.GetString("S", "nope", nullptr, buf, sizeof buf));
  EXPECT_STREQ("keep", buf);
  EXPECT_EQ(3, ini.GetString("S", "nope", "def", buf, sizeof buf));
  EXPECT_STREQ("def", buf);
}

TEST(IniGetString, FiveByteBufferTenCharacterValue_GivesFour) {
  CZQIniFile ini;
  ASSERT_TRUE(Load(ini, "[S]\nk=0123456789\n"));
  char buf[5];
  // The result counts characters without the NUL: four of the ten fit into five bytes.
  EXPECT_EQ(4, ini.GetString("S", "k", nullptr, buf, sizeof buf));
  EXPECT_STREQ("0123", buf);
}

TEST(IniGetString, NoBufferOrNoKey_GivesZero) {
  CZQIniFile ini;
  ASSERT_TRUE(Load(ini, "[S]\nk=1\n"));
  char buf[4];
  EXPECT_EQ(0, ini.GetString("S", "k", "d", nullptr, 4));
  EXPECT_EQ(0, ini.GetString("S", "k", "d", buf, 0));
  EXPECT_EQ(0, ini.GetString("S", nullptr, "d", buf, 4));
}

TEST(IniSectionKeys, OneAndTwoLetterKeys_SixBytes) {
  CZQIniFile ini;
  ASSERT_TRUE(Load(ini, "[S]\na=1\nbb=2\n"));
  char buf[64];
  // Two bytes for "a", three for "bb" and the closing NUL make six.
  ASSERT_EQ(6, ini.GetSectionKeys("S", buf, sizeof buf));
  EXPECT_EQ(0, std::memcmp("a\0bb\0\0", buf, 6));
}

TEST(IniSectionKeys, NameThatDoesNotFit_ClosesTheList) {
  CZQIniFile ini;
  ASSERT_TRUE(Load(ini, "[S]\na=1\nbbbb=2\n"));
  char buf[6];
  // "a\0" then four bytes left: "bbbb" needs six, so the list ends "\0\0".
  ASSERT_EQ(4, ini.GetSectionKeys("S", buf, sizeof buf));
  // The returned 4 counts both closing NULs.
  EXPECT_EQ(0, std::memcmp("a\0\0\0", buf, 4));
}

TEST(IniSectionKeys, MissingSectionOrTinyBuffer_WritesNothing) {
  CZQIniFile ini;
  ASSERT_TRUE(Load(ini, "[S]\na=1\n"));
  char buf[8] = "zz";
  EXPECT_EQ(0, ini.GetSectionKeys("T", buf, sizeof buf));
  // One byte cannot hold even an empty list's two NULs, so the buffer is left alone.
  EXPECT_EQ(0, ini.GetSectionKeys("S", buf, 1));
  EXPECT_STREQ("zz", buf);
}

TEST(IniCipher, EncipheredText_RoundTripsWithOwnKey) {
  const std::string text = "[Skin]\r\nline1=1,abc,Zendral_skin_1,2021-2022,p,1.0.0.1,2\r\n";
  CZQIniFile ini;
  const std::string image = Enciphered(text, kKey);
  // The third argument asks for the enciphered form. The text already has it, so no rewrite
  // becomes due.
  ASSERT_TRUE(ini.LoadBuffer(image.data(), int(image.size()), TRUE, kKey));
  EXPECT_EQ("1,abc,Zendral_skin_1,2021-2022,p,1.0.0.1,2", Get(ini, "skin", "line1"));
  EXPECT_FALSE(ini.NeedsRewrite());
}

TEST(IniCipher, NoKeyGiven_UsesTheBuildKey) {
  CZQIniFile ini;
  const std::string image = Enciphered("[S]\nk=v\n", nullptr);
  ASSERT_TRUE(ini.LoadBuffer(image.data(), int(image.size())));
  EXPECT_EQ("v", Get(ini, "S", "k"));
}

TEST(IniCipher, WrongKey_DoesNotLoadTheText) {
  CZQIniFile ini;
  const std::string image = Enciphered("[Section]\nkey=value that is long enough\n", kKey);
  // The load's result is left unchecked, since only the failed look-up matters here.
  ini.LoadBuffer(image.data(), int(image.size()), FALSE, "OTHERKEY");
  EXPECT_EQ("<untouched>", Get(ini, "Section", "key"));
}

TEST(IniCipher, FileImage_StartsWithMarkerBytes) {
  const std::string image = Enciphered("k=v\n", kKey);
  // This must stop the test when the image is too short, or the comparison below would read past
  // its end.
  ASSERT_GE(image.size(), 4u);
  EXPECT_EQ(0, std::memcmp("\x01\xBE\x02\xED", image.data(), 4));
}

TEST(IniRewrite, MarkedFileLoadedPlain_IsPlainOnDiskAfterDestruction) {
  ScratchDir dir;
  const std::string path = dir.file("GameClientSkin.ini");
  ScratchDir::Write(path, Enciphered("[S]\nk=v\n", kKey));
  {
    // The inner block ends the object's life, and with it does the rewrite, before the file is
    // read back.
    CZQIniFile ini;
    ASSERT_TRUE(ini.LoadFile(path.c_str(), FALSE, kKey));
    EXPECT_TRUE(ini.NeedsRewrite());
  }
  // The file is put together from the parsed keys, not copied: line ends become CR LF and an empty
  // line goes before a section, even the first.
  EXPECT_EQ("\r\n[S]\r\nk=v\r\n", ScratchDir::Read(path));
  EXPECT_FALSE(ScratchDir::Exists(path + ".zqtmp"));
}

TEST(IniRewrite, PlainFileAskedEnciphered_IsEncipheredOnClear) {
  ScratchDir dir;
  const std::string path = dir.file("a.ini");
  ScratchDir::Write(path, "top=1\n[S]\nk=v\n");
  CZQIniFile ini;
  ASSERT_TRUE(ini.LoadFile(path.c_str(), TRUE, kKey));
  // Clear writes the pending file just as destruction does.
  ini.Clear();
  // The same text and key give the same bytes, so whole images can be compared. Keys without a
  // section come first.
  EXPECT_EQ(Enciphered("top=1\r\n\r\n[S]\r\nk=v\r\n", kKey), ScratchDir::Read(path));
}

TEST(IniRewrite, SameTextFromMemory_LeavesNothingOnDisk) {
  ScratchDir dir;
  const std::string image = Enciphered("[S]\nk=v\n", kKey);
  {
    CZQIniFile ini;
    // The form differs from the one asked for, as in the file tests, but text from memory has no
    // path to write to.
    ASSERT_TRUE(ini.LoadBuffer(image.data(), int(image.size()), FALSE, kKey));
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(IniRewrite, PlainFileAskedPlain_IsNeverWritten) {
  ScratchDir dir;
  const std::string path = dir.file("a.ini");
  // The comment and the bare line feeds would not survive a rewrite, so finding them again proves
  // that the file was left alone.
  ScratchDir::Write(path, "; comment kept\n[S]\nk=v\n");
  {
    CZQIniFile ini;
    ASSERT_TRUE(ini.LoadFile(path.c_str()));
  }
  EXPECT_EQ("; comment kept\n[S]\nk=v\n", ScratchDir::Read(path));
}

TEST(IniRewrite, NewLoadDropsPendingRewriteOfPreviousFile) {
  ScratchDir dir;
  const std::string path = dir.file("a.ini");
  const std::string image = Enciphered("[S]\nk=v\n", kKey);
  ScratchDir::Write(path, image);
  CZQIniFile ini;
  ASSERT_TRUE(ini.LoadFile(path.c_str(), FALSE, kKey));
  // Loading anew forgets the file that was due for a rewrite. Clear then has nothing to write, and
  // the old file stays enciphered.
  ASSERT_TRUE(Load(ini, "[T]\nj=1\n"));
  ini.Clear();
  EXPECT_EQ(image, ScratchDir::Read(path));
}

TEST(IniRewrite, WhenTheNewFileCannotBeWritten_OldFileStaysWhole) {
  ScratchDir dir;
  const std::string path = dir.file("a.ini");
  const std::string image = Enciphered("[S]\nk=v\n", kKey);
  ScratchDir::Write(path, image);
  // A folder where the temporary file would go: the write cannot start.
  std::filesystem::create_directory(path + ".zqtmp");
  {
    CZQIniFile ini;
    ASSERT_TRUE(ini.LoadFile(path.c_str(), FALSE, kKey));
  }
  EXPECT_EQ(image, ScratchDir::Read(path));
}

TEST(IniLoadFile, MissingFile_FailsUnlessCreateAsked) {
  ScratchDir dir;
  const std::string path = dir.file("new.ini");
  CZQIniFile ini;
  EXPECT_FALSE(ini.LoadFile(path.c_str()));
  EXPECT_FALSE(ScratchDir::Exists(path));
  // The last argument makes an empty file where none exists, and that loads as an empty ini.
  EXPECT_TRUE(ini.LoadFile(path.c_str(), FALSE, nullptr, TRUE));
  EXPECT_EQ(0, ScratchDir::Size(path));
}

TEST(IniLoadFile, MissingFileAfterAnEarlierLoad_LeavesTheObjectEmpty) {
  ScratchDir dir;
  CZQIniFile ini;
  ASSERT_TRUE(Load(ini, "[S]\nk=1\n"));
  // A load that finds no file still drops what an earlier one had read.
  EXPECT_FALSE(ini.LoadFile(dir.file("missing.ini").c_str()));
  EXPECT_EQ("<untouched>", Get(ini, "S", "k"));
}

// Running out of memory is a failed load or rewrite, never an exception.
TEST(IniMemory, NoRoomForTheTextsCopy_FailsAndLeavesTheObjectEmpty) {
  CZQIniFile ini;
  ASSERT_TRUE(Load(ini, "[S]\nk=1\n"));
  const std::string text = "[T]\nj=2\n" + std::string(4096, ';');
  {
    // The limit is the length of the text itself, so its copy is the allocation that fails. The
    // padding makes the text long enough for small allocations to stay below it.
    test_allocations::FailFrom noRoom(text.size());
    EXPECT_FALSE(Load(ini, text));
  }
  EXPECT_FALSE(ini.IsLoaded());
  EXPECT_EQ("<untouched>", Get(ini, "S", "k"));
  EXPECT_EQ("<untouched>", Get(ini, "T", "j"));
}

TEST(IniMemory, NoRoomForTheKeyList_FailsTheLoadAndKeepsNothing) {
  // Three hundred keys: the list of key pointers outgrows the text's own copy.
  std::string text = "[S]\n";
  // Each line is 8 bytes, so the text has 4 + 300 * 8 = 2404. The limit of 2409 lets its copy
  // through and stops the growing list.
  for (int i = 0; i < 300; ++i) text += "k" + std::to_string(1000 + i) + "=1\n";
  CZQIniFile ini;
  {
    test_allocations::FailFrom noRoom(text.size() + 5);
    EXPECT_FALSE(Load(ini, text));
  }
  EXPECT_FALSE(ini.IsLoaded());
  EXPECT_EQ("<untouched>", Get(ini, "S", "k1000"));
  // The failure leaves no lasting damage: the same object takes the same text once memory is there
  // again.
  ASSERT_TRUE(Load(ini, text));
  EXPECT_EQ("1", Get(ini, "S", "k1299"));
}

TEST(IniMemory, NoRoomForTheRewrite_WritesNothingAndKeepsTheOldFile) {
  ScratchDir dir;
  const std::string path = dir.file("GameClientSkin.ini");
  const std::string image = Enciphered("[S]\nk=v\n", kKey);
  ScratchDir::Write(path, image);
  CZQIniFile ini;
  // The file is loaded before the limit applies, so only the rewrite runs into it.
  ASSERT_TRUE(ini.LoadFile(path.c_str(), FALSE, kKey));
  ASSERT_TRUE(ini.NeedsRewrite());
  {
    test_allocations::FailFrom noRoom(1024);
    EXPECT_NO_THROW(ini.Clear());
  }
  EXPECT_FALSE(ini.IsLoaded());
  // The pending rewrite is dropped, not kept for a later try; the file simply stays in its old
  // form.
  EXPECT_FALSE(ini.NeedsRewrite());
  EXPECT_EQ(image, ScratchDir::Read(path));
  EXPECT_FALSE(ScratchDir::Exists(path + ".zqtmp"));
}
