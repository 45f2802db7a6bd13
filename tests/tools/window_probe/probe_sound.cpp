// Commands of the clock, the floating text and the sound manager:
//   clock SECONDS INTERVAL  a countdown clock on a host window: "hwnd 0xHEX", then
//                           "sound ID" for each sound it asks for and "command 1057"
//                           when the host gets its command
//   stopclock               "ok"
//   float TEXT...           CZQFloatText::AddText on a 600-pixel-high host: "accepted"
//                           or "refused"
//   wave ID                 PlayWave through a recording DirectSound: "play KEY" or
//                           "dropped"
//   waveend                 every recorded effect ends: "ok"
//   gender SIDE G           the probe's player at SIDE gets gender word G: "ok"
//   voice SIDE KIND [PICK]  the voice file chosen for KIND ("sound.ini" beside the
//                           probe), the random pick fixed when given: "file PATH" or
//                           "none"
#include "framework/services/zq_file_utils.h"
#include "framework/services/zq_sound_manager.h"
#include "framework/widgets/zq_clock_static.h"
#include "framework/widgets/zq_float_text.h"
#include "tests/support/recording_sound.h"
#include "tests/support/widget_host.h"
#include "tests/tools/window_probe/probe.h"

#include "afx/module.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr UINT kClockId = 1057;
constexpr UINT kClockStrip = 176;  // the resource library's digit strip
constexpr UINT kWarnSound = 173;
constexpr UINT kEndSound = 177;
constexpr int kFloatId = 107;
constexpr UINT kSoundLine = WM_APP + 77;  // wParam: the sound id

// The resource library becomes the resource module unless one that holds the
// clock strip is already in place.
void EnsureResources() {
  if (::FindResourceA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kClockStrip), RT_BITMAP)) return;
  if (HMODULE h = ZQLoadLibraryIn(ZQGetProgramFolder(), "Zendral_Res_936.dll"))
    AfxSetResourceHandle(h);
}

// The clock's host prints the sounds in order with the commands: the worker's
// sound lines are sent to it, so they are printed on this thread.
class CClockHost : public CWidgetHost {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kSoundLine) {
      Say("sound " + std::to_string(unsigned(wParam)));
      return 0;
    }
    return CWidgetHost::WindowProc(message, wParam, lParam);
  }
};

struct ProbeSound {
  std::unique_ptr<CClockHost> clockHost;
  std::unique_ptr<CZQClockStatic> clock;
  CRecordingSoundBackend clockSounds{nullptr};
  CZQSoundManager clockManager{&clockSounds};

  std::unique_ptr<CWidgetHost> floatHost;
  std::unique_ptr<CZQFloatText> floatText;

  CRecordingSoundBackend waveSounds{nullptr};
  CZQSoundManager waveManager{&waveSounds};

  CRecordingSoundBackend voiceSounds{nullptr};
  CZQSoundManager voiceManager{&voiceSounds};
  int anGender[4] = {};
  CString strLastVoice;
};

ProbeSound& State() {
  static ProbeSound* s_p = new ProbeSound();  // lives to the probe's end
  return *s_p;
}

void RunClock(const ProbeLine& line) {
  ProbeSound& st = State();
  EnsureResources();
  if (!st.clockHost) {
    st.clockHost = std::make_unique<CClockHost>();
    if (!st.clockHost->Create(60, 60, 200, 80)) {
      st.clockHost.reset();
      Say("error clock no host");
      return;
    }
    st.clockHost->m_fnOnCommand = [](const CWidgetHost::Command& c) {
      Say("command " + std::to_string(unsigned(LOWORD(c.wParam))));
    };
    HWND hHost = st.clockHost->GetSafeHwnd();
    st.clockSounds.m_fnOnLine = [hHost](const std::string& s) {
      unsigned id = 0;
      if (std::sscanf(s.c_str(), "PlaySound resource %u", &id) == 1)
        ::SendMessageA(hHost, kSoundLine, id, 0);
    };
  }
  st.clock.reset();
  st.clock = std::make_unique<CZQClockStatic>();
  st.clock->SetSoundManager(&st.clockManager);
  RECT rc = {10, 10, 11, 11};
  if (!st.clock->Create("", WS_CHILD, rc, st.clockHost.get(), kClockId) ||
      !st.clock->Setup(st.clockHost.get(), kClockId, kClockStrip, nullptr, kWarnSound, kEndSound,
                       int(line.Number(2, 20)), FALSE, 2, 0, 11, FALSE)) {
    st.clock.reset();
    Say("error clock setup");
    return;
  }
  Say("hwnd " + ProbeHex(st.clock->GetSafeHwnd()));
  st.clock->Start(int(line.Number(1, 0)));
}

void RunStopClock(const ProbeLine&) {
  if (State().clock) State().clock->Stop();
  Say("ok");
}

void RunFloat(const ProbeLine& line) {
  ProbeSound& st = State();
  if (!st.floatHost) {
    st.floatHost = std::make_unique<CWidgetHost>();
    st.floatText = std::make_unique<CZQFloatText>();
    RECT rc = {0, 0, 0, 0};
    if (!st.floatHost->Create(300, 40, 500, 600) ||
        !st.floatText->Create("", WS_CHILD, rc, st.floatHost.get(), kFloatId)) {
      st.floatText.reset();
      st.floatHost.reset();
      Say("error float no host");
      return;
    }
    st.floatHost->m_pFloat = st.floatText.get();
  }
  Say(st.floatText->AddText(ProbeUnescape(line.Rest(1)).c_str()) ? "accepted" : "refused");
}

void RunWave(const ProbeLine& line) {
  ProbeSound& st = State();
  EnsureResources();
  const UINT nId = UINT(line.Number(1, 0));
  const size_t nBefore = st.waveSounds.Lines().size();
  st.waveManager.PlayWave(nId, 0);
  const std::vector<std::string> lines = st.waveSounds.Lines();
  bool bPlayed = false;
  for (size_t i = nBefore; i < lines.size(); ++i)
    if (lines[i].compare(0, 11, "Play buffer") == 0) bPlayed = true;
  if (bPlayed)
    Say(std::string("play ") +
        static_cast<const char*>(ZQWaveKey(st.waveSounds.ResourceModule(), nId)));
  else
    Say("dropped");
}

void RunWaveEnd(const ProbeLine&) {
  State().waveSounds.EndAll();
  Say("ok");
}

void RunGender(const ProbeLine& line) {
  const long nSide = line.Number(1, -1);
  if (nSide < 0 || nSide > 3) {
    Say("error gender side");
    return;
  }
  State().anGender[nSide] = int(line.Number(2, 0));
  Say("ok");
}

void RunVoice(const ProbeLine& line) {
  ProbeSound& st = State();
  long nSide = line.Number(1, 0);
  if (nSide < 0 || nSide > 3) nSide = 0;  // the player to move: side 0 here
  st.voiceSounds.m_nPick = line.words.size() > 3 ? int(line.Number(3, 1)) : 0;
  const BOOL bFemale = (st.anGender[nSide] & 1) != 0;
  char szPath[MAX_PATH] = {};
  const std::string folder = ZQGetProgramFolder();
  if (st.voiceManager.PlayVoice(int(line.Number(2, 0)), bFemale, folder.c_str(), st.strLastVoice,
                                szPath, sizeof szPath))
    Say(std::string("file ") + szPath);
  else
    Say("none");
}

}  // namespace

ZQ_PROBE_COMMAND("clock", &RunClock);
ZQ_PROBE_COMMAND("stopclock", &RunStopClock);
ZQ_PROBE_COMMAND("float", &RunFloat);
ZQ_PROBE_COMMAND("wave", &RunWave);
ZQ_PROBE_COMMAND("waveend", &RunWaveEnd);
ZQ_PROBE_COMMAND("gender", &RunGender);
ZQ_PROBE_COMMAND("voice", &RunVoice);
