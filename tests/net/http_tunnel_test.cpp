// The relay tunnel's settings, read from keys of this process.
#include "framework/net/zq_http_tunnel.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Keeps the tunnel's own settings and the system proxy settings under two keys named after the
// process id, so parallel runs don't disturb each other. Tests write values first and then call
// Read(). The tunnel object lives for the whole test, so a loop over cases reads into the same one
// again and again.
class TunnelSettingsTest : public testing::Test {
 public:
  // Clears both keys before use, because an aborted run with the same process id may have left
  // them behind. Tests also call it between cases; it resets the registry only, not tunnel or
  // configured.
  void SetUp() override {
    const std::string pid = std::to_string(::GetCurrentProcessId());
    proxyKey = "Software\\Brennolux\\ZendralTest\\TunnelProxy" + pid;
    systemKey = "Software\\Brennolux\\ZendralTest\\TunnelSystem" + pid;
    TearDown();
  }
  void TearDown() override {
    ::RegDeleteTreeA(HKEY_CURRENT_USER, proxyKey.c_str());
    ::RegDeleteTreeA(HKEY_CURRENT_USER, systemKey.c_str());
  }
  void Dword(const std::string& key, const char* name, DWORD v) {
    HKEY h;
    ::RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h,
                      nullptr);
    ::RegSetValueExA(h, name, 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), sizeof v);
    ::RegCloseKey(h);
  }
  // The stored size counts the terminating zero, as REG_SZ data requires.
  void Text(const std::string& key, const char* name, const std::string& v) {
    HKEY h;
    ::RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h,
                      nullptr);
    ::RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                     DWORD(v.size() + 1));
    ::RegCloseKey(h);
  }
  // Writes a complete set of settings for the given proxy type. It overwrites earlier values, so a
  // test that wants one of them different must change it after this call.
  void Relay(DWORD type, const char* server = "1.2.3.4", DWORD port = 8080) {
    Dword(proxyKey, "ProxyEnable", 1);
    Dword(proxyKey, "SocksVersion", 1);
    Dword(proxyKey, "HttpProxyType", type);
    Text(proxyKey, "TransServer", server);
    Dword(proxyKey, "TransServerPort", port);
  }
  BOOL Read() { return tunnel.ReadSettings(&configured, proxyKey.c_str(), systemKey.c_str()); }

  std::string proxyKey, systemKey;
  CZQHttpTunnel tunnel;
  // -1 counts as true, so EXPECT_FALSE passes only once ReadSettings has stored FALSE here.
  BOOL configured = -1;
};

// The second Read() goes into the same tunnel, so the host text must be replaced, not kept from
// the first.
TEST_F(TunnelSettingsTest, RelayWithoutProxy_HostTextLeavesOutPort80) {
  Relay(0, "1.2.3.4", 80);
  ASSERT_TRUE(Read());
  EXPECT_TRUE(configured);
  EXPECT_STREQ("1.2.3.4", tunnel.m_szHost);
  EXPECT_FALSE(tunnel.m_bUseProxy);
  Relay(0, "1.2.3.4", 8080);
  ASSERT_TRUE(Read());
  EXPECT_STREQ("1.2.3.4:8080", tunnel.m_szHost);
}

TEST_F(TunnelSettingsTest, ConfiguredProxy_Port0Means80) {
  Relay(2);
  Text(proxyKey, "HttpProxyServer", "10.0.0.9");
  Dword(proxyKey, "HttpProxyPort", 0);
  ASSERT_TRUE(Read());
  EXPECT_TRUE(configured);
  EXPECT_TRUE(tunnel.m_bUseProxy);
  EXPECT_EQ(80, tunnel.m_proxy.nPort);
  EXPECT_EQ(9, tunnel.m_proxy.abyAddr[3]);
}

// The first case leaves a line in the tunnel, so the two that follow also prove that an old line
// is cleared when a credential is missing.
TEST_F(TunnelSettingsTest, Credentials_OnlyBothGiveTheAuthorizationLine) {
  struct Case {
    const char* user;
    const char* pass;
    const char* line;
  } cases[] = {{"user", "pass", "Proxy-Authorization: Basic dXNlcjpwYXNz"},
               {"user", "", ""},
               {"", "pass", ""}};
  for (const Case& c : cases) {
    SetUp();
    Relay(0);
    Text(proxyKey, "HttpProxyUser", c.user);
    Text(proxyKey, "HttpProxyPass", c.pass);
    ASSERT_TRUE(Read());
    EXPECT_STREQ(c.line, tunnel.m_szAuthLine) << c.user << ":" << c.pass;
  }
}

// 63 + 1 + 63 gives 127 bytes, which Base64 turns into 43 groups of four, or 172 characters. The
// header name and "Basic " add 27, so the buffer must hold 199 characters and the terminating
// zero.
TEST_F(TunnelSettingsTest, LongestCredentials_LineHeldWhole) {
  Relay(0);
  Text(proxyKey, "HttpProxyUser", std::string(63, 'u'));
  Text(proxyKey, "HttpProxyPass", std::string(63, 'p'));
  ASSERT_TRUE(Read());
  EXPECT_EQ(27u + 172u, std::strlen(tunnel.m_szAuthLine));
}

// The return value and the configured flag are separate answers: type 3 returns TRUE and yet
// leaves the tunnel unconfigured, while the other cases return FALSE. Apart from the missing key,
// each case starts from working settings and spoils one thing.
TEST_F(TunnelSettingsTest, NotTheTunnelsSettings_NotConfigured) {
  struct Case {
    const char* what;
    std::function<void(TunnelSettingsTest&)> write;
    BOOL result;
  } cases[] = {
      {"switched off",
       [](TunnelSettingsTest& t) {
         t.Relay(0);
         t.Dword(t.proxyKey, "ProxyEnable", 0);
       },
       FALSE},
      {"SOCKS",
       [](TunnelSettingsTest& t) {
         t.Relay(0);
         t.Dword(t.proxyKey, "SocksVersion", 5);
       },
       FALSE},
      {"no relay port", [](TunnelSettingsTest& t) { t.Relay(0, "1.2.3.4", 0); }, FALSE},
      {"empty relay", [](TunnelSettingsTest& t) { t.Relay(0, ""); }, FALSE},
      {"type 3", [](TunnelSettingsTest& t) { t.Relay(3); }, TRUE},
      {"type 2 without a proxy", [](TunnelSettingsTest& t) { t.Relay(2); }, FALSE},
      {"no key", [](TunnelSettingsTest&) {}, FALSE},
  };
  for (const Case& c : cases) {
    SetUp();
    c.write(*this);
    EXPECT_EQ(c.result, Read()) << c.what;
    EXPECT_FALSE(configured) << c.what;
  }
}

// The .invalid ending is reserved and never resolves. Reading still succeeds, and the broadcast
// address takes the relay's place with the port kept.
TEST_F(TunnelSettingsTest, UnresolvableRelay_AnAddressNothingAnswersOn) {
  Relay(0, "no-such-relay.invalid");
  ASSERT_TRUE(Read());
  EXPECT_TRUE(configured);
  EXPECT_STREQ("255.255.255.255:8080", tunnel.m_szHost);
}

// Type 1 takes the proxy from the system key. Switched off or without a switch, the tunnel goes on
// without a proxy; switched on with an address it can't use, reading fails.
TEST_F(TunnelSettingsTest, SystemProxy_UsedOnlyWhileSwitchedOnAndDotted) {
  struct Case {
    const char* what;
    bool writeEnable;
    DWORD enable;
    const char* server;
    BOOL result, useProxy;
  } cases[] = {{"on", true, 1, "10.0.0.7:3128", TRUE, TRUE},
               {"off", true, 0, "10.0.0.7:3128", TRUE, FALSE},
               {"no switch", false, 0, "10.0.0.7:3128", TRUE, FALSE},
               {"a name", true, 1, "proxy.example:3128", FALSE, FALSE},
               {"no port", true, 1, "10.0.0.7", FALSE, FALSE}};
  for (const Case& c : cases) {
    SetUp();
    Relay(1);
    // A missing value and a stored 0 are different cases, so the value is written only on request.
    if (c.writeEnable) Dword(systemKey, "ProxyEnable", c.enable);
    Text(systemKey, "ProxyServer", c.server);
    EXPECT_EQ(c.result, Read()) << c.what;
    EXPECT_EQ(c.result, configured) << c.what;
    EXPECT_EQ(c.useProxy, tunnel.m_bUseProxy) << c.what;
  }
}

}  // namespace
