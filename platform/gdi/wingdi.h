#pragma once
// Application-side graphics names: colours, background modes and raster operations.

#include "base/wintypes.h"

#define RGB(r, g, b)                                                                               \
  static_cast<COLORREF>(static_cast<BYTE>(r) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | \
                        (static_cast<DWORD>(static_cast<BYTE>(b)) << 16))
#define GetRValue(rgb) static_cast<BYTE>((rgb) & 0xFF)
#define GetGValue(rgb) static_cast<BYTE>(((rgb) >> 8) & 0xFF)
#define GetBValue(rgb) static_cast<BYTE>(((rgb) >> 16) & 0xFF)

// Background modes
#define TRANSPARENT 1
#define OPAQUE 2

// Ternary raster operations
#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
#define PATCOPY 0x00F00021u
#define PATPAINT 0x00FB0A09u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u
