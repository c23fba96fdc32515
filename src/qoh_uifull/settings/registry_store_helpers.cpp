#include "settings/registry_store_helpers.h"

#include <algorithm>

#include "settings/registry_operations.h"
#include "spooler/winspool.h"

namespace registry_store {

std::u16string PerUserPath(std::u16string_view keyName) {
  return std::u16string(kPerUserRoot) + std::u16string(keyName);
}

bool IsPlainKeyName(std::u16string_view keyName) {
  return !keyName.empty() && keyName.find_first_of(u"\\/:") == std::u16string_view::npos;
}

std::optional<std::vector<BYTE>> QueryValueBytes(HKEY key, const WCHAR* name, DWORD maxBytes) {
  DWORD size = 0;
  if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS || size > maxBytes) {
    return std::nullopt;
  }
  std::vector<BYTE> bytes(size);
  if (RegQueryValueExW(key, name, nullptr, nullptr, bytes.data(), &size) != ERROR_SUCCESS) return std::nullopt;
  bytes.resize(size);
  return bytes;
}

std::u16string TextFromBytes(const BYTE* bytes, std::size_t size, std::size_t maxChars) {
  std::u16string text(std::min(size / sizeof(char16_t), maxChars), u'\0');
  std::copy_n(bytes, text.size() * sizeof(char16_t), reinterpret_cast<BYTE*>(text.data()));
  const auto end = text.find(u'\0');
  if (end != std::u16string::npos) text.resize(end);
  return text;
}

PrinterInfoRead ReadPrinterInfoBlock(HANDLE printer, DWORD level) {
  // Large enough for a printer's names and its DEVMODE, so that one call to the spooler is the rule.
  constexpr DWORD kUsualBytes = 8 * 1024;
  PrinterInfoRead read;
  if (!printer) return read;
  read.block.assign(kUsualBytes, 0);
  DWORD needed = 0;
  if (GetPrinterW(printer, level, read.block.data(), kUsualBytes, &needed)) return read;
  if (GetLastError() != static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER)) {
    read.block.clear();
    return read;
  }
  read.block.assign(needed, 0);
  if (!GetPrinterW(printer, level, read.block.data(), needed, &needed)) {
    read.error = GetLastError();
    read.block.clear();
  }
  return read;
}

std::vector<BYTE> PrinterInfoBlock(HANDLE printer, DWORD level) { return ReadPrinterInfoBlock(printer, level).block; }

void CopyTerminated(std::u16string_view text, WCHAR* buffer, std::size_t capacity) {
  if (capacity == 0) return;
  const std::size_t count = std::min(text.size(), capacity - 1);
  std::copy_n(text.data(), count, buffer);
  buffer[count] = u'\0';
}

}  // namespace registry_store
