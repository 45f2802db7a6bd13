/*
 * Runs the real table view in a window and answers the commands that need one: saving a picture,
 * reading a pixel and resizing. Calls on the view are written to its log and then passed on to the
 * real view, so the log and the window follow the same play. Both commands that read the picture
 * first work off the waiting messages.
 */
#include "tests/tools/table_host/window_host.h"

#include "framework/services/zq_file_utils.h"
#include "table/view/game_view.h"
#include "tests/tools/console_io.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The real view, every call of the document recorded before it is carried out.
class CRecordingGameView : public CRecordedViewCalls<CGameView> {
 public:
  explicit CRecordingGameView(CZendralDoc* pDoc) : CRecordedViewCalls(pDoc) {}

  // Here and in the overrides below the log comes first, so a recorded call that the real view
  // makes in turn is listed after its cause. The class name before the call is needed: a plain
  // UpdateView() would call itself without end.
  void UpdateView() override {
    calls.Addf("UpdateView");
    CGameView::UpdateView();
  }
  void SetClock(int n) override {
    calls.Addf("SetClock %d", n);
    CGameView::SetClock(n);
  }
  void ShowClockFrame(BOOL b) override {
    calls.Addf("ShowClockFrame %d", b);
    CGameView::ShowClockFrame(b);
  }
  void StartClock(int n) override {
    calls.Addf("StartClock %d", n);
    CGameView::StartClock(n);
  }
  void StopClock() override {
    calls.Addf("StopClock");
    CGameView::StopClock();
  }
  BOOL MoveClockTo(int x, int y) override {
    calls.Addf("MoveClockTo %d %d", x, y);
    return CGameView::MoveClockTo(x, y);
  }
  void StartTimer(UINT nId, UINT nMs) override {
    calls.Addf("StartTimer %u %u", nId, nMs);
    CGameView::StartTimer(nId, nMs);
  }
  void StopTimer(UINT nId) override {
    calls.Addf("StopTimer %u", nId);
    CGameView::StopTimer(nId);
  }
  void SendGameMessage(const char* psz) override {
    // A null text is logged as an empty one, since %s needs a string; the real view still gets the
    // pointer as it came.
    calls.Addf("GameMessage %s", psz ? psz : "");
    CGameView::SendGameMessage(psz);
  }

 protected:
  void PostCardTransfer(const CardRecord& card, int nTo, int nFrom) override {
    calls.Addf("CardTransfer %s %d %d", FormatCard(card).c_str(), nTo, nFrom);
    CGameView::PostCardTransfer(card, nTo, nFrom);
  }
  void OpenWindow(TableWindow w) override {
    calls.Addf("OpenWindow %s", TableWindowName(w));
    CGameView::OpenWindow(w);
  }
};

bool Number(const std::string& s, int* pn) {
  char* end = nullptr;
  const long n = std::strtol(s.c_str(), &end, 10);
  // The empty text needs its own test because strtol leaves end at the terminator there, as after
  // a good number. "12x" fails on *end, and a number too big for long is clamped by strtol and
  // then fails the range.
  if (s.empty() || *end || n < -100000 || n > 100000) return false;
  *pn = int(n);
  return true;
}

class CHostWindow : public IHostWindow {
 public:
  explicit CHostWindow(CZendralDoc* pDoc) : m_view(pDoc) {}

  bool Create(int cx, int cy) {
    const std::string folder = ZQGetProgramFolder();
    const RECT rc = {0, 0, cx, cy};
    return m_view.Create(nullptr, rc, std::string(), folder) != FALSE;
  }

  CTableViewLogic& View() override { return m_view; }
  CCallLog& Calls() override { return m_view.calls; }

  // Sets *pbDone when the word belongs to the window, even if the command fails; the reason is
  // then in *pError. Other words return false, so the caller can try its own. w must not be empty.
  bool Command(const std::vector<std::string>& w, std::string* pError, bool* pbDone) override {
    *pbDone = true;
    if (w[0] == "shot") {
      if (w.size() != 2) return *pError = "file", true;
      Flush();
      if (!m_view.WriteClientPng(w[1].c_str())) *pError = "write";
      return true;
    }
    if (w[0] == "pixel") {
      int x = 0, y = 0;
      if (w.size() != 3 || !Number(w[1], &x) || !Number(w[2], &y)) return *pError = "point", true;
      Flush();
      // Read from what the window shows, not the screen: a window partly off the
      // display still answers.
      COLORREF cr = CLR_INVALID;
      if (HBITMAP hbm = m_view.ComposeClient()) {
        HDC hDC = ::CreateCompatibleDC(nullptr);
        // The old bitmap is kept to be put back, as GDI does not delete a bitmap still selected
        // into a DC.
        const HGDIOBJ hOld = ::SelectObject(hDC, hbm);
        cr = ::GetPixel(hDC, x, y);
        ::SelectObject(hDC, hOld);
        ::DeleteDC(hDC);
        ::DeleteObject(hbm);
      }
      // Covers a failed composition and a point off the picture alike: "pixel -1 0" passes Number,
      // but GetPixel gives CLR_INVALID for it.
      if (cr == CLR_INVALID) return *pError = "outside", true;
      char buf[64];
      std::snprintf(buf, sizeof buf, "pixel %d %d %d", GetRValue(cr), GetGValue(cr), GetBValue(cr));
      Say(buf);
      return true;
    }
    if (w[0] == "size") {
      int cx = 0, cy = 0;
      if (w.size() != 3 || !Number(w[1], &cx) || !Number(w[2], &cy) || cx <= 0 || cy <= 0)
        return *pError = "point", true;
      HWND hWnd = m_view.GetSafeHwnd();
      // The command names the client size, so the frame is added around it. With 8 pixels on
      // either side, 1000 becomes -8 to 1008, hence the width is right minus left.
      RECT rc = {0, 0, cx, cy};
      ::AdjustWindowRect(&rc, DWORD(::GetWindowLongPtrA(hWnd, GWL_STYLE)), FALSE);
      ::SetWindowPos(hWnd, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return true;
    }
    *pbDone = false;
    return false;
  }

 private:
  // Everything posted and every pending paint done, so the window shows the table
  // as it stands.
  void Flush() {
    MSG msg;
    // Peeking ends once the queue is empty, where GetMessage would wait; messages posted by a
    // handler meanwhile are taken too.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    ::UpdateWindow(m_view.GetSafeHwnd());
  }

  CRecordingGameView m_view;
};

}  // namespace

std::unique_ptr<IHostWindow> MakeHostWindow(CZendralDoc* pDoc, int cx, int cy) {
  auto w = std::make_unique<CHostWindow>(pDoc);
  if (!w->Create(cx, cy)) return nullptr;
  return w;
}
