// LoadStringW / LoadStringA: string tables stored the Windows way, in blocks of 16 counted UTF-16 strings
// (RT_STRING, block id = id / 16 + 1).

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "base/resource_lookup.h"
#include "base/resources.h"
#include "base/winplat.h"

namespace {

// The string of that id, pointing into the resource; nothing (last error set) when it is missing or empty,
// which Windows does not tell apart.
std::optional<std::u16string_view> table_string(HINSTANCE module, UINT id) {
  const auto found = winplat::find_resource(module, RT_STRING, MAKEINTRESOURCEW((id >> 4) + 1), 0);
  if (!found) return std::nullopt;
  std::span<const std::uint8_t> block = found->data;
  for (UINT index = 0;; ++index) {
    std::uint16_t length;
    if (block.size() < sizeof length) break;
    std::memcpy(&length, block.data(), sizeof length);
    block = block.subspan(sizeof length);
    if (std::size_t{length} * 2 > block.size()) break;
    if (index == (id & 15)) {
      if (length == 0) break;
      return std::u16string_view(reinterpret_cast<const char16_t*>(block.data()), length);
    }
    block = block.subspan(std::size_t{length} * 2);
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return std::nullopt;
}

// Copies as much as fits, always terminated; answers the units copied.
template <class Char>
int copy_truncated(std::basic_string_view<Char> text, Char* buffer, int size) {
  const std::size_t count = std::min(text.size(), static_cast<std::size_t>(size - 1));
  text.copy(buffer, count);
  buffer[count] = 0;
  return static_cast<int>(count);
}

}  // namespace

WINBASEAPI int WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
  if (!lpBuffer || cchBufferMax < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto text = table_string(hInstance, uID);
  if (cchBufferMax == 0) {
    if (!text) return 0;
    const WCHAR* pointer = text->data();
    std::memcpy(lpBuffer, &pointer, sizeof pointer);
    return static_cast<int>(text->size());
  }
  return copy_truncated(text.value_or(std::u16string_view()), lpBuffer, cchBufferMax);
}

WINBASEAPI int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
  if (!lpBuffer || cchBufferMax <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto text = table_string(hInstance, uID);
  const std::string ansi = text ? winplat::to_cp1252(*text) : std::string();
  return copy_truncated(std::string_view(ansi), lpBuffer, cchBufferMax);
}
