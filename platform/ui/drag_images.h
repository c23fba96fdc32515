#pragma once
// The drag image as a test sees it: which image, where, over which window, and whether it shows.

#include <optional>

#include "ui/commctrl_views.h"

namespace winplat::ui {

struct DragImageView {
  HANDLE image = nullptr;  // the dragged image (null for a tree item's drawn label)
  POINT hotspot{};
  HWND lock = nullptr;     // the window DragEnter locked, until DragLeave
  POINT position{};        // relative to the locked window's corner
  bool shown = false;
};

// Nothing while no drag is in progress.
WINPLAT_VISIBLE std::optional<DragImageView> current_drag_image();

}  // namespace winplat::ui
