/*
 * Passes incoming game messages and room events on to the document. A message goes to the base
 * socket first, and only one left unhandled there is looked up in the registered table. Handlers
 * and callbacks share one context pointer, set from outside; while it is null, a matched message
 * is reported as unhandled.
 */
#include "game/game_socket.h"

#include "game/zendral_doc.h"

CGameSocket::CGameSocket() { ResetHandlers(); }

CGameSocket::~CGameSocket() = default;

void CGameSocket::ResetHandlers() {
  m_pContext = nullptr;
  m_nHandlerCount = 0;
  m_pfnOnClose = nullptr;
  m_pfnOnServerClose = nullptr;
  m_pfnOnPlayerOffline = m_pfnOnPlayerBack = nullptr;
  m_pfnOnTrustAnswer = m_pfnOnTrustExitAnswer = nullptr;
  m_bAlsoOfflineBox = m_bAlsoBackBox = FALSE;
}

BOOL CGameSocket::RegisterHandler(DWORD dwMsgId, ZQGameHandler pfnHandler) {
  if (m_nHandlerCount >= kMaxHandlers) return FALSE;
  m_adwIds[m_nHandlerCount] = dwMsgId;
  m_apfnHandlers[m_nHandlerCount] = pfnHandler;
  ++m_nHandlerCount;
  return TRUE;
}

BOOL CGameSocket::OnMessage(const ZQMsgHeader* pMsg) {
  if (CZQProxySocket::OnMessage(pMsg)) return TRUE;
  for (int i = 0; i < m_nHandlerCount; ++i) {
    // The first match wins, so a second pair registered under the same id is not reached.
    if (m_adwIds[i] != pMsg->dwMsgID) continue;
    if (!m_pContext || !m_apfnHandlers[i]) return FALSE;
    // A box or a wait inside the handler must not dispatch the next game
    // message before this one is done. Delivery that was already held by the
    // caller stays held.
    const BOOL bWasAllowed = m_bReceiveAllowed;
    DisableReceive();
    (m_pContext->*m_apfnHandlers[i])(pMsg);
    if (bWasAllowed) EnableReceive();
    return TRUE;
  }
  return FALSE;
}

void CGameSocket::OnClose(int nErrorCode) {
  // Read and cleared before the base close runs, so the callback gets this close's reason and a
  // later close does not inherit it.
  const int nReason = m_nCloseReason;
  m_nCloseReason = 0;
  // The framework's close, without the interconnect proxy's log line.
  CZQGameSocket::OnClose(nErrorCode);
  if (m_pfnOnClose) m_pfnOnClose(m_pContext, nReason);
}

void CGameSocket::OnServerClose(int nValue) {
  if (m_pfnOnServerClose)
    m_pfnOnServerClose(m_pContext, nValue);
  else
    CZQProxySocket::OnServerClose(nValue);
}

void CGameSocket::OnPlayerOffline(const ZQMsgHeader* pMsg) {
  // The base handling runs when no callback is set, or ahead of the callback when the flag asks
  // for both.
  if (!m_pfnOnPlayerOffline || m_bAlsoOfflineBox) CZQProxySocket::OnPlayerOffline(pMsg);
  if (m_pfnOnPlayerOffline) m_pfnOnPlayerOffline(m_pContext, pMsg);
}

void CGameSocket::OnPlayerBack(const ZQMsgHeader* pMsg) {
  if (!m_pfnOnPlayerBack || m_bAlsoBackBox) CZQProxySocket::OnPlayerBack(pMsg);
  if (m_pfnOnPlayerBack) m_pfnOnPlayerBack(m_pContext, pMsg);
}

void CGameSocket::OnTrustAnswer(const ZQMsgHeader* pMsg) {
  // Without a callback the answer is dropped; the base is not called.
  if (m_pfnOnTrustAnswer) m_pfnOnTrustAnswer(m_pContext, pMsg);
}

void CGameSocket::OnTrustExitAnswer(const ZQMsgHeader* pMsg) {
  if (m_pfnOnTrustExitAnswer) m_pfnOnTrustExitAnswer(m_pContext, pMsg);
}
