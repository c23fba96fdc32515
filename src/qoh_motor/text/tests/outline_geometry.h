#pragma once
// Glyph outlines as FreeType gives them, placed in device units, and the points HP-GL/2 output drew.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstdint>
#include <vector>

#include "print_decoders/hpgl_decoder.h"

namespace text_testing {

struct DevicePoint {
  double x = 0;
  double y = 0;
};

// The on-curve points and the cubic control points of outlines (quadratic segments raised to cubics).
struct OutlinePoints {
  std::vector<DevicePoint> vertices;
  std::vector<DevicePoint> controls;
};

// Glyph `glyph` of the face (unhinted, as outlines are fetched) with its origin at `origin` (y down).
inline void AddGlyphOutline(FT_Face face, FT_UInt glyph, DevicePoint origin, OutlinePoints* into) {
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return;
  struct Walk {
    DevicePoint origin;
    OutlinePoints* into;
    FT_Vector last{};
    DevicePoint Place(const FT_Vector& v) const {
      return {origin.x + static_cast<double>(v.x) / 64, origin.y - static_cast<double>(v.y) / 64};
    }
    void Vertex(const FT_Vector* v) {
      into->vertices.push_back(Place(*v));
      last = *v;
    }
  } walk{origin, into};
  FT_Outline_Funcs funcs{};
  funcs.move_to = [](const FT_Vector* to, void* user) {
    static_cast<Walk*>(user)->Vertex(to);
    return 0;
  };
  funcs.line_to = funcs.move_to;
  funcs.conic_to = [](const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* w = static_cast<Walk*>(user);
    const DevicePoint from = w->Place(w->last), c = w->Place(*control), end = w->Place(*to);
    w->into->controls.push_back({from.x + 2 * (c.x - from.x) / 3, from.y + 2 * (c.y - from.y) / 3});
    w->into->controls.push_back({end.x + 2 * (c.x - end.x) / 3, end.y + 2 * (c.y - end.y) / 3});
    w->Vertex(to);
    return 0;
  };
  funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* w = static_cast<Walk*>(user);
    w->into->controls.push_back(w->Place(*c1));
    w->into->controls.push_back(w->Place(*c2));
    w->Vertex(to);
    return 0;
  };
  FT_Outline_Decompose(&face->glyph->outline, &funcs, &walk);
}

// What the decoded HP-GL/2 drew: polyline points and curve ends as vertices, curve controls as controls.
inline OutlinePoints DrawnPoints(const motor_testing::PrintData& data) {
  OutlinePoints drawn;
  const auto add = [](std::vector<DevicePoint>& to, const motor_testing::HpglPoint& p) {
    to.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
  };
  for (const auto& polyline : data.polylines)
    for (const auto& p : polyline.points) add(drawn.vertices, p);
  for (const auto& curve : data.curves) {
    add(drawn.vertices, curve.start);
    add(drawn.vertices, curve.end);
    add(drawn.controls, curve.controls[0]);
    add(drawn.controls, curve.controls[1]);
  }
  return drawn;
}

// Every point of `points` lies within `tolerance` of some point of `near`; answers the first that does not.
inline bool AllNear(const std::vector<DevicePoint>& points, const std::vector<DevicePoint>& near, double tolerance,
                    DevicePoint* stray) {
  for (const DevicePoint& p : points) {
    bool found = false;
    for (const DevicePoint& q : near) {
      if (std::fabs(p.x - q.x) <= tolerance && std::fabs(p.y - q.y) <= tolerance) {
        found = true;
        break;
      }
    }
    if (!found) {
      *stray = p;
      return false;
    }
  }
  return true;
}

}  // namespace text_testing
