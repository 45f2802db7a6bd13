// What the skinned game frame's caption buttons show in the sample theme: the
// custom, set-up and help buttons a letter or symbol each, minimise, maximise,
// restore and close their usual glyphs, no two alike. Screenshots of the frame
// restored and maximised land beside the test.
#include "framework/skin/zq_game_frame.h"
#include "tests/art/ink_mask.h"
#include "tests/frame/frame_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kW = 800, kH = 600;
// Even the minimise bar is two rows high: more than a one-row mark.
constexpr int kGlyphRows = 2;

struct CaptionButton {
  UINT nCommand;
  const char* pszName;
};
const CaptionButton kButtons[] = {
    {ID_ZQ_FRAME_CUSTOM_BASE + 1, "custom 1"},
    {ID_ZQ_FRAME_CUSTOM_BASE + 2, "custom 2"},
    {ID_ZQ_FRAME_SETUP, "setup"},
    {ID_ZQ_FRAME_HELP, "help"},
    {ID_ZQ_FRAME_MIN, "minimise"},
    {ID_ZQ_FRAME_MAX, "maximise"},
    {ID_ZQ_FRAME_CLOSE, "close"},
};

struct Glyph {
  std::string name;
  InkMask ink;
};

class FrameCaption : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FrameTheme().Reset();
    s_frame = new CZQGameFrameWnd;
    s_frame->m_sizeMinTrack = {100, 100};
    ASSERT_TRUE(s_frame->CreateEx(0, nullptr, "Zendral", 0, 30, 30, kW, kH, nullptr, nullptr));
    s_frame->ShowWindow(SW_SHOWNORMAL);
    s_frame->UpdateWindow();
  }
  static void TearDownTestSuite() {
    delete s_frame;
    s_frame = nullptr;
  }

  static InkMask InkOf(const DibSurface& shot, UINT nCommand) {
    CZQCaptionButtons& b = s_frame->GetCaptionButtons();
    for (int i = 0; i < b.GetCount(); ++i)
      if (b.GetCommand(i) == nCommand)
        return InkIn(b.GetButtonRect(i), [&](int x, int y) { return shot.Pixel(x, y); });
    return {};
  }
  // The screen once every listed button's glyph is drawn.
  static std::unique_ptr<DibSurface> ShotWithGlyphs(const std::vector<UINT>& commands) {
    std::unique_ptr<DibSurface> shot;
    PumpUntil([&] {
      shot = CaptureWindow(s_frame->m_hWnd);
      for (UINT n : commands)
        if (!InkOf(*shot, n).nPixels) return false;
      return true;
    });
    return shot;
  }

  static CZQGameFrameWnd* s_frame;
};
CZQGameFrameWnd* FrameCaption::s_frame = nullptr;

TEST_F(FrameCaption, EveryCaptionButtonShowsAGlyphOfItsOwn_MaximisedTheRestoreGlyph) {
  ASSERT_TRUE(s_frame);
  s_frame->SetForegroundWindow();
  std::vector<UINT> all;
  for (const CaptionButton& b : kButtons) all.push_back(b.nCommand);
  auto normal = ShotWithGlyphs(all);
  ASSERT_TRUE(WritePng(*normal, "frame_caption_glyphs.png"));
  std::vector<Glyph> glyphs;
  for (const CaptionButton& b : kButtons) glyphs.push_back({b.pszName, InkOf(*normal, b.nCommand)});
  const InkMask maximise = InkOf(*normal, ID_ZQ_FRAME_MAX);

  s_frame->SendMessage(WM_COMMAND, ID_ZQ_FRAME_MAX, 0);
  ASSERT_TRUE(s_frame->IsZoomed());
  std::unique_ptr<DibSurface> zoomed;
  PumpUntil([&] {
    zoomed = ShotWithGlyphs({ID_ZQ_FRAME_MAX});
    return !(InkOf(*zoomed, ID_ZQ_FRAME_MAX) == maximise);
  });
  ASSERT_TRUE(WritePng(*zoomed, "frame_caption_restore.png"));
  glyphs.push_back({"restore", InkOf(*zoomed, ID_ZQ_FRAME_MAX)});
  s_frame->SendMessage(WM_COMMAND, ID_ZQ_FRAME_MAX, 0);
  EXPECT_FALSE(s_frame->IsZoomed());

  for (const Glyph& g : glyphs) EXPECT_GE(g.ink.nRows, kGlyphRows) << g.name << ": " << g.ink;
  for (size_t i = 0; i < glyphs.size(); ++i)
    for (size_t j = i + 1; j < glyphs.size(); ++j)
      EXPECT_GE(InkDifference(glyphs[i].ink, glyphs[j].ink), kDistinctInk)
          << glyphs[i].name << " looks like " << glyphs[j].name;
}

}  // namespace
