// The colour dialogs' preview follows a dragged slider by rebuilding the picture's palette: CDib::MakePalette
// of 256 colours with every adjustment on, beside the same palette made by copying the colour table (the
// goal: under 100 µs a rebuild).

#include <benchmark/benchmark.h>

#include <vector>

#include "bmp_test_support.h"
#include "sheet/dib.h"

namespace {

const std::vector<BYTE>& PreviewFile() {
  static const std::vector<BYTE> file = WriteTestBitmap({64, 16, 8, 0, 0, 256});
  return file;
}

void BM_MakePaletteEveryAdjustment(benchmark::State& state) {
  CDib dib;
  dib.LoadFromFileImage(PreviewFile().data(), PreviewFile().size());
  COLORADJUSTMENT& adjustment = dib.ColorAdjustment();
  adjustment.caRedGamma = 7000;
  adjustment.caGreenGamma = 12000;
  adjustment.caBlueGamma = 9000;
  adjustment.caContrast = 30;
  adjustment.caColorfulness = -20;
  adjustment.caBrightness = 40;
  for (auto _ : state) benchmark::DoNotOptimize(dib.MakePalette());
  state.SetItemsProcessed(state.iterations() * dib.ColorCount());
}
BENCHMARK(BM_MakePaletteEveryAdjustment);

void BM_PaletteCopiedFromTheTable(benchmark::State& state) {
  const auto* table = reinterpret_cast<const RGBQUAD*>(PreviewFile().data() + 14 + sizeof(BITMAPINFOHEADER));
  std::vector<BYTE> record(offsetof(LOGPALETTE, palPalEntry) + 256 * sizeof(PALETTEENTRY));
  auto* palette = reinterpret_cast<LOGPALETTE*>(record.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = 256;
  for (auto _ : state) {
    for (int i = 0; i < 256; ++i) palette->palPalEntry[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    const HPALETTE made = CreatePalette(palette);
    benchmark::DoNotOptimize(made);
    DeleteObject(made);
  }
  state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_PaletteCopiedFromTheTable);

}  // namespace
