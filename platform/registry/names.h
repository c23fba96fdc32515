#pragma once
// Key and value names as the store keeps them: the spelling they were created with and a case-folded
// form for look-ups, both UTF-8.

#include <string>
#include <string_view>
#include <vector>

#include "base/wintypes.h"

namespace winplat::registry {

struct StoredName {
  std::string name;
  std::string folded;
};

// The text of a name argument; NULL is the empty name.
inline std::u16string_view text_of(const WCHAR* text) {
  return text ? std::u16string_view(text) : std::u16string_view();
}

// ERROR_NO_UNICODE_TRANSLATION for a text that is not valid UTF-16.
LONG stored_name(std::u16string_view name, StoredName* out);

// Splits a relative key path "A\B\C" into its names; "" has none and one trailing backslash is
// allowed. A leading backslash answers ERROR_BAD_PATHNAME; an empty name inside the path or one
// longer than 255 characters ERROR_INVALID_PARAMETER.
LONG split_key_path(std::u16string_view path, std::vector<StoredName>* names);

}  // namespace winplat::registry
