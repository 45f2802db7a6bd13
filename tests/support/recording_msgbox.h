// A message-box host for tests: records every box and answers from a script
// (or with the box's default result when the script is empty).
#pragma once

#include "framework/services/zq_msgbox.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

class RecordingMessageBoxes : public IZQMessageBoxHost {
 public:
  struct Box {
    std::string text;
    UINT textId;  // 0 for a box shown by text
    UINT style;
    int seconds;
    bool wantsAnswer;
  };

  RecordingMessageBoxes() { m_pPrevious = ZQSetMessageBoxHost(this); }
  ~RecordingMessageBoxes() override { ZQSetMessageBoxHost(m_pPrevious); }
  RecordingMessageBoxes(const RecordingMessageBoxes&) = delete;
  RecordingMessageBoxes& operator=(const RecordingMessageBoxes&) = delete;

  // Queues the result (and the answer text for an input box) of the next box.
  void Answer(int result, const std::string& answer = std::string()) {
    m_script.push_back({result, answer});
  }

  int Show(const char* pszText, UINT nTextId, UINT nStyle, int nSeconds,
           char** ppszAnswer) override {
    boxes.push_back({pszText, nTextId, nStyle, nSeconds, ppszAnswer != nullptr});
    Scripted next{ZQDefaultResult(nStyle), std::string()};
    if (!m_script.empty()) {
      next = m_script.front();
      m_script.pop_front();
    }
    if (ppszAnswer) {
      *ppszAnswer = nullptr;
      if (!next.answer.empty()) {
        *ppszAnswer = static_cast<char*>(std::malloc(next.answer.size() + 1));
        std::memcpy(*ppszAnswer, next.answer.c_str(), next.answer.size() + 1);
      }
    }
    return next.result;
  }

  std::vector<Box> boxes;

 private:
  struct Scripted {
    int result;
    std::string answer;
  };
  std::deque<Scripted> m_script;
  IZQMessageBoxHost* m_pPrevious = nullptr;
};
