#pragma once
// What the tests of the install window's user actions share.

#include <string>
#include <string_view>

#include "base/winplat.h"

namespace install_actions_test {

inline std::string Utf8(std::u16string_view text) { return winplat::to_utf8(text); }

}  // namespace install_actions_test
