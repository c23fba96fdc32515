#pragma once
// Windows' device contexts: the kit has no screen, so a window's context logs every drawing call made on
// it (what, where in logical units as given, the colour and object it used) instead of drawing, and tests
// assert what was drawn where. Memory contexts made compatible with it draw pixels.

#include <string>
#include <vector>

#include "gdi/dc/device_context.h"

namespace winplat::gdi {

struct DrawCall {
  HWND window = nullptr;
  std::string operation;  // the call's name: "TextOut", "FillRect", "BitBlt" ...
  RECT rect{};
  std::u16string text;
  COLORREF color = 0;
  HANDLE object = nullptr;  // the bitmap, brush, icon or palette the call used
  DWORD rop = 0;            // a blit's raster operation
  // DrawText: `rect` is the formatting rectangle and `text` the text as shown (prefixes taken out, an end
  // ellipsis put in); `placed` is the box its lines take there.
  RECT placed{};
  UINT format = 0;  // DrawText's DT_ flags, DrawIconEx's DI_ flags
};

// A device context for painting a window; DeleteDC ends it.
WINPLAT_VISIBLE HDC create_window_dc(HWND window);
// Adds a call to the log when the context is a window's; false otherwise.
WINPLAT_VISIBLE bool record_draw(HDC dc, DrawCall call);
WINPLAT_VISIBLE bool is_recording_dc(HDC dc);
WINPLAT_VISIBLE std::vector<DrawCall> drawn_calls();
WINPLAT_VISIBLE void clear_drawn_calls();

namespace dc {

// Logs a drawing call when the context is a window's and no path bracket is open (the calls of a path
// only add to it); true when it was logged, and the call then draws nothing.
bool record_on_window(const DeviceContext& dc, DrawCall call);
bool record_on_window(const DeviceContext& dc, const char* operation, RECT rect, COLORREF color = 0,
                      HANDLE object = nullptr, std::u16string_view text = {});
// The colours a window's log gives a call: the selected pen's and the selected brush's.
COLORREF pen_color(const DeviceContext& dc);
COLORREF brush_color(const DeviceContext& dc);
// The smallest rectangle around points.
RECT bounds_of_points(const POINT* points, std::size_t count);

}  // namespace dc
}  // namespace winplat::gdi
