/*
 * Puts buffered vectors and rendition clips on the printer DC that adopt_dc owns; DcPoint maps kit
 * points onto that DC.
 */
#include "cad/gdi_common.h"

#include <cmath>

bool HT_Output_Buffer::flush(HDC dc) {
  bool drawn = true;
  // Lines under two points are skipped, and a failed Polyline does not stop the rest; all lines
  // are forgotten either way.
  for (const Line& line : pending_)
    if (line.points.size() >= 2 && !::Polyline(dc, line.points.data(), static_cast<int>(line.points.size())))
      drawn = false;
  pending_.clear();
  return drawn;
}

GDI_Common::GDI_Common() : errors_(new HT_Error_Handler) {}

GDI_Common::~GDI_Common() { adopt_dc(nullptr); }

void GDI_Common::adopt_dc(HDC dc) {
  if (dc_) DeleteDC(dc_);
  dc_ = dc;
  // The current rendition and the buffer belong to the old DC, so both are dropped.
  current_ = nullptr;
  buffer_.reset();
}

// With a VERTRES of 6600, kit y 0 becomes DC y 6599, the bottom row.
int GDI_Common::yFudge() const { return dc_ ? GetDeviceCaps(dc_, VERTRES) - 1 : 0; }

bool GDI_Common::flush_output_buffer() { return dc_ ? buffer_.flush(dc_) : (buffer_.reset(), false); }

void GDI_Common::make_rendition_current(const HT_Rendition* rendition) {
  if (rendition == current_ || !dc_) return;
  current_ = rendition;
  if (!rendition || !rendition->has_clip_polygon()) {
    SelectClipRgn(dc_, nullptr);
    return;
  }
  // Every polygon of the clip is a part of the clip region.
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  std::size_t first = 0;
  for (int size : rendition->polygon_sizes) {
    // Stops at the first polygon with fewer than three points or one that runs past clip_points;
    // sizes {4, 3} take points 0-3, then 4-6.
    if (size < 3 || first + static_cast<std::size_t>(size) > rendition->clip_points.size()) break;
    std::vector<POINT> points;
    for (int i = 0; i < size; ++i) points.push_back(DcPoint(*this, rendition->clip_points[first + i]));
    HRGN part = CreatePolygonRgn(points.data(), size, ALTERNATE);
    CombineRgn(clip, clip, part, RGN_OR);
    DeleteObject(part);
    first += static_cast<std::size_t>(size);
  }
  SelectClipRgn(dc_, clip);
  // SelectClipRgn keeps its own copy of the region, so the combined region can be deleted here.
  DeleteObject(clip);
}

POINT DcPoint(const GDI_Common& device, HT_Point point) {
  return {static_cast<LONG>(point.x), static_cast<LONG>(device.yFudge() - static_cast<LONG>(point.y))};
}
