/*
 * Builds engine bitmaps for tests from rows of characters and turns them back into rows, mapping
 * characters to device values through a Legend. TestBitmap creates and locks the surface and frees
 * it on destruction. load writes characters through the bitmap's pixel view, and rows reads every
 * pixel back through the same view. hex_legend and colour_legend supply the legends the tests use.
 */
#pragma once
// Engine bitmaps for pixel tests, written and read as rows of characters: each character stands for
// one device value through a legend (hex digits by default: '0'-'9', 'a'-'f').

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "gdi/engine_objects.h"
#include "gdi/raster/pixels.h"
#include "gdi/winddi.h"

namespace raster_test {

using Rows = std::vector<std::string>;

struct Legend {
  std::map<char, ULONG> values;

  ULONG value(char c) const {
    auto it = values.find(c);
    // A character with no value fails the test but still yields 0, so loading carries on and every
    // bad character gets reported.
    EXPECT_NE(it, values.end()) << "no value for '" << c << "'";
    return it == values.end() ? 0 : it->second;
  }
  char character(ULONG v) const {
    // The reverse lookup is linear and returns the first character in map order for a value. A
    // value no character has prints as '?', which makes an unexpected pixel visible in a failed
    // comparison.
    for (const auto& [c, value] : values)
      if (value == v) return c;
    return '?';
  }
};

inline const Legend& hex_legend() {
  static const Legend legend = [] {
    Legend l;
    // The index picks the matching digit character, so 'a' maps to 10 and 'f' to 15.
    for (ULONG i = 0; i < 16; ++i) l.values["0123456789abcdef"[i]] = i;
    return l;
  }();
  return legend;
}

// 24 bpp device values with blue in the low byte.
inline const Legend& colour_legend() {
  static const Legend legend{{{'.', 0xFFFFFF}, {'#', 0x000000}, {'r', 0xFF0000}, {'g', 0x00FF00}, {'b', 0x0000FF},
                              {'y', 0xFFFF00}, {'c', 0x00FFFF}, {'m', 0xFF00FF}, {'h', 0x808080}}};
  return legend;
}

class TestBitmap {
 public:
  TestBitmap(ULONG format, LONG width, LONG height, bool top_down = true) {
    handle_ = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{width, height}, 0, format, top_down ? BMF_TOPDOWN : 0,
                                                      nullptr));
    so_ = EngLockSurface(handle_);
  }
  // The width comes from the first row, so rows must not be empty. Any row shorter than the first
  // leaves the rest of its line as created.
  TestBitmap(ULONG format, const Rows& rows, const Legend& legend = hex_legend(), bool top_down = true)
      : TestBitmap(format, static_cast<LONG>(rows.front().size()), static_cast<LONG>(rows.size()), top_down) {
    load(rows, legend);
  }
  // Unlocks before deleting, the reverse of construction.
  ~TestBitmap() {
    EngUnlockSurface(so_);
    EngDeleteSurface(handle_);
  }
  TestBitmap(const TestBitmap&) = delete;
  TestBitmap& operator=(const TestBitmap&) = delete;

  SURFOBJ* so() const { return so_; }
  HSURF handle() const { return handle_; }
  winplat::gdi::raster::PixelView view() const { return *winplat::gdi::raster::pixel_view(so_); }

  void load(const Rows& rows, const Legend& legend = hex_legend()) const {
    for (LONG y = 0; y < static_cast<LONG>(rows.size()); ++y)
      for (LONG x = 0; x < static_cast<LONG>(rows[y].size()); ++x) view().set(x, y, legend.value(rows[y][x]));
  }
  // Rows are read through the pixel view from y = 0 down. The tests expect the same rows for
  // top-down and bottom-up bitmaps.
  Rows rows(const Legend& legend = hex_legend()) const {
    Rows result;
    for (LONG y = 0; y < so_->sizlBitmap.cy; ++y) {
      std::string row;
      for (LONG x = 0; x < so_->sizlBitmap.cx; ++x) row += legend.character(view().get(x, y));
      result.push_back(row);
    }
    return result;
  }

 private:
  HSURF handle_ = nullptr;
  SURFOBJ* so_ = nullptr;
};

}  // namespace raster_test
