// The device's image callbacks on a printer whose driver gives the quality factors a test sets: which images
// are drawn in bands, which are left to the kit and which are not drawn.

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "device/gdi_plotter_device_jiv.h"
#include "device/tests/escape_driver_printer.h"

namespace {

// A grey image that records what it is asked.
struct GreyImage {
  std::vector<HT_Scan_Line_Request> requests;
  std::vector<std::uint8_t> rows;
  HT_Scan_Line_Answer answer;

  static HT_Scan_Line_Answer* Answer(void* source, const HT_Scan_Line_Request& request) {
    auto* image = static_cast<GreyImage*>(source);
    image->requests.push_back(request);
    // Sizes come from the inclusive rectangle, top above bottom: left 100, right 119, top 500,
    // bottom 491 gives 20 x 10.
    const auto w = static_cast<std::uint32_t>(request.rectangle.right - request.rectangle.left + 1);
    const auto h = static_cast<std::uint32_t>(request.rectangle.top - request.rectangle.bottom + 1);
    // Rows are padded to 32-bit words: 20 pixels at 8 bits give (160 + 31) / 32 * 4 = 20 bytes,
    // and at 1 bit give 4 bytes.
    const std::uint32_t row_bytes = (w * static_cast<std::uint32_t>(request.bits_per_pixel) + 31) / 32 * 4;
    // The answer points into rows, which each request refills with 0x80, so it stays valid until
    // the next request.
    image->rows.assign(std::size_t{row_bytes} * h, 0x80);
    image->answer = {HT_Scan_Line_Status::kDone, w, h, row_bytes, image->rows.data()};
    return &image->answer;
  }
  static void Release(void*, HT_Scan_Line_Answer*) {}

  // One 20 x 10 record whose scan lines come from this object, so the object must outlive the
  // drawing.
  HT_Ptr<HT_Shared_Image> Shared(int format, int kind) {
    HT_Ptr<HT_Shared_Image> shared = new HT_Shared_Image;
    HT_Image_Record record;
    record.format = format;
    record.color_kind = kind;
    record.width = 20;
    record.height = 10;
    record.scan_lines = &Answer;
    record.release = &Release;
    record.source = this;
    shared->records.push_back(record);
    return shared;
  }
};

// An image whose scan-line answer runs out of memory, as the renderer's own buffers may.
HT_Scan_Line_Answer* ExhaustedAnswer(void*, const HT_Scan_Line_Request&) { throw std::bad_alloc(); }

// Keeps the kit errors it is handed.
class KeptErrors : public HT_Error_Handler {
 public:
  void handle(const HT_Error& error) override { errors.push_back(error); }
  std::vector<HT_Error> errors;
};

class ImageCallbacksTest : public jiv_gdi::testing::EscapeDriverTest {
 protected:
  // A device plotting a document on the printer, the driver giving the factors (lower, upper, OLE).
  void Start(GDI_Plotter_Device_Jiv& device, std::vector<std::int32_t> factors) {
    // The host-levels escape answers 0, so the device takes the three factors from escape 6004 as
    // given.
    Answer({{6005, 1, {0}}, {6004, 1, std::move(factors)}});
    HT_Ptr<HT_GDI_Plotter_Definition> definition = device.create_plotter_definition();
    definition->meta_capabilities()->device_name = kPrinter;
    definition->meta_capabilities()->driver_name = kDriver;
    ASSERT_TRUE(definition->DevmodeConfigure(nullptr, true));
    // The factors are queried here; establish_configuration then installs the image callbacks
    // before the document starts.
    ASSERT_TRUE(device.set_plotter_definition(definition));
    ASSERT_TRUE(device.establish_configuration());
    ASSERT_TRUE(device.start_document({u"images", u""}));
  }
};

TEST_F(ImageCallbacksTest, FormatEightImagesAreBandedInTheFormatOfTheirKindAndOthersLeftToTheKit) {
  struct Case {
    const char* name;
    int format, kind, color_system;
    bool dci;
    // In these cases, 7 goes with the true-colour pass and the kit's drawing, 1 with the palette
    // pass, and 0 with the bitonal pass.
    int requested_format;
  } cases[] = {
      {"true colour", 8, kImageTrueColor, kColorSystemTrueColor, false, 7},
      {"indexed", 8, kImageIndexed, kColorSystemTrueColor, false, 1},
      {"bitonal", 8, kImageBitonal, kColorSystemTrueColor, true, 0},
      {"monochrome plot", 8, kImageTrueColor, kColorSystemMonochrome, true, 0},
      {"palette plot", 8, kImageTrueColor, kColorSystemPalette, false, 1},
      {"another format, left to the kit", 3, kImageIndexed, kColorSystemTrueColor, false, 7},
      {"another format as DCI, left to the kit", 3, kImageIndexed, kColorSystemTrueColor, true, 7},
  };
  GDI_Plotter_Device_Jiv device;
  Start(device, {1, 1, 1});
  for (const Case& c : cases) {
    GreyImage image;
    HT_Ptr<HT_Shared_Image> shared = image.Shared(c.format, c.kind);
    HT_Renderer_Data renderer;
    renderer.options.color_system = c.color_system;
    // DCI cases start at (100, 500), and the DC point's fractions are truncated to the same
    // corner.
    if (c.dci)
      device.draw_dci_image(renderer, nullptr, {100, 500}, *shared);
    else
      device.draw_dc_image(renderer, nullptr, {100.9f, 500.2f}, *shared);
    // Every case, the kit's drawing included, asks exactly once for the rectangle (100, 500) to
    // (119, 491).
    ASSERT_EQ(image.requests.size(), 1u) << c.name;
    EXPECT_EQ(image.requests[0].format, c.requested_format) << c.name;
    EXPECT_EQ(image.requests[0].rectangle.left, 100) << c.name;
    EXPECT_EQ(image.requests[0].rectangle.top, 500) << c.name;
    EXPECT_EQ(image.requests[0].rectangle.right, 119) << c.name;
    EXPECT_EQ(image.requests[0].rectangle.bottom, 491) << c.name;
  }
  EXPECT_TRUE(device.end_document());
}

TEST_F(ImageCallbacksTest, CancelledPlotsFactorsOfZeroAndDevicesWithoutAPrinterDrawNothing) {
  GreyImage image;
  HT_Ptr<HT_Shared_Image> shared = image.Shared(8, kImageTrueColor);
  {
    GDI_Plotter_Device_Jiv device;
    // Cancelled before drawing, so neither callback reaches the image.
    Start(device, {1, 1, 1});
    HT_Renderer_Data cancelled;
    cancelled.progress = new HT_Progress;
    cancelled.progress->set_status(kProgressCancelled);
    device.draw_dc_image(cancelled, nullptr, {0, 100}, *shared);
    device.draw_dci_image(cancelled, nullptr, {0, 100}, *shared);
    EXPECT_TRUE(device.end_document());
  }
  {
    GDI_Plotter_Device_Jiv device;
    // With factors of zero, the image's scan lines are never asked for.
    Start(device, {0, 0, 0});
    HT_Renderer_Data renderer;
    device.draw_dc_image(renderer, nullptr, {0, 100}, *shared);
    EXPECT_TRUE(device.end_document());
  }
  {
    GDI_Plotter_Device_Jiv device;  // no definition: its DC is no raster printer
    // The callbacks are installed without a definition, so the DCI callback finds no raster
    // printer and returns.
    device.establish_configuration();
    HT_Renderer_Data renderer;
    device.draw_dci_image(renderer, nullptr, {0, 100}, *shared);
  }
  EXPECT_TRUE(image.requests.empty());
}

TEST_F(ImageCallbacksTest, MemoryRunningOutWhileDrawingBecomesTheKitsErrorAndNeverReachesTheHost) {
  GDI_Plotter_Device_Jiv device;
  Start(device, {1, 1, 1});
  HT_Ptr<KeptErrors> errors = new KeptErrors;
  device.set_error_handler(errors);
  GreyImage image;
  HT_Ptr<HT_Shared_Image> shared = image.Shared(8, kImageTrueColor);
  // Only the scan-line callback is swapped; the record is otherwise an ordinary format-8
  // true-colour image.
  shared->records.front().scan_lines = &ExhaustedAnswer;
  HT_Renderer_Data renderer;
  renderer.progress = new HT_Progress;
  EXPECT_NO_THROW(device.draw_dc_image(renderer, nullptr, {100, 500}, *shared));
  EXPECT_NO_THROW(device.draw_dci_image(renderer, nullptr, {100, 500}, *shared));
  ASSERT_EQ(errors->errors.size(), 2u);
  for (const HT_Error& error : errors->errors) {
    // Each callback turns the bad_alloc into one raster error with message 150 and function
    // "buffer".
    EXPECT_EQ(error.message_number(), 150);
    EXPECT_EQ(error.function(), "buffer");
  }
  EXPECT_EQ(renderer.progress->status(), kProgressFailed);
  EXPECT_TRUE(device.end_document());
}

}  // namespace
