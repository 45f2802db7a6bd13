/*
 * Runs the message and input box functions against a recording host that answers from a script, so
 * no window waits for a user, and then checks how the default result is worked out.
 */
#include "framework/services/zq_msgbox.h"

#include "tests/support/recording_msgbox.h"

#include <gtest/gtest.h>

#include <windows.h>

TEST(ZQMessageBox, RecordingHost_SeesTextIdStyleAndSeconds) {
  RecordingMessageBoxes boxes;
  // One answer is scripted, so it serves the first box only.
  boxes.Answer(IDNO);
  EXPECT_EQ(IDNO, ZQMessageBox("quit?", MB_YESNO | MB_ICONQUESTION, 10));
  EXPECT_EQ(IDOK, ZQMessageBoxId(29910, MB_OK, 0));  // empty script: the default button
  ASSERT_EQ(2u, boxes.boxes.size());
  EXPECT_EQ("quit?", boxes.boxes[0].text);
  EXPECT_EQ(0u, boxes.boxes[0].textId);
  EXPECT_EQ(UINT(MB_YESNO | MB_ICONQUESTION), boxes.boxes[0].style);
  EXPECT_EQ(10, boxes.boxes[0].seconds);
  EXPECT_EQ(29910u, boxes.boxes[1].textId);
}

TEST(ZQInputBox, AnswerComesBackInMallocBuffer) {
  RecordingMessageBoxes boxes;
  boxes.Answer(IDOK, "secret");
  char* answer = nullptr;
  EXPECT_EQ(IDOK, ZQInputBox("password", MB_OKCANCEL | ZQMB_PASSWORD, 0, &answer));
  ASSERT_NE(nullptr, answer);
  EXPECT_STREQ("secret", answer);
  // The buffer passes to the caller and comes from malloc, so it needs free and not delete.
  free(answer);
  EXPECT_TRUE(boxes.boxes[0].wantsAnswer);
}

TEST(ZQDefaultResult, FollowsDefaultButtonBits) {
  // A default button beyond the last one falls back to the first: MB_OKCANCEL has two buttons, so
  // MB_DEFBUTTON3 gives IDOK, and 0x300, the fourth, gives IDYES.
  struct Case {
    UINT style;
    int result;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_OKCANCEL | MB_DEFBUTTON3, IDOK},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_RETRYCANCEL, IDRETRY},
      {0x300 | MB_YESNO, IDYES},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, ZQDefaultResult(c.style)) << std::hex << c.style;
}
