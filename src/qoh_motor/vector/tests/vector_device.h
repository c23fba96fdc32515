#pragma once
// A vector-mode device on a real spooler job for the path tests: page state as after a page start, the pen
// palette set up, and an engine surface whose driver handle is the device, for the entry points.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/pdev.h"
#include "fills/fills.h"
#include "gdi/engine_objects.h"
#include "gdi/winddi_calls.h"
#include "output/output_stream.h"
#include "testing/device_fixture.h"
#include "print_decoders/hpgl_decoder.h"
#include "testing/machine_root_fixture.h"

namespace vector_testing {

// Device colours: blue in the low byte.
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kRed = 0xFF0000;
inline constexpr std::uint32_t kBlue = 0x0000FF;

// Two-operand codes of the engine's MIX.
inline constexpr MIX kMixCopyPen = 0x0D0D;  // pattern copy 0xF0
inline constexpr MIX kMixXorPen = 0x0707;   // 0x5A

// A locked 24-bit engine bitmap whose driver handle is the device.
class DeviceSurface {
 public:
  DeviceSurface(PDEV* pdev, LONG width, LONG height) {
    handle_ = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{width, height}, 0, BMF_24BPP, BMF_TOPDOWN, nullptr));
    so_ = handle_ != nullptr ? EngLockSurface(handle_) : nullptr;
    if (so_ == nullptr) {
      ADD_FAILURE() << "engine bitmap cannot be made";
      return;
    }
    so_->dhpdev = reinterpret_cast<DHPDEV>(pdev);
  }
  ~DeviceSurface() {
    if (so_ != nullptr) EngUnlockSurface(so_);
    if (handle_ != nullptr) EngDeleteSurface(handle_);
  }
  DeviceSurface(const DeviceSurface&) = delete;
  DeviceSurface& operator=(const DeviceSurface&) = delete;

  SURFOBJ* so() const { return so_; }
  // A pixel as a device colour.
  std::uint32_t Colour(LONG x, LONG y) const {
    const auto* pixel = static_cast<const std::uint8_t*>(so_->pvScan0) + y * so_->lDelta + 3 * x;
    return pixel[0] | pixel[1] << 8 | pixel[2] << 16;
  }
  void Clear(std::uint32_t colour) {
    for (LONG y = 0; y < so_->sizlBitmap.cy; ++y) {
      for (LONG x = 0; x < so_->sizlBitmap.cx; ++x) {
        auto* pixel = static_cast<std::uint8_t*>(so_->pvScan0) + y * so_->lDelta + 3 * x;
        pixel[0] = static_cast<std::uint8_t>(colour);
        pixel[1] = static_cast<std::uint8_t>(colour >> 8);
        pixel[2] = static_cast<std::uint8_t>(colour >> 16);
      }
    }
  }

 private:
  HSURF handle_ = nullptr;
  SURFOBJ* so_ = nullptr;
};

// A solid engine brush of a device colour.
struct SolidBrush {
  explicit SolidBrush(std::uint32_t colour) { brush.obj.iSolidColor = colour; }
  BRUSHOBJ* obj() { return &brush.obj; }
  winplat::gdi::Brush brush;
};

// A transform of the engine's (world to device).
struct Transform {
  explicit Transform(const XFORML& m) { xform.m = m; }
  XFORMOBJ* obj() { return &xform.obj; }
  winplat::gdi::Xform xform;
};

// A point of whole device units in the engine's 28.4 fixed point.
inline POINTFIX PathPoint(LONG x, LONG y) { return POINTFIX{x * 16, y * 16}; }

// The points of each decoded polyline, in stream order.
inline std::vector<std::vector<motor_testing::HpglPoint>> PolylinePoints(const motor_testing::PrintData& data) {
  std::vector<std::vector<motor_testing::HpglPoint>> lines;
  for (const auto& polyline : data.polylines) lines.push_back(polyline.points);
  return lines;
}

class VectorDeviceTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override { StartDevice(Options()); }
  // The device a fixture wants; one per test (the printer is installed once).
  virtual motor_testing::DeviceOptions Options() const { return {}; }
  void TearDown() override {
    surface_.reset();
    device_.reset();
  }

  // The device; what it wrote so far (the pen palette's "NP") is taken.
  void StartDevice(const motor_testing::DeviceOptions& options) {
    device_.emplace(options);
    PDEV& device = *pdev();
    // Nothing of the page's HP-GL/2 state is known yet; the plotter takes everything.
    device.MergeMode = -1;
    device.FillTypeState = -1;
    device.CurrentPen = -1;
    device.SegmentMode = 0;
    device.Definition->PFlags |= kPlotBeziers | kPlotWindingFill;
    device.Definition->MaxSubPolygons = 100;
    device.Definition->MaxPolygonPoints = 10000;
    ASSERT_EQ(InitPenPalette(&device), 1);
    surface_ = std::make_unique<DeviceSurface>(&device, 64, 64);
    TakeOutput();
  }

  PDEV* pdev() { return device_->pdev(); }
  SURFOBJ* surface() { return surface_->so(); }
  DeviceSurface& device_surface() { return *surface_; }

  // What the job received since the last call, decoded, with an encoded segment still open closed first
  // (as the next command or the page end would).
  motor_testing::PrintData TakeDrawing() { return motor_testing::DecodePrintData(TakeClosedOutput()); }
  std::string TakeClosedOutput() {
    EndEncodedPolyline(pdev());
    return TakeOutput();
  }

  // What the job received since the last call, after a flush.
  std::string TakeOutput() {
    return device_->take_output();
  }

 private:
  std::optional<motor_testing::DeviceOnJob> device_;
  std::unique_ptr<DeviceSurface> surface_;
};

}  // namespace vector_testing
