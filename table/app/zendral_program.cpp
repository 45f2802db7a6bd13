/*
 * Names the classes the framework creates at start; the chat pane's class reaches the frame
 * through a static member, set before the template is returned.
 */
#include "table/app/zendral_program.h"

#include "game/zendral_doc.h"
#include "table/app/game_view_pane.h"
#include "table/chat/chat_view.h"
#include "table/frame/main_frame.h"

CDocTemplate* CZendralProgram::CreateDocTemplate() {
  CMainFrame::s_pRightPaneClass = RUNTIME_CLASS(CChatView);
  return new CSingleDocTemplate(IDR_ZQ_DOC_TEMPLATE, RUNTIME_CLASS(CZendralDoc),
                                RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CGameViewPane));
}

// The program's one application object.
CZendralProgram theApp;
