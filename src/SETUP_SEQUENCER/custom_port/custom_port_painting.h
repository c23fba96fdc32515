#pragma once
// The painted face of the custom port dialog: a title band built from bitmap 245 with the sign of bitmap 246
// below it, a shaded body, the explanation, and a shaded strip behind the drop-down's caption; the kit's
// border around it all.

#include <string>

#include "kit/bitmap_ex.h"

class CWizardPanel;

// Client rows above this one are the title band; a press inside it moves the window.
inline constexpr int kCustomPortBandHeight = 25;

struct CustomPortTexts {
  std::u16string title;
  std::u16string explanation;
  std::u16string typeCaption;
};

class CCustomPortPainting {
 public:
  CCustomPortPainting() = default;
  ~CCustomPortPainting();
  CCustomPortPainting(const CCustomPortPainting&) = delete;
  CCustomPortPainting& operator=(const CCustomPortPainting&) = delete;

  // Loads the bitmaps of `module` and builds the images for a client area of `client` pixels.
  void Prepare(HMODULE module, SIZE client, CustomPortTexts texts);
  // `windowRect` is the window rectangle recorded at initialisation; the panel gives the language, the bold
  // flag and the border.
  void Paint(HDC dc, CWizardPanel& panel, const RECT& windowRect) const;

 private:
  void Release();

  SIZE client_{};
  CustomPortTexts texts_;
  HBITMAP bandBitmap_ = nullptr;  // 245
  HBITMAP sign_ = nullptr;        // 246
  CBitmapEx bandSource_;
  CBitmapEx band_;
  CBitmapEx body_;
  CBitmapEx captionStrip_;
};
