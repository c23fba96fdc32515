// Controls with a position in a range: scroll bars, up-down controls, trackbars and progress bars.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ui/commctrl.h"
#include "ui/control_state.h"
#include "ui/controls.h"

namespace winplat::ui {
namespace {

int clamp_to(const RangeState& state, int pos) {
  return std::clamp(pos, std::min(state.low, state.high), std::max(state.low, state.high));
}

// An up-down control with UDS_SETBUDDYINT shows its position in its buddy (which then reports EN_CHANGE).
void show_in_buddy(const Window& up_down, const RangeState& state) {
  if (!(up_down.style & UDS_SETBUDDYINT) || !state.buddy) return;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, state.base == 16 ? "%X" : "%d", std::abs(state.pos));
  std::string digits = buffer;
  // Decimal positions show thousands separators unless the style says not to.
  if (state.base == 10 && !(up_down.style & UDS_NOTHOUSANDS)) {
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  }
  digits = (state.pos < 0 ? "-" : "") + std::string(state.base == 16 ? "0x" : "") + digits;
  const std::u16string text(digits.begin(), digits.end());
  SetWindowTextW(state.buddy, text.c_str());
}

// The position an up-down control reports: read back from its buddy when it shows its value there.
int read_position(const Window& up_down, RangeState& state, bool& error) {
  error = false;
  if (!(up_down.style & UDS_SETBUDDYINT) || !state.buddy) return state.pos;
  WCHAR text[64] = {};
  GetWindowTextW(state.buddy, text, 64);
  std::u16string digits;
  for (const WCHAR* c = text; *c; ++c) {
    if (*c != u',' && *c != u'.' && *c != u' ') digits += *c;
  }
  long long value = 0;
  bool negative = false;
  std::size_t at = 0;
  if (!digits.empty() && digits[0] == u'-') {
    negative = true;
    at = 1;
  }
  const bool hex = state.base == 16;
  if (hex && digits.compare(at, 2, u"0x") == 0) at += 2;
  if (at == digits.size()) {
    error = true;
    return state.pos;
  }
  for (; at < digits.size(); ++at) {
    const char16_t c = digits[at];
    int digit = -1;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    if (hex && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    if (hex && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    if (digit < 0 || value > 0x7FFFFFFF) {
      error = true;
      return state.pos;
    }
    value = value * state.base + digit;
  }
  const int parsed = static_cast<int>(negative ? -value : value);
  if (parsed != clamp_to(state, parsed)) {
    error = true;
    return clamp_to(state, parsed);
  }
  state.pos = parsed;
  return parsed;
}

}  // namespace

LRESULT CALLBACK scroll_bar_proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto window = find_window(handle);
  auto& state = window->state_as<RangeState>();
  switch (message) {
    case SBM_SETRANGE:
      state.low = static_cast<int>(wparam);
      state.high = static_cast<int>(lparam);
      state.pos = clamp_to(state, state.pos);
      return TRUE;
    case SBM_GETRANGE:
      if (wparam) *reinterpret_cast<int*>(wparam) = state.low;
      if (lparam) *reinterpret_cast<int*>(lparam) = state.high;
      return 0;
    case SBM_SETPOS: {
      const int previous = state.pos;
      state.pos = clamp_to(state, static_cast<int>(wparam));
      return previous;
    }
    case SBM_GETPOS:
      return state.pos;
    default:
      return DefWindowProcW(handle, message, wparam, lparam);
  }
}

LRESULT CALLBACK up_down_proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto window = find_window(handle);
  auto& state = window->state_as<RangeState>();
  switch (message) {
    case WM_CREATE:
      // The default range runs from 100 down to 0.
      state.low = 100;
      state.high = 0;
      if (window->style & UDS_AUTOBUDDY) state.buddy = GetWindow(handle, GW_HWNDPREV);
      return 0;
    case UDM_SETRANGE:
      state.high = static_cast<SHORT>(LOWORD(lparam));
      state.low = static_cast<SHORT>(HIWORD(lparam));
      return 0;
    case UDM_GETRANGE:
      return MAKELRESULT(state.high, state.low);
    case UDM_SETRANGE32:
      state.low = static_cast<int>(wparam);
      state.high = static_cast<int>(lparam);
      return 0;
    case UDM_GETRANGE32:
      if (wparam) *reinterpret_cast<int*>(wparam) = state.low;
      if (lparam) *reinterpret_cast<int*>(lparam) = state.high;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      const int previous = state.pos;
      const int requested = message == UDM_SETPOS ? static_cast<SHORT>(LOWORD(lparam)) : static_cast<int>(lparam);
      state.pos = clamp_to(state, requested);
      show_in_buddy(*window, state);
      return previous;
    }
    case UDM_GETPOS: {
      bool error = false;
      const int pos = read_position(*window, state, error);
      return MAKELRESULT(pos, error ? 1 : 0);
    }
    case UDM_GETPOS32: {
      bool error = false;
      const int pos = read_position(*window, state, error);
      if (lparam) *reinterpret_cast<BOOL*>(lparam) = error ? TRUE : FALSE;
      return pos;
    }
    case UDM_SETBUDDY: {
      const HWND previous = state.buddy;
      state.buddy = reinterpret_cast<HWND>(wparam);
      return reinterpret_cast<LRESULT>(previous);
    }
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(state.buddy);
    case UDM_SETBASE: {
      if (wparam != 10 && wparam != 16) return 0;
      const int previous = state.base;
      state.base = static_cast<int>(wparam);
      return previous;
    }
    case UDM_GETBASE:
      return state.base;
    default:
      return DefWindowProcW(handle, message, wparam, lparam);
  }
}

LRESULT CALLBACK trackbar_proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto window = find_window(handle);
  auto& state = window->state_as<RangeState>();
  switch (message) {
    case TBM_GETPOS:
      return state.pos;
    case TBM_SETPOS:
      state.pos = clamp_to(state, static_cast<int>(lparam));
      return 0;
    case TBM_GETRANGEMIN:
      return state.low;
    case TBM_GETRANGEMAX:
      return state.high;
    case TBM_SETRANGE:
      state.low = static_cast<SHORT>(LOWORD(lparam));
      state.high = static_cast<SHORT>(HIWORD(lparam));
      state.pos = clamp_to(state, state.pos);
      return 0;
    case TBM_SETRANGEMIN:
      state.low = static_cast<int>(lparam);
      state.pos = clamp_to(state, state.pos);
      return 0;
    case TBM_SETRANGEMAX:
      state.high = static_cast<int>(lparam);
      state.pos = clamp_to(state, state.pos);
      return 0;
    case TBM_SETTICFREQ:
      state.tic_frequency = static_cast<int>(wparam);
      return 0;
    case TBM_SETPAGESIZE: {
      const int previous = state.page_size;
      state.page_size = static_cast<int>(lparam);
      return previous;
    }
    case TBM_GETPAGESIZE:
      return state.page_size;
    case TBM_SETLINESIZE: {
      const int previous = state.line_size;
      state.line_size = static_cast<int>(lparam);
      return previous;
    }
    case TBM_GETLINESIZE:
      return state.line_size;
    default:
      return DefWindowProcW(handle, message, wparam, lparam);
  }
}

LRESULT CALLBACK progress_proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto window = find_window(handle);
  auto& state = window->state_as<RangeState>();
  switch (message) {
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      const LRESULT previous = MAKELRESULT(state.low, state.high);
      state.low = message == PBM_SETRANGE ? LOWORD(lparam) : static_cast<int>(wparam);
      state.high = message == PBM_SETRANGE ? HIWORD(lparam) : static_cast<int>(lparam);
      state.pos = clamp_to(state, state.pos);
      return previous;
    }
    case PBM_GETRANGE:
      if (lparam) *reinterpret_cast<PBRANGE*>(lparam) = {state.low, state.high};
      return wparam ? state.low : state.high;
    case PBM_SETPOS:
    case PBM_DELTAPOS: {
      const int previous = state.pos;
      state.pos = clamp_to(state, message == PBM_SETPOS ? static_cast<int>(wparam) : state.pos + static_cast<int>(wparam));
      return previous;
    }
    case PBM_SETSTEP: {
      const int previous = state.step;
      state.step = static_cast<int>(wparam);
      return previous;
    }
    case PBM_STEPIT: {
      // Stepping past the end starts again from the beginning.
      const int previous = state.pos;
      state.pos += state.step;
      if (state.pos > state.high) state.pos = state.low + (state.pos - state.high);
      state.pos = clamp_to(state, state.pos);
      return previous;
    }
    case PBM_GETPOS:
      return state.pos;
    case PBM_SETBARCOLOR:
    case PBM_SETBKCOLOR: {
      COLORREF& colour = message == PBM_SETBARCOLOR ? state.bar_colour : state.back_colour;
      const COLORREF previous = colour;
      colour = static_cast<COLORREF>(lparam);
      return previous;
    }
    case PBM_GETBARCOLOR:
      return state.bar_colour;
    case PBM_GETBKCOLOR:
      return state.back_colour;
    default:
      return DefWindowProcW(handle, message, wparam, lparam);
  }
}

}  // namespace winplat::ui
