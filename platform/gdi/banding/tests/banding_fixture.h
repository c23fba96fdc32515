#pragma once
// What the banding tests share: the banding fixture driver installed in a fresh machine root, its settings,
// log and page image, and small builders for the engine records a drawing call takes.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/winplat.h"
#include "gdi/engine.h"
#include "testing/machine_root_fixture.h"

namespace banding_test {

namespace fs = std::filesystem;
using winplat::gdi::Brush;
using winplat::gdi::Clip;
using winplat::gdi::Device;
using winplat::gdi::Driver;

// The mix that paints in the brush colour, for foreground and background alike.
inline constexpr MIX kCopyPen = 0x0D0D;

class BandingTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    const fs::path folder = *winplat::map_path(winplat::driver_folder());
    fs::create_directories(folder);
    fs::copy_file(winplat::testing::output_dir() / "fixturebanding.dll", folder / "fixturebanding.dll",
                  fs::copy_options::overwrite_existing);
    // Our own reference keeps the fixture loaded, so its settings hold while the engine loads it.
    module_ = LoadLibraryW((winplat::driver_folder() + u"\\fixturebanding.dll").c_str());
    ASSERT_NE(module_, nullptr);
    log_ = reinterpret_cast<const char* (*)()>(GetProcAddress(module_, "FixtureBandingLog"));
    set_ = reinterpret_cast<void (*)(const char*, LONG)>(GetProcAddress(module_, "FixtureBandingSet"));
    page_ = reinterpret_cast<const BYTE* (*)()>(GetProcAddress(module_, "FixtureBandingPage"));
    reinterpret_cast<void (*)()>(GetProcAddress(module_, "FixtureBandingReset"))();
  }
  void TearDown() override {
    devices_.clear();
    driver_.reset();
    if (module_) FreeLibrary(module_);
  }

  void set(const char* key, LONG value) { set_(key, value); }
  std::string log() const { return log_(); }
  // A new device with the settings made so far; it lives until the test ends.
  Device& new_device() {
    std::string error;
    if (!driver_) driver_ = Driver::load(u"fixturebanding.dll", &error);
    EXPECT_NE(driver_, nullptr) << error;
    devices_.push_back(Device::enable(driver_, nullptr, nullptr, u"Banding", &error));
    EXPECT_NE(devices_.back(), nullptr) << error;
    return *devices_.back();
  }
  // The fixture's page image as device colours 0x00RRGGBB, row by row.
  std::vector<ULONG> page(LONG width, LONG height) const {
    const BYTE* bytes = page_();
    std::vector<ULONG> pixels;
    for (LONG i = 0; i < width * height; ++i)
      pixels.push_back(bytes[3 * i] | static_cast<ULONG>(bytes[3 * i + 1]) << 8 |
                       static_cast<ULONG>(bytes[3 * i + 2]) << 16);
    return pixels;
  }

 private:
  HMODULE module_ = nullptr;
  const char* (*log_)() = nullptr;
  void (*set_)(const char*, LONG) = nullptr;
  const BYTE* (*page_)() = nullptr;
  std::shared_ptr<Driver> driver_;
  std::vector<std::unique_ptr<Device>> devices_;
};

// A solid brush whose device colour (0x00RRGGBB, the BGR palette) is `color`.
inline std::unique_ptr<Brush> solid(ULONG color) {
  auto brush = std::make_unique<Brush>();
  brush->rgb = (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
  brush->obj.iSolidColor = color;
  return brush;
}

inline std::unique_ptr<Clip> region(const std::vector<RECTL>& rects) {
  auto clip = std::make_unique<Clip>();
  winplat::gdi::set_region(*clip, rects);
  return clip;
}

inline std::unique_ptr<Clip> trivial(LONG width, LONG height) {
  auto clip = std::make_unique<Clip>();
  winplat::gdi::set_trivial(*clip, {0, 0, width, height});
  return clip;
}

// A closed polygon through whole-pixel points.
inline std::unique_ptr<winplat::gdi::Path> polygon(const std::vector<POINTL>& points) {
  winplat::gdi::PathBuilder builder;
  builder.move_to({points[0].x * 16, points[0].y * 16});
  for (std::size_t i = 1; i < points.size(); ++i) builder.line_to({points[i].x * 16, points[i].y * 16});
  builder.close_figure();
  return builder.finish();
}

// A 24 bpp top-down engine bitmap whose pixels are given row by row as device colours.
inline HSURF bitmap(LONG width, LONG height, const std::vector<ULONG>& colors) {
  HSURF surface = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{width, height}, 0, BMF_24BPP, BMF_TOPDOWN, nullptr));
  SURFOBJ* so = EngLockSurface(surface);
  for (LONG y = 0; y < height; ++y)
    for (LONG x = 0; x < width; ++x) {
      BYTE* p = static_cast<BYTE*>(so->pvScan0) + y * so->lDelta + 3 * x;
      const ULONG c = colors[static_cast<std::size_t>(y * width + x)];
      p[0] = static_cast<BYTE>(c);
      p[1] = static_cast<BYTE>(c >> 8);
      p[2] = static_cast<BYTE>(c >> 16);
    }
  EngUnlockSurface(so);
  return surface;
}

// Device colours as pictures, one character a pixel: . white, # black, R red, G green, B blue, ? other.
inline std::vector<std::string> picture(const std::vector<ULONG>& pixels, LONG width) {
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (i % static_cast<std::size_t>(width) == 0) rows.emplace_back();
    switch (pixels[i]) {
      case 0xFFFFFF:
        rows.back() += '.';
        break;
      case 0x000000:
        rows.back() += '#';
        break;
      case 0xFF0000:
        rows.back() += 'R';
        break;
      case 0x00FF00:
        rows.back() += 'G';
        break;
      case 0x0000FF:
        rows.back() += 'B';
        break;
      default:
        rows.back() += '?';
        break;
    }
  }
  return rows;
}

}  // namespace banding_test
