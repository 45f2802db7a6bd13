// What the connection's framework tests stand on: the resource library as the
// resource module (for the texts), an application object with a main window
// that records WM_CLOSE, recording stand-ins for the windows the connection opens,
// and small registry helpers.
#pragma once

#include "afx/app.h"
#include "afx/module.h"
#include "afx/wnd.h"
#include "framework/net/zq_game_socket.h"
#include "framework/net/zq_net_windows.h"
#include "framework/services/zq_config.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class RecordingFloatText : public IZQFloatText {
 public:
  BOOL AddText(const char* pszText) override {
    lines.push_back(pszText);
    return TRUE;
  }
  std::vector<std::string> lines;
};

class RecordingChat : public IZQChatScore {
 public:
  BOOL IsWindowAlive() const override { return alive; }
  void SetUserScore(const char* pszUser, DWORD dwScore) override {
    scores.emplace_back(pszUser, dwScore);
  }
  BOOL alive = TRUE;
  std::vector<std::pair<std::string, DWORD>> scores;
};

// Every call on every web notice popup, in order: "create 400x300", "title T", "go U".
class RecordingWebNotice : public IZQWebNotice {
 public:
  explicit RecordingWebNotice(std::vector<std::string>* pCalls) : m_pCalls(pCalls) {}
  ~RecordingWebNotice() override { m_pCalls->push_back("destroyed"); }
  BOOL CreatePopup(int w, int h) override {
    m_pCalls->push_back("create " + std::to_string(w) + "x" + std::to_string(h));
    return TRUE;
  }
  void SetTitle(const char* t) override { m_pCalls->push_back(std::string("title ") + t); }
  BOOL Navigate(const char* u) override {
    m_pCalls->push_back(std::string("go ") + u);
    return TRUE;
  }

 private:
  std::vector<std::string>* m_pCalls;
};

class RecordingNotice : public IZQNoticeWindow {
 public:
  explicit RecordingNotice(std::vector<std::string>* pCalls) : m_pCalls(pCalls) {}
  ~RecordingNotice() override { m_pCalls->push_back("closed"); }
  void ShowText(const char* t, BOOL) override { m_pCalls->push_back(std::string("text ") + t); }
  void ShowTextId(UINT id, BOOL) override { m_pCalls->push_back("id " + std::to_string(id)); }

 private:
  std::vector<std::string>* m_pCalls;
};

class RecordingWindowFactory : public IZQNetWindowFactory {
 public:
  RecordingWindowFactory() { CZQGameSocket::SetWindowFactory(this); }
  ~RecordingWindowFactory() override { CZQGameSocket::SetWindowFactory(nullptr); }
  std::unique_ptr<IZQNoticeWindow> CreateWaitNotice() override {
    calls.push_back("wait notice");
    return std::make_unique<RecordingNotice>(&calls);
  }
  std::unique_ptr<IZQWebNotice> CreateWebNotice(CWnd* pParent) override {
    calls.push_back(pParent ? "web notice of main" : "web notice");
    return std::make_unique<RecordingWebNotice>(&calls);
  }
  std::vector<std::string> calls;
};

class MainWindow : public CWnd {
 public:
  void OnClose() override { ++closes; }
  int closes = 0;
};

// HKEY_CURRENT_USER of this process turned into a key of its own, emptied and
// removed at the end: what the tests write there (the lobby's shared folder
// with the proxy log on, the proxy settings) no other program reads, and what
// other programs write there no test here reads.
class PrivateUserHive {
 public:
  PrivateUserHive()
      : m_path("Software\\Brennolux\\ZendralTest\\UserHive" +
               std::to_string(::GetCurrentProcessId())) {
    ::RegDeleteTreeA(HKEY_CURRENT_USER, m_path.c_str());
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, m_path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                          &m_hKey, nullptr) != ERROR_SUCCESS)
      m_hKey = nullptr;
    m_bOverridden = m_hKey && ::RegOverridePredefKey(HKEY_CURRENT_USER, m_hKey) == ERROR_SUCCESS;
  }
  ~PrivateUserHive() {
    if (m_bOverridden) ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    if (m_hKey) ::RegCloseKey(m_hKey);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, m_path.c_str());
  }
  PrivateUserHive(const PrivateUserHive&) = delete;
  PrivateUserHive& operator=(const PrivateUserHive&) = delete;
  bool IsPrivate() const { return m_bOverridden; }

 private:
  std::string m_path;
  HKEY m_hKey = nullptr;
  bool m_bOverridden = false;
};

// The test program's application object, main window and resource module, over
// a registry of its own.
class NetWindowsEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    m_pHive = std::make_unique<PrivateUserHive>();
    ASSERT_TRUE(m_pHive->IsPrivate());
    ASSERT_TRUE(ZQSocketInit());
    m_hRes = ::LoadLibraryA((ProgramFolder() + "Zendral_Res_936.dll").c_str());
    ASSERT_NE(nullptr, m_hRes);
    AfxSetResourceHandle(m_hRes);
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    main.ShowWindow(SW_SHOWNA);
    app.m_pMainWnd = &main;
  }
  void TearDown() override {
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
    AfxSetResourceHandle(nullptr);
    ::FreeLibrary(m_hRes);
    m_pHive.reset();
  }
  CWinApp app{"ZendralNetTest"};
  MainWindow main;

 private:
  std::unique_ptr<PrivateUserHive> m_pHive;
  HMODULE m_hRes = nullptr;
};

// A registry key of this process under HKCU, removed with everything in it.
class ScratchKey {
 public:
  explicit ScratchKey(const std::string& name)
      : m_path("Software\\Brennolux\\ZendralTest\\" + name +
               std::to_string(::GetCurrentProcessId())) {
    ::RegDeleteTreeA(HKEY_CURRENT_USER, m_path.c_str());
  }
  ~ScratchKey() { ::RegDeleteTreeA(HKEY_CURRENT_USER, m_path.c_str()); }
  ScratchKey(const ScratchKey&) = delete;
  ScratchKey& operator=(const ScratchKey&) = delete;
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

inline void RegSetDword(const std::string& key, const char* name, DWORD v) {
  HKEY h;
  ::RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr);
  ::RegSetValueExA(h, name, 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), sizeof v);
  ::RegCloseKey(h);
}
inline void RegSetText(const std::string& key, const char* name, const std::string& v) {
  HKEY h;
  ::RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr);
  ::RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                   DWORD(v.size() + 1));
  ::RegCloseKey(h);
}
inline bool RegGetDword(const std::string& key, const char* name, DWORD* pValue) {
  DWORD size = sizeof(DWORD), type = 0;
  return ::RegGetValueA(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_DWORD, &type, pValue,
                        &size) == ERROR_SUCCESS;
}

// The lobby's shared folder (HKCU "...\Game\Share" value "Path") pointed at a
// fresh folder for the test, and put back afterwards; in the program's private
// hive, so no other program follows it there.
class ShareFolder {
 public:
  ShareFolder() {
    char old[1024] = {};
    DWORD size = sizeof old - 1;
    m_bHadOld = ::RegGetValueA(HKEY_CURRENT_USER, ZQ_SHARE_KEY, "Path", RRF_RT_REG_SZ, nullptr, old,
                               &size) == ERROR_SUCCESS;
    m_strOld = old;
    RegSetText(ZQ_SHARE_KEY, "Path", dir.path());
  }
  ~ShareFolder() {
    if (m_bHadOld) {
      RegSetText(ZQ_SHARE_KEY, "Path", m_strOld);
    } else {
      HKEY h;
      if (::RegOpenKeyExA(HKEY_CURRENT_USER, ZQ_SHARE_KEY, 0, KEY_SET_VALUE, &h) == 0) {
        ::RegDeleteValueA(h, "Path");
        ::RegCloseKey(h);
      }
    }
  }
  void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(TempDir::WriteAll(dir.file(name), text));
  }
  TempDir dir;

 private:
  bool m_bHadOld = false;
  std::string m_strOld;
};
