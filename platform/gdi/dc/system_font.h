#pragma once
// The system font: what a window's device context starts with (GetStockObject(SYSTEM_FONT)). Its height and
// character set are a seam of the machine root, so that tests and scripted runs can play a machine with a
// larger or a Japanese system font; every process of the root sees the same.

#include "base/winplat.h"
#include "gdi/dc/device_context.h"

namespace winplat::seams {

struct SystemFont {
  LONG height = 16;  // the character cell, pixels
  BYTE char_set = ANSI_CHARSET;
};
WINPLAT_VISIBLE SystemFont system_font();
WINPLAT_VISIBLE void set_system_font(const SystemFont& font);

}  // namespace winplat::seams

namespace winplat::gdi::dc {

// The system font of the seam as the object a device context selects; a changed seam makes a new one.
Selected system_font_selection();

}  // namespace winplat::gdi::dc
