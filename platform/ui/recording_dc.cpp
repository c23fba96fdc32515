// The log of drawing calls made on recording device contexts.

#include "ui/recording_dc.h"

#include <mutex>
#include <unordered_map>

namespace winplat::ui {
namespace {

struct Recorder {
  std::mutex lock;
  std::unordered_map<HDC, HWND> contexts;
  std::vector<DrawCall> calls;
  ULONG_PTR next = 0xDC000;
};

Recorder& recorder() {
  static Recorder instance;
  return instance;
}

}  // namespace

RecordingDC::RecordingDC(HWND window) {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> guard(r.lock);
  handle_ = reinterpret_cast<HDC>(r.next);
  r.next += 4;
  r.contexts.emplace(handle_, window);
}

RecordingDC::~RecordingDC() {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> guard(r.lock);
  r.contexts.erase(handle_);
}

bool record_draw(HDC dc, DrawCall call) {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> guard(r.lock);
  const auto found = r.contexts.find(dc);
  if (found == r.contexts.end()) return false;
  call.window = found->second;
  r.calls.push_back(std::move(call));
  return true;
}

bool is_recording_dc(HDC dc) {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> guard(r.lock);
  return r.contexts.count(dc) != 0;
}

std::vector<DrawCall> drawn_calls() {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> guard(r.lock);
  return r.calls;
}

void clear_drawn_calls() {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> guard(r.lock);
  r.calls.clear();
}

}  // namespace winplat::ui
