// Runs without a person at the screen (ZENDRAL_BOX_RECORD=1): every message
// box goes into the log as one line and is answered as its countdown would
// answer it, so a start-up failure or the end of a game never waits for a click.
#include "framework/services/zq_msgbox.h"
#include "framework/services/zq_msgbox_style.h"
#include "game/zendral_app.h"

#include <windows.h>

#include <memory>

namespace {

constexpr char kBoxRecordVariable[] = "ZENDRAL_BOX_RECORD";

class CLoggedBoxes : public IZQMessageBoxHost {
 public:
  explicit CLoggedBoxes(CLogFile& log) : m_log(log) {}

  int Show(const char* pszText, UINT nTextId, UINT nStyle, int nSeconds,
           char** ppszAnswer) override {
    if (ppszAnswer) *ppszAnswer = nullptr;
    const int nResult = ZQDefaultResult(nStyle);
    m_log.Write("%s(%d) box id=%u style=0x%x seconds=%d answer=%d text=%s", ZQ_LOGPOS(kLogApp),
                nTextId, nStyle, nSeconds, nResult, pszText ? pszText : "");
    return nResult;
  }

 private:
  CLogFile& m_log;
};

bool BoxRecordAsked() {
  char sz[8] = {};
  const DWORD n = ::GetEnvironmentVariableA(kBoxRecordVariable, sz, sizeof sz);
  return n > 0 && n < sizeof sz && sz[0] == '1';
}

}  // namespace

void CZendralApp::InstallBoxRecorder() {
  static std::unique_ptr<CLoggedBoxes> s_pBoxes;
  if (!BoxRecordAsked()) return;
  m_bBoxesRecorded = true;
  if (s_pBoxes) return;
  s_pBoxes = std::make_unique<CLoggedBoxes>(m_log);
  ZQSetMessageBoxHost(s_pBoxes.get());
  m_log.Write("%s(%d) start-up: message boxes are recorded, not shown", ZQ_LOGPOS(kLogApp));
}

int CZendralApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) {
  if (!m_bBoxesRecorded) return CWinApp::DoMessageBox(lpszPrompt, nType, nIDPrompt);
  const int nResult = ZQDefaultResult(nType);
  m_log.Write("%s(%d) system box style=0x%x answer=%d text=%s", ZQ_LOGPOS(kLogApp), nType, nResult,
              lpszPrompt ? lpszPrompt : "");
  return nResult;
}
