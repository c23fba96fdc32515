#pragma once
// The outline of a geometric wide line as polygons: a quadrilateral per segment, end caps, joins. The
// work happens in world space, where the pen is a circle of the line's width, and every polygon goes back
// to device space through the transform's linear part, so pens of a skewed or scaled world are ellipses.

#include <vector>

#include "gdi/coverage/polygon_fill.h"

namespace winplat::gdi {

struct Vec {
  double x = 0;
  double y = 0;
};

struct Pen {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1;  // world to device, as in an XFORML
  double half_width = 0;                     // world units
  ULONG cap = ENDCAP_ROUND;
  ULONG join = JOIN_ROUND;
  double miter_limit = 10;

  Vec to_device(Vec w) const { return {m11 * w.x + m21 * w.y, m12 * w.x + m22 * w.y}; }
  Vec to_world(Vec d) const;
  // How far, in device pixels, the outline can reach beyond the line's points.
  double reach() const;
};

// Adds the outline of one polyline (world points) to the fill, all polygons turning the same way so that
// the winding rule unites them. A closed polyline gets a join where it meets its start instead of caps.
void add_stroke(const Pen& pen, const std::vector<Vec>& polyline, bool closed, PolygonFill& fill);

}  // namespace winplat::gdi
