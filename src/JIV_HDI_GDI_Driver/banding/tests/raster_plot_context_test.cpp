// Banded drawing onto an engine bitmap (a DIB section in a memory DC): bands against the image put in one
// piece, the bound on a request, the retry ladder, masks, and a failing GDI call.

#include "banding/raster_plot_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "testing/machine_root_fixture.h"

namespace jiv_gdi {
namespace {

// An image that is a function of device coordinates: each answer samples it at the sample's device pixel.
// A memory DC has no page, so its y fudge is -1: kit y -1 is the bitmap's top row, -1 - n its row n.
struct DeviceImage {
  // Counted down by each request; while it is above zero, the answer is kTryAgain with no rows.
  int try_again = 0;  // requests answered "try again" before the first real answer
  bool masked_left_half = false;
  std::vector<HT_Scan_Line_Request> requests;
  std::vector<std::uint8_t> rows;
  HT_Scan_Line_Answer answer;
  // Counts releases, one for each answer given, kTryAgain answers included, as the retry cases
  // check.
  int released = 0;

  // Colour channels as functions of device x and y, wrapped to a byte, so a band put in the wrong
  // place shows as wrong bytes.
  static std::uint8_t Red(int x, int y) { return static_cast<std::uint8_t>(x * 7 + y); }
  static std::uint8_t Green(int x, int y) { return static_cast<std::uint8_t>(x ^ y); }
  static std::uint8_t Blue(int y) { return static_cast<std::uint8_t>(y * 3); }

  // Samples start at the rectangle's left and top and step by the request's scale, top row first.
  // At scale 1.001, a 40-pixel-wide rectangle gives ceil(40 / 1.001) = 40 samples a row.
  static HT_Scan_Line_Answer* Answer(void* source, const HT_Scan_Line_Request& request) {
    auto* image = static_cast<DeviceImage*>(source);
    image->requests.push_back(request);
    if (image->try_again > 0) {
      --image->try_again;
      image->answer = {HT_Scan_Line_Status::kTryAgain, 0, 0, 0, image->rows.data()};
      return &image->answer;
    }
    const RECT& r = request.rectangle;
    const auto w = static_cast<std::uint32_t>(std::ceil((r.right - r.left + 1) / request.scale));
    const auto h = static_cast<std::uint32_t>(std::ceil((r.top - r.bottom + 1) / request.scale));
    // Rows are padded to whole double words, as the band planner's rows are.
    const std::uint32_t row_bytes = (w * static_cast<std::uint32_t>(request.bits_per_pixel) + 31) / 32 * 4;
    image->rows.assign(std::size_t{row_bytes} * h, 0);
    for (std::uint32_t j = 0; j < h; ++j) {
      for (std::uint32_t i = 0; i < w; ++i) {
        const int x = r.left + static_cast<int>(i * request.scale);
        const int y = r.top - static_cast<int>(j * request.scale);
        std::uint8_t* out = image->rows.data() + std::size_t{row_bytes} * j;
        // Mask requests mark the left half of the rectangle with 4, a masked sample, and the rest
        // with 0.
        if (request.mask == kMaskOnly) {
          out[i] = image->masked_left_half && x < (r.left + r.right) / 2 ? 4 : 0;
        } else if (request.bits_per_pixel == 24) {
          // Blue, green, red: the byte order of a 24-bit DIB.
          out[3 * i] = Blue(y);
          out[3 * i + 1] = Green(x, y);
          out[3 * i + 2] = Red(x, y);
        } else if (request.bits_per_pixel == 8) {
          out[i] = 2;  // red in the driver's palette
        }
      }
    }
    image->answer = {HT_Scan_Line_Status::kDone, w, h, row_bytes, image->rows.data()};
    return &image->answer;
  }
  static void Release(void* source, HT_Scan_Line_Answer*) { ++static_cast<DeviceImage*>(source)->released; }

  // The record's callbacks get this image as their source, so the image must outlive every pass
  // drawn from the record.
  HT_Image_Record Record(std::int32_t width, std::int32_t height) {
    HT_Image_Record record;
    record.format = 8;
    record.width = width;
    record.height = height;
    record.scan_lines = &Answer;
    record.release = &Release;
    record.source = this;
    return record;
  }
};

// A device on a 24-bit engine bitmap of its own, white at first.
class BitmapDevice : public GDI_Common {
 public:
  // A negative height makes the DIB top-down, so row y of bits_ is device row y. Filling with 0xFF
  // leaves every pixel the drawing does not touch white.
  BitmapDevice(int width, int height) : width_(width), height_(height) {
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    bitmap_ = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    EXPECT_NE(bitmap_, nullptr);
    std::memset(bits_, 0xFF, row_bytes() * static_cast<std::size_t>(height));
    old_ = SelectObject(dc, bitmap_);
    adopt_dc(dc);
  }
  // The old object goes back into the DC before the bitmap is deleted, since GDI does not delete a
  // bitmap still selected into a DC.
  ~BitmapDevice() override {
    SelectObject(drawing_dc(), old_);
    DeleteObject(bitmap_);
  }
  // 24-bit DIB rows are padded to 4 bytes: 40 pixels take 120 bytes, and 2000 take 6000.
  std::size_t row_bytes() const { return (static_cast<std::size_t>(width_) * 3 + 3) / 4 * 4; }
  std::vector<std::uint8_t> pixels() const { return {bits_, bits_ + row_bytes() * static_cast<std::size_t>(height_)}; }
  // The bytes are blue, green, red, read back into a COLORREF.
  COLORREF pixel(int x, int y) const {
    const std::uint8_t* p = bits_ + row_bytes() * static_cast<std::size_t>(y) + 3 * static_cast<std::size_t>(x);
    return RGB(p[2], p[1], p[0]);
  }

 private:
  int width_;
  int height_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  std::uint8_t* bits_ = nullptr;
};

class RecordingHandler : public HT_Error_Handler {
 public:
  void message(const char16_t* text, const char16_t* title, UINT flags) override {
    texts.emplace_back(text);
    titles.emplace_back(title);
    this->flags.push_back(flags);
  }
  std::vector<std::u16string> texts, titles;
  std::vector<UINT> flags;
};

class RasterPlotContextTest : public winplat::testing::MachineRootTest {
 protected:
  // first and second put the image on the bitmap's top-left corner under the -1 y fudge. A 40 by
  // 30 image spans kit x 0..39 and y -1..-30.
  static RasterPlotInputs Inputs(GDI_Common& device, const HT_Image_Record& record, const HT_Palette& palette,
                                 QualityFactors factors = {1, 1, 1}) {
    RasterPlotInputs in;
    in.device = &device;
    in.dc = device.drawing_dc();
    in.first = {0, -1};
    in.second = {record.width - 1, -record.height};
    in.record = &record;
    in.palette = &palette;
    in.factors = factors;
    return in;
  }
};

TEST_F(RasterPlotContextTest, BandsPutTogetherEqualTheImagePutInOnePiece) {
  constexpr int kWidth = 2000;
  // 4 MiB / 6000 is 699 whole rows, so the 1600 rows come as 699, 699 and 202.
  constexpr int kHeight = 1600;  // 6000 bytes a row: 699 rows a request, three bands
  DeviceImage image;
  const HT_Image_Record record = image.Record(kWidth, kHeight);
  HT_Palette palette;
  BitmapDevice banded(kWidth, kHeight);
  RasterPlotContext context(Inputs(banded, record, palette));
  context.TrueColorPass();
  ASSERT_EQ(image.requests.size(), 3u);
  EXPECT_EQ(image.released, 3);
  for (const HT_Scan_Line_Request& request : image.requests) {
    const auto rows = static_cast<std::uint64_t>(request.rectangle.top - request.rectangle.bottom + 1);
    EXPECT_LE(rows * 6000, kMaxRequestBytes);
  }
  // From the bottom up, the last band cut at the top.
  EXPECT_EQ(image.requests[0].rectangle.bottom, -kHeight);
  EXPECT_EQ(image.requests[2].rectangle.top, -1);
  // Same-size bands without a mask are each put with SetDIBitsToDevice.
  EXPECT_EQ(context.blits(), std::vector<BandBlit>(3, BandBlit::kSetDIBitsToDevice));

  // The reference is the same image asked once for all its rows and put in one call; the two
  // bitmaps must match byte for byte.
  BitmapDevice whole(kWidth, kHeight);
  HT_Scan_Line_Request request;
  request.bits_per_pixel = 24;
  request.rectangle = {0, -1, kWidth - 1, -kHeight};
  const HT_Scan_Line_Answer* answer = DeviceImage::Answer(&image, request);
  BITMAPINFO info{};
  // A negative height gives a top-down DIB, matching the answer's top-row-first order.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  ASSERT_NE(SetDIBitsToDevice(whole.drawing_dc(), 0, 0, kWidth, kHeight, 0, 0, 0, kHeight, answer->rows, &info,
                              DIB_RGB_COLORS),
            0);
  EXPECT_TRUE(banded.pixels() == whole.pixels());
  // Bitmap row 7 is kit y -1 - 7 = -8.
  EXPECT_EQ(banded.pixel(5, 7), RGB(DeviceImage::Red(5, -8), DeviceImage::Green(5, -8), DeviceImage::Blue(-8)));
}

// Each try-again answer moves the request to the next rung of the retry ladder from scale 1. A
// fifth one runs past the ladder, so the band is skipped: nothing is drawn and pixel (0, 0) stays
// white, yet all five answers are released.
TEST_F(RasterPlotContextTest, AnImageAskingAgainIsRequestedAtGrowingScalesThenSkipped) {
  struct Case {
    int try_again;
    std::vector<double> scales;
    bool drawn;
  } cases[] = {
      {0, {1}, true},
      {1, {1, 1.001}, true},
      {3, {1, 1.001, 1.011, 1.111}, true},
      {4, {1, 1.001, 1.011, 1.111, 2}, true},
      {5, {1, 1.001, 1.011, 1.111, 2}, false},
  };
  for (const Case& c : cases) {
    DeviceImage image;
    image.try_again = c.try_again;
    const HT_Image_Record record = image.Record(40, 30);
    HT_Palette palette;
    BitmapDevice device(40, 30);
    RasterPlotContext context(Inputs(device, record, palette));
    context.TrueColorPass();
    ASSERT_EQ(image.requests.size(), c.scales.size()) << c.try_again;
    for (std::size_t i = 0; i < c.scales.size(); ++i)
      EXPECT_NEAR(image.requests[i].scale, c.scales[i], 1e-9) << c.try_again << " request " << i;
    EXPECT_EQ(image.released, static_cast<int>(c.scales.size())) << c.try_again;
    EXPECT_EQ(context.blits().size(), c.drawn ? 1u : 0u) << c.try_again;
    EXPECT_EQ(device.pixel(0, 0) != RGB(255, 255, 255), c.drawn) << c.try_again;
  }
}

TEST_F(RasterPlotContextTest, AQualityFactorOfZeroDrawsAndRequestsNothing) {
  DeviceImage image;
  const HT_Image_Record record = image.Record(40, 30);
  HT_Palette palette;
  BitmapDevice device(40, 30);
  // The quality factor comes first in the triple; at 0, no pass asks the image for anything.
  RasterPlotContext context(Inputs(device, record, palette, {0, 3, 2}));
  context.TrueColorPass();
  context.PalettePass();
  context.BitonalPass();
  EXPECT_TRUE(image.requests.empty());
  EXPECT_EQ(device.pixel(0, 0), RGB(255, 255, 255));
}

TEST_F(RasterPlotContextTest, ATransparentImageAsksItsMaskAndLeavesMaskedPixelsAlone) {
  DeviceImage image;
  image.masked_left_half = true;
  HT_Image_Record record = image.Record(40, 30);
  record.transparent = true;
  HT_Palette palette;
  // Entry 2 is red, and every colour sample the image answers is index 2, so whatever is drawn
  // reads red.
  palette.set_entry(2, {255, 0, 0, 255});
  BitmapDevice device(40, 30);
  RasterPlotContext context(Inputs(device, record, palette));
  // needs_mask is known from construction, before any pass.
  ASSERT_TRUE(context.needs_mask());
  context.PalettePass();
  ASSERT_EQ(image.requests.size(), 2u);  // the band, then its mask
  EXPECT_EQ(image.requests[0].mask, kMaskSamples);
  EXPECT_EQ(image.requests[0].transparent_index, -1);  // no white entry in this palette
  EXPECT_EQ(context.blits(), std::vector<BandBlit>{BandBlit::kPlgBltWithMask});
  // Pixel 2 lies in the masked left half and stays white; pixel 35 is past the middle (19) and is
  // drawn red.
  EXPECT_EQ(device.pixel(2, 10), RGB(255, 255, 255));
  EXPECT_EQ(device.pixel(35, 10), RGB(255, 0, 0));
}

TEST_F(RasterPlotContextTest, AFailingGdiCallIsShownUnderTheErrorTitleAndThrown) {
  DeviceImage image;
  const HT_Image_Record record = image.Record(4, 3);
  HT_Palette palette;
  BitmapDevice device(4, 3);
  HT_Ptr<RecordingHandler> handler = new RecordingHandler;
  device.set_error_handler(handler);
  RasterPlotInputs in = Inputs(device, record, palette);
  // A handle that is not a DC makes the first GDI call fail.
  in.dc = reinterpret_cast<HDC>(std::uintptr_t{0x7777});  // not a DC
  RasterPlotContext context(in);
  try {
    context.TrueColorPass();
    // Reached only when the pass returns without throwing.
    ADD_FAILURE() << "no exception";
  } catch (const HT_Exception& error) {
    EXPECT_EQ(error.function(), "gdi_plotter_draw_dci_ism_image");
    EXPECT_EQ(error.message_number(), 150);
    EXPECT_EQ(error.severity(), 2);
    EXPECT_EQ(error.resource_handle(), GetGDIResourceHandle());
    EXPECT_EQ(error.version(), "$Workfile: rasterplot_jiv $ $Revision: 3 $");
  }
  ASSERT_EQ(handler->titles.size(), 1u);
  EXPECT_EQ(handler->titles[0], u"Error");
  // 64 is MB_ICONINFORMATION among the message box flags.
  EXPECT_EQ(handler->flags[0], 64u);
  EXPECT_FALSE(handler->texts[0].empty());
}

}  // namespace
}  // namespace jiv_gdi
