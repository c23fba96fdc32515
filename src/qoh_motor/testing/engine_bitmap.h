#pragma once
// An engine bitmap for tests, top-down and locked for its lifetime, with its pixels at hand.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>

#include "gdi/winddi_calls.h"

namespace motor_testing {

class EngineBitmap {
 public:
  EngineBitmap(LONG width, LONG height, ULONG format = BMF_24BPP) {
    handle_ = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{width, height}, 0, format, BMF_TOPDOWN, nullptr));
    so_ = handle_ != nullptr ? EngLockSurface(handle_) : nullptr;
    if (so_ == nullptr) ADD_FAILURE() << "engine bitmap " << width << "x" << height << " cannot be made";
  }
  ~EngineBitmap() {
    if (so_ != nullptr) EngUnlockSurface(so_);
    if (handle_ != nullptr) EngDeleteSurface(handle_);
  }
  EngineBitmap(const EngineBitmap&) = delete;
  EngineBitmap& operator=(const EngineBitmap&) = delete;

  SURFOBJ* so() const { return so_; }
  HSURF handle() const { return handle_; }
  std::uint8_t* Row(LONG y) const { return static_cast<std::uint8_t*>(so_->pvScan0) + y * so_->lDelta; }
  // The three bytes (blue, green, red) of a 24-bit pixel.
  std::uint8_t* Pixel(LONG x, LONG y) const { return Row(y) + 3 * x; }
  // A 24-bit pixel as red, green, blue.
  std::array<std::uint8_t, 3> At(LONG x, LONG y) const {
    const std::uint8_t* p = Pixel(x, y);
    return {p[2], p[1], p[0]};
  }
  // One pixel: an index for paletted formats, a device colour 0xRRGGBB at 24 bits.
  void Set(LONG x, LONG y, std::uint32_t value) {
    std::uint8_t* row = Row(y);
    switch (so_->iBitmapFormat) {
      case BMF_24BPP:
        row[3 * x] = static_cast<std::uint8_t>(value);
        row[3 * x + 1] = static_cast<std::uint8_t>(value >> 8);
        row[3 * x + 2] = static_cast<std::uint8_t>(value >> 16);
        break;
      case BMF_8BPP:
        row[x] = static_cast<std::uint8_t>(value);
        break;
      case BMF_4BPP: {
        const int shift = x % 2 == 0 ? 4 : 0;
        row[x / 2] = static_cast<std::uint8_t>((row[x / 2] & ~(0xF << shift)) | (value & 0xF) << shift);
        break;
      }
      default: {
        const int bit = 7 - x % 8;
        row[x / 8] = static_cast<std::uint8_t>((row[x / 8] & ~(1 << bit)) | (value & 1) << bit);
      }
    }
  }
  // Every pixel set to value(x, y).
  void Paint(const std::function<std::uint32_t(LONG, LONG)>& value) {
    for (LONG y = 0; y < so_->sizlBitmap.cy; ++y)
      for (LONG x = 0; x < so_->sizlBitmap.cx; ++x) Set(x, y, value(x, y));
  }

 private:
  HSURF handle_ = nullptr;
  SURFOBJ* so_ = nullptr;
};

}  // namespace motor_testing
