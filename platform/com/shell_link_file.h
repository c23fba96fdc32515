#pragma once
// The link files the shell's link object saves: UTF-8 lines, a header line and then "target=",
// "arguments=" and "description=" with their texts escaped as base/escaped_text.h says. Tests read them
// back with read_shell_link.

#include <optional>
#include <string>
#include <string_view>

#include "base/winapi.h"

namespace winplat::com {

struct ShellLinkContents {
  std::u16string target;
  std::u16string arguments;
  std::u16string description;
};

// The file's bytes for a link.
std::string shell_link_bytes(const ShellLinkContents& link);
// The link a file (by Windows path) holds; nothing when it is missing or no link file.
WINPLAT_VISIBLE std::optional<ShellLinkContents> read_shell_link(std::u16string_view windows_path);

}  // namespace winplat::com
