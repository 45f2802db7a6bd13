// The speed of composing skins in memory (so they can be rebuilt at every
// paint), of turning a skin image into region rectangles, and of scanning a
// hyperlink static's longest text. Native, optimised (bench preset).
#include "framework/paint/zq_dib_surface.h"
#include "framework/paint/zq_region_runs.h"
#include "framework/widgets/zq_link_markup.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kW = 800, kH = 600;  // a large dialog background

void Fill(CZQDibSurface& s, uint16_t nValue) {
  s.Create(kW, kH);
  s.FillRect(0, 0, kW, kH, nValue);
}

void BM_BlendFill(benchmark::State& state) {
  CZQDibSurface s;
  Fill(s, 0x1234);
  for (auto _ : state) {
    s.BlendFill(0x00FF8040, nullptr, 150, FALSE);
    benchmark::DoNotOptimize(s.GetPixel(0, 0));
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BM_BlendFill);

void BM_BlendFillSkipKey(benchmark::State& state) {
  CZQDibSurface s;
  Fill(s, 0x1234);
  s.FillRect(0, 0, kW / 2, kH, 0xF81F);
  s.SetColorKey(0x00FF00FF);
  for (auto _ : state) {
    s.BlendFill(0x00FF8040, nullptr, 220, TRUE);
    benchmark::DoNotOptimize(s.GetPixel(kW - 1, 0));
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BM_BlendFillSkipKey);

void BM_BlendFrom(benchmark::State& state) {
  CZQDibSurface a, b;
  Fill(a, 0x1234);
  Fill(b, 0xF00F);
  for (auto _ : state) {
    a.BlendFrom(b, nullptr, 0, 0, 25);
    benchmark::DoNotOptimize(a.GetPixel(0, 0));
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BM_BlendFrom);

void BM_BltFrom(benchmark::State& state) {
  CZQDibSurface a, b;
  Fill(a, 0x1234);
  Fill(b, 0xF00F);
  for (auto _ : state) {
    a.BltFrom(b, nullptr, 3, 2);
    benchmark::DoNotOptimize(a.GetPixel(5, 5));
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BM_BltFrom);

// A skin image with rounded corners and a ragged outline: a few runs per row.
void BM_RegionRuns(benchmark::State& state) {
  const uint16_t kKey = 0xF81F;
  std::vector<std::vector<uint16_t>> rows(kH, std::vector<uint16_t>(kW, 0x1234));
  for (int y = 0; y < kH; ++y) {
    const int nCut = y < 20 ? 20 - y : y >= kH - 20 ? y - (kH - 21) : 0;
    for (int x = 0; x < nCut; ++x) rows[y][x] = rows[y][kW - 1 - x] = kKey;
    if (y % 3 == 0) rows[y][kW / 2] = kKey;  // a notch that splits the row
  }
  for (auto _ : state) {
    size_t nChunks = 0;
    CZQRegionRuns runs([&](const CRect*, size_t, const CRect&) { return ++nChunks, true; });
    for (int y = 0; y < kH; ++y) runs.AddRow(rows[y].data(), kW, y, kKey);
    runs.Finish();
    benchmark::DoNotOptimize(nChunks);
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BM_RegionRuns);

void BM_ScanLinkText(benchmark::State& state) {
  std::string text;
  while (text.size() < kZQLinkTextMax - 40)
    text += "\xB5\xE3\xBB\xF7 <A href=\"http://www.x.cn/a\">\xB9\xD9\xCD\xF8</a>, www.y.cn\\n";
  text.resize(kZQLinkTextMax);
  for (auto _ : state) benchmark::DoNotOptimize(ZQScanLinkMarkup(text.data(), text.size()));
  state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_ScanLinkText);

}  // namespace

BENCHMARK_MAIN();
