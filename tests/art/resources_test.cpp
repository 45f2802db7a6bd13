// The resource library as the program and the lobby see it: loaded from the test
// program's folder, every text read back in code page 936, every resource of the
// inventory present in language 2052, the version block, menu and accelerators.
#include "tests/art/dialog_template.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
// Checks a built resource DLL against tables of expected ids, bytes, sizes and styles. The fixture
// loads the library once for the suite, and the tests read it through one shared module handle.
// Strings go through the ANSI loader, so their expected bytes hold only while the process code
// page is 936; dialogs are parsed into a template structure and compared as wide text. The raw
// resources (waves, cursor planes, dialog init data) are walked by byte offset, with size
// assertions ahead of the reads that depend on them. The id tables near the string tests also
// drive the wave test and the window creation test, so an edit there changes what several tests
// cover.
constexpr WORD kLang = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);

// Shared fixture. GoogleTest builds a new fixture object for each test, so the module handle is
// static: it is filled before the first test, used read-only by the tests, and released after the
// last one.
class ResourceLibrary : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The folder and the file name are joined with no separator, so the string from
    // ProgramFolder() has to end with one. A full path also keeps the loader from picking up a
    // library of the same name from its search path. A failed load leaves the handle null, which
    // SetUp turns into a test failure.
    s_hLib = ::LoadLibraryA((ProgramFolder() + "Zendral_Res_936.dll").c_str());
  }
  // Pairs the load with one FreeLibrary. Resource pointers obtained from the library die here, so
  // no test may keep one in static storage. Resetting the handle means that a repeated run which
  // fails to load again meets null instead of a stale module.
  static void TearDownTestSuite() {
    if (s_hLib) ::FreeLibrary(s_hLib);
    s_hLib = nullptr;
  }
  // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the handle
  // without checking it themselves.
  void SetUp() override { ASSERT_NE(nullptr, s_hLib); }
  // Reads one string resource as bytes in the process's ANSI code page. String tables are stored
  // as UTF-16 and LoadStringA converts them, so the result depends on the active code page. A
  // missing id gives an empty string. Text beyond 1023 bytes would be cut, so a longer expected
  // string needs a larger buffer here.
  static std::string Text(UINT id) {
    char buf[1024] = {};
    // The return value counts the bytes copied without the terminator, and is 0 when the id does
    // not exist. Building the result from that count keeps exactly what was loaded.
    const int n = ::LoadStringA(s_hLib, id, buf, sizeof buf);
    return std::string(buf, size_t(n > 0 ? n : 0));
  }
  // Looks for a directory entry without loading the resource. The language is passed explicitly,
  // so the answer does not follow the thread's own language setting: kLang is (2 << 10) | 4 =
  // 2052, or 0x0804.
  static bool Has(LPCSTR type, LPCSTR name) {
    return ::FindResourceExA(s_hLib, type, name, kLang) != nullptr;
  }
  // Formats bytes for failure messages, where raw code page 936 text may be unreadable on the
  // console. The two bytes D3 C3 come out as "D3 C3 ", with a trailing space.
  static std::string Hex(const std::string& s) {
    std::string out;
    // Two hex digits, a space and the terminator fill these four bytes exactly, so a wider format
    // needs a larger buffer.
    char b[4];
    // The loop variable has to be unsigned: a signed char of 0xD3 would be sign-extended when
    // passed to snprintf and no longer print as two digits.
    for (unsigned char c : s) {
      std::snprintf(b, sizeof b, "%02X ", c);
      out += b;
    }
    return out;
  }
  static HMODULE s_hLib;
};
// Null until the suite is set up, so a load that never took place looks the same to SetUp as one
// that failed.
HMODULE ResourceLibrary::s_hLib = nullptr;

// One expected text. The literals use hex escapes, and such an escape swallows as many hex digits
// as follow it. That is why string 3005 closes its literal after \xBA and opens a new one for
// "0001": joined, the escape would run on into the digits. A new row whose Chinese text is
// followed by 0-9, A-F or a-f needs the same split.
struct StringRow {
  UINT id;
  // Zero-terminated bytes in code page 936, two for a Chinese character and one for an ASCII
  // character. Line breaks are the single byte 0A, and printf placeholders such as %d are stored
  // unexpanded.
  const char* gbk;
};

// The texts as the program reads them: code-page-936 bytes.
// clang-format off
const StringRow kStrings[] = {
    // 104: Windows 通信端口初始化失败。
    {104, "Windows \xCD\xA8\xD0\xC5\xB6\xCB\xBF\xDA\xB3\xF5\xCA\xBC\xBB\xAF\xCA\xA7\xB0"
     "\xDC\xA1\xA3"},
    // 128:  
    {128, " "},
    // 1000: 用户名
    {1000, "\xD3\xC3\xBB\xA7\xC3\xFB"},
    // 1001: 中文名字
    {1001, "\xD6\xD0\xCE\xC4\xC3\xFB\xD7\xD6"},
    // 1002: 积分
    {1002, "\xBB\xFD\xB7\xD6"},
    // 1003: 旁观对象
    {1003, "\xC5\xD4\xB9\xDB\xB6\xD4\xCF\xF3"},
    // 1004:    2   3   4   5   6   7   8   9  10
    //    J   Q   K   A
    {1004, "   2   3   4   5   6   7   8   9  10   J   Q   K   A"},
    // 1005: 方块梅花红心黑桃
    {1005, "\xB7\xBD\xBF\xE9\xC3\xB7\xBB\xA8\xBA\xEC\xD0\xC4\xBA\xDA\xCC\xD2"},
    // 3000: 等待其他玩家开始游戏...
    {3000, "\xB5\xC8\xB4\xFD\xC6\xE4\xCB\xFB\xCD\xE6\xBC\xD2\xBF\xAA\xCA\xBC\xD3\xCE\xCF"
     "\xB7..."},
    // 3001: 轮到您出牌了
    {3001, "\xC2\xD6\xB5\xBD\xC4\xFA\xB3\xF6\xC5\xC6\xC1\xCB"},
    // 3002: 请等待其他玩家出牌
    {3002, "\xC7\xEB\xB5\xC8\xB4\xFD\xC6\xE4\xCB\xFB\xCD\xE6\xBC\xD2\xB3\xF6\xC5\xC6"},
    // 3003: 您的牌型选择错误，请重新选择
    {3003, "\xC4\xFA\xB5\xC4\xC5\xC6\xD0\xCD\xD1\xA1\xD4\xF1\xB4\xED\xCE\xF3\xA3\xAC\xC7"
     "\xEB\xD6\xD8\xD0\xC2\xD1\xA1\xD4\xF1"},
    // 3004: 您出的牌不能大过上家的牌
    {3004, "\xC4\xFA\xB3\xF6\xB5\xC4\xC5\xC6\xB2\xBB\xC4\xDC\xB4\xF3\xB9\xFD\xC9\xCF\xBC"
     "\xD2\xB5\xC4\xC5\xC6"},
    // 3005: 程序内部错误，错误号：0001\n请报告Varnel公司
    {3005, "\xB3\xCC\xD0\xF2\xC4\xDA\xB2\xBF\xB4\xED\xCE\xF3\xA3\xAC\xB4\xED\xCE\xF3\xBA"
     "\xC5\xA3\xBA"
     "0001\x0A\xC7\xEB\xB1\xA8\xB8\xE6Varnel\xB9\xAB\xCB\xBE"},
    // 3006: 按 <开始> 按钮开始游戏
    {3006, "\xB0\xB4 <\xBF\xAA\xCA\xBC> \xB0\xB4\xC5\xA5\xBF\xAA\xCA\xBC\xD3\xCE\xCF\xB7"},
    // 3008: 请选择一张牌进贡
    {3008, "\xC7\xEB\xD1\xA1\xD4\xF1\xD2\xBB\xD5\xC5\xC5\xC6\xBD\xF8\xB9\xB1"},
    // 3009: 请选择一张牌还贡
    {3009, "\xC7\xEB\xD1\xA1\xD4\xF1\xD2\xBB\xD5\xC5\xC5\xC6\xBB\xB9\xB9\xB1"},
    // 3010: 游戏正在进行中，您确定托管退出游戏吗？
    {3010, "\xD3\xCE\xCF\xB7\xD5\xFD\xD4\xDA\xBD\xF8\xD0\xD0\xD6\xD0\xA3\xAC\xC4\xFA\xC8"
     "\xB7\xB6\xA8\xCD\xD0\xB9\xDC\xCD\xCB\xB3\xF6\xD3\xCE\xCF\xB7\xC2\xF0\xA3\xBF"},
    // 3012: 抗贡成功，本局不用进贡
    {3012, "\xBF\xB9\xB9\xB1\xB3\xC9\xB9\xA6\xA3\xAC\xB1\xBE\xBE\xD6\xB2\xBB\xD3\xC3\xBD"
     "\xF8\xB9\xB1"},
    // 3013: 本游戏只能从Varnel网络游戏大厅中进入，请安装并启动游戏大厅。
    {3013, "\xB1\xBE\xD3\xCE\xCF\xB7\xD6\xBB\xC4\xDC\xB4\xD3Varnel\xCD\xF8\xC2\xE7\xD3"
     "\xCE\xCF\xB7\xB4\xF3\xCC\xFC\xD6\xD0\xBD\xF8\xC8\xEB\xA3\xAC\xC7\xEB\xB0\xB2"
     "\xD7\xB0\xB2\xA2\xC6\xF4\xB6\xAF\xD3\xCE\xCF\xB7\xB4\xF3\xCC\xFC\xA1\xA3"},
    // 3014: 游戏开始，正在发牌...
    {3014, "\xD3\xCE\xCF\xB7\xBF\xAA\xCA\xBC\xA3\xAC\xD5\xFD\xD4\xDA\xB7\xA2\xC5\xC6..."},
    // 3015: 您已经托管，服务器正在代您出牌
    {3015, "\xC4\xFA\xD2\xD1\xBE\xAD\xCD\xD0\xB9\xDC\xA3\xAC\xB7\xFE\xCE\xF1\xC6\xF7\xD5"
     "\xFD\xD4\xDA\xB4\xFA\xC4\xFA\xB3\xF6\xC5\xC6"},
    // 3016: 本局游戏结束
    {3016, "\xB1\xBE\xBE\xD6\xD3\xCE\xCF\xB7\xBD\xE1\xCA\xF8"},
    // 3017: 恭喜！你们升级了
    {3017, "\xB9\xA7\xCF\xB2\xA3\xA1\xC4\xE3\xC3\xC7\xC9\xFD\xBC\xB6\xC1\xCB"},
    // 3018: 与服务器的连接已经断开，游戏无法继续
    {3018, "\xD3\xEB\xB7\xFE\xCE\xF1\xC6\xF7\xB5\xC4\xC1\xAC\xBD\xD3\xD2\xD1\xBE\xAD\xB6"
     "\xCF\xBF\xAA\xA3\xAC\xD3\xCE\xCF\xB7\xCE\xDE\xB7\xA8\xBC\xCC\xD0\xF8"},
    // 3019: 正在等待服务器响应...
    {3019, "\xD5\xFD\xD4\xDA\xB5\xC8\xB4\xFD\xB7\xFE\xCE\xF1\xC6\xF7\xCF\xEC\xD3\xA6..."},
    // 3023: 我方级别
    {3023, "\xCE\xD2\xB7\xBD\xBC\xB6\xB1\xF0"},
    // 3024: 对方级别
    {3024, "\xB6\xD4\xB7\xBD\xBC\xB6\xB1\xF0"},
    // 3025: 本局打
    {3025, "\xB1\xBE\xBE\xD6\xB4\xF2"},
    // 3026: 头游
    {3026, "\xCD\xB7\xD3\xCE"},
    // 3027: 二游
    {3027, "\xB6\xFE\xD3\xCE"},
    // 3028: 三游
    {3028, "\xC8\xFD\xD3\xCE"},
    // 3029: 末游
    {3029, "\xC4\xA9\xD3\xCE"},
    // 3030: 抗贡
    {3030, "\xBF\xB9\xB9\xB1"},
    // 3031: 叫分
    {3031, "\xBD\xD0\xB7\xD6"},
    // 3032: 不叫
    {3032, "\xB2\xBB\xBD\xD0"},
    // 3035: 进贡
    {3035, "\xBD\xF8\xB9\xB1"},
    // 3036: 还贡
    {3036, "\xBB\xB9\xB9\xB1"},
    // 3037: 不出
    {3037, "\xB2\xBB\xB3\xF6"},
    // 3038: 提示
    {3038, "\xCC\xE1\xCA\xBE"},
    // 3039: 一分
    {3039, "\xD2\xBB\xB7\xD6"},
    // 3040: 二分
    {3040, "\xB6\xFE\xB7\xD6"},
    // 3041: 三分
    {3041, "\xC8\xFD\xB7\xD6"},
    // 4000: 开始游戏
    {4000, "\xBF\xAA\xCA\xBC\xD3\xCE\xCF\xB7"},
    // 4001: 出牌
    {4001, "\xB3\xF6\xC5\xC6"},
    // 4002: 不出
    {4002, "\xB2\xBB\xB3\xF6"},
    // 4003: 提示
    {4003, "\xCC\xE1\xCA\xBE"},
    // 5000: 托管
    {5000, "\xCD\xD0\xB9\xDC"},
    // 5001: 取消托管
    {5001, "\xC8\xA1\xCF\xFB\xCD\xD0\xB9\xDC"},
    // 5002: 理牌
    {5002, "\xC0\xED\xC5\xC6"},
    // 5003: 截图
    {5003, "\xBD\xD8\xCD\xBC"},
    // 5004: 记牌器
    {5004, "\xBC\xC7\xC5\xC6\xC6\xF7"},
    // 6000: 设置
    {6000, "\xC9\xE8\xD6\xC3"},
    // 6001: 帮助
    {6001, "\xB0\xEF\xD6\xFA"},
    // 6003: 背包
    {6003, "\xB1\xB3\xB0\xFC"},
    // 6004: 商城
    {6004, "\xC9\xCC\xB3\xC7"},
    // 6005: 退出
    {6005, "\xCD\xCB\xB3\xF6"},
    // 9005: 全选(&A)
    {9005, "\xC8\xAB\xD1\xA1(&A)"},
    // 9007: 亮牌
    {9007, "\xC1\xC1\xC5\xC6"},
    // 10018: 关于Zendral(&A)...
    {10018, "\xB9\xD8\xD3\xDAZendral(&A)..."},
    // 29600: 下注
    {29600, "\xCF\xC2\xD7\xA2"},
    // 29601: 押注
    {29601, "\xD1\xBA\xD7\xA2"},
    // 29602: 您的下注金额：
    {29602, "\xC4\xFA\xB5\xC4\xCF\xC2\xD7\xA2\xBD\xF0\xB6\xEE\xA3\xBA"},
    // 29603: 下注成功！
    {29603, "\xCF\xC2\xD7\xA2\xB3\xC9\xB9\xA6\xA3\xA1"},
    // 29604: 下注失败，请稍后再试。
    {29604, "\xCF\xC2\xD7\xA2\xCA\xA7\xB0\xDC\xA3\xAC\xC7\xEB\xC9\xD4\xBA\xF3\xD4\xD9\xCA"
     "\xD4\xA1\xA3"},
    // 29605: 您的财富值不足，不能下注。
    {29605, "\xC4\xFA\xB5\xC4\xB2\xC6\xB8\xBB\xD6\xB5\xB2\xBB\xD7\xE3\xA3\xAC\xB2\xBB\xC4"
     "\xDC\xCF\xC2\xD7\xA2\xA1\xA3"},
    // 29606: 本局下注已经结束。
    {29606, "\xB1\xBE\xBE\xD6\xCF\xC2\xD7\xA2\xD2\xD1\xBE\xAD\xBD\xE1\xCA\xF8\xA1\xA3"},
    // 29607: 请选择您要押注的一方。
    {29607, "\xC7\xEB\xD1\xA1\xD4\xF1\xC4\xFA\xD2\xAA\xD1\xBA\xD7\xA2\xB5\xC4\xD2\xBB\xB7"
     "\xBD\xA1\xA3"},
    // 29608: 押庄家
    {29608, "\xD1\xBA\xD7\xAF\xBC\xD2"},
    // 29609: 押闲家
    {29609, "\xD1\xBA\xCF\xD0\xBC\xD2"},
    // 29610: 赔率：%d倍
    {29610, "\xC5\xE2\xC2\xCA\xA3\xBA%d\xB1\xB6"},
    // 29611: 您押中了，赢得%d财富值。
    {29611, "\xC4\xFA\xD1\xBA\xD6\xD0\xC1\xCB\xA3\xAC\xD3\xAE\xB5\xC3%d\xB2\xC6\xB8\xBB"
     "\xD6\xB5\xA1\xA3"},
    // 29612: 很遗憾，您没有押中，输掉%d财富值。
    {29612, "\xBA\xDC\xD2\xC5\xBA\xB6\xA3\xAC\xC4\xFA\xC3\xBB\xD3\xD0\xD1\xBA\xD6\xD0\xA3"
     "\xAC\xCA\xE4\xB5\xF4%d\xB2\xC6\xB8\xBB\xD6\xB5\xA1\xA3"},
    // 29613: 下注记录
    {29613, "\xCF\xC2\xD7\xA2\xBC\xC7\xC2\xBC"},
    // 29614: 总下注：%d
    {29614, "\xD7\xDC\xCF\xC2\xD7\xA2\xA3\xBA%d"},
    // 29615: 最多只能下注%d。
    {29615, "\xD7\xEE\xB6\xE0\xD6\xBB\xC4\xDC\xCF\xC2\xD7\xA2%d\xA1\xA3"},
    // 29616: 最少需要下注%d。
    {29616, "\xD7\xEE\xC9\xD9\xD0\xE8\xD2\xAA\xCF\xC2\xD7\xA2%d\xA1\xA3"},
    // 29617: 旁观者下注
    {29617, "\xC5\xD4\xB9\xDB\xD5\xDF\xCF\xC2\xD7\xA2"},
    // 29618: 确认下注
    {29618, "\xC8\xB7\xC8\xCF\xCF\xC2\xD7\xA2"},
    // 29619: 取消下注
    {29619, "\xC8\xA1\xCF\xFB\xCF\xC2\xD7\xA2"},
    // 29620: 等待下注结果...
    {29620, "\xB5\xC8\xB4\xFD\xCF\xC2\xD7\xA2\xBD\xE1\xB9\xFB..."},
    // 29621: 本局无人下注。
    {29621, "\xB1\xBE\xBE\xD6\xCE\xDE\xC8\xCB\xCF\xC2\xD7\xA2\xA1\xA3"},
    // 29626: 下注排行
    {29626, "\xCF\xC2\xD7\xA2\xC5\xC5\xD0\xD0"},
    // 29627: 排名
    {29627, "\xC5\xC5\xC3\xFB"},
    // 29628: 昵称
    {29628, "\xEA\xC7\xB3\xC6"},
    // 29629: 赢得财富
    {29629, "\xD3\xAE\xB5\xC3\xB2\xC6\xB8\xBB"},
    // 29630: 下注次数
    {29630, "\xCF\xC2\xD7\xA2\xB4\xCE\xCA\xFD"},
    // 29631: 押中次数
    {29631, "\xD1\xBA\xD6\xD0\xB4\xCE\xCA\xFD"},
    // 29632: 清空
    {29632, "\xC7\xE5\xBF\xD5"},
    // 29633: 下注时间已过。
    {29633, "\xCF\xC2\xD7\xA2\xCA\xB1\xBC\xE4\xD2\xD1\xB9\xFD\xA1\xA3"},
    // 29634: 游戏未开始，不能下注。
    {29634, "\xD3\xCE\xCF\xB7\xCE\xB4\xBF\xAA\xCA\xBC\xA3\xAC\xB2\xBB\xC4\xDC\xCF\xC2\xD7"
     "\xA2\xA1\xA3"},
    // 29635: 您正在游戏中，不能下注。
    {29635, "\xC4\xFA\xD5\xFD\xD4\xDA\xD3\xCE\xCF\xB7\xD6\xD0\xA3\xAC\xB2\xBB\xC4\xDC\xCF"
     "\xC2\xD7\xA2\xA1\xA3"},
    // 29636: 下注金额必须是整数。
    {29636, "\xCF\xC2\xD7\xA2\xBD\xF0\xB6\xEE\xB1\xD8\xD0\xEB\xCA\xC7\xD5\xFB\xCA\xFD\xA1"
     "\xA3"},
    // 29637: 请输入下注金额。
    {29637, "\xC7\xEB\xCA\xE4\xC8\xEB\xCF\xC2\xD7\xA2\xBD\xF0\xB6\xEE\xA1\xA3"},
    // 29638: 已经下注%d，是否继续下注？
    {29638, "\xD2\xD1\xBE\xAD\xCF\xC2\xD7\xA2%d\xA3\xAC\xCA\xC7\xB7\xF1\xBC\xCC\xD0\xF8"
     "\xCF\xC2\xD7\xA2\xA3\xBF"},
    // 29639: 下注已撤销。
    {29639, "\xCF\xC2\xD7\xA2\xD2\xD1\xB3\xB7\xCF\xFA\xA1\xA3"},
    // 29640: 结算中...
    {29640, "\xBD\xE1\xCB\xE3\xD6\xD0..."},
    // 29641: 本局结算完毕。
    {29641, "\xB1\xBE\xBE\xD6\xBD\xE1\xCB\xE3\xCD\xEA\xB1\xCF\xA1\xA3"},
    // 29642: 下注通道已关闭。
    {29642, "\xCF\xC2\xD7\xA2\xCD\xA8\xB5\xC0\xD2\xD1\xB9\xD8\xB1\xD5\xA1\xA3"},
    // 29644: 下注服务器忙，请稍后再试。
    {29644, "\xCF\xC2\xD7\xA2\xB7\xFE\xCE\xF1\xC6\xF7\xC3\xA6\xA3\xAC\xC7\xEB\xC9\xD4\xBA"
     "\xF3\xD4\xD9\xCA\xD4\xA1\xA3"},
    // 29646: 一百
    {29646, "\xD2\xBB\xB0\xD9"},
    // 29647: 五百
    {29647, "\xCE\xE5\xB0\xD9"},
    // 29648: 一千
    {29648, "\xD2\xBB\xC7\xA7"},
    // 29649: 五千
    {29649, "\xCE\xE5\xC7\xA7"},
    // 29650: 一万
    {29650, "\xD2\xBB\xCD\xF2"},
    // 29651: 全部押上
    {29651, "\xC8\xAB\xB2\xBF\xD1\xBA\xC9\xCF"},
    // 29652: 押注最多的一方
    {29652, "\xD1\xBA\xD7\xA2\xD7\xEE\xB6\xE0\xB5\xC4\xD2\xBB\xB7\xBD"},
    // 29653: 押注最少的一方
    {29653, "\xD1\xBA\xD7\xA2\xD7\xEE\xC9\xD9\xB5\xC4\xD2\xBB\xB7\xBD"},
    // 29654: [%s] 下注%d
    {29654, "[%s] \xCF\xC2\xD7\xA2%d"},
    // 29655: [%s] 赢得%d
    {29655, "[%s] \xD3\xAE\xB5\xC3%d"},
    // 29656: [%s] 输掉%d
    {29656, "[%s] \xCA\xE4\xB5\xF4%d"},
    // 29657: 下注提示
    {29657, "\xCF\xC2\xD7\xA2\xCC\xE1\xCA\xBE"},
    // 29658: 是否查看下注说明？
    {29658, "\xCA\xC7\xB7\xF1\xB2\xE9\xBF\xB4\xCF\xC2\xD7\xA2\xCB\xB5\xC3\xF7\xA3\xBF"},
    // 29659: 下注说明
    {29659, "\xCF\xC2\xD7\xA2\xCB\xB5\xC3\xF7"},
    // 29660: 每局游戏开始前，旁观者可以押注自己看好的一方。
    {29660, "\xC3\xBF\xBE\xD6\xD3\xCE\xCF\xB7\xBF\xAA\xCA\xBC\xC7\xB0\xA3\xAC\xC5\xD4\xB9"
     "\xDB\xD5\xDF\xBF\xC9\xD2\xD4\xD1\xBA\xD7\xA2\xD7\xD4\xBC\xBA\xBF\xB4\xBA\xC3"
     "\xB5\xC4\xD2\xBB\xB7\xBD\xA1\xA3"},
    // 29661: 押中者按赔率获得财富值，未押中者输掉所押财富值。
    {29661, "\xD1\xBA\xD6\xD0\xD5\xDF\xB0\xB4\xC5\xE2\xC2\xCA\xBB\xF1\xB5\xC3\xB2\xC6\xB8"
     "\xBB\xD6\xB5\xA3\xAC\xCE\xB4\xD1\xBA\xD6\xD0\xD5\xDF\xCA\xE4\xB5\xF4\xCB\xF9"
     "\xD1\xBA\xB2\xC6\xB8\xBB\xD6\xB5\xA1\xA3"},
    // 29662: 下注结果以服务器结算为准。
    {29662, "\xCF\xC2\xD7\xA2\xBD\xE1\xB9\xFB\xD2\xD4\xB7\xFE\xCE\xF1\xC6\xF7\xBD\xE1\xCB"
     "\xE3\xCE\xAA\xD7\xBC\xA1\xA3"},
    // 29674: 发送网络消息失败。错误码：0x0406。
    {29674, "\xB7\xA2\xCB\xCD\xCD\xF8\xC2\xE7\xCF\xFB\xCF\xA2\xCA\xA7\xB0\xDC\xA1\xA3\xB4"
     "\xED\xCE\xF3\xC2\xEB\xA3\xBA"
     "0x0406\xA1\xA3"},
    // 29700: 确定(&O)
    {29700, "\xC8\xB7\xB6\xA8(&O)"},
    // 29701: 终止(&A)
    {29701, "\xD6\xD5\xD6\xB9(&A)"},
    // 29702: 重试(&R)
    {29702, "\xD6\xD8\xCA\xD4(&R)"},
    // 29703: 忽略(&I)
    {29703, "\xBA\xF6\xC2\xD4(&I)"},
    // 29704: 是(&Y)
    {29704, "\xCA\xC7(&Y)"},
    // 29705: 否(&N)
    {29705, "\xB7\xF1(&N)"},
    // 29706: 取消(&C)
    {29706, "\xC8\xA1\xCF\xFB(&C)"},
    // 29900: 错误\n\n网络连接被服务器复位
    {29900, "\xB4\xED\xCE\xF3\x0A\x0A\xCD\xF8\xC2\xE7\xC1\xAC\xBD\xD3\xB1\xBB\xB7\xFE\xCE"
     "\xF1\xC6\xF7\xB8\xB4\xCE\xBB"},
    // 29901: 错误\n\n服务没有启动，请尝试连接其它服务器
    {29901, "\xB4\xED\xCE\xF3\x0A\x0A\xB7\xFE\xCE\xF1\xC3\xBB\xD3\xD0\xC6\xF4\xB6\xAF\xA3"
     "\xAC\xC7\xEB\xB3\xA2\xCA\xD4\xC1\xAC\xBD\xD3\xC6\xE4\xCB\xFC\xB7\xFE\xCE\xF1"
     "\xC6\xF7"},
    // 29902: 错误\n\nWindows Socket放弃了连接，连接被复位
    {29902, "\xB4\xED\xCE\xF3\x0A\x0AWindows Socket\xB7\xC5\xC6\xFA\xC1\xCB\xC1\xAC\xBD"
     "\xD3\xA3\xAC\xC1\xAC\xBD\xD3\xB1\xBB\xB8\xB4\xCE\xBB"},
    // 29903: 错误\n\n由于超时或其它原因引起连接被中断
    {29903, "\xB4\xED\xCE\xF3\x0A\x0A\xD3\xC9\xD3\xDA\xB3\xAC\xCA\xB1\xBB\xF2\xC6\xE4\xCB"
     "\xFC\xD4\xAD\xD2\xF2\xD2\xFD\xC6\xF0\xC1\xAC\xBD\xD3\xB1\xBB\xD6\xD0\xB6\xCF"},
    // 29904: 错误\n\n无法与代理服务器建立连接，请检查代理服务器是否正常工作
    {29904, "\xB4\xED\xCE\xF3\x0A\x0A\xCE\xDE\xB7\xA8\xD3\xEB\xB4\xFA\xC0\xED\xB7\xFE\xCE"
     "\xF1\xC6\xF7\xBD\xA8\xC1\xA2\xC1\xAC\xBD\xD3\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9"
     "\xB4\xFA\xC0\xED\xB7\xFE\xCE\xF1\xC6\xF7\xCA\xC7\xB7\xF1\xD5\xFD\xB3\xA3\xB9"
     "\xA4\xD7\xF7"},
    // 29905: 错误\n\n无法通过代理服务器建立连接，请检查代理服务器是否支持SOCK
    // S协议
    {29905, "\xB4\xED\xCE\xF3\x0A\x0A\xCE\xDE\xB7\xA8\xCD\xA8\xB9\xFD\xB4\xFA\xC0\xED\xB7"
     "\xFE\xCE\xF1\xC6\xF7\xBD\xA8\xC1\xA2\xC1\xAC\xBD\xD3\xA3\xAC\xC7\xEB\xBC\xEC"
     "\xB2\xE9\xB4\xFA\xC0\xED\xB7\xFE\xCE\xF1\xC6\xF7\xCA\xC7\xB7\xF1\xD6\xA7\xB3"
     "\xD6SOCKS\xD0\xAD\xD2\xE9"},
    // 29906: 错误\n\n由于网络错误或者其它原因引起连接被中断
    {29906, "\xB4\xED\xCE\xF3\x0A\x0A\xD3\xC9\xD3\xDA\xCD\xF8\xC2\xE7\xB4\xED\xCE\xF3\xBB"
     "\xF2\xD5\xDF\xC6\xE4\xCB\xFC\xD4\xAD\xD2\xF2\xD2\xFD\xC6\xF0\xC1\xAC\xBD\xD3"
     "\xB1\xBB\xD6\xD0\xB6\xCF"},
    // 29907: 错误\n\n由于连接、发送或者接收超时，连接被中断
    {29907, "\xB4\xED\xCE\xF3\x0A\x0A\xD3\xC9\xD3\xDA\xC1\xAC\xBD\xD3\xA1\xA2\xB7\xA2\xCB"
     "\xCD\xBB\xF2\xD5\xDF\xBD\xD3\xCA\xD5\xB3\xAC\xCA\xB1\xA3\xAC\xC1\xAC\xBD\xD3"
     "\xB1\xBB\xD6\xD0\xB6\xCF"},
    // 29908: 正在与游戏服务器连接...
    {29908, "\xD5\xFD\xD4\xDA\xD3\xEB\xD3\xCE\xCF\xB7\xB7\xFE\xCE\xF1\xC6\xF7\xC1\xAC\xBD"
     "\xD3..."},
    // 29909: 无法与服务器连接。\n\n请检查 Internet 是否连通
    {29909, "\xCE\xDE\xB7\xA8\xD3\xEB\xB7\xFE\xCE\xF1\xC6\xF7\xC1\xAC\xBD\xD3\xA1\xA3\x0A"
     "\x0A\xC7\xEB\xBC\xEC\xB2\xE9 Internet \xCA\xC7\xB7\xF1\xC1\xAC\xCD\xA8"},
    // 29910: 数据发送或接收超时，是否需要继续等待？
    {29910, "\xCA\xFD\xBE\xDD\xB7\xA2\xCB\xCD\xBB\xF2\xBD\xD3\xCA\xD5\xB3\xAC\xCA\xB1\xA3"
     "\xAC\xCA\xC7\xB7\xF1\xD0\xE8\xD2\xAA\xBC\xCC\xD0\xF8\xB5\xC8\xB4\xFD\xA3\xBF"},
    // 29911: 正在连接代理服务器...
    {29911, "\xD5\xFD\xD4\xDA\xC1\xAC\xBD\xD3\xB4\xFA\xC0\xED\xB7\xFE\xCE\xF1\xC6\xF7..."},
    // 29912: 正在登录游戏服务器...
    {29912, "\xD5\xFD\xD4\xDA\xB5\xC7\xC2\xBC\xD3\xCE\xCF\xB7\xB7\xFE\xCE\xF1\xC6\xF7..."},
    // 29913: 正在读取游戏者信息...
    {29913, "\xD5\xFD\xD4\xDA\xB6\xC1\xC8\xA1\xD3\xCE\xCF\xB7\xD5\xDF\xD0\xC5\xCF\xA2..."},
    // 29914: 现在无法进入游戏通道，请过一会儿再试试
    {29914, "\xCF\xD6\xD4\xDA\xCE\xDE\xB7\xA8\xBD\xF8\xC8\xEB\xD3\xCE\xCF\xB7\xCD\xA8\xB5"
     "\xC0\xA3\xAC\xC7\xEB\xB9\xFD\xD2\xBB\xBB\xE1\xB6\xF9\xD4\xD9\xCA\xD4\xCA\xD4"},
    // 29915: 发现非法用户名企图登录！
    {29915, "\xB7\xA2\xCF\xD6\xB7\xC7\xB7\xA8\xD3\xC3\xBB\xA7\xC3\xFB\xC6\xF3\xCD\xBC\xB5"
     "\xC7\xC2\xBC\xA3\xA1"},
    // 29916: 正在读取游戏进程数据...
    {29916, "\xD5\xFD\xD4\xDA\xB6\xC1\xC8\xA1\xD3\xCE\xCF\xB7\xBD\xF8\xB3\xCC\xCA\xFD\xBE"
     "\xDD..."},
    // 29917: ***警告***：\n\n发现另一位用户以您的用户名和口令进入了游戏室，
    // 您与服务器的连接已经断开。\n\n为了保证您自身的利益，请千万不要将用户
    // 名和密码告诉他人。
    {29917, "***\xBE\xAF\xB8\xE6***\xA3\xBA\x0A\x0A\xB7\xA2\xCF\xD6\xC1\xED\xD2\xBB\xCE"
     "\xBB\xD3\xC3\xBB\xA7\xD2\xD4\xC4\xFA\xB5\xC4\xD3\xC3\xBB\xA7\xC3\xFB\xBA\xCD"
     "\xBF\xDA\xC1\xEE\xBD\xF8\xC8\xEB\xC1\xCB\xD3\xCE\xCF\xB7\xCA\xD2\xA3\xAC\xC4"
     "\xFA\xD3\xEB\xB7\xFE\xCE\xF1\xC6\xF7\xB5\xC4\xC1\xAC\xBD\xD3\xD2\xD1\xBE\xAD"
     "\xB6\xCF\xBF\xAA\xA1\xA3\x0A\x0A\xCE\xAA\xC1\xCB\xB1\xA3\xD6\xA4\xC4\xFA\xD7"
     "\xD4\xC9\xED\xB5\xC4\xC0\xFB\xD2\xE6\xA3\xAC\xC7\xEB\xC7\xA7\xCD\xF2\xB2\xBB"
     "\xD2\xAA\xBD\xAB\xD3\xC3\xBB\xA7\xC3\xFB\xBA\xCD\xC3\xDC\xC2\xEB\xB8\xE6\xCB"
     "\xDF\xCB\xFB\xC8\xCB\xA1\xA3"},
    // 29918: ***警告***：\n\n您的游戏室已经与服务器失去联系，游戏无法继续进
    // 行
    {29918, "***\xBE\xAF\xB8\xE6***\xA3\xBA\x0A\x0A\xC4\xFA\xB5\xC4\xD3\xCE\xCF\xB7\xCA"
     "\xD2\xD2\xD1\xBE\xAD\xD3\xEB\xB7\xFE\xCE\xF1\xC6\xF7\xCA\xA7\xC8\xA5\xC1\xAA"
     "\xCF\xB5\xA3\xAC\xD3\xCE\xCF\xB7\xCE\xDE\xB7\xA8\xBC\xCC\xD0\xF8\xBD\xF8\xD0"
     "\xD0"},
    // 29919: [%s] 已经退出该游戏，游戏结束
    {29919, "[%s] \xD2\xD1\xBE\xAD\xCD\xCB\xB3\xF6\xB8\xC3\xD3\xCE\xCF\xB7\xA3\xAC\xD3"
     "\xCE\xCF\xB7\xBD\xE1\xCA\xF8"},
    // 29920: [%s] 已强行退出游戏，游戏结束
    {29920, "[%s] \xD2\xD1\xC7\xBF\xD0\xD0\xCD\xCB\xB3\xF6\xD3\xCE\xCF\xB7\xA3\xAC\xD3"
     "\xCE\xCF\xB7\xBD\xE1\xCA\xF8"},
    // 29921: [%s] 与游戏服务器失去联系，可能已经断线，游戏结束
    {29921, "[%s] \xD3\xEB\xD3\xCE\xCF\xB7\xB7\xFE\xCE\xF1\xC6\xF7\xCA\xA7\xC8\xA5\xC1"
     "\xAA\xCF\xB5\xA3\xAC\xBF\xC9\xC4\xDC\xD2\xD1\xBE\xAD\xB6\xCF\xCF\xDF\xA3\xAC"
     "\xD3\xCE\xCF\xB7\xBD\xE1\xCA\xF8"},
    // 29922: 出现未知类型的致命错误，游戏结束
    {29922, "\xB3\xF6\xCF\xD6\xCE\xB4\xD6\xAA\xC0\xE0\xD0\xCD\xB5\xC4\xD6\xC2\xC3\xFC\xB4"
     "\xED\xCE\xF3\xA3\xAC\xD3\xCE\xCF\xB7\xBD\xE1\xCA\xF8"},
    // 29923: 用户名
    {29923, "\xD3\xC3\xBB\xA7\xC3\xFB"},
    // 29924: 昵称
    {29924, "\xEA\xC7\xB3\xC6"},
    // 29925: 等级
    {29925, "\xB5\xC8\xBC\xB6"},
    // 29926: 积分
    {29926, "\xBB\xFD\xB7\xD6"},
    // 29927: 旁观对象
    {29927, "\xC5\xD4\xB9\xDB\xB6\xD4\xCF\xF3"},
    // 29928: 状态
    {29928, "\xD7\xB4\xCC\xAC"},
    // 29929: [%s]断线了，\n\n稍等一会儿，他可能会重新连通的。
    {29929, "[%s]\xB6\xCF\xCF\xDF\xC1\xCB\xA3\xAC\x0A\x0A\xC9\xD4\xB5\xC8\xD2\xBB\xBB\xE1"
     "\xB6\xF9\xA3\xAC\xCB\xFB\xBF\xC9\xC4\xDC\xBB\xE1\xD6\xD8\xD0\xC2\xC1\xAC\xCD"
     "\xA8\xB5\xC4\xA1\xA3"},
    // 29930: [%s]的网络重新连通!
    {29930, "[%s]\xB5\xC4\xCD\xF8\xC2\xE7\xD6\xD8\xD0\xC2\xC1\xAC\xCD\xA8!"},
    // 29931: 宋体
    {29931, "\xCB\xCE\xCC\xE5"},
    // 29932: 楷体_GB2312
    {29932, "\xBF\xAC\xCC\xE5_GB2312"},
    // 29933: 关于%s
    {29933, "\xB9\xD8\xD3\xDA%s"},
    // 29934: 游戏结束，您现在必须退出游戏
    {29934, "\xD3\xCE\xCF\xB7\xBD\xE1\xCA\xF8\xA3\xAC\xC4\xFA\xCF\xD6\xD4\xDA\xB1\xD8\xD0"
     "\xEB\xCD\xCB\xB3\xF6\xD3\xCE\xCF\xB7"},
    // 29935: ***警告***：\n\n[%s]的游戏室已经与服务器失去联系，游戏无法
    // 继续进行
    {29935, "***\xBE\xAF\xB8\xE6***\xA3\xBA\x0A\x0A[%s]\xB5\xC4\xD3\xCE\xCF\xB7\xCA\xD2"
     "\xD2\xD1\xBE\xAD\xD3\xEB\xB7\xFE\xCE\xF1\xC6\xF7\xCA\xA7\xC8\xA5\xC1\xAA\xCF"
     "\xB5\xA3\xAC\xD3\xCE\xCF\xB7\xCE\xDE\xB7\xA8\xBC\xCC\xD0\xF8\xBD\xF8\xD0\xD0"},
    // 29936: 936
    {29936, "936"},
    // 29937: 设置
    {29937, "\xC9\xE8\xD6\xC3"},
    // 29940: 服务器不允许托管游戏。
    {29940, "\xB7\xFE\xCE\xF1\xC6\xF7\xB2\xBB\xD4\xCA\xD0\xED\xCD\xD0\xB9\xDC\xD3\xCE\xCF"
     "\xB7\xA1\xA3"},
    // 29941: 服务器不允许解除托管游戏。
    {29941, "\xB7\xFE\xCE\xF1\xC6\xF7\xB2\xBB\xD4\xCA\xD0\xED\xBD\xE2\xB3\xFD\xCD\xD0\xB9"
     "\xDC\xD3\xCE\xCF\xB7\xA1\xA3"},
    // 29942: 您在这局游戏的托管次数已经超过%d，不能再解除托管。
    {29942, "\xC4\xFA\xD4\xDA\xD5\xE2\xBE\xD6\xD3\xCE\xCF\xB7\xB5\xC4\xCD\xD0\xB9\xDC\xB4"
     "\xCE\xCA\xFD\xD2\xD1\xBE\xAD\xB3\xAC\xB9\xFD%d\xA3\xAC\xB2\xBB\xC4\xDC\xD4"
     "\xD9\xBD\xE2\xB3\xFD\xCD\xD0\xB9\xDC\xA1\xA3"},
    // 29943: 游戏托管中... 您已经托管了%d次，托管超过%d次将不能解除托管。
    {29943, "\xD3\xCE\xCF\xB7\xCD\xD0\xB9\xDC\xD6\xD0... \xC4\xFA\xD2\xD1\xBE\xAD\xCD\xD0"
     "\xB9\xDC\xC1\xCB%d\xB4\xCE\xA3\xAC\xCD\xD0\xB9\xDC\xB3\xAC\xB9\xFD%d\xB4\xCE"
     "\xBD\xAB\xB2\xBB\xC4\xDC\xBD\xE2\xB3\xFD\xCD\xD0\xB9\xDC\xA1\xA3"},
    // 29944: 服务器不允许托管退出。
    {29944, "\xB7\xFE\xCE\xF1\xC6\xF7\xB2\xBB\xD4\xCA\xD0\xED\xCD\xD0\xB9\xDC\xCD\xCB\xB3"
     "\xF6\xA1\xA3"},
    // 29945: 本局游戏结束后财富值的输赢：\n\n
    {29945, "\xB1\xBE\xBE\xD6\xD3\xCE\xCF\xB7\xBD\xE1\xCA\xF8\xBA\xF3\xB2\xC6\xB8\xBB\xD6"
     "\xB5\xB5\xC4\xCA\xE4\xD3\xAE\xA3\xBA\x0A\x0A"},
    // 29946: 超时自动托管中... 您已经托管了%d次，托管超过%d次将不能解除托管。
    {29946, "\xB3\xAC\xCA\xB1\xD7\xD4\xB6\xAF\xCD\xD0\xB9\xDC\xD6\xD0... \xC4\xFA\xD2\xD1"
     "\xBE\xAD\xCD\xD0\xB9\xDC\xC1\xCB%d\xB4\xCE\xA3\xAC\xCD\xD0\xB9\xDC\xB3\xAC"
     "\xB9\xFD%d\xB4\xCE\xBD\xAB\xB2\xBB\xC4\xDC\xBD\xE2\xB3\xFD\xCD\xD0\xB9\xDC"
     "\xA1\xA3"},
    // 29947: 已经成功解除托管，您已经托管了%d次，托管超过%d次将不能解除托管。
    {29947, "\xD2\xD1\xBE\xAD\xB3\xC9\xB9\xA6\xBD\xE2\xB3\xFD\xCD\xD0\xB9\xDC\xA3\xAC\xC4"
     "\xFA\xD2\xD1\xBE\xAD\xCD\xD0\xB9\xDC\xC1\xCB%d\xB4\xCE\xA3\xAC\xCD\xD0\xB9"
     "\xDC\xB3\xAC\xB9\xFD%d\xB4\xCE\xBD\xAB\xB2\xBB\xC4\xDC\xBD\xE2\xB3\xFD\xCD"
     "\xD0\xB9\xDC\xA1\xA3"},
    // 29999: 2.1.1.6
    {29999, "2.1.1.6"},
    // 57344: Zendral
    {57344, "Zendral"},
    // 57666: 打开帮助\n帮助主题
    {57666, "\xB4\xF2\xBF\xAA\xB0\xEF\xD6\xFA\x0A\xB0\xEF\xD6\xFA\xD6\xF7\xCC\xE2"},
    // 57667: 在帮助中查找主题\n查找
    {57667, "\xD4\xDA\xB0\xEF\xD6\xFA\xD6\xD0\xB2\xE9\xD5\xD2\xD6\xF7\xCC\xE2\x0A\xB2\xE9"
     "\xD5\xD2"},
    // 57668: 显示如何使用帮助\n使用帮助
    {57668, "\xCF\xD4\xCA\xBE\xC8\xE7\xBA\xCE\xCA\xB9\xD3\xC3\xB0\xEF\xD6\xFA\x0A\xCA\xB9"
     "\xD3\xC3\xB0\xEF\xD6\xFA"},
    // 57669: 显示所单击的按钮、菜单或窗口的帮助\n帮助
    {57669, "\xCF\xD4\xCA\xBE\xCB\xF9\xB5\xA5\xBB\xF7\xB5\xC4\xB0\xB4\xC5\xA5\xA1\xA2\xB2"
     "\xCB\xB5\xA5\xBB\xF2\xB4\xB0\xBF\xDA\xB5\xC4\xB0\xEF\xD6\xFA\x0A\xB0\xEF\xD6"
     "\xFA"},
    // 57670: 显示当前任务或命令的帮助\n帮助
    {57670, "\xCF\xD4\xCA\xBE\xB5\xB1\xC7\xB0\xC8\xCE\xCE\xF1\xBB\xF2\xC3\xFC\xC1\xEE\xB5"
     "\xC4\xB0\xEF\xD6\xFA\x0A\xB0\xEF\xD6\xFA"},
    // 57671: 显示默认的帮助\n帮助
    {57671, "\xCF\xD4\xCA\xBE\xC4\xAC\xC8\xCF\xB5\xC4\xB0\xEF\xD6\xFA\x0A\xB0\xEF\xD6\xFA"},
    // 57672: 宋体
    {57672, "\xCB\xCE\xCC\xE5"},
    // 57673: http://www.example.com/zendral/help/
    // index.htm
    {57673, "http://www.example.com/zendral/help/index.htm"},
    // 57674: 游戏正在进行中,您如果退出游戏,您将暂时无法进入游戏直到本局游戏结束，您
    // 想托管退出游戏吗？
    {57674, "\xD3\xCE\xCF\xB7\xD5\xFD\xD4\xDA\xBD\xF8\xD0\xD0\xD6\xD0,\xC4\xFA\xC8\xE7"
     "\xB9\xFB\xCD\xCB\xB3\xF6\xD3\xCE\xCF\xB7,\xC4\xFA\xBD\xAB\xD4\xDD\xCA\xB1"
     "\xCE\xDE\xB7\xA8\xBD\xF8\xC8\xEB\xD3\xCE\xCF\xB7\xD6\xB1\xB5\xBD\xB1\xBE\xBE"
     "\xD6\xD3\xCE\xCF\xB7\xBD\xE1\xCA\xF8\xA3\xAC\xC4\xFA\xCF\xEB\xCD\xD0\xB9\xDC"
     "\xCD\xCB\xB3\xF6\xD3\xCE\xCF\xB7\xC2\xF0\xA3\xBF"},
    // 57675: 必须出与首家相同花色的牌
    {57675, "\xB1\xD8\xD0\xEB\xB3\xF6\xD3\xEB\xCA\xD7\xBC\xD2\xCF\xE0\xCD\xAC\xBB\xA8\xC9"
     "\xAB\xB5\xC4\xC5\xC6"},
    // 57676: 您手中还有首家出的花色，必须跟出
    {57676, "\xC4\xFA\xCA\xD6\xD6\xD0\xBB\xB9\xD3\xD0\xCA\xD7\xBC\xD2\xB3\xF6\xB5\xC4\xBB"
     "\xA8\xC9\xAB\xA3\xAC\xB1\xD8\xD0\xEB\xB8\xFA\xB3\xF6"},
    // 57677: 首家出对，您必须跟对
    {57677, "\xCA\xD7\xBC\xD2\xB3\xF6\xB6\xD4\xA3\xAC\xC4\xFA\xB1\xD8\xD0\xEB\xB8\xFA\xB6"
     "\xD4"},
    // 57678: 首家出拖拉机，您必须跟拖拉机
    {57678, "\xCA\xD7\xBC\xD2\xB3\xF6\xCD\xCF\xC0\xAD\xBB\xFA\xA3\xAC\xC4\xFA\xB1\xD8\xD0"
     "\xEB\xB8\xFA\xCD\xCF\xC0\xAD\xBB\xFA"},
    // 57679: 首家出三张，您必须跟三张
    {57679, "\xCA\xD7\xBC\xD2\xB3\xF6\xC8\xFD\xD5\xC5\xA3\xAC\xC4\xFA\xB1\xD8\xD0\xEB\xB8"
     "\xFA\xC8\xFD\xD5\xC5"},
    // 57680: 您出的牌张数与首家不同
    {57680, "\xC4\xFA\xB3\xF6\xB5\xC4\xC5\xC6\xD5\xC5\xCA\xFD\xD3\xEB\xCA\xD7\xBC\xD2\xB2"
     "\xBB\xCD\xAC"},
    // 57681: 甩牌失败，请重新出牌
    {57681, "\xCB\xA6\xC5\xC6\xCA\xA7\xB0\xDC\xA3\xAC\xC7\xEB\xD6\xD8\xD0\xC2\xB3\xF6\xC5"
     "\xC6"},
    // 57682: 只能甩出同一花色的牌
    {57682, "\xD6\xBB\xC4\xDC\xCB\xA6\xB3\xF6\xCD\xAC\xD2\xBB\xBB\xA8\xC9\xAB\xB5\xC4\xC5"
     "\xC6"},
    // 57683: 您选择的牌不能组成合法的出法
    {57683, "\xC4\xFA\xD1\xA1\xD4\xF1\xB5\xC4\xC5\xC6\xB2\xBB\xC4\xDC\xD7\xE9\xB3\xC9\xBA"
     "\xCF\xB7\xA8\xB5\xC4\xB3\xF6\xB7\xA8"},
    // 57684: 请选择要出的牌
    {57684, "\xC7\xEB\xD1\xA1\xD4\xF1\xD2\xAA\xB3\xF6\xB5\xC4\xC5\xC6"},
    // 57685: 还没有轮到您出牌
    {57685, "\xBB\xB9\xC3\xBB\xD3\xD0\xC2\xD6\xB5\xBD\xC4\xFA\xB3\xF6\xC5\xC6"},
    // 57686: 出牌超时，系统已代您出牌
    {57686, "\xB3\xF6\xC5\xC6\xB3\xAC\xCA\xB1\xA3\xAC\xCF\xB5\xCD\xB3\xD2\xD1\xB4\xFA\xC4"
     "\xFA\xB3\xF6\xC5\xC6"},
    // 57687: 其他玩家还有更大的单张，首家出牌从小
    {57687, "\xC6\xE4\xCB\xFB\xCD\xE6\xBC\xD2\xBB\xB9\xD3\xD0\xB8\xFC\xB4\xF3\xB5\xC4\xB5"
     "\xA5\xD5\xC5\xA3\xAC\xCA\xD7\xBC\xD2\xB3\xF6\xC5\xC6\xB4\xD3\xD0\xA1"},
    // 57688: 其他玩家还有更大的对，首家出牌从小
    {57688, "\xC6\xE4\xCB\xFB\xCD\xE6\xBC\xD2\xBB\xB9\xD3\xD0\xB8\xFC\xB4\xF3\xB5\xC4\xB6"
     "\xD4\xA3\xAC\xCA\xD7\xBC\xD2\xB3\xF6\xC5\xC6\xB4\xD3\xD0\xA1"},
    // 57689: 其他玩家还有更大的拖拉机，首家出牌从小
    {57689, "\xC6\xE4\xCB\xFB\xCD\xE6\xBC\xD2\xBB\xB9\xD3\xD0\xB8\xFC\xB4\xF3\xB5\xC4\xCD"
     "\xCF\xC0\xAD\xBB\xFA\xA3\xAC\xCA\xD7\xBC\xD2\xB3\xF6\xC5\xC6\xB4\xD3\xD0\xA1"},
    // 57690: 其他玩家还有更大的三对，首家出牌从小
    {57690, "\xC6\xE4\xCB\xFB\xCD\xE6\xBC\xD2\xBB\xB9\xD3\xD0\xB8\xFC\xB4\xF3\xB5\xC4\xC8"
     "\xFD\xB6\xD4\xA3\xAC\xCA\xD7\xBC\xD2\xB3\xF6\xC5\xC6\xB4\xD3\xD0\xA1"},
    // 57691: 其他玩家还有更大的三拖，首家出牌从小
    {57691, "\xC6\xE4\xCB\xFB\xCD\xE6\xBC\xD2\xBB\xB9\xD3\xD0\xB8\xFC\xB4\xF3\xB5\xC4\xC8"
     "\xFD\xCD\xCF\xA3\xAC\xCA\xD7\xBC\xD2\xB3\xF6\xC5\xC6\xB4\xD3\xD0\xA1"},
    // 57692: 游戏正在进行中，您确定要退出游戏吗？
    {57692, "\xD3\xCE\xCF\xB7\xD5\xFD\xD4\xDA\xBD\xF8\xD0\xD0\xD6\xD0\xA3\xAC\xC4\xFA\xC8"
     "\xB7\xB6\xA8\xD2\xAA\xCD\xCB\xB3\xF6\xD3\xCE\xCF\xB7\xC2\xF0\xA3\xBF"},
    // 57693: 您确定要强行退出游戏吗？强行退出将被扣分。
    {57693, "\xC4\xFA\xC8\xB7\xB6\xA8\xD2\xAA\xC7\xBF\xD0\xD0\xCD\xCB\xB3\xF6\xD3\xCE\xCF"
     "\xB7\xC2\xF0\xA3\xBF\xC7\xBF\xD0\xD0\xCD\xCB\xB3\xF6\xBD\xAB\xB1\xBB\xBF\xDB"
     "\xB7\xD6\xA1\xA3"},
};
// clang-format on
}  // namespace

// States the precondition of the byte comparisons. The ANSI calls convert to this code page, so
// under another one the Chinese texts would come back as other bytes or as question marks. When
// this test fails, look here before reading the string failures.
TEST_F(ResourceLibrary, CodePage_Is936) { EXPECT_EQ(936u, ::GetACP()); }

// Compares byte for byte and goes on after a mismatch, so one run reports all the differing rows.
// It checks the rows that are listed; the presence of ids is covered by the inventory test.
TEST_F(ResourceLibrary, Strings_ExactCodePage936Bytes) {
  for (const StringRow& row : kStrings) {
    const std::string got = Text(row.id);
    // The id and the hex dump of the loaded bytes are added to the message, so they can be held
    // directly against the escapes in the table.
    EXPECT_EQ(std::string(row.gbk), got) << "string " << row.id << ": " << Hex(got);
  }
}

namespace {
// The inventory, as ranges of ids.
struct Range {
  // Both ends are inclusive, so a single id is written twice: {104, 104} covers one id and {1000,
  // 1005} covers six.
  int first, last;
};
// Gaps between ranges are deliberate holes in the numbering as far as the test goes: 3007 and 3011
// are in no range and are not looked up. Adding a string means extending a range here, raising the
// count in the inventory test, and adding its bytes to kStrings.
const Range kStringIds[] = {
    {104, 104},     {128, 128},     {1000, 1005},   {3000, 3006},   {3008, 3010},   {3012, 3019},
    {3023, 3032},   {3035, 3041},   {4000, 4003},   {5000, 5004},   {6000, 6001},   {6003, 6005},
    {9005, 9005},   {9007, 9007},   {10018, 10018}, {29600, 29621}, {29626, 29642}, {29644, 29644},
    {29646, 29662}, {29674, 29674}, {29700, 29706}, {29900, 29937}, {29940, 29947}, {29999, 29999},
    {57344, 57344}, {57666, 57693}};
// Serves two tests: the presence check, and the one that creates windows from the templates. A new
// child form added here must also join the skip list in that second test.
const int kDialogs[] = {102,   131,   142,   148,   155,   164,   186,   207,   208,   212,   213,
                        214,   300,   301,   302,   303,   304,   305,   306,   29663, 29721, 29723,
                        29733, 29734, 29735, 29800, 29810, 29820, 29821, 29890, 29891};
// The order of the ranges does not matter, but an overlap would count an id twice and upset the
// total of 46.
const Range kBitmapIds[] = {{136, 136}, {168, 168},     {185, 186},     {29714, 29717},
                            {153, 153}, {166, 166},     {169, 169},     {171, 175},
                            {177, 182}, {202, 202},     {211, 211},     {176, 176},
                            {184, 184}, {29664, 29673}, {29708, 29713}, {29722, 29725}};
// Ids of resources with the named type "WAVE". The header test walks this same list, so an id
// added here must also be 16-bit PCM with a 44-byte header. Some of the numbers, such as 166 and
// 171, are bitmap ids too; ids need to be unique only within one resource type.
const int kWaves[] = {166, 171, 172, 173, 177, 183, 184, 185, 186, 187, 188, 189, 190, 196};
// Group icon ids, the ones a program or a dialog template refers to; the single images inside a
// group have ids of their own. Dialog 208 refers to 209 and dialog 29891 to 29894, so those two
// are tied to the template tests further down.
const int kIcons[] = {128, 209, 29801, 29846, 29847, 29894};
}  // namespace

// Walks the ranges and requires a non-empty text for each id. The total guards the table itself,
// since a mistyped range would otherwise shrink the coverage without a failure.
TEST_F(ResourceLibrary, Inventory_EveryStringPresent) {
  int count = 0;
  for (const Range& r : kStringIds) {
    // The counter advances with the id whether or not the lookup succeeds, so it measures the size
    // of the table: {3000, 3006} adds 7 and {3008, 3010} adds 3. A missing string therefore fails
    // its own line and leaves the total right.
    for (int id = r.first; id <= r.last; ++id, ++count) {
      EXPECT_FALSE(Text(UINT(id)).empty()) << "string " << id;
    }
  }
  EXPECT_EQ(201, count);
  // String 128 is a single space, which counts as non-empty above. Trimming it in the resource
  // script would make it look missing.
  EXPECT_EQ(" ", Text(128));
}

// Checks presence only; sizes, formats and control layouts belong to the later tests. Menu,
// accelerator table and one of the icons share the number 128 without conflict because their types
// differ.
TEST_F(ResourceLibrary, Inventory_EveryDialogBitmapWaveIconPresent) {
  for (int id : kDialogs) EXPECT_TRUE(Has(RT_DIALOG, MAKEINTRESOURCEA(id))) << "dialog " << id;
  int bitmaps = 0;
  for (const Range& r : kBitmapIds) {
    // Inclusive ranges again: {171, 175} adds 5, {177, 182} adds 6 and {29664, 29673} adds 10
    // towards the 46 expected below.
    for (int id = r.first; id <= r.last; ++id, ++bitmaps) {
      EXPECT_TRUE(Has(RT_BITMAP, MAKEINTRESOURCEA(id))) << "bitmap " << id;
    }
  }
  EXPECT_EQ(46, bitmaps);
  // "WAVE" is a custom type known by its name, so it is passed as a string where the standard
  // types use their RT_ constants. The name has to match the one in the resource script.
  for (int id : kWaves) EXPECT_TRUE(Has("WAVE", MAKEINTRESOURCEA(id))) << "wave " << id;
  for (int id : kIcons) EXPECT_TRUE(Has(RT_GROUP_ICON, MAKEINTRESOURCEA(id))) << "icon " << id;
  EXPECT_TRUE(Has(RT_MENU, MAKEINTRESOURCEA(128)));
  EXPECT_TRUE(Has(RT_ACCELERATOR, MAKEINTRESOURCEA(128)));
  // Covers one of the two ways this cursor is stored; the next test also looks it up with type and
  // name exchanged.
  EXPECT_TRUE(Has("HANDCURSOR", MAKEINTRESOURCEA(29710)));
  // The table view asks for a palette bitmap 160 the library has never held.
  EXPECT_FALSE(Has(RT_BITMAP, MAKEINTRESOURCEA(160)));
}

// Treats the resource as the two raw bit planes that CreateCursor takes, with no cursor file
// header in front. Both storage forms must pass the same checks, so callers using either lookup
// get a usable cursor.
TEST_F(ResourceLibrary, HandCursor_MonochromePlanesMakeACursor) {
  // Found both as id 29710 of type "HANDCURSOR" and as "HANDCURSOR" of type 29710.
  const std::pair<LPCSTR, LPCSTR> names[] = {{MAKEINTRESOURCEA(29710), "HANDCURSOR"},
                                             {"HANDCURSOR", MAKEINTRESOURCEA(29710)}};
  // The pairs hold the name first and the type second.
  for (const auto& where : names) {
    // FindResourceExA wants the type before the name, hence second and then first. Swapping them
    // would still find a resource, because both combinations exist, and would only exchange the
    // order of the two rounds.
    HRSRC r = ::FindResourceExA(s_hLib, where.second, where.first, kLang);
    ASSERT_NE(nullptr, r);
    // A 32 by 32 plane at one bit per pixel takes 32 * 32 / 8 = 128 bytes, and there are two of
    // them. The assertion has to come before the plane pointers are used, since the second plane
    // starts at byte 128.
    ASSERT_EQ(256u, ::SizeofResource(s_hLib, r));
    // The pointer leads into the loaded module and stays valid until the library is freed. It is
    // not an allocation, so there is nothing to release.
    const BYTE* planes = static_cast<const BYTE*>(::LockResource(::LoadResource(s_hLib, r)));
    // Pixel (6, 0) lies in the first byte of the first row, where the leftmost pixel is the top
    // bit: 0x80 >> 6 = 0x02. In the AND plane a clear bit means that the cursor covers the screen
    // there, so the click point sits on the drawn shape and not on the transparent area.
    EXPECT_EQ(0, planes[0] & (0x80 >> 6)) << "the hot spot (6, 0) is part of the hand";
    // The arguments are the hot spot, the size, the AND plane and then the XOR plane. The hot spot
    // must stay the same as the pixel tested just above.
    HCURSOR h = ::CreateCursor(::GetModuleHandleA(nullptr), 6, 0, 32, 32, planes, planes + 128);
    EXPECT_NE(nullptr, h);
    // A cursor made by CreateCursor belongs to its creator, so it is destroyed in each round.
    if (h) ::DestroyCursor(h);
  }
}

// Reads the version resource from the file on disk, found through the module handle so that it is
// the same library the other tests use. The fixed numeric block is checked first, then the string
// table in the language that the block itself announces.
TEST_F(ResourceLibrary, VersionBlock_Fields) {
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(s_hLib, path, MAX_PATH);
  DWORD ignored = 0;
  // The size call returns 0 when there is no version data. That gives an empty vector, and the
  // next assertion stops the test before the buffer is used. The second argument is an output the
  // call sets to zero.
  std::vector<char> info(::GetFileVersionInfoSizeA(path, &ignored));
  ASSERT_FALSE(info.empty());
  ASSERT_TRUE(::GetFileVersionInfoA(path, 0, DWORD(info.size()), info.data()));
  // The pointers returned by VerQueryValueA lead into the vector's buffer, so they need no release
  // and must not outlive or survive a resize of that vector.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT n = 0;
  // The single backslash names the root block, which holds the fixed structure.
  ASSERT_TRUE(::VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &n));
  EXPECT_EQ(DWORD(VFT_DLL), fixed->dwFileType);
  EXPECT_EQ(DWORD(MAKELONG(ZENDRAL_VERSION_MINOR, ZENDRAL_VERSION_MAJOR)), fixed->dwFileVersionMS);
  EXPECT_EQ(DWORD(MAKELONG(ZENDRAL_VERSION_BUILD, ZENDRAL_VERSION_PATCH)), fixed->dwFileVersionLS);

  // Points to pairs of words, a language followed by a code page. The first pair is the one used
  // below to find the strings.
  WORD* translation = nullptr;
  ASSERT_TRUE(::VerQueryValueA(info.data(), "\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &n));
  // 0x0804 is 2052, the same language that the resource lookups ask for.
  EXPECT_EQ(0x0804, translation[0]);
  char block[64];
  // The string table's key is the language and code page as eight hex digits. With 0x0804 and a
  // code page of 0x03A8 it would read \StringFileInfo\080403a8\, which is 25 characters. Taking
  // both words from the file keeps the lookup right if the code page changes.
  std::snprintf(block, sizeof block, "\\StringFileInfo\\%04x%04x\\", translation[0],
                translation[1]);
  // Returns a copy of one version string, or an empty string when the key is missing, so a missing
  // key shows up as an ordinary mismatch. It captures block and info by reference and must be
  // called while both are alive.
  auto value = [&](const char* key) {
    char* v = nullptr;
    UINT len = 0;
    const std::string q = std::string(block) + key;
    return ::VerQueryValueA(info.data(), q.c_str(), reinterpret_cast<void**>(&v), &len) && v
               ? std::string(v)
               : std::string();
  };
  EXPECT_EQ("zendral_936_Resource", value("InternalName"));
  EXPECT_EQ("Zendral_Res_936.dll", value("OriginalFilename"));
  EXPECT_EQ("Zendral", value("ProductName"));
  // The dotted text comes from its own macro, apart from the four numbers checked above. Requiring
  // both forms catches a version bump that reached one and not the other.
  EXPECT_EQ(ZENDRAL_VERSION_DOTTED, value("FileVersion"));
  // The About box shows these, each cut to 59 characters.
  for (const char* key : {"FileDescription", "CompanyName", "LegalCopyright", "Comments"}) {
    // The size is in bytes of the ANSI text, so under code page 936 a Chinese character uses two
    // of the 59: at most 29 of them fit. The lower bound matters as well, since a missing key also
    // comes back empty.
    const std::string v = value(key);
    EXPECT_FALSE(v.empty()) << key;
    EXPECT_LE(v.size(), 59u) << key;
  }
}

// Copies the loaded table into an array and compares it entry by entry. The order is part of the
// check, so rearranging the resource script fails the test even if the shortcuts stay the same.
TEST_F(ResourceLibrary, Accelerators_Table128) {
  // A table obtained from LoadAccelerators is released by the system, so the test does not destroy
  // it.
  HACCEL h = ::LoadAcceleratorsA(s_hLib, MAKEINTRESOURCEA(128));
  ASSERT_NE(nullptr, h);
  ACCEL got[16] = {};
  // Sixteen slots leave room beyond the seven expected entries, so an added shortcut shows up in
  // the returned count and is not cut off.
  const int n = ::CopyAcceleratorTableA(h, got, 16);
  // Holds the modifiers without FVIRTKEY, which is expected in all the entries and is added when
  // they are compared.
  struct Want {
    BYTE mods;
    WORD key;
    WORD cmd;
  };
  // Letters are written as characters because the virtual key codes of A to Z equal the capital
  // letters. The commands of the five Alt shortcuts (1036, 1008, 1007, 1033, 1006) are also
  // control ids that the test of dialog 142 requires, so renumbering one side has to include the
  // other.
  const Want want[] = {{FALT, 'C', 1036},     {FALT, 'H', 1008}, {FALT, 'O', 1007},
                       {FALT, 'R', 1033},     {FALT, 'S', 1006}, {0, VK_F1, 57670},
                       {FSHIFT, VK_F1, 57669}};
  // Has to be fatal: the loop below runs to n and indexes the expected table, which has exactly
  // seven rows.
  ASSERT_EQ(7, n);
  for (int i = 0; i < n; ++i) {
    // The mask keeps the key type and the three modifiers and ignores other flags such as
    // FNOINVERT. Control is in the mask though no entry expects it, so an added Ctrl fails. Alt+C
    // gives 0x01 | 0x10 = 0x11 and Shift+F1 gives 0x01 | 0x04 = 0x05.
    EXPECT_EQ(FVIRTKEY | want[i].mods, got[i].fVirt & (FVIRTKEY | FALT | FSHIFT | FCONTROL)) << i;
    EXPECT_EQ(want[i].key, got[i].key) << i;
    EXPECT_EQ(want[i].cmd, got[i].cmd) << i;
  }
}

// Checks the two top-level titles by position, because popup entries have no command id, and then
// the entries inside them by command. The place of an entry within its submenu is therefore free
// to change.
TEST_F(ResourceLibrary, Menu128_FileAndHelp) {
  HMENU h = ::LoadMenuA(s_hLib, MAKEINTRESOURCEA(128));
  ASSERT_NE(nullptr, h);
  ASSERT_EQ(2, ::GetMenuItemCount(h));
  // The zeroed buffer makes a lookup that finds nothing return an empty string, so a missing entry
  // appears as a plain text mismatch. The flags decide whether the item number is a position or a
  // command id.
  auto text = [](HMENU m, UINT item, UINT flags) {
    char buf[128] = {};
    ::GetMenuStringA(m, item, buf, sizeof buf, flags);
    return std::string(buf);
  };
  EXPECT_EQ("\xCE\xC4\xBC\xFE(&F)", text(h, 0, MF_BYPOSITION));  // 文件(&F)
  EXPECT_EQ("\xB0\xEF\xD6\xFA(&H)", text(h, 1, MF_BYPOSITION));  // 帮助(&H)
  // Submenus belong to the menu that contains them and go away with it, so only the top-level menu
  // is destroyed at the end.
  HMENU file = ::GetSubMenu(h, 0), help = ::GetSubMenu(h, 1);
  EXPECT_EQ("\xCD\xCB\xB3\xF6(&X)", text(file, 57665, MF_BYCOMMAND));  // 退出(&X)
  EXPECT_EQ("\xB9\xD8\xD3\xDAVorl", text(file, 32771, MF_BYCOMMAND));  // 关于Vorl
  EXPECT_EQ("\xB9\xD8\xD3\xDA Vorl(&A)...", text(help, 57664, MF_BYCOMMAND));
  ::DestroyMenu(h);
}

// Requires the plain 44-byte WAV header, in which the format chunk is 16 bytes and the samples
// follow at once. A valid file with an extra chunk before or after its samples would fail here.
TEST_F(ResourceLibrary, Waves_PcmRiff) {
  for (int id : kWaves) {
    HRSRC r = ::FindResourceExA(s_hLib, "WAVE", MAKEINTRESOURCEA(id), kLang);
    ASSERT_NE(nullptr, r) << id;
    const size_t size = ::SizeofResource(s_hLib, r);
    const BYTE* p = static_cast<const BYTE*>(::LockResource(::LoadResource(s_hLib, r)));
    // The highest header read ends at byte 43, so this assertion keeps the comparisons and copies
    // below inside the resource.
    ASSERT_GE(size, 44u) << id;
    EXPECT_EQ(0, std::memcmp(p, "RIFF", 4)) << id;
    EXPECT_EQ(0, std::memcmp(p + 8, "WAVEfmt ", 8)) << id;
    // The fields are copied out with memcpy because the resource is only a byte pointer, and this
    // avoids assumptions about alignment. The format tag sits at offset 20 and the bits per sample
    // at 34.
    WORD tag = 0, bits = 0;
    std::memcpy(&tag, p + 20, 2);
    std::memcpy(&bits, p + 34, 2);
    EXPECT_EQ(1, tag) << id;  // PCM
    EXPECT_EQ(16, bits) << id;
    // Finding "data" at 36 proves that nothing lies between the format chunk and the samples: 12
    // bytes of RIFF header, 8 of chunk header and 16 of format make 36.
    EXPECT_EQ(0, std::memcmp(p + 36, "data", 4)) << id;
    DWORD data = 0;
    std::memcpy(&data, p + 40, 4);
    // The sample length must reach exactly to the end of the resource. A resource of 1044 bytes
    // has to declare 1000; a smaller value would mean trailing data, a larger one a truncated
    // file.
    EXPECT_EQ(size - 44, data) << id;
  }
}

// Pins the pixel sizes of a few bitmaps. Replacement artwork of another size fails here, which is
// a sign that code relying on these sizes needs a look as well.
TEST_F(ResourceLibrary, Bitmaps_ShippedSizes) {
  struct Want {
    // Declared in the order id, width, height. Swapping the last two would still compile, so check
    // new rows against a lopsided one such as 29672, which is 1 wide and 400 high.
    int id, w, h;
  };
  const Want want[] = {{29664, 5, 25},  {29665, 1, 25},  {29666, 5, 25}, {29667, 5, 1},
                       {29668, 5, 1},   {29669, 5, 5},   {29670, 1, 5},  {29671, 5, 5},
                       {29672, 1, 400}, {29673, 48, 10}, {184, 160, 32}};
  for (const Want& w : want) {
    // LoadBitmapA creates a GDI object that the caller owns, so each one is deleted at the end of
    // its round.
    HBITMAP h = ::LoadBitmapA(s_hLib, MAKEINTRESOURCEA(w.id));
    ASSERT_NE(nullptr, h) << w.id;
    BITMAP bm = {};
    ::GetObjectA(h, sizeof bm, &bm);
    EXPECT_EQ(w.w, bm.bmWidth) << w.id;
    EXPECT_EQ(w.h, bm.bmHeight) << w.id;
    ::DeleteObject(h);
  }
  HBITMAP digits = ::LoadBitmapA(s_hLib, MAKEINTRESOURCEA(176));
  BITMAP bm = {};
  ::GetObjectA(digits, sizeof bm, &bm);
  // Requires only that the width divides evenly among the frames, not a given width: 110 pixels
  // would give frames of 10, while 112 would leave 2 over and shift the later digits.
  EXPECT_EQ(0, bm.bmWidth % 11) << "eleven frames: 0 to 9 and the colon";
  ::DeleteObject(digits);
}

namespace {
// One expected control, with its position and size in dialog units. The text is UTF-8 and is
// widened before comparison. Assigning u8 literals to const char* works up to C++17; from C++20
// they have type char8_t and these tables would no longer compile. Id -1 marks controls that
// cannot be told apart by id, such as labels and frames.
struct ItemWant {
  int id;
  const char* cls;
  const char* text;
  short x, y, cx, cy;
};

// Compares a whole template in order. The order matters beyond the test, because dialog controls
// are created in template order and this sets the tab order.
void ExpectItems(const DialogTemplate& t, const std::vector<ItemWant>& want) {
  // Fatal so that the loop cannot index past the shorter list. A fatal assertion needs a function
  // returning void and leaves only this helper: the calling test goes on with its next statement.
  ASSERT_EQ(want.size(), t.items.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const ItemWant& w = want[i];
    const DialogItem& g = t.items[i];
    EXPECT_EQ(w.id, g.id) << "item " << i;
    EXPECT_EQ(std::string(w.cls), g.cls) << "item " << i;
    // Template text is UTF-16 and is compared as such, so unlike the string table tests this check
    // does not depend on the process code page.
    EXPECT_EQ(Wide(w.text), g.text) << "item " << i;
    EXPECT_EQ(w.x, g.x) << "item " << i;
    EXPECT_EQ(w.y, g.y) << "item " << i;
    EXPECT_EQ(w.cx, g.cx) << "item " << i;
    EXPECT_EQ(w.cy, g.cy) << "item " << i;
  }
}
}  // namespace

// Pins the editable rules dialog completely: layout by the helper, then the styles that decide how
// the controls behave. Dialog 207 shows the same five input controls disabled, so a changed id
// usually concerns both.
TEST_F(ResourceLibrary, Dialog186_RulesSet) {
  const DialogTemplate t = ReadDialogTemplate(s_hLib, 186);
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(Wide(u8"设置游戏规则"), t.caption);
  EXPECT_EQ(219, t.cx);
  EXPECT_EQ(93, t.cy);
  EXPECT_EQ(9, t.pointSize);
  EXPECT_EQ(Wide(u8"宋体"), t.face);
  // The combo box height of 84 is the height with its list dropped down, not that of the closed
  // field. Reducing it to match the neighbouring edit boxes would leave no room for the list.
  ExpectItems(t, {{-1, "Button", u8"游戏规则", 6, 5, 208, 58},
                  {1066, "Button", u8"记录得分", 11, 16, 48, 10},
                  {-1, "Static", u8"每张牌允许考虑：", 61, 16, 65, 8},
                  {1069, "Edit", "", 127, 13, 29, 12},
                  {-1, "Static", u8"秒", 160, 15, 9, 8},
                  {1001, "Button", u8"按轮记分，超过", 11, 29, 69, 10},
                  {1004, "Edit", "", 84, 28, 36, 12},
                  {-1, "Static", u8"副牌算一轮", 126, 30, 41, 8},
                  {-1, "Static", u8"聊天方式：", 11, 47, 41, 8},
                  {1068, "ComboBox", "", 54, 45, 156, 84},
                  {-1, "Static", "", 3, 68, 213, 1},
                  {1, "Button", u8"确认(&O)", 60, 73, 45, 17},
                  {2, "Button", u8"取消(&C)", 114, 73, 45, 17}});
  // The button kind is a number in the low four bits and not a set of flags, so the bits are
  // masked and compared as a whole. The frame has id -1, hence the access by index.
  EXPECT_EQ(DWORD(BS_GROUPBOX), t.items[0].style & 0xF);
  EXPECT_EQ(DWORD(BS_AUTOCHECKBOX), t.Find(1066)->style & 0xF);
  EXPECT_EQ(DWORD(BS_AUTOCHECKBOX), t.Find(1001)->style & 0xF);
  EXPECT_TRUE(t.Find(1069)->style & ES_NUMBER);
  EXPECT_TRUE(t.Find(1004)->style & ES_NUMBER);
  // CBS_DROPDOWNLIST is 3, the simple and drop-down styles together. Testing for a non-zero result
  // would also accept an editable drop-down (2), so the value is compared in full.
  EXPECT_EQ(DWORD(CBS_DROPDOWNLIST), t.Find(1068)->style & 3);
  // Index 10 is the empty label one unit high at y 68, drawn as a separator above the buttons. It
  // shares id -1 with the other labels and can be reached only by its place in the list, so
  // inserting a control before it moves this index.
  EXPECT_EQ(DWORD(SS_ETCHEDHORZ), t.items[10].style & SS_TYPEMASK);
  EXPECT_EQ(DWORD(BS_DEFPUSHBUTTON), t.Find(1)->style & 0xF);
  EXPECT_TRUE(t.style & DS_MODALFRAME);
}

// The view-only counterpart of dialog 186. Its texts are looked up without regard to order or
// place, so the layout may move as long as the overall size stays 209 by 85.
TEST_F(ResourceLibrary, Dialog207_RulesViewAllDisabled) {
  const DialogTemplate t = ReadDialogTemplate(s_hLib, 207);
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(Wide(u8"默认游戏规则"), t.caption);
  EXPECT_EQ(209, t.cx);
  EXPECT_EQ(85, t.cy);
  EXPECT_EQ(Wide(u8"宋体"), t.face);
  // The same five input ids as in dialog 186, so code that fills the controls by id can serve both
  // dialogs.
  for (int id : {1066, 1069, 1001, 1004, 1068}) {
    ASSERT_NE(nullptr, t.Find(id)) << id;
    EXPECT_TRUE(t.Find(id)->style & WS_DISABLED) << id;
  }
  for (const char* s : {u8"默认的游戏规则如下：", u8"记录得分", u8"每张牌允许考虑", u8"秒",
                        u8"按轮记分，超过", u8"局算一轮", u8"聊天："}) {
    EXPECT_NE(nullptr, t.FindText(Wide(s))) << s;
  }
  ASSERT_NE(nullptr, t.Find(1));
  EXPECT_EQ(Wide(u8"确认(&O)"), t.Find(1)->text);
  // There is no cancel button: with nothing to edit, the dialog offers a confirm button and no
  // other standard answer.
  EXPECT_EQ(nullptr, t.Find(2));
}

// Walks the init data stored beside the two rules dialogs, which holds the entries of combo box
// 1068. A record is a control id (2 bytes), a message (2), a length (4) and then the text; a zero
// word ends the list. The texts are raw code page 936 bytes and are not converted on loading.
TEST_F(ResourceLibrary, DialogInitData_ChatModesInCodePage936) {
  const char* modes[] = {
      "\xCB\xAD\xB6\xBC\xC4\xDC\xCB\xB5\xBB\xB0\xA3\xAC\xCB\xAD\xB6\xBC\xC4\xDC\xBF\xB4\xBC\xFB",
      "\xBD\xFB\xD6\xB9\xD3\xCE\xCF\xB7\xD5\xDF\xCB\xB5\xBB\xB0",
      "\xD3\xCE\xCF\xB7\xD5\xDF\xBA\xCD\xC5\xD4\xB9\xDB\xD5\xDF\xB6\xBC\xC4\xDC\xCB\xB5\xBB\xB0"
      "\xA3\xAC\xB5\xAB\xBB\xA5\xB2\xBB\xB8\xC9\xC8\xC5",
      "\xD3\xCE\xCF\xB7\xD5\xDF\xBA\xCD\xC5\xD4\xB9\xDB\xD5\xDF\xB6\xBC\xC4\xDC\xCB\xB5\xBB\xB0"
      "\xA3\xAC\xB5\xAB\xD3\xCE\xCF\xB7\xD5\xDF\xBF\xB4\xB2\xBB\xB5\xBD\xC5\xD4\xB9\xDB\xD5\xDF"
      "\xB5\xC4\xBB\xB0"};
  // The data has the same id as its dialog but type 240, so renumbering a dialog means renumbering
  // this resource too. Both dialogs must carry the same four texts in the same order.
  for (int dlg : {186, 207}) {
    HRSRC r = ::FindResourceExA(s_hLib, MAKEINTRESOURCEA(240), MAKEINTRESOURCEA(dlg), kLang);
    ASSERT_NE(nullptr, r) << dlg;
    const BYTE* p = static_cast<const BYTE*>(::LockResource(::LoadResource(s_hLib, r)));
    const size_t size = ::SizeofResource(s_hLib, r);
    size_t at = 0;
    // Records follow one another without padding. The first text has 22 bytes, so its length is 23
    // and the second record starts at 8 + 23 = 31, an odd offset. This is why the fields are
    // copied with memcpy.
    for (const char* mode : modes) {
      WORD id = 0, msg = 0;
      DWORD len = 0;
      // Makes sure that the eight header bytes lie inside the resource before they are read.
      ASSERT_LE(at + 8, size);
      std::memcpy(&id, p + at, 2);
      std::memcpy(&msg, p + at + 2, 2);
      std::memcpy(&len, p + at + 4, 4);
      EXPECT_EQ(1068, id);
      EXPECT_EQ(0x0403, msg);
      // The stored length includes the terminator. It must be fatal, because the comparison below
      // reads that many bytes from both sides and the next record's offset is computed from it.
      ASSERT_EQ(std::strlen(mode) + 1, len) << mode;
      ASSERT_LE(at + 8 + len, size);
      // Both strings are built with an explicit length, so the terminating zero takes part in the
      // comparison.
      EXPECT_EQ(std::string(mode, len),
                std::string(reinterpret_cast<const char*>(p + at + 8), len));
      at += 8 + len;
    }
    // Starts at 1 so that the zero checked below can only have come from the resource.
    WORD end = 1;
    ASSERT_LE(at + 2, size);
    std::memcpy(&end, p + at, 2);
    EXPECT_EQ(0, end);
  }
}

// Checks the settings dialog by its texts and by six radio buttons, leaving their positions open.
TEST_F(ResourceLibrary, Dialog155_Settings) {
  const DialogTemplate t = ReadDialogTemplate(s_hLib, 155);
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(199, t.cx);
  EXPECT_EQ(89, t.cy);
  EXPECT_NE(nullptr, t.FindText(Wide(u8"声音")));
  for (const char* row : {u8"动  画", u8"音  效", u8"背景音乐"})
    EXPECT_NE(nullptr, t.FindText(Wide(row))) << row;
  // Ids 1045 to 1050 alternate between on and off.
  for (int id = 1045; id <= 1050; ++id) {
    ASSERT_NE(nullptr, t.Find(id)) << id;
    // Odd ids are "on" and even ids are "off": 1045 % 2 is 1 and expects 开, 1046 % 2 is 0 and
    // expects 关. Inserting an id in the middle would flip the meaning of those after it.
    EXPECT_EQ(Wide(id % 2 ? u8"开" : u8"关"), t.Find(id)->text) << id;
    EXPECT_EQ(DWORD(BS_AUTORADIOBUTTON), t.Find(id)->style & 0xF) << id;
  }
  EXPECT_EQ(Wide(u8"确认"), t.Find(IDOK)->text);
  EXPECT_EQ(Wide(u8"取消"), t.Find(IDCANCEL)->text);
}

// Pins the exit dialog in full, including four buttons that share one row.
TEST_F(ResourceLibrary, Dialog148_ExitChoice) {
  const DialogTemplate t = ReadDialogTemplate(s_hLib, 148);
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(239, t.cx);
  EXPECT_EQ(86, t.cy);
  // Buttons 1003 and 1028 overlap, spanning x 89 to 131 and x 91 to 133, with tops one unit apart.
  // The test holds these coordinates as they are, so separating the two in the template needs a
  // change here.
  ExpectItems(t, {{-1, "Button", u8"警告", 7, 18, 225, 46},
                  {-1, "Static", "", 14, 32, 20, 20},
                  {1017, "Static",
                   u8"游戏正在进行中,您如果退出游戏,其他玩家将无法继续,强行退出您将被扣分,"
                   u8"您想请求其它玩家同意结束游戏吗？",
                   39, 32, 184, 26},
                  {1004, "Button", u8"请求同意", 37, 70, 42, 14},
                  {1003, "Button", u8"强行退出", 89, 71, 42, 14},
                  {1028, "Button", u8"托管退出", 91, 70, 42, 14},
                  {1152, "Button", u8"取消", 145, 70, 42, 14}});
  // A control's title may be a resource number in place of text. That is why the item list above
  // expects an empty text for this control, while its number, 150, is checked here.
  EXPECT_EQ(150, t.items[1].titleOrdinal);
  EXPECT_TRUE(Has(RT_GROUP_ICON, MAKEINTRESOURCEA(150)));
}

// Looks at the three controls by id and leaves their texts and places open. Control 1042 takes its
// image from resource 209, which the icon inventory also lists.
TEST_F(ResourceLibrary, Dialog208_WaitWindow) {
  const DialogTemplate t = ReadDialogTemplate(s_hLib, 208);
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(244, t.cx);
  EXPECT_EQ(60, t.cy);
  ASSERT_NE(nullptr, t.Find(1042));
  EXPECT_EQ(209, t.Find(1042)->titleOrdinal);
  EXPECT_EQ("Button", t.Find(1041)->cls);
  EXPECT_EQ("Static", t.Find(1043)->cls);
}

// The number 29891 is both this dialog's id and the id of a label inside it. The two do not clash,
// since control ids are looked up within their own window.
TEST_F(ResourceLibrary, Dialog29891_About) {
  const DialogTemplate t = ReadDialogTemplate(s_hLib, 29891);
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(223, t.cx);
  EXPECT_EQ(71, t.cy);
  ExpectItems(t, {{1, "Button", u8"确定", 178, 7, 38, 16},
                  {29893, "Static", "", 7, 7, 20, 20},
                  {29891, "Static", "Zendral", 34, 7, 133, 20},
                  {29892, "Static", "Copyright", 33, 29, 136, 42}});
  // The second item is the picture; its title is the number of a group icon from the inventory, so
  // its text is expected to be empty.
  EXPECT_EQ(29894, t.items[1].titleOrdinal);
}

// The help text carries two %s placeholders around the words to be clicked. Both must survive a
// change of wording, because whoever formats the text has to supply a matching number of
// arguments.
TEST_F(ResourceLibrary, Dialog29735_Help) {
  const DialogTemplate t = ReadDialogTemplate(s_hLib, 29735);
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(293, t.cx);
  EXPECT_EQ(284, t.cy);
  EXPECT_EQ(Wide(u8"关闭(&C)"), t.Find(IDOK)->text);
  EXPECT_EQ(Wide(u8"下次启动再次提示(&T)"), t.Find(29753)->text);
  EXPECT_EQ(Wide(u8"详细帮助请点击%s这里%s。"), t.Find(29750)->text);
}

// Two versions of one message box, one with a caption and one without. The shared control ids let
// the same code drive either, so a control added to one belongs in the other as well.
TEST_F(ResourceLibrary, MessageBoxTemplates_SameControls) {
  for (int id : {29733, 29810}) {
    const DialogTemplate t = ReadDialogTemplate(s_hLib, id);
    ASSERT_TRUE(t.ok) << id;
    EXPECT_EQ(Wide(u8"宋体"), t.face) << id;
    for (int c : {29811, 29812, 29813, 29714, 29715, 29716, 29852, 29853})
      EXPECT_NE(nullptr, t.Find(c)) << id << " control " << c;
    EXPECT_TRUE(t.Find(29853)->style & ES_PASSWORD) << id;
    // The three buttons start hidden in both templates, so one that should appear has to be shown
    // by code.
    for (int b : {29714, 29715, 29716}) EXPECT_FALSE(t.Find(b)->style & WS_VISIBLE) << id;
  }
  const DialogTemplate plain = ReadDialogTemplate(s_hLib, 29810);
  EXPECT_EQ(Wide(u8"提示信息"), plain.caption);
  EXPECT_TRUE(plain.exStyle & WS_EX_APPWINDOW);
  // WS_CAPTION is made of two bits, the border and the dialog frame. This check passes with either
  // of them set, while the opposite check on the captionless template requires both to be clear.
  EXPECT_TRUE(plain.style & WS_CAPTION);
  const DialogTemplate skinned = ReadDialogTemplate(s_hLib, 29733);
  EXPECT_FALSE(skinned.style & WS_CAPTION);
  // Owner-drawn is again a value in the low four bits. Windows does not paint such a button, so
  // its owner has to draw it.
  EXPECT_EQ(DWORD(BS_OWNERDRAW), skinned.Find(29714)->style & 0xF);
}

// Dialogs 29800 and 29734 share three control ids, as the two message boxes do. Template 29663 is
// different: an empty, initially hidden frame whose contents must be created at run time.
TEST_F(ResourceLibrary, NoticeAndWaitTemplates) {
  for (int id : {29800, 29734}) {
    const DialogTemplate t = ReadDialogTemplate(s_hLib, id);
    ASSERT_TRUE(t.ok) << id;
    for (int c : {29802, 29803, 29804}) EXPECT_NE(nullptr, t.Find(c)) << id << " control " << c;
  }
  const DialogTemplate web = ReadDialogTemplate(s_hLib, 29663);
  ASSERT_TRUE(web.ok);
  EXPECT_EQ(342, web.cx);
  EXPECT_EQ(249, web.cy);
  EXPECT_TRUE(web.items.empty());
  EXPECT_FALSE(web.style & WS_VISIBLE);
}

// These templates contain no controls. The first four also have the same 187 by 96 size, which is
// checked so that a stray edit in a resource editor is noticed.
TEST_F(ResourceLibrary, SelfSizingTemplates_EmptyOfTheirSize) {
  for (int id : {212, 213, 214, 302}) {
    const DialogTemplate t = ReadDialogTemplate(s_hLib, id);
    ASSERT_TRUE(t.ok) << id;
    EXPECT_EQ(187, t.cx) << id;
    EXPECT_EQ(96, t.cy) << id;
    EXPECT_TRUE(t.items.empty()) << id;
  }
  // Dialog 212 is a child and needs a parent window, which is why the window creation test leaves
  // it out.
  EXPECT_TRUE(ReadDialogTemplate(s_hLib, 212).style & WS_CHILD);
  // Overlaps the first list at 213 and 302 to add the popup style. For 303 to 306 the size is not
  // checked.
  for (int id : {213, 302, 303, 304, 305, 306}) {
    const DialogTemplate t = ReadDialogTemplate(s_hLib, id);
    EXPECT_TRUE(t.style & WS_POPUP) << id;
    EXPECT_TRUE(t.items.empty()) << id;
  }
}

// Requires these 21 ids to exist without fixing their place or forbidding others. They include the
// five commands of the Alt shortcuts, so those keys and the controls of this form share their
// numbers.
TEST_F(ResourceLibrary, TableForm142_ControlsTheViewTakesOver) {
  const DialogTemplate t = ReadDialogTemplate(s_hLib, 142);
  ASSERT_TRUE(t.ok);
  EXPECT_TRUE(t.style & WS_CHILD);
  for (int id : {1030, 1057, 1012, 1018, 1019, 1006, 1020, 1033, 1009, 1038, 1070,
                 1071, 1072, 1073, 1008, 1026, 1027, 1016, 1007, 1029, 1036})
    EXPECT_NE(nullptr, t.Find(id)) << id;
  EXPECT_EQ("Static", t.Find(1030)->cls);
  EXPECT_EQ("Static", t.Find(1057)->cls);
}

namespace {
// Returning FALSE leaves each message to the default dialog handling. For WM_INITDIALOG it also
// tells Windows not to set the default keyboard focus.
INT_PTR CALLBACK QuietDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
}  // namespace

// Goes further than parsing: Windows itself must accept the template and find the window class of
// its controls. An unregistered control class normally makes the creation fail, so this also
// covers what the parsed comparisons cannot see.
TEST_F(ResourceLibrary, Templates_CreateAsWindows) {
  // Every template builds a real window from this library (hidden, destroyed at once).
  for (int id : kDialogs) {
    // A child window cannot be created without a parent, and the call below passes none. Leaving
    // out these five of the 31 listed templates gives 26 windows to create.
    if (id == 131 || id == 142 || id == 212 || id == 300 || id == 301) continue;  // child forms
    // Creates a modeless dialog, so the call returns at once and needs no message loop. The
    // library handle makes Windows read the template from the tested file and not from the test
    // program.
    HWND h = ::CreateDialogParamA(s_hLib, MAKEINTRESOURCEA(id), nullptr, QuietDialogProc, 0);
    EXPECT_NE(nullptr, h) << "dialog " << id;
    if (h) ::DestroyWindow(h);
  }
}
