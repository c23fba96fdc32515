// Drawing an image of an image list: its icons and bitmaps are drawn as the calls for them draw.

#include "base/gdi_handles.h"
#include "gdi/wingdi.h"
#include "ui/image_list_object.h"
#include "ui/winuser.h"

BOOL WINAPI ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT) {
  if (!himl || !hdcDst || i < 0 || i >= static_cast<int>(himl->images.size())) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  HANDLE image = himl->images[static_cast<std::size_t>(i)];
  if (!image) return TRUE;  // an image the kit drew itself has no picture
  const auto icon = static_cast<HICON>(image);
  if (winplat::icon_object(icon)) {
    return DrawIconEx(hdcDst, x, y, icon, himl->width, himl->height, 0, nullptr, DI_NORMAL);
  }
  HDC memory = CreateCompatibleDC(hdcDst);
  HGDIOBJ previous = SelectObject(memory, image);
  if (!previous) {
    // The bitmap is gone (the list keeps the caller's handle): nothing was drawn.
    DeleteDC(memory);
    return FALSE;
  }
  const BOOL drawn = BitBlt(hdcDst, x, y, himl->width, himl->height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
  DeleteDC(memory);
  return drawn;
}
