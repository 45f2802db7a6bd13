// CGameSocket: the game's connection. On top of the framework socket it keeps
// the table of (message id, handler) pairs the document registers, hands every
// game message to its handler with delivery held, and passes the framework's
// room events on to the document through six callbacks.
#pragma once

#include "framework/net/zq_proxy_socket.h"

class CZendralDoc;

// A handler: a member function of the document taking the whole message.
typedef void (CZendralDoc::*ZQGameHandler)(const ZQMsgHeader* pMsg);

class CGameSocket : public CZQProxySocket {
 public:
  typedef int (*CloseCallback)(CZendralDoc* pContext, int nReason);
  typedef void (*ValueCallback)(CZendralDoc* pContext, int nValue);
  typedef void (*MessageCallback)(CZendralDoc* pContext, const ZQMsgHeader* pMsg);

  static constexpr int kMaxHandlers = 100;

  CGameSocket();
  ~CGameSocket() override;

  // attributes
  CZendralDoc* m_pContext = nullptr;
  int m_nHandlerCount = 0;
  DWORD m_adwIds[kMaxHandlers] = {};
  ZQGameHandler m_apfnHandlers[kMaxHandlers] = {};
  CloseCallback m_pfnOnClose = nullptr;
  ValueCallback m_pfnOnServerClose = nullptr;
  MessageCallback m_pfnOnPlayerOffline = nullptr;
  MessageCallback m_pfnOnPlayerBack = nullptr;
  MessageCallback m_pfnOnTrustAnswer = nullptr;
  MessageCallback m_pfnOnTrustExitAnswer = nullptr;
  BOOL m_bAlsoOfflineBox = FALSE;
  BOOL m_bAlsoBackBox = FALSE;

  // operations
  // Appends a pair; FALSE, and nothing stored, when the table is full.
  BOOL RegisterHandler(DWORD dwMsgId, ZQGameHandler pfnHandler);
  // Empties the table and clears the callbacks.
  void ResetHandlers();

  // overridables, in the framework socket's slot order
  BOOL OnMessage(const ZQMsgHeader* pMsg) override;
  void OnClose(int nErrorCode) override;
  void OnServerClose(int nValue) override;
  void OnPlayerOffline(const ZQMsgHeader* pMsg) override;
  void OnPlayerBack(const ZQMsgHeader* pMsg) override;
  void OnTrustAnswer(const ZQMsgHeader* pMsg) override;
  void OnTrustExitAnswer(const ZQMsgHeader* pMsg) override;
};
