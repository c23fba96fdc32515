#pragma once
// The forms every printer offers: the usual office sizes and the ISO, ANSI and architectural sheets of
// a wide-format printer, in thousandths of a millimetre.

#include <span>

#include "base/wintypes.h"

namespace winplat::spooler {

struct StandardForm {
  const char16_t* name;
  LONG width;   // thousandths of a millimetre
  LONG height;  // thousandths of a millimetre
};

std::span<const StandardForm> standard_forms();

}  // namespace winplat::spooler
