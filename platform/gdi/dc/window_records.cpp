// The log of drawing calls made on windows' device contexts.

#include "gdi/dc/window_records.h"

#include <algorithm>
#include <mutex>

#include "gdi/dc/logical_palettes.h"

namespace winplat::gdi {
namespace {

struct Log {
  std::mutex lock;
  std::vector<DrawCall> calls;
};

Log& log() {
  static Log instance;
  return instance;
}

std::shared_ptr<dc::DeviceContext> window_dc_of(HDC hdc) {
  auto dc = lookup_gdi_object_as<dc::DeviceContext>(hdc);
  return dc && dc->window ? dc : nullptr;
}

void append(DrawCall call) {
  Log& l = log();
  std::lock_guard guard(l.lock);
  l.calls.push_back(std::move(call));
}

}  // namespace

HDC create_window_dc(HWND window) {
  auto dc = std::make_shared<dc::DeviceContext>();
  dc->window = window;
  return dc::enter_dc(std::move(dc));
}

bool record_draw(HDC hdc, DrawCall call) {
  const auto dc = window_dc_of(hdc);
  if (!dc) return false;
  call.window = dc->window;
  append(std::move(call));
  return true;
}

bool is_recording_dc(HDC hdc) { return window_dc_of(hdc) != nullptr; }

std::vector<DrawCall> drawn_calls() {
  Log& l = log();
  std::lock_guard guard(l.lock);
  return l.calls;
}

void clear_drawn_calls() {
  Log& l = log();
  std::lock_guard guard(l.lock);
  l.calls.clear();
}

namespace dc {

bool record_on_window(const DeviceContext& dc, DrawCall call) {
  if (!dc.window || dc.path_state == DeviceContext::PathState::open) return false;
  call.window = dc.window;
  append(std::move(call));
  return true;
}

bool record_on_window(const DeviceContext& dc, const char* operation, RECT rect, COLORREF color, HANDLE object,
                      std::u16string_view text) {
  DrawCall call;
  call.operation = operation;
  call.rect = rect;
  call.text = text;
  call.color = color;
  call.object = object;
  return record_on_window(dc, std::move(call));
}

COLORREF pen_color(const DeviceContext& dc) {
  const auto pen = std::dynamic_pointer_cast<PenObject>(dc.state.pen.object);
  return pen ? resolve_color(dc, pen->color) : 0;
}

COLORREF brush_color(const DeviceContext& dc) {
  const auto brush = std::dynamic_pointer_cast<BrushObject>(dc.state.brush.object);
  return brush ? resolve_color(dc, brush->color) : 0;
}

RECT bounds_of_points(const POINT* points, std::size_t count) {
  if (!points || count == 0) return RECT{};
  RECT r{points[0].x, points[0].y, points[0].x, points[0].y};
  for (std::size_t i = 1; i < count; ++i) {
    r.left = std::min(r.left, points[i].x);
    r.top = std::min(r.top, points[i].y);
    r.right = std::max(r.right, points[i].x);
    r.bottom = std::max(r.bottom, points[i].y);
  }
  return r;
}

}  // namespace dc
}  // namespace winplat::gdi
