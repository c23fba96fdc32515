#pragma once
// The printer picture at the left of every page: one of two BMPFILE resources, painted into the page's
// picture frame with offsets that grow with the system font.

#include "sheet/dib.h"

// The frame control every page paints its picture into.
constexpr int kPictureFrameId = 1240;

class CScalableBMP : public CObject {
 public:
  // Measures the system font.
  CScalableBMP();
  CScalableBMP(const CScalableBMP&) = delete;
  CScalableBMP& operator=(const CScalableBMP&) = delete;

  // Loads secondId when `second` is nonzero, else firstId (the pages pass "ColAv" with 369 and 244).
  BOOL LoadByFlag(BOOL second, HINSTANCE instance, WORD firstId, WORD secondId);
  // Loads the kept BMPFILE resource; FALSE, and no picture, when it is missing or malformed.
  BOOL LoadResource();
  // Paints into the page's frame control; the frame then draws itself again.
  void Paint(HWND page, CDC* dc);

  const CDib& Dib() const { return dib_; }
  int FontHeight() const { return font_height_; }
  BOOL LargeFont() const { return large_font_; }

 private:
  HINSTANCE instance_ = nullptr;
  WORD resource_id_ = 0;
  CDib dib_;
  int font_height_ = 96;  // until measured
  BOOL large_font_ = FALSE;
};
