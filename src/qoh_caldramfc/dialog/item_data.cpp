/*
 * Builds, splits and allocates the tree item data text. Example: id "acct" with value "42" gives
 * "acct##42", which splits back into both parts. Id "acct" with an empty value gives "acct", which
 * splits to an empty value.
 */
#include "dialog/item_data.h"

#include <algorithm>

namespace {

constexpr std::u16string_view kSeparator = u"##";
constexpr std::size_t kSpareChars = 4;

}  // namespace

std::u16string ItemDataText(std::u16string_view fieldId, std::u16string_view value) {
  std::u16string text(fieldId);
  if (!value.empty()) {
    text += kSeparator;
    text += value;
  }
  return text;
}

void SplitItemData(std::u16string_view data, std::u16string& fieldId, std::u16string& value) {
  const std::size_t separator = data.find(kSeparator);
  if (separator == std::u16string_view::npos) {
    fieldId = data;
    value.clear();
    return;
  }
  fieldId = data.substr(0, separator);
  value = data.substr(separator + kSeparator.size());
}

HLOCAL NewItemDataBlock(std::u16string_view text) {
  // The zeroed spare characters end the copied text, so ItemDataOf, which reads up to the first
  // zero, stops there.
  const HLOCAL block = LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, (text.size() + kSpareChars) * sizeof(char16_t));
  if (block == nullptr) return nullptr;
  std::copy(text.begin(), text.end(), static_cast<char16_t*>(block));
  return block;
}

std::u16string ItemDataOf(DWORD_PTR block) {
  if (block == 0) return {};
  return std::u16string(reinterpret_cast<const char16_t*>(block));
}

void FreeItemDataBlock(HLOCAL block) {
  if (block == nullptr) return;
  // A handle that is not a live block is left alone.
  if (LocalFlags(block) == LMEM_INVALID_HANDLE || LocalSize(block) == 0) return;
  LocalFree(block);
}
