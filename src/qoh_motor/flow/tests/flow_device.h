#pragma once
// Surface objects for driving the document, page and band entries on a test device.

#include "device/pdev.h"

namespace flow_testing {

inline SURFOBJ SurfaceOf(PDEV* pdev, USHORT type) {
  SURFOBJ surface{};
  surface.dhpdev = reinterpret_cast<DHPDEV>(pdev);
  surface.iType = type;
  return surface;
}

// How often a text occurs in the output.
inline int Count(const std::string& output, const std::string& text) {
  int count = 0;
  for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + text.size()))
    ++count;
  return count;
}

}  // namespace flow_testing
