#include "settings/media_alias.h"

namespace {

// An acquired text is a block of 128 code units; it ends at its first NUL or at the block's end.
constexpr std::size_t kAcquiredTextUnits = 128;

std::u16string_view AcquiredText(const char16_t* block) {
  std::size_t length = 0;
  while (length < kAcquiredTextUnits && block[length] != u'\0') ++length;
  return {block, length};
}

}  // namespace

std::u16string FindMediaAlias(const PrinterDescription* description, std::u16string_view text) {
  if (description == nullptr || description->AcqMediaKeys == nullptr) return {};
  for (std::int32_t i = 0; i < description->AcqMediaCount; ++i) {
    const char16_t* key = description->AcqMediaKeys[i];
    if (key == nullptr || text != AcquiredText(key)) continue;
    const char16_t* name = description->AcqMediaNames != nullptr ? description->AcqMediaNames[i] : nullptr;
    return name != nullptr ? std::u16string(AcquiredText(name)) : std::u16string();
  }
  return {};
}
