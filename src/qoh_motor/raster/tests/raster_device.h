#pragma once
// What the raster tests share: a device on a real spooler job, engine bitmaps as band surfaces, and the
// decoding of the PCL the driver wrote.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "device/pdev.h"
#include "gdi/winddi_calls.h"
#include "testing/device_fixture.h"
#include "testing/machine_root_fixture.h"
#include "testing/pcl_decoder.h"

namespace raster_testing {

class RasterDeviceTest : public winplat::testing::MachineRootTest {
 protected:
  void StartDevice(const motor_testing::DeviceOptions& options) {
    device_.emplace(options);
    device_->take_output();
  }
  void TearDown() override { device_.reset(); }

  PDEV* pdev() { return device_->pdev(); }
  // Everything the job received since the last call, after a flush.
  std::string TakeOutput() {
    return device_->take_output();
  }

 private:
  std::optional<motor_testing::DeviceOnJob> device_;
};

// A top-down 24-bit engine bitmap, locked for the test's lifetime.
class EngineBitmap {
 public:
  EngineBitmap(LONG width, LONG height) {
    handle_ = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{width, height}, 0, BMF_24BPP, BMF_TOPDOWN, nullptr));
    surface_ = handle_ ? EngLockSurface(handle_) : nullptr;
  }
  ~EngineBitmap() {
    if (surface_) EngUnlockSurface(surface_);
    if (handle_) EngDeleteSurface(handle_);
  }
  EngineBitmap(const EngineBitmap&) = delete;
  EngineBitmap& operator=(const EngineBitmap&) = delete;

  SURFOBJ* surface() const { return surface_; }
  std::uint8_t* pixel(LONG x, LONG y) const {
    return static_cast<std::uint8_t*>(surface_->pvScan0) + static_cast<std::int64_t>(y) * surface_->lDelta + 3 * x;
  }

 private:
  HSURF handle_ = nullptr;
  SURFOBJ* surface_ = nullptr;
};

inline motor_testing::RasterDecoder DecodeRaster(const std::string& pcl) {
  motor_testing::RasterDecoder decoder;
  for (const motor_testing::PclCommand& command : motor_testing::ParsePcl(pcl)) decoder.Process(command);
  return decoder;
}

inline std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

}  // namespace raster_testing
