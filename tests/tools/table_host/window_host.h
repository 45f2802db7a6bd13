// The table host's window mode: the real table view in a top-level window on the
// display, every call of the document on it recorded as in the plain mode.
#pragma once

#include "tests/support/recording_table.h"

#include <memory>
#include <string>
#include <vector>

class IHostWindow {
 public:
  virtual ~IHostWindow() = default;
  virtual CTableViewLogic& View() = 0;
  virtual CCallLog& Calls() = 0;
  // The window's own commands: "shot FILE" writes the client area as PNG,
  // "pixel X Y" prints "pixel R G B" of what the window shows, "size W H"
  // resizes it. FALSE when the words are none of these; *pError on failure.
  virtual bool Command(const std::vector<std::string>& w, std::string* pError, bool* pbDone) = 0;
};

// A window of the given client size whose pictures come from the program folder's
// "theme"; null when it cannot be made.
std::unique_ptr<IHostWindow> MakeHostWindow(CZendralDoc* pDoc, int cx, int cy);
