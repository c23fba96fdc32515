#pragma once
// Header fields as requests and answers carry them. Their names, like schemes and host names, compare
// case-blind.

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace winplat::net {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

inline bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  const auto folded = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return folded(x) == folded(y); });
}

}  // namespace winplat::net
