// The floating notice text on a real 600-pixel-high host. The animation steps
// are driven by hand (OnAnimationTimer), so the cases count steps.
#include "framework/widgets/zq_float_text.h"

#include "tests/art/png_writer.h"
#include "tests/support/widget_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The expected positions follow from this size: the centre is 500 / 2 = 250 and the default start
// is 70 % of 600 = 420. The cases write 420, 300 and 320 as plain numbers, so a new height means
// new numbers there too.
constexpr int kHostWidth = 500;
constexpr int kHostHeight = 600;
constexpr int kFloatId = 107;

// One host window serves the whole suite, while each case gets a fresh CZQFloatText as its child.
// The fixture owns the text; the host only holds a raw pointer to it in m_pFloat, which SetUp sets
// and TearDown clears.
class FloatTextTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_pHost = new CWidgetHost();
    ASSERT_TRUE(s_pHost->Create(20, 20, kHostWidth, kHostHeight));
  }
  static void TearDownTestSuite() {
    delete s_pHost;
    s_pHost = nullptr;
  }
  void SetUp() override {
    // The host outlives each case and one case takes its font away, so the flag is set again here.
    s_pHost->m_bHasFont = TRUE;
    text = std::make_unique<CZQFloatText>();
    RECT rc = {0, 0, 0, 0};
    ASSERT_TRUE(text->Create("", WS_CHILD, rc, s_pHost, kFloatId));
    s_pHost->m_pFloat = text.get();
  }
  void TearDown() override {
    // Cleared before the text is destroyed, so that the host is not left with a dangling pointer.
    s_pHost->m_pFloat = nullptr;
    text.reset();
  }
  // Live items, in slot order.
  std::vector<int> Live() const {
    std::vector<int> out;
    for (int i = 0; i < CZQFloatText::kItems; ++i)
      if (!text->GetItem(i).IsFinished()) out.push_back(i);
    return out;
  }

  static CWidgetHost* s_pHost;
  std::unique_ptr<CZQFloatText> text;
};
CWidgetHost* FloatTextTest::s_pHost = nullptr;

TEST_F(FloatTextTest, OneText_StartsAt420PlusItsOutlineTopAndLives71Steps) {
  ASSERT_TRUE(text->AddText("hello"));
  const CZQFloatTextItem& item = text->GetItem(0);
  ASSERT_FALSE(item.IsFinished());
  const RECT start = item.GetStartBox();
  // The outline's own top lies inside the 20-pixel font.
  EXPECT_GE(start.top, 420);
  EXPECT_LT(start.top, 420 + 20);
  EXPECT_NEAR(kHostWidth / 2, (start.left + start.right) / 2, 4);  // plus the outline's left
  EXPECT_EQ(71, item.GetStepTotal());
  // The 71 steps carry the text to the end of its way, but it still counts as live; only the 72nd
  // call finishes it. The item is held by reference, so it shows the state after each step, while
  // start is a copy.
  for (int i = 0; i < 71; ++i) text->OnAnimationTimer();
  EXPECT_FALSE(item.IsFinished());
  // 600 x (70 - 20) % = 300 pixels over the life.
  EXPECT_NEAR(300, start.top - item.GetBox().top, 1);
  EXPECT_LT(item.GetAlpha(), 3);
  text->OnAnimationTimer();
  EXPECT_TRUE(item.IsFinished());
  EXPECT_FALSE(text->IsActive());
  // With nothing live and nothing waiting the timer stops.
  text->OnAnimationTimer();
  // KillTimer returns FALSE when the window has no such timer, so the failure shows that the
  // widget has already stopped its own.
  EXPECT_FALSE(::KillTimer(text->GetSafeHwnd(), CZQFloatText::kTimerId));
}

TEST_F(FloatTextTest, TwelveAtOnce_FirstShownTenWaitTwelfthRefused) {
  std::vector<BOOL> results;
  // No timer step runs between the calls, so nothing leaves the queue: one text is shown at once,
  // ten wait, and 1 + 10 = 11 calls succeed before the refusal.
  for (int i = 0; i < 12; ++i)
    results.push_back(text->AddText(("notice " + std::to_string(i)).c_str()));
  const std::vector<BOOL> expected = {TRUE, TRUE, TRUE, TRUE, TRUE, TRUE,
                                      TRUE, TRUE, TRUE, TRUE, TRUE, FALSE};
  EXPECT_EQ(expected, results);
  EXPECT_EQ(std::vector<int>{0}, Live());
  EXPECT_EQ(10, text->GetQueuedCount());
  EXPECT_STREQ("notice 0", text->GetItem(0).GetText());
}

TEST_F(FloatTextTest, SecondText_StartsOnlyOnceTheFirstRoseMoreThanItsHeightAndAFifth) {
  ASSERT_TRUE(text->AddText("first"));
  ASSERT_TRUE(text->AddText("second"));
  const CZQFloatTextItem& first = text->GetItem(0);
  const int h = first.GetStartBox().bottom - first.GetStartBox().top;
  // The gap needed in whole pixels: the first text's height plus a rounded fifth. With a height of
  // 20 that is 20 + 25 / 5 = 25, so the second text may start from a rise of 26.
  const int nNeeded = h + (h + 5) / 5;
  int nRiseWhenStarted = -1;
  for (int i = 0; i < 71 && nRiseWhenStarted < 0; ++i) {
    // Read before the step, so the value kept is the rise the first text had when the step that
    // started the second one began.
    const int nRise = first.GetStartBox().top - first.GetBox().top;
    text->OnAnimationTimer();
    if (!text->GetItem(1).IsFinished()) nRiseWhenStarted = nRise;
  }
  // If the second text never starts, the value is still -1 and this fails. A step averages 300 /
  // 71, about 4.2 pixels, which is why the next check takes off 5 for one step.
  EXPECT_GT(nRiseWhenStarted, nNeeded);
  // One step less would not have been enough.
  EXPECT_LE(nRiseWhenStarted - 5, nNeeded);
  EXPECT_STREQ("second", text->GetItem(1).GetText());
}

TEST_F(FloatTextTest, LongText_ShowsItsFirst255Characters) {
  ASSERT_TRUE(text->AddText(std::string(300, 'x').c_str()));
  EXPECT_EQ(255, text->GetItem(0).GetText().GetLength());
}

TEST_F(FloatTextTest, CutAtTheLimit_NeverSplitsADoubleByteCharacter) {
  // Byte 255 would be the first byte of a Chinese character, so the cut has to fall back to 254
  // bytes.
  const std::string s = std::string(254, 'x') + "中文";
  ASSERT_TRUE(text->AddText(s.c_str()));
  EXPECT_EQ(std::string(254, 'x'), std::string(text->GetItem(0).GetText()));
}

TEST_F(FloatTextTest, EmptyOrNullText_IsRefused) {
  EXPECT_FALSE(text->AddText(""));
  EXPECT_FALSE(text->AddText(nullptr));
  EXPECT_FALSE(text->IsActive());
}

TEST_F(FloatTextTest, ParentWithoutFont_TextIsDropped) {
  // Without a font the call still returns TRUE, but the text is neither shown nor queued. TRUE
  // therefore doesn't mean that a text will appear.
  s_pHost->m_bHasFont = FALSE;
  EXPECT_TRUE(text->AddText("lost"));
  EXPECT_FALSE(text->IsActive());
  EXPECT_EQ(0, text->GetQueuedCount());
}

TEST_F(FloatTextTest, SetMotion_MovesLaterTexts) {
  // The first value puts the start at 50 % of 600 = 300, and the last one is the new centre in
  // pixels from the left.
  text->SetMotion(50, 10, 100);
  ASSERT_TRUE(text->AddText("moved"));
  const RECT start = text->GetItem(0).GetStartBox();
  EXPECT_GE(start.top, 300);
  EXPECT_LT(start.top, 320);
  EXPECT_NEAR(100, (start.left + start.right) / 2, 4);
}

TEST_F(FloatTextTest, Drawn_BoxIsHalfDarkOverTheWhiteParentAndFades) {
  ASSERT_TRUE(text->AddText("看这里 look"));
  const CZQFloatTextItem& item = text->GetItem(0);
  // Repaints the host at once, captures it and returns the first colour byte of one pixel. The
  // capture is packed at three bytes a pixel with no padding between rows. One channel is enough,
  // as the box is black over white. The whole picture stays in pRgb for the PNG.
  auto pixelAt = [&](int x, int y, std::vector<uint8_t>* pRgb, int* pw) {
    s_pHost->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    int w = 0, h = 0;
    *pRgb = s_pHost->Capture(&w, &h);
    *pw = w;
    const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
    return int((*pRgb)[i]);
  };
  std::vector<uint8_t> rgb;
  int w = 0;
  const RECT box = item.GetBox();
  // The corner of the box lies outside the rounded rectangle: the parent shows.
  const int nCorner = pixelAt(box.left, box.top, &rgb, &w);
  const int nInside = pixelAt(box.left + 1, (box.top + box.bottom) / 2, &rgb, &w);
  png_writer::Write("float_text_start.png", w, kHostHeight, rgb);
  EXPECT_EQ(255, nCorner);
  EXPECT_NEAR(127, nInside, 3);  // black at alpha 128 over white
  // About half of the 71 steps. If the alpha has gone from 128 to about 64, the pixel is near 255
  // - 64 = 191, well over the 127 + 40 asked for. The box is fetched again because it has risen
  // meanwhile.
  for (int i = 0; i < 35; ++i) text->OnAnimationTimer();
  const RECT later = item.GetBox();
  const int nLater = pixelAt(later.left + 1, (later.top + later.bottom) / 2, &rgb, &w);
  png_writer::Write("float_text_half.png", w, kHostHeight, rgb);
  EXPECT_GT(nLater, nInside + 40);
  // Outside every box the parent stays white.
  EXPECT_EQ(255, pixelAt(5, 5, &rgb, &w));
}

}  // namespace
