#pragma once
// Names a script may use without including a Windows header: window, dialog and control styles, the
// standard dialog ids, version-information constants and languages. A #define of the same name wins.

#include <cstdint>
#include <optional>
#include <string_view>

namespace rc {

std::optional<std::int64_t> builtin_symbol(std::string_view name);

}  // namespace rc
