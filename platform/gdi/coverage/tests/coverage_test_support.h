#pragma once
// Helpers of the coverage tests: paths from point lists, clip areas, and spans drawn as ASCII art
// ('#' covered, '.' not) for comparison with hand-made masks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi/coverage/coverage.h"

namespace coverage_test {

using winplat::gdi::ClipArea;
using winplat::gdi::Path;
using winplat::gdi::PathBuilder;
using winplat::gdi::Span;

// Points in whole pixels.
struct Pt {
  double x;
  double y;
};
inline POINTFIX fix(Pt p) { return {static_cast<FIX>(p.x * 16), static_cast<FIX>(p.y * 16)}; }

// One figure per list; `closed` closes each.
inline std::unique_ptr<Path> polygon(const std::vector<std::vector<Pt>>& figures, bool closed = true) {
  PathBuilder builder;
  for (const auto& figure : figures) {
    builder.move_to(fix(figure.front()));
    for (std::size_t i = 1; i < figure.size(); ++i) builder.line_to(fix(figure[i]));
    if (closed) builder.close_figure();
  }
  return builder.finish();
}

inline ClipArea area_of(std::vector<RECTL> rects) {
  winplat::gdi::Clip clip;
  winplat::gdi::set_region(clip, rects);
  return winplat::gdi::clip_area(RECTL{0, 0, 1000, 1000}, &clip);
}
inline ClipArea whole(LONG width, LONG height) { return area_of({RECTL{0, 0, width, height}}); }

// A picture as rows of characters, one a pixel.
using Art = std::vector<std::string>;

// Rows of '#' and '.' for a width x height window at the origin; fails on spans outside it.
inline Art art(const std::vector<Span>& spans, LONG width, LONG height) {
  std::vector<std::string> rows(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.'));
  for (const Span& s : spans) {
    for (LONG x = s.left; x < s.right; ++x) {
      if (s.y < 0 || s.y >= height || x < 0 || x >= width) {
        ADD_FAILURE() << "pixel outside the window: " << x << "," << s.y;
        continue;
      }
      char& c = rows[static_cast<std::size_t>(s.y)][static_cast<std::size_t>(x)];
      if (c == '#') ADD_FAILURE() << "pixel twice: " << x << "," << s.y;
      c = '#';
    }
  }
  return rows;
}

// A sink that keeps every span and checks the batch rules (sorted, not overlapping).
struct Collected {
  std::vector<Span> spans;
  winplat::gdi::SpanSink sink() {
    return [this](const std::vector<Span>& batch) {
      for (std::size_t i = 1; i < batch.size(); ++i) {
        const Span& a = batch[i - 1];
        const Span& b = batch[i];
        EXPECT_TRUE(a.y < b.y || (a.y == b.y && a.right <= b.left)) << "batch not sorted at " << i;
      }
      spans.insert(spans.end(), batch.begin(), batch.end());
      return true;
    };
  }
};

}  // namespace coverage_test
