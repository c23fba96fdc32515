#pragma once
// An image list as the kit keeps it: the bitmaps and icons it was given, in order. A null entry stands for
// an image the kit drew itself (a tree item's label in a drag image).

#include <vector>

#include "ui/commctrl_views.h"

struct ImageListObject {
  int width = 0;
  int height = 0;
  UINT flags = 0;
  std::vector<HANDLE> images;
};
