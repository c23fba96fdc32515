#pragma once
// The numbered product texts that GetString hands out: 1 product name, 2 version, 3 to 5 the parts of the legal
// notice line, 6 file description, 7 build. Names and versions come from the module's version resource.

#include <optional>
#include <string>

#include "base/wintypes.h"

namespace product_info {

// The longest text handed out: callers pass buffers of 300 characters without their size.
inline constexpr std::size_t kMaxTextLength = 299;

// The text of the number from the module's version resource; nothing for a number without text.
std::optional<std::u16string> product_text(HMODULE module, int number);

}  // namespace product_info
