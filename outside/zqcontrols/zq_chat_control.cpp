// The chat control: an output area, an input line and the room's user list
// (a report-style list view whose columns the program describes). It keeps no
// connection of its own to a chat server: lines typed in the input line and
// lines given to it are shown in the output and handed to the notify window.
// A test may name the room's other users in ZENDRAL_CHAT_ROOM
// ("user:nickname:score|..."): they join the list after the own row, as a
// chat server would report them.
#include "outside/zq_control_clsids.h"
#include "outside/zqcontrols/zq_control_dispids.h"
#include "outside/zqcontrols/zq_control_kit.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Two streams run through the control. Lines, typed or injected, go through ShowLine, which
// appends them to the output and sends them to the notify window. Users go through AddRow into the
// list, where the name in the first column is the key. The columns must be described before any
// user is added: m_columns, filled by SetColumns, decides which row records are accepted, where
// texts are cut and where the score goes. Layout divides the window again whenever its size, the
// mode or the list height changes.
constexpr char kClassName[] = "ZQChatExControl";
constexpr int kInputHeight = 22;
constexpr int kDefaultListHeight = 120;
constexpr int kIdOutput = 1, kIdInput = 2, kIdList = 3;
constexpr int kMaxFieldSize = 256;
constexpr char kRoomVar[] = "ZENDRAL_CHAT_ROOM";

// The room's users a test names: (user, nickname, score) each.
std::vector<std::vector<std::string>> RoomUsers() {
  std::vector<std::vector<std::string>> users;
  char sz[2048];
  const DWORD n = ::GetEnvironmentVariableA(kRoomVar, sz, sizeof sz);
  // On success the count excludes the NUL and is below the buffer size; when the value doesn't
  // fit, it is the size needed. So 0 (unset or empty) and a value too long both mean no extra
  // users.
  if (n == 0 || n >= sizeof sz) return users;
  std::string strRoom(sz, n);
  size_t start = 0;
  while (start < strRoom.size()) {
    // find returns npos, the largest size_t, when there is no further '|'; min turns that into the
    // end of the string, so the last row needs no separator.
    const size_t end = std::min(strRoom.find('|', start), strRoom.size());
    std::vector<std::string> fields;
    const std::string strRow = strRoom.substr(start, end - start);
    // The <= keeps an empty last field: "a:b:" has size 4, so f runs 0, 2, 4 and gives "a", "b"
    // and "". With < the row would have two fields and be dropped.
    for (size_t f = 0; f <= strRow.size();) {
      const size_t colon = std::min(strRow.find(':', f), strRow.size());
      fields.push_back(strRow.substr(f, colon - f));
      f = colon + 1;
    }
    // Rows without exactly three fields, or with an empty user name, are skipped and the rest
    // still count.
    if (fields.size() == 3 && !fields[0].empty()) users.push_back(fields);
    start = end + 1;
  }
  return users;
}

// Parallel vectors with one entry per column: the field's size in bytes within the record, and its
// text up to the first NUL.
struct ChatColumns {
  std::vector<int> sizes;
  std::vector<std::string> texts;
};

// A column or row record as the program lays it out; FALSE for anything
// malformed (lengths that disagree, too many columns, texts past the end).
bool ReadRecord(const BYTE* p, LONG cbGiven, ChatColumns* pOut) {
  // At least 8 bytes are needed before the two leading words can be read.
  if (!p || cbGiven < 8 || cbGiven > ZQCHAT_RECORD_CAPACITY) return false;
  // Copied bytewise because the record may lie at any address, aligned or not.
  auto word = [p](size_t off) {
    int32_t v;
    std::memcpy(&v, p + off, 4);
    return v;
  };
  int32_t L = word(0), n = word(4);
  if (L != cbGiven || n < ZQCHAT_MIN_COLUMNS || n > ZQCHAT_MAX_COLUMNS) return false;
  // A record is its total length, the column count n, n sizes and then n text fields of those
  // sizes, the numbers being 32-bit. With sizes 16, 32 and 16 the texts start at 8 + 12 = 20 and
  // the length must be 84.
  size_t off = 8 + 4 * size_t(n);
  if (off > size_t(L)) return false;
  // Filled on the side and moved out at the end, so the caller's structure is untouched when the
  // record is refused.
  ChatColumns cols;
  for (int i = 0; i < n; ++i) {
    int32_t size = word(8 + 4 * size_t(i));
    // A size of at least 1 also lets AddRow subtract one for the NUL without going below zero.
    if (size < 1 || size > kMaxFieldSize) return false;
    cols.sizes.push_back(size);
  }
  for (int size : cols.sizes) {
    if (off + size_t(size) > size_t(L)) return false;
    const char* psz = reinterpret_cast<const char*>(p + off);
    // A text that fills its field has no NUL, so the search must stop at the field's end.
    cols.texts.emplace_back(psz, strnlen(psz, size_t(size)));
    off += size_t(size);
  }
  // The fields must use up the record exactly; left-over bytes are refused as well.
  if (off != size_t(L)) return false;
  *pOut = std::move(cols);
  return true;
}

class CChatControl final : public CZQControl {
 public:
  CChatControl() { RegisterControlClass(kClassName, ::GetSysColorBrush(COLOR_BTNFACE)); }

 protected:
  HRESULT Call(DISPID id, WORD wFlags, const CZQDispArgs& args, VARIANT* pResult) override;
  HWND CreateControlWindow(HWND hWndParent, const RECT& rc) override;
  LRESULT WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  // The three children are destroyed with the window. Null handles make Layout, SetColumns and
  // AddRow return early from then on.
  void OnWindowGone() override { m_hOutput = m_hInput = m_hList = nullptr; }

 private:
  static LRESULT CALLBACK InputProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  void Layout();
  BOOL SetColumns(const BYTE* p, LONG cb);
  BOOL AddRow(const std::vector<std::string>& texts);
  int FindUser(const std::string& strUser) const;
  // A user with a nickname and a score, in the columns the program described.
  BOOL AddUser(const std::string& strUser, const std::string& strNick, LONG nScore);
  void ShowLine(const std::string& strLine);
  void SendTypedLine();
  int ScoreColumn() const;

  HWND m_hOutput = nullptr, m_hInput = nullptr, m_hList = nullptr;
  std::string m_strHost;
  int m_nPort = 0;
  BOOL m_bFirst = FALSE, m_bOption = TRUE;
  bool m_bModeB = false;
  // In pixels; negative stands for kDefaultListHeight.
  int m_nChatSetting = kDefaultListHeight;
  LONG m_nOption81 = 0;
  HWND m_hNotify = nullptr;
  // 0 until ZQCHAT_SET_NOTIFY gives one, and while it is 0 no lines are sent on.
  UINT m_uMsgLine = 0;
  // Empty until a column record is accepted; AddRow refuses rows until then.
  ChatColumns m_columns;
  // The first field of the last row record accepted; it is put before typed lines.
  std::string m_strOwnName;
};

HWND CChatControl::CreateControlWindow(HWND hWndParent, const RECT& rc) {
  HWND hWnd = ::CreateWindowExA(0, kClassName, "", WS_CHILD | WS_CLIPCHILDREN, rc.left, rc.top,
                                rc.right - rc.left, rc.bottom - rc.top, hWndParent, nullptr,
                                ZQControlModule(), this);
  if (!hWnd) return nullptr;
  // The list view's class must be registered before a window of it can be created.
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
  ::InitCommonControlsEx(&icc);
  HMENU idOut = reinterpret_cast<HMENU>(INT_PTR(kIdOutput));
  HMENU idIn = reinterpret_cast<HMENU>(INT_PTR(kIdInput));
  HMENU idList = reinterpret_cast<HMENU>(INT_PTR(kIdList));
  m_hOutput = ::CreateWindowExA(
      WS_EX_CLIENTEDGE, "EDIT", "",
      WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0, 0, 0, 0,
      hWnd, idOut, ZQControlModule(), nullptr);
  m_hInput = ::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0, 0,
                               hWnd, idIn, ZQControlModule(), nullptr);
  m_hList =
      ::CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                        WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0,
                        0, 0, 0, hWnd, idList, ZQControlModule(), nullptr);
  // Destroying the outer window also destroys whichever children were made.
  if (!m_hOutput || !m_hInput || !m_hList) {
    ::DestroyWindow(hWnd);
    return nullptr;
  }
  ::SendMessageA(m_hList, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  ::SetWindowSubclass(m_hInput, &InputProc, 1, reinterpret_cast<DWORD_PTR>(this));
  HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  for (HWND h : {m_hOutput, m_hInput, m_hList}) ::SendMessageA(h, WM_SETFONT, WPARAM(hFont), 0);
  // Layout does nothing without m_hWnd, and the children were created with no size, so it is set
  // before the call.
  m_hWnd = hWnd;
  Layout();
  return hWnd;
}

// The user list above the output (mode A) or below it (mode B); the input line
// at the bottom. The chat setting is the list's height.
void CChatControl::Layout() {
  // WM_SIZE can arrive while the window is still being created, and mode or height can be set
  // before there is a window.
  if (!m_hWnd || !m_hList) return;
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  int cx = rc.right, cy = rc.bottom;
  int cyInput = std::min(kInputHeight, cy);
  int cyRest = cy - cyInput;
  // A negative setting (the program has none stored) is the list's own height.
  const int nList = m_nChatSetting < 0 ? kDefaultListHeight : m_nChatSetting;
  // The input line is served first, then the list, and the output gets what remains. With a height
  // of 300 and a setting of 120 the input takes 22, the list 120 and the output 158; in mode B the
  // list then starts at 158. A setting of 400 is cut to 278, which leaves the output no height.
  int cyList = std::max(0, std::min(nList, cyRest));
  int cyOutput = cyRest - cyList;
  int yList = m_bModeB ? cyOutput : 0;
  int yOutput = m_bModeB ? 0 : cyList;
  ::MoveWindow(m_hList, 0, yList, cx, cyList, TRUE);
  ::MoveWindow(m_hOutput, 0, yOutput, cx, cyOutput, TRUE);
  ::MoveWindow(m_hInput, 0, cyRest, cx, cyInput, TRUE);
}

LRESULT CChatControl::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    Layout();
    return 0;
  }
  return CZQControl::WindowProc(hWnd, message, wParam, lParam);
}

LRESULT CALLBACK CChatControl::InputProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR dwRefData) {
  auto* pThis = reinterpret_cast<CChatControl*>(dwRefData);
  // The edit control has no use for Enter itself, so the subclass takes the key here and sends the
  // line.
  if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    pThis->SendTypedLine();
    return 0;
  }
  if (message == WM_CHAR && (wParam == '\r' || wParam == '\n')) return 0;  // no beep
  // The subclass has to be taken off before the window is gone, with the same procedure and id it
  // was set with. The message is still passed on below.
  if (message == WM_NCDESTROY) ::RemoveWindowSubclass(hWnd, &InputProc, 1);
  return ::DefSubclassProc(hWnd, message, wParam, lParam);
}

void CChatControl::SendTypedLine() {
  char sz[512];
  int n = ::GetWindowTextA(m_hInput, sz, int(sizeof sz));
  // Enter on an empty line sends nothing.
  if (n <= 0) return;
  ::SetWindowTextA(m_hInput, "");
  // With the own name "u1" and "hi" typed, the line reads "u1: hi"; before an own row has been
  // accepted it is just "hi".
  std::string strLine = m_strOwnName.empty() ? std::string(sz, size_t(n))
                                             : m_strOwnName + ": " + std::string(sz, size_t(n));
  ShowLine(strLine);
}

void CChatControl::ShowLine(const std::string& strLine) {
  if (m_hOutput) {
    // An empty selection at the end of the text makes EM_REPLACESEL append instead of replacing
    // anything.
    int nEnd = ::GetWindowTextLengthA(m_hOutput);
    ::SendMessageA(m_hOutput, EM_SETSEL, WPARAM(nEnd), LPARAM(nEnd));
    // The line break goes before each line but the first, so the output doesn't end in a blank
    // line.
    std::string strText = (nEnd ? "\r\n" : "") + strLine;
    ::SendMessageA(m_hOutput, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(strText.c_str()));
  }
  // The text is valid while the message is handled: sent, not posted.
  if (m_uMsgLine && ::IsWindow(m_hNotify))
    ::SendMessageA(m_hNotify, m_uMsgLine, 0, reinterpret_cast<LPARAM>(strLine.c_str()));
}

BOOL CChatControl::SetColumns(const BYTE* p, LONG cb) {
  ChatColumns cols;
  // The record is checked before the list is emptied, so a bad one leaves the old columns and rows
  // standing.
  if (!m_hList || !ReadRecord(p, cb, &cols)) return FALSE;
  ::SendMessageA(m_hList, LVM_DELETEALLITEMS, 0, 0);
  // Column 0 is deleted again and again until the message fails, which means none are left.
  while (::SendMessageA(m_hList, LVM_DELETECOLUMN, 0, 0)) {
  }
  for (size_t i = 0; i < cols.texts.size(); ++i) {
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    // A fixed width in pixels; the sizes in the record count bytes of text and say nothing about
    // width.
    col.cx = 60;
    col.pszText = const_cast<char*>(cols.texts[i].c_str());
    col.iSubItem = int(i);
    ::SendMessageA(m_hList, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&col));
  }
  // Moved only after the loop, which still reads the texts.
  m_columns = std::move(cols);
  return TRUE;
}

// Searches from the first row and gives -1 when there is no match. Callers check m_hList first: a
// message to a null window returns 0, which would look like a match in row 0.
int CChatControl::FindUser(const std::string& strUser) const {
  LVFINDINFOA find{};
  find.flags = LVFI_STRING;
  find.psz = strUser.c_str();
  return int(::SendMessageA(m_hList, LVM_FINDITEMA, WPARAM(-1), reinterpret_cast<LPARAM>(&find)));
}

// A row for each user, found again by its user name (the first column).
BOOL CChatControl::AddRow(const std::vector<std::string>& texts) {
  if (!m_hList || texts.empty() || m_columns.sizes.empty()) return FALSE;
  // A known user keeps the existing row and only its other columns are rewritten, so sending a
  // user again doesn't make a second row.
  int nItem = FindUser(texts[0]);
  if (nItem < 0) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = int(::SendMessageA(m_hList, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = const_cast<char*>(texts[0].c_str());
    nItem = int(::SendMessageA(m_hList, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    if (nItem < 0) return FALSE;
  }
  // Surplus texts are dropped, and columns beyond the given texts keep what they show.
  size_t nColumns = std::min(texts.size(), m_columns.sizes.size());
  for (size_t i = 1; i < nColumns; ++i) {
    // One byte of each field is kept for its NUL, so a 16-byte column shows at most 15 bytes. The
    // first column, the key, is inserted uncut.
    std::string strText = texts[i].substr(0, size_t(m_columns.sizes[i] - 1));
    LVITEMA item{};
    item.iSubItem = int(i);
    item.pszText = const_cast<char*>(strText.c_str());
    ::SendMessageA(m_hList, LVM_SETITEMTEXTA, WPARAM(nItem), reinterpret_cast<LPARAM>(&item));
  }
  return TRUE;
}

BOOL CChatControl::AddUser(const std::string& strUser, const std::string& strNick, LONG nScore) {
  // One text per column. Those not filled in below stay empty, and for a user already listed
  // AddRow writes these blanks over the old contents.
  std::vector<std::string> texts(m_columns.sizes.size());
  if (texts.size() < 2) return FALSE;
  texts[0] = strUser;
  texts[1] = strNick;
  const size_t nScoreColumn = size_t(ScoreColumn());
  // The score is left out when its column would fall on the user name or nickname, or doesn't
  // exist, as with two columns of which none is 16 bytes.
  if (nScoreColumn >= 2 && nScoreColumn < texts.size())
    texts[nScoreColumn] = std::to_string(nScore);
  return AddRow(texts);
}

// The score is the last 16-byte column (a level column, when there is one,
// comes before it); the third column when none is 16 bytes.
int CChatControl::ScoreColumn() const {
  // The loop runs on after a match so that the last one wins: sizes 20, 20, 16, 16 give column 3,
  // while 20, 20, 8 give the fallback, 2.
  int nScore = -1;
  for (size_t i = 0; i < m_columns.sizes.size(); ++i)
    if (m_columns.sizes[i] == 16) nScore = int(i);
  return nScore >= 0 ? nScore : 2;
}

HRESULT CChatControl::Call(DISPID id, WORD, const CZQDispArgs& args, VARIANT* pResult) {
  LONG n = 0, n2 = 0, n3 = 0;
  INT_PTR address = 0;
  std::string strText, strText2;
  switch (id) {
    case ZQCHAT_SET_SERVER_HOST:
      if (!args.Text(0, &m_strHost)) return DISP_E_TYPEMISMATCH;
      LogCall(id, m_strHost);
      return S_OK;
    case ZQCHAT_SET_SERVER_PORT:
      if (!args.Int(0, &n)) return DISP_E_TYPEMISMATCH;
      m_nPort = int(n);
      LogCall(id, std::to_string(n));
      return S_OK;
    case ZQCHAT_CONNECT:
      LogCall(id);
      // No connection is attempted: the result only says whether a host and a positive port have
      // been set.
      return ZQReturnInt(pResult, !m_strHost.empty() && m_nPort > 0);
    case ZQCHAT_GET_USER_LIST_WND:
      LogCall(id);
      return ZQReturnInt(pResult, LONG(reinterpret_cast<INT_PTR>(m_hList)));
    case ZQCHAT_SET_COLUMNS:
      // The record is given as an address and a length. It is read during the call and its texts
      // are copied, so the caller may reuse the buffer afterwards.
      if (!args.Pointer(0, &address) || !args.Int(1, &n)) return DISP_E_TYPEMISMATCH;
      LogCall(id, std::to_string(n));
      return ZQReturnInt(pResult, SetColumns(reinterpret_cast<const BYTE*>(address), n));
    case ZQCHAT_ADD_USER_ROW: {
      if (!args.Pointer(0, &address) || !args.Int(1, &n)) return DISP_E_TYPEMISMATCH;
      // The length, and the server's code page the program passes.
      args.Int(5, &n2);
      LogCall(id, std::to_string(n) + "," + std::to_string(n2));
      ChatColumns row;
      // The row's field sizes must equal the described columns one by one; a row laid out for
      // other columns is refused and changes nothing.
      if (!ReadRecord(reinterpret_cast<const BYTE*>(address), n, &row) ||
          row.sizes != m_columns.sizes)
        return ZQReturnInt(pResult, FALSE);
      m_strOwnName = row.texts[0];
      // The result reports the own row only; whether the room's other users could be added doesn't
      // affect it.
      BOOL bOk = AddRow(row.texts);
      for (const std::vector<std::string>& user : RoomUsers())
        AddUser(user[0], user[1], std::atol(user[2].c_str()));
      // Sent once, after all the rows are in, so that the parent finds the complete list when it
      // handles the message.
      if (bOk && m_hWnd)
        ::SendMessageA(::GetParent(m_hWnd), WM_COMMAND, WPARAM(INT_PTR(ZQCHAT_CMD_USERS_CHANGED)),
                       0);
      return ZQReturnInt(pResult, bOk);
    }
    case ZQCHAT_LOAD_EMOTIONS: {
      if (!args.Text(0, &strText)) return DISP_E_TYPEMISMATCH;
      LogCall(id);
      // Only the existence of the path is checked; nothing is loaded from it.
      DWORD dwAttr = ::GetFileAttributesA(strText.c_str());
      return ZQReturnInt(pResult, dwAttr != INVALID_FILE_ATTRIBUTES);
    }
    case ZQCHAT_SET_MODE_B:
    case ZQCHAT_SET_MODE_A:
      m_bModeB = id == ZQCHAT_SET_MODE_B;
      LogCall(id);
      Layout();
      return S_OK;
    case ZQCHAT_CAN_CLOSE:
      LogCall(id);
      return ZQReturnInt(pResult, TRUE);  // nothing of ours is in flight
    case ZQCHAT_ENABLE_FIRST:
      if (!args.Int(0, &n)) return DISP_E_TYPEMISMATCH;
      m_bFirst = n != 0;
      LogCall(id, m_bFirst ? "1" : "0");
      return S_OK;
    case ZQCHAT_SET_USER_SCORE: {
      if (!args.Text(0, &strText) || !args.Int(1, &n)) return DISP_E_TYPEMISMATCH;
      LogCall(id, strText);
      // Without a list the user counts as not found and the call returns FALSE.
      int nItem = m_hList ? FindUser(strText) : -1;
      if (nItem >= 0) {
        std::string strScore = std::to_string(n);
        LVITEMA item{};
        // The same column AddUser writes to, so a later score replaces the first one. The other
        // columns stay as they are.
        item.iSubItem = ScoreColumn();
        item.pszText = const_cast<char*>(strScore.c_str());
        ::SendMessageA(m_hList, LVM_SETITEMTEXTA, WPARAM(nItem), reinterpret_cast<LPARAM>(&item));
      }
      return ZQReturnInt(pResult, nItem >= 0);
    }
    case ZQCHAT_ENABLE_OPTION:
      if (!args.Int(0, &n)) return DISP_E_TYPEMISMATCH;
      m_bOption = n != 0;
      LogCall(id, m_bOption ? "1" : "0");
      return S_OK;
    case ZQCHAT_SET_CHAT_SETTING:
      if (!args.Int(0, &n)) return DISP_E_TYPEMISMATCH;
      m_nChatSetting = int(n);  // reported back as given
      LogCall(id, std::to_string(n));
      Layout();
      return ZQReturnInt(pResult, TRUE);
    case ZQCHAT_GET_CHAT_SETTING:
      LogCall(id);
      // A negative setting comes back negative, although Layout then uses the default height of
      // 120.
      return ZQReturnInt(pResult, m_nChatSetting);
    case ZQCHAT_APPEND_TEXT:
      if (!args.Text(0, &strText)) return DISP_E_TYPEMISMATCH;
      LogCall(id);
      if (m_hOutput) {
        // Appends as ShowLine does, but the text is not sent to the notify window.
        int nEnd = ::GetWindowTextLengthA(m_hOutput);
        ::SendMessageA(m_hOutput, EM_SETSEL, WPARAM(nEnd), LPARAM(nEnd));
        std::string strAdd = (nEnd ? "\r\n" : "") + strText;
        ::SendMessageA(m_hOutput, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(strAdd.c_str()));
      }
      return S_OK;
    case ZQCHAT_SET_NOTIFY:
      if (!args.Int(0, &n) || !args.Int(1, &n2) || !args.Int(2, &n3)) return DISP_E_TYPEMISMATCH;
      // The handle comes as a 32-bit number and is widened with its sign, as Windows expects for
      // window handles on 64-bit systems.
      m_hNotify = reinterpret_cast<HWND>(INT_PTR(n));
      m_uMsgLine = UINT(n3);  // the second id carries the chat lines
      LogCall(id, std::to_string(n2) + "/" + std::to_string(n3));
      return S_OK;
    case ZQCHAT_SET_OPTION81:
      if (!args.Int(0, &n)) return DISP_E_TYPEMISMATCH;
      m_nOption81 = n;
      LogCall(id, std::to_string(n));
      return S_OK;
    case ZQCHAT_TEST_INJECT_LINE:
      if (!args.Text(0, &strText)) return DISP_E_TYPEMISMATCH;
      ShowLine(strText);
      return S_OK;
    case ZQCHAT_TEST_INJECT_USER: {
      if (!args.Text(0, &strText) || !args.Text(1, &strText2) || !args.Int(2, &n))
        return DISP_E_TYPEMISMATCH;
      // Takes the same way as a room user and tells the parent as a row record does, but leaves
      // the own name alone.
      BOOL bOk = AddUser(strText, strText2, n);
      if (bOk && m_hWnd)
        ::SendMessageA(::GetParent(m_hWnd), WM_COMMAND, WPARAM(INT_PTR(ZQCHAT_CMD_USERS_CHANGED)),
                       0);
      return ZQReturnInt(pResult, bOk);
    }
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

CZQControl* CreateChat() { return new CChatControl; }

}  // namespace

const ZQControlInfo kZQControlInfo = {ZQ_CLSID_CHAT, "ZQChatEx control", &CreateChat};
