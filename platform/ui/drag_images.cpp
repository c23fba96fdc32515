// The drag image: ImageList_BeginDrag copies one image into a list of its own, DragEnter shows it over a
// window, DragMove moves it, DragLeave and EndDrag take it away.

#include "ui/drag_images.h"

#include <memory>
#include <mutex>

#include "ui/image_list_object.h"
#include "ui/window_tree.h"

namespace {

struct Drag {
  std::unique_ptr<ImageListObject> list;
  winplat::ui::DragImageView view;
};

std::mutex drag_lock;
std::optional<Drag> drag;

}  // namespace

namespace winplat::ui {

std::optional<DragImageView> current_drag_image() {
  std::lock_guard<std::mutex> guard(drag_lock);
  if (!drag) return std::nullopt;
  return drag->view;
}

}  // namespace winplat::ui

BOOL WINAPI ImageList_BeginDrag(HIMAGELIST himlTrack, int iTrack, int dxHotspot, int dyHotspot) {
  if (!himlTrack || iTrack < 0 || iTrack >= static_cast<int>(himlTrack->images.size())) return FALSE;
  std::lock_guard<std::mutex> guard(drag_lock);
  const HANDLE image = himlTrack->images[static_cast<std::size_t>(iTrack)];
  auto list = std::make_unique<ImageListObject>(
      ImageListObject{himlTrack->width, himlTrack->height, himlTrack->flags, {image}});
  drag = Drag{std::move(list), {image, {dxHotspot, dyHotspot}, nullptr, {}, false}};
  return TRUE;
}

BOOL WINAPI ImageList_DragEnter(HWND hwndLock, int x, int y) {
  std::lock_guard<std::mutex> guard(drag_lock);
  if (!drag || (hwndLock && !winplat::ui::find_window(hwndLock))) return FALSE;
  drag->view.lock = hwndLock;
  drag->view.position = {x, y};
  drag->view.shown = true;
  return TRUE;
}

BOOL WINAPI ImageList_DragMove(int x, int y) {
  std::lock_guard<std::mutex> guard(drag_lock);
  if (!drag) return FALSE;
  drag->view.position = {x, y};
  return TRUE;
}

BOOL WINAPI ImageList_DragShowNolock(BOOL fShow) {
  std::lock_guard<std::mutex> guard(drag_lock);
  if (!drag) return FALSE;
  drag->view.shown = fShow != FALSE;
  return TRUE;
}

BOOL WINAPI ImageList_DragLeave(HWND) {
  std::lock_guard<std::mutex> guard(drag_lock);
  if (!drag) return FALSE;
  drag->view.shown = false;
  drag->view.lock = nullptr;
  return TRUE;
}

void WINAPI ImageList_EndDrag() {
  std::lock_guard<std::mutex> guard(drag_lock);
  drag.reset();
}

HIMAGELIST WINAPI ImageList_GetDragImage(POINT* ppt, POINT* pptHotspot) {
  std::lock_guard<std::mutex> guard(drag_lock);
  if (!drag) return nullptr;
  if (ppt) *ppt = drag->view.position;
  if (pptHotspot) *pptHotspot = drag->view.hotspot;
  return drag->list.get();
}
