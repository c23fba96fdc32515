#include "entry/page_helpers.h"

namespace {

// A memory context with a bitmap selected into it, both deleted with it and the context's own bitmap
// selected back first.
class BitmapContext {
 public:
  BitmapContext(HDC compatible_with, HBITMAP bitmap, bool owns_bitmap)
      : dc_(CreateCompatibleDC(compatible_with)), bitmap_(bitmap), owns_bitmap_(owns_bitmap) {
    if (dc_ && bitmap_) previous_ = SelectObject(dc_, bitmap_);
  }
  ~BitmapContext() {
    if (previous_) SelectObject(dc_, previous_);
    if (owns_bitmap_ && bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
  }
  BitmapContext(const BitmapContext&) = delete;
  BitmapContext& operator=(const BitmapContext&) = delete;

  HDC dc() const { return dc_; }
  bool ready() const { return previous_ != nullptr; }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  bool owns_bitmap_;
  HGDIOBJ previous_ = nullptr;
};

}  // namespace

void DrawTransparentBitmap(HDC target, HBITMAP bitmap, short x, short y, COLORREF transparent) {
  BitmapContext source(target, bitmap, false);
  BITMAP info{};
  if (!source.ready() || !GetObjectW(bitmap, sizeof info, &info)) return;
  POINT size{info.bmWidth, info.bmHeight};
  DPtoLP(source.dc(), &size, 1);
  const int w = size.x, h = size.y;

  // Masks of one bit: the object mask is 1 where the bitmap shows the transparent colour, its inverse 1
  // where it shows the picture.
  BitmapContext back(target, CreateBitmap(w, h, 1, 1, nullptr), true);
  BitmapContext object(target, CreateBitmap(w, h, 1, 1, nullptr), true);
  BitmapContext result(target, CreateCompatibleBitmap(target, w, h), true);
  BitmapContext save(target, CreateCompatibleBitmap(target, w, h), true);
  if (!back.ready() || !object.ready() || !result.ready() || !save.ready()) return;
  SetMapMode(source.dc(), GetMapMode(target));

  BitBlt(save.dc(), 0, 0, w, h, source.dc(), 0, 0, SRCCOPY);
  const COLORREF background = SetBkColor(source.dc(), transparent);
  BitBlt(object.dc(), 0, 0, w, h, source.dc(), 0, 0, SRCCOPY);
  SetBkColor(source.dc(), background);
  BitBlt(back.dc(), 0, 0, w, h, object.dc(), 0, 0, NOTSRCCOPY);

  // The target's pixels with the picture's place cleared, the picture with its transparent pixels cleared,
  // the two together, and the whole back onto the target.
  BitBlt(result.dc(), 0, 0, w, h, target, x, y, SRCCOPY);
  BitBlt(result.dc(), 0, 0, w, h, object.dc(), 0, 0, SRCAND);
  BitBlt(source.dc(), 0, 0, w, h, back.dc(), 0, 0, SRCAND);
  BitBlt(result.dc(), 0, 0, w, h, source.dc(), 0, 0, SRCPAINT);
  BitBlt(target, x, y, w, h, result.dc(), 0, 0, SRCCOPY);
  BitBlt(source.dc(), 0, 0, w, h, save.dc(), 0, 0, SRCCOPY);
}

void HideOrEnableControl(CWnd* control, int state, BOOL enable) {
  if (!control) return;
  if (state == 0)
    control->ShowWindow(SW_HIDE);
  else
    control->EnableWindow(state == 1 ? enable : TRUE);
}
