#pragma once
// Painting and owner drawing go to windows' device contexts, which log every drawing call instead of
// drawing pixels (gdi/dc/window_records.h), so that tests can assert what was drawn where.

#include "gdi/dc/window_records.h"
#include "ui/winuser.h"

namespace winplat::ui {

using gdi::clear_drawn_calls;
using gdi::DrawCall;
using gdi::drawn_calls;
using gdi::is_recording_dc;
using gdi::record_draw;

// A window's device context for one painting, valid while it lives.
class WINPLAT_VISIBLE RecordingDC {
 public:
  explicit RecordingDC(HWND window) : handle_(gdi::create_window_dc(window)) {}
  ~RecordingDC() { DeleteDC(handle_); }
  RecordingDC(const RecordingDC&) = delete;
  RecordingDC& operator=(const RecordingDC&) = delete;
  HDC handle() const { return handle_; }

 private:
  HDC handle_;
};

}  // namespace winplat::ui
