#pragma once
// The product text of the outside product-information DLL and the printer's host, for the device-settings DLL.

#include "base/wintypes.h"

inline constexpr int kProductTextCapacity = 300;  // characters, terminator included
inline constexpr int kHostTextCapacity = 128;

// product = text 1 + " " + text 2 of "jivfykid.dll" beside the user-interface DLL (empty without that DLL
// or its GetString); host = printer data "DF5A4" (empty when absent). When the DLL's path cannot be built,
// only the product text is emptied.
DLLEXPORT void GetVersionAndProduct(HANDLE printer, WCHAR product[kProductTextCapacity], WCHAR host[kHostTextCapacity]);
