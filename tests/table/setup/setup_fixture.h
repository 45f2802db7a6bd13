// The table view of GameViewFixture with the sample dialog theme (for the skinned
// setup dialog) and a copy of the sample sounds in the document's program folder,
// shared by the whole test program.
#pragma once

#include "tests/skin/skin_fixture.h"
#include "tests/table/view/game_view_fixture.h"

#include <windows.h>

#include <string>

class TableSetup : public GameViewFixture {
 public:
  static void SetUpTestSuite() {
    SetUpSkinEnvironment();
    GameViewFixture::SetUpTestSuite();
    const std::string from = ZQGetProgramFolder(), to = ExeDir();
    ::CopyFileA((from + "\\sound.ini").c_str(), (to + "\\sound.ini").c_str(), FALSE);
    CopyTree(from + "\\sound", to + "\\sound");
    s->frame.bVisible = TRUE;  // the document plays only while the frame is shown
  }
  static void TearDownTestSuite() { GameViewFixture::TearDownTestSuite(); }

  static std::string ExeDir() { return std::string(doc().m_strExeDir); }
  static std::string SampleDir() { return ZQGetProgramFolder(); }

  static void CopyTree(const std::string& from, const std::string& to) {
    ::CreateDirectoryA(to.c_str(), nullptr);
    WIN32_FIND_DATAA fd;
    HANDLE h = ::FindFirstFileA((from + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
      const std::string name = fd.cFileName;
      if (name == "." || name == "..") continue;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        CopyTree(from + "\\" + name, to + "\\" + name);
      else
        ::CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE);
    } while (::FindNextFileA(h, &fd));
    ::FindClose(h);
  }
};
