#pragma once
// A device on a real spooler job for the output layer's tests, with the HP-GL/2 state set to a known
// "nothing sent yet" so that each test sees exactly what its writers put out.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "device/pdev.h"
#include "output/output_stream.h"
#include "testing/device_fixture.h"
#include "testing/machine_root_fixture.h"

namespace output_testing {

// The ends of the 32-bit range of the number encoders.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

class OutputDeviceTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    device_.emplace();
    PDEV& pdev = *device_->pdev();
    pdev.Flags &= ~(kPixelPlacementZero | kInputWindowSet | kTransparentModeOn);
    pdev.Definition->PFlags &= ~kPlotPixelPlacement;
    pdev.SegmentMode = 0;
    pdev.PenIsDown = 0;
    pdev.CurrentX = pdev.CurrentY = 0;
    pdev.MergeMode = -1;
    pdev.FillTypeState = -1;
    pdev.MinWindowSize = 0;
    pdev.RasterGraphicsOn = 0;
    for (auto& edge : pdev.InputWindow) edge = 0;
    baseline_ = device_->output().size();
  }
  void TearDown() override { device_.reset(); }

  PDEV* pdev() { return device_->pdev(); }
  motor_testing::DeviceOnJob& device() { return *device_; }
  // Everything the job received from the test's own writes, after a flush.
  std::string Output() { return device_->output(baseline_); }
  // Only the bytes the job received without a flush.
  std::string Spooled() const { return device_->spooled(baseline_); }
  // As Output, and what is taken is not seen again.
  std::string TakeOutput() {
    std::string fresh = Output();
    baseline_ += fresh.size();
    return fresh;
  }

 private:
  std::optional<motor_testing::DeviceOnJob> device_;
  std::size_t baseline_ = 0;
};

inline std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

}  // namespace output_testing
