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
#include "testing/engine_bitmap.h"
#include "testing/machine_root_fixture.h"
#include "print_decoders/pcl_decoder.h"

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
using motor_testing::EngineBitmap;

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
