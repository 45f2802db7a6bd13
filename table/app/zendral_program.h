// The program: the application object with the table's document template
// (the game document, the main frame and the table pane).
#pragma once

#include "afx/frame.h"
#include "game/zendral_app.h"

class CZendralProgram : public CZendralApp {
 public:
  CDocTemplate* CreateDocTemplate() override;
};
