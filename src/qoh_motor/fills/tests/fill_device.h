#pragma once
// A vector-mode device on a real spooler job for the fill tests, with the page's HP-GL/2 state unknown (as
// after a page start) and the pen palette initialised, plus engine brushes the driver realizes on demand.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/pdev.h"
#include "fills/fills.h"
#include "fills/realized_brush.h"
#include "flow/document_flow.h"
#include "gdi/engine_objects.h"
#include "testing/device_fixture.h"
#include "testing/engine_bitmap.h"
#include "print_decoders/hpgl_decoder.h"
#include "testing/machine_root_fixture.h"

namespace fills_testing {

// Device colours: blue in the low byte.
inline constexpr std::uint32_t kDeviceBlack = 0x000000;
inline constexpr std::uint32_t kDeviceWhite = 0xFFFFFF;
inline constexpr std::uint32_t kDeviceRed = 0xFF0000;
inline constexpr std::uint32_t kDeviceGreen = 0x00FF00;
inline constexpr std::uint32_t kDeviceBlue = 0x0000FF;
inline constexpr std::uint32_t kDeviceGrey = 0x808080;

// A locked engine bitmap, deleted with the object.
using motor_testing::EngineBitmap;

// An engine brush whose pattern the driver realizes when it is first asked for.
class PatternBrush {
 public:
  // A 24-bit pattern of device colours, without colour translation.
  PatternBrush(SURFOBJ* target, LONG width, LONG height, const std::function<std::uint32_t(LONG, LONG)>& colour);
  // A pattern surface of the caller (hatch surfaces, one-bit patterns) translated through a two-colour palette
  // {background, foreground} given as device colours; `hatch` as the engine passes it.
  PatternBrush(SURFOBJ* target, HSURF pattern, std::uint32_t background, std::uint32_t foreground, ULONG hatch);
  ~PatternBrush();
  PatternBrush(const PatternBrush&) = delete;
  PatternBrush& operator=(const PatternBrush&) = delete;

  BRUSHOBJ* obj() { return &brush_.obj; }
  // The realization, asked of the engine (which calls the driver) when there is none yet.
  RealizedBrush* Realized();

 private:
  winplat::gdi::Brush brush_;
  std::unique_ptr<EngineBitmap> own_pattern_;
  HPALETTE source_palette_ = nullptr;
  HPALETTE device_palette_ = nullptr;
  std::unique_ptr<winplat::gdi::Xlate> xlate_;
};

// A solid brush of a device colour.
struct SolidBrush {
  explicit SolidBrush(std::uint32_t colour) { brush.obj.iSolidColor = colour; }
  BRUSHOBJ* obj() { return &brush.obj; }
  winplat::gdi::Brush brush;
};

class FillDeviceTest : public winplat::testing::MachineRootTest {
 protected:
  void TearDown() override;
  // A device at a page start with a fresh pen palette; its output so far is taken. Only the resolution and
  // the colour of the options count for a test's second and later devices.
  void StartDevice(const motor_testing::DeviceOptions& options = {});
  void StartDevice(std::uint32_t resolution, bool colour);
  PDEV* pdev() { return device_->pdev(); }
  // The surface the engine hands the driver: an engine bitmap whose driver handle is the device.
  SURFOBJ* target() { return target_->so(); }
  // What the job received since the last call, after a flush.
  std::string TakeOutput();
  // The same decoded: each command as its mnemonic and parameters.
  std::vector<std::string> TakeCommands() { return motor_testing::DecodePrintData(TakeOutput()).Sequence(); }

 private:
  void Reconfigure(const motor_testing::DeviceOptions& options);

  std::optional<motor_testing::DeviceOnJob> device_;
  DriverDevMode initial_devmode_{};
  PlotterDefinition initial_definition_{};
  std::unique_ptr<EngineBitmap> target_;
};

namespace detail {

// A palette entry (red in the low byte) for a device colour (blue in the low byte).
inline ULONG EntryOf(std::uint32_t device_colour) {
  return ((device_colour & 0xFF) << 16) | (device_colour & 0xFF00) | ((device_colour >> 16) & 0xFF);
}

}  // namespace detail

inline PatternBrush::PatternBrush(SURFOBJ* target, LONG width, LONG height,
                                  const std::function<std::uint32_t(LONG, LONG)>& colour) {
  own_pattern_ = std::make_unique<EngineBitmap>(width, height, BMF_24BPP);
  for (LONG y = 0; y < height; ++y) {
    for (LONG x = 0; x < width; ++x) own_pattern_->Set(x, y, colour(x, y));
  }
  brush_.obj.iSolidColor = 0xFFFFFFFFu;
  brush_.realize = DrvRealizeBrush;
  brush_.target = target;
  brush_.pattern = own_pattern_->handle();
}

inline PatternBrush::PatternBrush(SURFOBJ* target, HSURF pattern, std::uint32_t background, std::uint32_t foreground,
                                  ULONG hatch) {
  ULONG entries[2] = {detail::EntryOf(background), detail::EntryOf(foreground)};
  source_palette_ = EngCreatePalette(PAL_INDEXED, 2, entries, 0, 0, 0);
  device_palette_ = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
  xlate_ = winplat::gdi::make_xlate(winplat::gdi::palette_object(source_palette_),
                                    winplat::gdi::palette_object(device_palette_));
  brush_.obj.iSolidColor = 0xFFFFFFFFu;
  brush_.realize = DrvRealizeBrush;
  brush_.target = target;
  brush_.pattern = pattern;
  brush_.xlate = &xlate_->obj;
  brush_.hatch = hatch;
}

inline PatternBrush::~PatternBrush() {
  if (source_palette_) EngDeletePalette(source_palette_);
  if (device_palette_) EngDeletePalette(device_palette_);
}

inline RealizedBrush* PatternBrush::Realized() {
  return static_cast<RealizedBrush*>(BRUSHOBJ_pvGetRbrush(&brush_.obj));
}

inline void FillDeviceTest::TearDown() {
  target_.reset();
  device_.reset();
}

inline void FillDeviceTest::StartDevice(const motor_testing::DeviceOptions& options) {
  if (!device_) {
    device_.emplace(options);
    initial_devmode_ = pdev()->DevMode;
    initial_definition_ = pdev()->DefinitionBlock;
  } else {
    Reconfigure(options);
  }
  PDEV& device = *pdev();
  // Nothing of the page's HP-GL/2 state is known yet.
  ResetPageState(&device);
  device.CurrentPen = -1;
  ASSERT_EQ(InitPenPalette(&device), 1);
  if (!target_) target_ = std::make_unique<EngineBitmap>(16, 16, BMF_24BPP);
  target()->dhpdev = reinterpret_cast<DHPDEV>(&device);
  TakeOutput();
}

// The job's printer exists once per machine root, so a test's further devices are the first one set up again.
inline void FillDeviceTest::Reconfigure(const motor_testing::DeviceOptions& options) {
  PDEV& device = *pdev();
  DeleteHatchSurfaces(&device);
  device.DevMode = initial_devmode_;
  device.DefinitionBlock = initial_definition_;
  device.DevMode.dmPublic.dmColor = static_cast<short>(options.colour ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME);
  device.DevMode.Resolution = static_cast<std::uint16_t>(options.resolution);
  device.Resolution = options.resolution;
  device.RasterStateRecord.ScratchFormat = options.colour ? BMF_4BPP : BMF_1BPP;
}

inline void FillDeviceTest::StartDevice(std::uint32_t resolution, bool colour) {
  motor_testing::DeviceOptions options;
  options.resolution = resolution;
  options.colour = colour;
  StartDevice(options);
}

inline std::string FillDeviceTest::TakeOutput() {
  return device_->take_output();
}

}  // namespace fills_testing
