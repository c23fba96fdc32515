#pragma once
// The recording device context: painting and owner drawing go to a log of calls instead of pixels, so
// that tests can assert what was drawn where. Its handles are the kit's own.

#include <string>
#include <vector>

#include "ui/winuser.h"

namespace winplat::ui {

struct DrawCall {
  HWND window = nullptr;
  std::string operation;  // "TextOut", "FillRect", "DrawIcon" ...
  RECT rect{};
  std::u16string text;
  COLORREF color = 0;
  HANDLE object = nullptr;
};

// A device context for one window's painting, valid while it lives.
class WINPLAT_VISIBLE RecordingDC {
 public:
  explicit RecordingDC(HWND window);
  ~RecordingDC();
  RecordingDC(const RecordingDC&) = delete;
  RecordingDC& operator=(const RecordingDC&) = delete;
  HDC handle() const { return handle_; }

 private:
  HDC handle_;
};

// Adds a call to the log when the context is a recording one; false otherwise.
WINPLAT_VISIBLE bool record_draw(HDC dc, DrawCall call);
WINPLAT_VISIBLE bool is_recording_dc(HDC dc);
WINPLAT_VISIBLE std::vector<DrawCall> drawn_calls();
WINPLAT_VISIBLE void clear_drawn_calls();

}  // namespace winplat::ui
