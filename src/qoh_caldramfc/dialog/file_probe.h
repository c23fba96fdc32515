#pragma once
// Whether a file opens for reading, whether it holds anything, and why it did not open.

#include <string>

#include "base/wintypes.h"

struct FileProbe {
  bool opened = false;
  bool empty = true;
  DWORD error = 0;  // the Windows error of a failed open
};

FileProbe ProbeFile(const std::u16string& path);
