#include "framework/widgets/zq_msgbox_host.h"

#include "framework/services/zq_theme.h"
#include "framework/widgets/zq_msgbox_dlg.h"

#include <cstdlib>
#include <cstring>

namespace {

// The answer of an answer box: the plain field's text followed by the masked
// field's (only the field in use holds text); null when both are empty.
char* TakeAnswer(const ZQBoxContent& box) {
  const int n = box.m_strAnswer.GetLength() + box.m_strMaskedAnswer.GetLength();
  if (n == 0) return nullptr;
  char* p = static_cast<char*>(std::malloc(size_t(n) + 1));
  if (!p) return nullptr;
  std::memcpy(p, static_cast<const char*>(box.m_strAnswer), size_t(box.m_strAnswer.GetLength()));
  std::memcpy(p + box.m_strAnswer.GetLength(), static_cast<const char*>(box.m_strMaskedAnswer),
              size_t(box.m_strMaskedAnswer.GetLength()) + 1);
  return p;
}

template <class Box>
int Run(Box& box, char** ppszAnswer) {
  const INT_PTR nResult = box.DoModal();
  if (!ppszAnswer) return int(nResult);
  *ppszAnswer = nullptr;
  if (nResult == -1) return -1;
  // The answer texts are only taken when a button ended the box.
  if (box.m_nChosen == 0) return box.m_nDefaultResult;
  *ppszAnswer = TakeAnswer(box);
  return box.m_nChosen;
}

CZQMessageBoxHost g_host;

}  // namespace

int ZQShowBox(ZQBoxLook look, const char* pszText, UINT nStyle, int nSeconds, char** ppszAnswer) {
  const BOOL bWantAnswer = ppszAnswer != nullptr;
  if (look == ZQBoxLook::Skinned) {
    CZQMsgBox box(pszText, nStyle, nSeconds, bWantAnswer);
    return Run(box, ppszAnswer);
  }
  CZQTimedMsgBox box(pszText, nStyle, nSeconds, bWantAnswer);
  return Run(box, ppszAnswer);
}

int CZQMessageBoxHost::Show(const char* pszText, UINT, UINT nStyle, int nSeconds,
                            char** ppszAnswer) {
  return ZQShowBox(ZQIsSkinnedLook() ? ZQBoxLook::Skinned : ZQBoxLook::Plain, pszText, nStyle,
                   nSeconds, ppszAnswer);
}

void ZQInstallMessageBoxes() { ZQSetMessageBoxHost(&g_host); }
