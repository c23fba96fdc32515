#include "spooler/info_packer.h"

#include <algorithm>
#include <limits>

#include "base/winerror.h"

namespace winplat::spooler {

InfoPacker::InfoPacker(LPBYTE buffer, DWORD capacity, std::size_t record_size, std::size_t records)
    : buffer_(buffer), capacity_(buffer ? capacity : 0), used_(record_size * records) {}

BYTE* InfoPacker::reserve(std::size_t size, std::size_t alignment) {
  used_ = (used_ + alignment - 1) / alignment * alignment;
  const std::size_t at = used_;
  used_ += size;
  if (!buffer_ || used_ > capacity_) return nullptr;
  return buffer_ + at;
}

LPWSTR InfoPacker::text(std::u16string_view value) {
  const std::size_t bytes = (value.size() + 1) * sizeof(WCHAR);
  BYTE* place = reserve(bytes, alignof(WCHAR));
  if (!place) return nullptr;
  std::memcpy(place, value.data(), value.size() * sizeof(WCHAR));
  std::memset(place + value.size() * sizeof(WCHAR), 0, sizeof(WCHAR));
  return reinterpret_cast<LPWSTR>(place);
}

LPWSTR InfoPacker::optional_text(const std::optional<std::u16string>& value) { return value ? text(*value) : nullptr; }

LPWSTR InfoPacker::text_list(const std::vector<std::u16string>& values) {
  std::u16string joined;
  for (const auto& value : values) {
    joined += value;
    joined.push_back(u'\0');
  }
  return text(joined);  // the closing NUL of text() ends the list
}

LPDEVMODEW InfoPacker::devmode(const std::vector<BYTE>& image) {
  if (image.empty()) return nullptr;
  BYTE* place = reserve(image.size(), 8);
  if (!place) return nullptr;
  std::memcpy(place, image.data(), image.size());
  return reinterpret_cast<LPDEVMODEW>(place);
}

BOOL finish_packing(const InfoPacker& packer, LPDWORD pcbNeeded) {
  const std::size_t needed = packer.needed();
  constexpr std::size_t kLargest = std::numeric_limits<DWORD>::max();
  if (pcbNeeded) *pcbNeeded = static_cast<DWORD>(std::min(needed, kLargest));
  if (!packer.fits()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  return TRUE;
}

}  // namespace winplat::spooler
