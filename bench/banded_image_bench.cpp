// The plot driver's banded image drawing (jivgdi91.hdi) of a 20000 x 14000 8-bit image at scales 1, 2 and 5:
// a whole pass (each band requested from the image, assembled in the band buffer and put on the page) and
// band output alone (the same bands put on the page), in bytes of band samples per second, beside a copy of
// the same bytes. The page is an 8-bit engine bitmap; the counter "largest_band_bytes" is the band buffer
// the pass allocates, which stays within the 4 MiB bound on a request whatever the image size.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "banding/band_output.h"
#include "banding/band_plan.h"
#include "banding/raster_plot_context.h"
#include "cad/gdi_common.h"

namespace {

constexpr std::int32_t kWidth = 20000;
constexpr std::int32_t kHeight = 14000;

// Palette indexes in diagonal stripes.
void FillStripes(std::vector<std::uint8_t>& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(8 + i % 216);
}

// The image: the stripes, answered for any rectangle from one prepared buffer.
struct StripedImage {
  std::vector<std::uint8_t> rows;
  HT_Scan_Line_Answer answer;

  static HT_Scan_Line_Answer* Answer(void* source, const HT_Scan_Line_Request& request) {
    auto* image = static_cast<StripedImage*>(source);
    const jiv_gdi::BandLayout layout =
        jiv_gdi::PlanBands(request.scale, request.format, request.rectangle.right - request.rectangle.left + 1,
                           request.rectangle.top - request.rectangle.bottom + 1);
    const std::size_t bytes = std::size_t{layout.row_bytes} * layout.samples_high;
    if (image->rows.size() < bytes) {
      image->rows.resize(bytes);
      FillStripes(image->rows);
    }
    image->answer = {HT_Scan_Line_Status::kDone, layout.samples_wide, layout.samples_high, layout.row_bytes,
                     image->rows.data()};
    return &image->answer;
  }
  static void Release(void*, HT_Scan_Line_Answer*) {}
};

// The page: an 8-bit engine bitmap as large as the image, in a memory DC.
class PageDevice : public GDI_Common {
 public:
  PageDevice() {
    HDC dc = CreateCompatibleDC(nullptr);
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colors[256];
    } info{};
    info.header = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
    for (int i = 0; i < 256; ++i)
      info.colors[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), 0};
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    old_ = SelectObject(dc, bitmap_);
    adopt_dc(dc);
  }
  ~PageDevice() override {
    SelectObject(drawing_dc(), old_);
    DeleteObject(bitmap_);
  }
  PageDevice(const PageDevice&) = delete;
  PageDevice& operator=(const PageDevice&) = delete;

 private:
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

PageDevice& Page() {
  static PageDevice page;
  return page;
}

jiv_gdi::BandLayout Layout(int scale) {
  return jiv_gdi::PlanBands(scale, jiv_gdi::kPaletteFormat, kWidth, kHeight);
}

std::int64_t SampleBytes(const jiv_gdi::BandLayout& layout) {
  return std::int64_t{layout.row_bytes} * layout.samples_high;
}

void Report(benchmark::State& state, const jiv_gdi::BandLayout& layout) {
  state.SetBytesProcessed(state.iterations() * SampleBytes(layout));
  state.counters["largest_band_bytes"] = static_cast<double>(std::uint64_t{layout.row_bytes} * layout.buffer_rows);
  state.counters["bands"] = static_cast<double>(jiv_gdi::BandSpans(-1, -kHeight, layout).size());
}

void BM_BandedPass(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  StripedImage image;
  HT_Image_Record record;
  record.format = 8;
  record.width = kWidth;
  record.height = kHeight;
  record.color_kind = kImageIndexed;
  // An embedded object is asked for at the driver's OLE factor, whatever the DC says about stretching (a
  // memory DC reports no raster capabilities here); its bands are those of any image.
  record.ole = 1;
  record.scan_lines = &StripedImage::Answer;
  record.release = &StripedImage::Release;
  record.source = &image;
  HT_Palette palette;
  jiv_gdi::RasterPlotInputs in;
  in.device = &Page();
  in.dc = Page().drawing_dc();
  in.first = {0, -1};
  in.second = {kWidth - 1, -kHeight};
  in.record = &record;
  in.palette = &palette;
  in.factors = {scale, scale, scale};
  for (auto _ : state) {
    jiv_gdi::RasterPlotContext context(in);
    context.PalettePass();
    benchmark::ClobberMemory();
  }
  Report(state, Layout(scale));
}
BENCHMARK(BM_BandedPass)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_BandOutput(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const jiv_gdi::BandLayout layout = Layout(scale);
  // The pass's band: the same samples, and the palette of a fresh kit palette (black).
  std::vector<std::uint8_t> rows(std::size_t{layout.row_bytes} * layout.buffer_rows);
  FillStripes(rows);
  std::vector<std::uint8_t> palette(256 * 3, 0);
  const std::vector<jiv_gdi::BandSpan> spans = jiv_gdi::BandSpans(-1, -kHeight, layout);
  for (auto _ : state) {
    for (const jiv_gdi::BandSpan& span : spans) {
      const std::int32_t height = span.first_y - span.second_y + 1;
      jiv_gdi::BandBitmap band;
      band.format = jiv_gdi::kPaletteFormat;
      band.width = layout.samples_wide;
      band.height = static_cast<std::uint32_t>((height + scale - 1) / scale);
      band.rows = rows.data();
      band.palette = palette.data();
      jiv_gdi::PutBand(Page().drawing_dc(), {0, Page().yFudge() - span.first_y, kWidth, height}, band, nullptr,
                       nullptr);
    }
    benchmark::ClobberMemory();
  }
  Report(state, layout);
}
BENCHMARK(BM_BandOutput)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);

// The same bytes copied band by band through a buffer of the band's size.
void BM_CopyOfTheSameBytes(benchmark::State& state) {
  const jiv_gdi::BandLayout layout = Layout(static_cast<int>(state.range(0)));
  const std::size_t band_bytes = std::size_t{layout.row_bytes} * layout.buffer_rows;
  std::vector<std::uint8_t> source(band_bytes, 77), target(band_bytes);
  const auto total = static_cast<std::size_t>(SampleBytes(layout));
  for (auto _ : state) {
    for (std::size_t done = 0; done < total; done += band_bytes)
      std::memcpy(target.data(), source.data(), std::min(band_bytes, total - done));
    benchmark::ClobberMemory();
  }
  Report(state, layout);
}
BENCHMARK(BM_CopyOfTheSameBytes)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
