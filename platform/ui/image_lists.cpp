// Image lists: the images a tree or list view shows, kept as the bitmaps and icons they came from.

#include <algorithm>
#include <vector>

#include "ui/image_list_object.h"

HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int cInitial, int) {
  if (cx <= 0 || cy <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* list = new ImageListObject{cx, cy, flags, {}};
  list->images.reserve(static_cast<std::size_t>(std::max(cInitial, 0)));
  return list;
}

BOOL WINAPI ImageList_Destroy(HIMAGELIST himl) {
  if (!himl) return FALSE;
  delete himl;
  return TRUE;
}

int WINAPI ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP) {
  if (!himl || !hbmImage) return -1;
  himl->images.push_back(hbmImage);
  return static_cast<int>(himl->images.size()) - 1;
}

int WINAPI ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF) {
  return ImageList_Add(himl, hbmImage, nullptr);
}

int WINAPI ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon) {
  if (!himl || !hicon || i >= static_cast<int>(himl->images.size())) return -1;
  if (i < 0) {
    himl->images.push_back(hicon);
    return static_cast<int>(himl->images.size()) - 1;
  }
  himl->images[static_cast<std::size_t>(i)] = hicon;
  return i;
}

int WINAPI ImageList_GetImageCount(HIMAGELIST himl) { return himl ? static_cast<int>(himl->images.size()) : 0; }
