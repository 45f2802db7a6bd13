// What the sample theme's buttons say: every skinned message box's buttons carry
// their own caption in their whole frame and its icon its own glyph, the same
// key showing the same picture in every box; the caption buttons of a skinned
// dialog carry the close, maximise and restore glyphs. Each box and the dialog
// write a screenshot.
#include "framework/services/zq_msgbox.h"
#include "framework/skin/zq_caption_buttons.h"
#include "framework/widgets/zq_msgbox_dlg.h"
#include "tests/art/ink_mask.h"
#include "tests/skin/skin_fixture.h"
#include "tests/support/real_mouse.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr UINT kBoxButtons[] = {IDC_ZQ_BOX_BUTTON1, IDC_ZQ_BOX_BUTTON2, IDC_ZQ_BOX_BUTTON3};
constexpr int kDrawnIconSize = 32;
// A caption or glyph stands taller than a one-row mark.
constexpr int kCaptionRows = 6;
constexpr int kGlyphRows = 4;

// The six button sets, each with an icon; the keys name what each button shows.
struct BoxCase {
  UINT nStyle;
  const char* pszShot;
  std::vector<std::string> keys;
  const char* pszIcon;
};
const BoxCase kBoxes[] = {
    {MB_OK | MB_ICONASTERISK, "message_box_ok.png", {"IDOK"}, "asterisk"},
    {MB_OKCANCEL | MB_ICONQUESTION, "message_box_ok_cancel.png", {"IDOK", "IDCANCEL"}, "question"},
    {MB_ABORTRETRYIGNORE | MB_ICONHAND,
     "message_box_abort_retry_ignore.png",
     {"IDABORT", "IDRETRY", "IDIGNORE"},
     "hand"},
    {MB_YESNOCANCEL | MB_ICONQUESTION,
     "message_box_yes_no_cancel.png",
     {"IDYES", "IDNO", "IDCANCEL"},
     "question"},
    {MB_YESNO | MB_ICONEXCLAMATION, "message_box_yes_no.png", {"IDYES", "IDNO"}, "exclamation"},
    {MB_RETRYCANCEL | MB_ICONHAND, "message_box_retry_cancel.png", {"IDRETRY", "IDCANCEL"}, "hand"},
};

RECT ChildRectInWindow(HWND hWnd, UINT nId) {
  RECT rc{}, wr{};
  ::GetWindowRect(::GetDlgItem(hWnd, int(nId)), &rc);
  ::GetWindowRect(hWnd, &wr);
  ::OffsetRect(&rc, -wr.left, -wr.top);
  return rc;
}

int FindCommand(CZQCaptionButtons& buttons, UINT nCommand) {
  for (int i = 0; i < buttons.GetCount(); ++i)
    if (buttons.GetCommand(i) == nCommand) return i;
  return -1;
}

// The caption buttons' rectangles are in client coordinates, which for a
// skinned window are its window coordinates.
InkMask CaptionButtonInk(CZQSkinDialog* pDlg, const Pixels& shot, UINT nCommand) {
  CZQCaptionButtons& buttons = pDlg->GetCaptionButtons();
  const int n = FindCommand(buttons, nCommand);
  if (n < 0) return {};
  return InkIn(buttons.GetButtonRect(n), [&](int x, int y) { return shot.At(x, y); });
}

// What one box showed.
struct BoxInk {
  std::vector<InkMask> buttons;
  InkMask icon;
  InkMask close;
  bool Drawn() const {
    for (const InkMask& m : buttons)
      if (!m.nPixels) return false;
    return icon.nPixels && close.nPixels;
  }
};

BoxInk ReadBox(HWND hBox, size_t nButtons, Pixels* pShot) {
  *pShot = GrabWindow(hBox);
  const Pixels& shot = *pShot;
  auto at = [&](int x, int y) { return shot.At(x, y); };
  BoxInk ink;
  for (size_t i = 0; i < nButtons; ++i)
    ink.buttons.push_back(InkIn(ChildRectInWindow(hBox, kBoxButtons[i]), at));
  RECT icon = ChildRectInWindow(hBox, IDC_ZQ_BOX_ICON);
  icon.right = icon.left + kDrawnIconSize;
  icon.bottom = icon.top + kDrawnIconSize;
  ink.icon = InkIn(icon, at);
  if (auto* pDlg = dynamic_cast<CZQSkinDialog*>(CWnd::FromHandlePermanent(hBox)))
    ink.close = CaptionButtonInk(pDlg, shot, ID_ZQ_CAPTION_CLOSE);
  return ink;
}

// Every frame of a strip keeps a darker one-pixel rim inside its edges. A box
// sizes every button as its first: a button as wide as its own frame shows the
// rim at both its edges with the face just inside, where a wider one shows a
// sliver of the next frame and a narrower one cuts its frame off.
bool FrameFitsTheButton(const Pixels& shot, const RECT& rc) {
  const int y = rc.top + 3;  // above the caption
  auto luma = [](COLORREF c) { return 30 * GetRValue(c) + 59 * GetGValue(c) + 11 * GetBValue(c); };
  for (const int edge : {int(rc.left), int(rc.right) - 1}) {
    const int inward = edge == rc.left ? 1 : -1;
    const COLORREF rim = shot.At(edge, y), face = shot.At(edge + inward, y);
    if (!Near(face, shot.At(edge + 2 * inward, y), 4) || 10 * luma(rim) > 8 * luma(face))
      return false;
  }
  return true;
}

// Pairs of differently named pictures that look alike; same names that differ.
void ExpectOnePicturePerName(const std::multimap<std::string, InkMask>& seen) {
  for (auto a = seen.begin(); a != seen.end(); ++a)
    for (auto b = std::next(a); b != seen.end(); ++b) {
      if (a->first == b->first)
        EXPECT_EQ(a->second, b->second) << a->first << " differs between boxes";
      else
        EXPECT_GE(InkDifference(a->second, b->second), kDistinctInk)
            << a->first << " looks like " << b->first;
    }
}

class SkinCaptions : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetUpSkinEnvironment();
    // Hover lightens a face: keep the pointer off every button.
    real_mouse::MoveTo(0, 0);
    WriteSkinKey("TGlyphs", "usetitlemax", "1");
    s_glyphs = new CTestSkinDialog("TGlyphs");
    ASSERT_TRUE(s_glyphs->CreateAt(900, 60, 300, 120));
  }
  static void TearDownTestSuite() {
    delete s_glyphs;
    s_glyphs = nullptr;
  }
  static CTestSkinDialog* s_glyphs;
};
CTestSkinDialog* SkinCaptions::s_glyphs = nullptr;

TEST_F(SkinCaptions, EveryButtonSet_EachButtonShowsItsOwnCaption_EachIconItsOwnGlyph) {
  std::multimap<std::string, InkMask> captions, icons;
  std::vector<InkMask> closes;
  for (const BoxCase& c : kBoxes) {
    SCOPED_TRACE(c.pszShot);
    BoxInk ink;
    Pixels shot;
    std::vector<RECT> buttons;
    WithBox([&] { return ZQMessageBox("请选择：", c.nStyle, 0); },
            [&](HWND hBox) {
              ::SetForegroundWindow(hBox);
              ::RedrawWindow(hBox, nullptr, nullptr,
                             RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
              PumpUntil([&] { return (ink = ReadBox(hBox, c.keys.size(), &shot)).Drawn(); });
              for (size_t i = 0; i < c.keys.size(); ++i)
                buttons.push_back(ChildRectInWindow(hBox, kBoxButtons[i]));
              ::PostMessageA(hBox, WM_COMMAND, kBoxButtons[0], 0);
            });
    ASSERT_TRUE(SavePng(shot, c.pszShot));
    ASSERT_EQ(c.keys.size(), ink.buttons.size());
    ASSERT_EQ(c.keys.size(), buttons.size());
    for (size_t i = 0; i < c.keys.size(); ++i) {
      EXPECT_GE(ink.buttons[i].nRows, kCaptionRows) << c.keys[i] << ": " << ink.buttons[i];
      EXPECT_TRUE(FrameFitsTheButton(shot, buttons[i])) << c.keys[i];
      captions.emplace(c.keys[i], ink.buttons[i]);
    }
    EXPECT_GE(ink.icon.nRows, kGlyphRows) << c.pszIcon << ": " << ink.icon;
    icons.emplace(c.pszIcon, ink.icon);
    EXPECT_GE(ink.close.nRows, kGlyphRows) << "close: " << ink.close;
    closes.push_back(ink.close);
  }
  ExpectOnePicturePerName(captions);
  ExpectOnePicturePerName(icons);
  for (const InkMask& m : closes) EXPECT_EQ(closes[0], m);
}

TEST_F(SkinCaptions, DialogCaption_CloseMaximiseAndRestoreShowTheirGlyphs) {
  ASSERT_TRUE(s_glyphs->HasMaxButton());
  Pixels shot;
  InkMask close, maximise, restore;
  s_glyphs->SetForegroundWindow();
  PumpUntil([&] {
    shot = GrabWindow(s_glyphs->m_hWnd);
    close = CaptionButtonInk(s_glyphs, shot, ID_ZQ_CAPTION_CLOSE);
    maximise = CaptionButtonInk(s_glyphs, shot, ID_ZQ_CAPTION_MAXIMIZE);
    return close.nPixels && maximise.nPixels;
  });
  ASSERT_TRUE(SavePng(shot, "dialog_caption_glyphs.png"));

  // Maximised, the same button shows the restore glyph.
  s_glyphs->SendMessage(WM_COMMAND, ID_ZQ_CAPTION_MAXIMIZE, 0);
  ASSERT_TRUE(::IsZoomed(s_glyphs->m_hWnd));
  PumpUntil([&] {
    shot = GrabWindow(s_glyphs->m_hWnd);
    restore = CaptionButtonInk(s_glyphs, shot, ID_ZQ_CAPTION_MAXIMIZE);
    return restore.nPixels && !(restore == maximise);
  });
  ASSERT_TRUE(SavePng(shot, "dialog_caption_restore.png"));
  s_glyphs->SendMessage(WM_COMMAND, ID_ZQ_CAPTION_MAXIMIZE, 0);
  EXPECT_FALSE(::IsZoomed(s_glyphs->m_hWnd));

  const std::multimap<std::string, InkMask> glyphs = {
      {"close", close}, {"maximise", maximise}, {"restore", restore}};
  for (const auto& g : glyphs) EXPECT_GE(g.second.nRows, kGlyphRows) << g.first << ": " << g.second;
  ExpectOnePicturePerName(glyphs);
}

}  // namespace
