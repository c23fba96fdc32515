#pragma once
// A vector-mode device on a real spooler job for the bitmap tests: a page surface whose driver handle is the
// device, engine bitmaps to draw from, the engine's own rendering to compare with, and the decoded output.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bitmaps/bitmap_output.h"
#include "device/pdev.h"
#include "gdi/engine_objects.h"
#include "gdi/winddi_calls.h"
#include "output/output_stream.h"
#include "raster/raster_output.h"
#include "testing/device_fixture.h"
#include "testing/engine_bitmap.h"
#include "print_decoders/hpgl_decoder.h"
#include "testing/machine_root_fixture.h"

namespace bitmap_testing {

using Rgb = std::array<std::uint8_t, 3>;

using motor_testing::EngineBitmap;

// A clip object of the engine's with the given rectangles.
struct Clip {
  explicit Clip(const std::vector<RECTL>& rects) { winplat::gdi::set_region(clip, rects); }
  CLIPOBJ* obj() { return &clip.obj; }
  winplat::gdi::Clip clip;
};

struct SolidBrush {
  explicit SolidBrush(std::uint32_t colour) { brush.obj.iSolidColor = colour; }
  BRUSHOBJ* obj() { return &brush.obj; }
  winplat::gdi::Brush brush;
};

// The decoded rows of one PCL entry at the pen, as a picture of `width` x `height`.
inline motor_testing::RgbImage Image(const motor_testing::PrintData& data, int origin, int width, int height) {
  return motor_testing::RenderRaster(data.raster, width, height, 0, origin);
}

// The 24-bit engine bitmap area against a decoded picture at (0, 0), pixel for pixel.
inline void ExpectSamePixels(const EngineBitmap& expected, const RECTL& area, const motor_testing::RgbImage& image) {
  int differences = 0;
  for (LONG y = area.top; y < area.bottom; ++y) {
    for (LONG x = area.left; x < area.right; ++x) {
      const Rgb want = expected.At(x, y);
      const Rgb got = image.At(x - area.left, y - area.top);
      if (want != got && ++differences <= 5) {
        ADD_FAILURE() << "pixel " << x << "," << y << ": want " << int(want[0]) << "," << int(want[1]) << ","
                      << int(want[2]) << " got " << int(got[0]) << "," << int(got[1]) << "," << int(got[2]);
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

class BitmapDeviceTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override { StartDevice(Options()); }
  virtual motor_testing::DeviceOptions Options() const { return {}; }
  void TearDown() override {
    page_.reset();
    device_.reset();
  }

  void StartDevice(const motor_testing::DeviceOptions& options) {
    device_.emplace(options);
    PDEV& device = *pdev();
    device.MergeMode = -1;
    device.SegmentMode = 0;
    device.Layout.Turned = 0;
    device.Layout.TurnMode = 0;
    // The tests compare pixels as the application gave them.
    device.HasColourAdjustment = 0;
    device.Definition->MFlags &= ~kModelPrinterScalesBitmaps;
    device.Definition->PFlags |= kPlotPalettePush;
    page_ = std::make_unique<EngineBitmap>(kPageSize, kPageSize, BMF_24BPP);
    page_->so()->dhpdev = reinterpret_cast<DHPDEV>(&device);
    device.Surface = page_->handle();
    TakeOutput();
  }

  PDEV* pdev() { return device_->pdev(); }
  SURFOBJ* page() { return page_->so(); }

  motor_testing::PrintData TakeDrawing() { return motor_testing::DecodePrintData(TakeOutput()); }
  std::string TakeOutput() {
    return device_->take_output();
  }

  static constexpr LONG kPageSize = 256;

 private:
  std::optional<motor_testing::DeviceOnJob> device_;
  std::unique_ptr<EngineBitmap> page_;
};

inline int Count(const std::vector<std::string>& sequence, const std::string& item) {
  int n = 0;
  for (const std::string& s : sequence) n += s == item ? 1 : 0;
  return n;
}

}  // namespace bitmap_testing
