#pragma once
// Texts kept one to a line (or one to a tab-separated field) in the platform's own state files: UTF-8 with
// "%", tab and line breaks written as "%XX".

#include <string>
#include <string_view>

namespace winplat {

std::string escape_field(std::u16string_view text);
std::u16string unescape_field(std::string_view text);

}  // namespace winplat
