#pragma once
// Exact scan conversion of polygons: a pixel is covered when its centre is inside by the fill rule; a
// centre on a left or top edge counts as inside, one on a right or bottom edge as outside. Rows stream
// out in batches, so no shape, however large, needs a mask.

#include <cstdint>
#include <vector>

#include "gdi/coverage/coverage.h"

namespace winplat::gdi {

class PolygonFill {
 public:
  // Points in 1/256 pixel; a polygon closes itself.
  static constexpr std::int64_t kUnit = 256;

  void add_edge(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
  void add_polygon(const std::vector<std::pair<double, double>>& pixels);  // in pixels
  void add_path(const Path& path);  // every figure closed, Béziers flattened

  // Covered spans by FP_ALTERNATEMODE or FP_WINDINGMODE, clipped to the area.
  bool fill(FLONG fill_mode, const ClipArea& area, const SpanSink& sink) const;

 private:
  struct Edge {
    std::int64_t x0, y0, x1, y1;  // y0 < y1
    std::int64_t first_row;       // the rows whose centres it spans: y0 <= row * kUnit < y1
    std::int64_t last_row;
    int direction;  // +1 downward as drawn, -1 upward
  };
  std::vector<Edge> edges_;
};

}  // namespace winplat::gdi
