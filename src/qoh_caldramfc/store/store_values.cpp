/*
 * Moves single values between the store's open key and memory. Texts are read by asking for the
 * size and then the bytes, asking again while the value keeps growing in between, and are cut at
 * their first terminator. Every write is one RegSetValueExW followed by RegFlushKey. 32-bit
 * integers are copied as raw bytes in machine order and must be exactly 4 bytes.
 */
#include "store/store_values.h"

#include <cstring>
#include <memory>
#include <new>

namespace accounting_store {
namespace {

// A value that another process rewrites between the size query and the read is asked for again, a few
// times at most.
constexpr int kReadAttempts = 4;

LONG SetAndFlush(HKEY key, const WCHAR* name, DWORD type, const BYTE* data, DWORD size) {
  const LONG result = RegSetValueExW(key, name, 0, type, data, size);
  if (result != ERROR_SUCCESS) return result;
  // The flush runs only after a successful set, and its own error becomes the result.
  return RegFlushKey(key);
}

}  // namespace

std::u16string TextWithinBytes(const BYTE* bytes, std::size_t size) {
  // Only whole units are kept. For example, 7 bytes give 3 units, and the 7th byte is dropped.
  std::u16string text(size / sizeof(char16_t), u'\0');
  std::memcpy(text.data(), bytes, text.size() * sizeof(char16_t));
  const std::size_t end = text.find(u'\0');
  if (end != std::u16string::npos) text.resize(end);
  return text;
}

LONG ReadTextValue(HKEY key, const WCHAR* name, std::u16string& text) {
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    DWORD size = 0;
    // A size of 0 is answered as missing, so an empty stored value reads like an absent one.
    if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS || size == 0) {
      return kValueMissing;
    }
    std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[size]);
    // The nothrow allocation turns a failed allocation into kNoMemory instead of an exception.
    if (!bytes) return kNoMemory;
    const LONG result = RegQueryValueExW(key, name, nullptr, nullptr, bytes.get(), &size);
    // ERROR_MORE_DATA means the value grew after the size query. The loop asks for the new size,
    // and after four such rounds gives up with ERROR_MORE_DATA.
    if (result == ERROR_MORE_DATA) continue;
    if (result == ERROR_FILE_NOT_FOUND) return kValueMissing;
    if (result != ERROR_SUCCESS) return result;
    // size now holds what the second query filled in, so the text never reaches past the bytes
    // actually read.
    text = TextWithinBytes(bytes.get(), size);
    return ERROR_SUCCESS;
  }
  return ERROR_MORE_DATA;
}

LONG WriteTextValue(HKEY key, const WCHAR* name, std::u16string_view text) {
  std::u16string units(text);
  // Two zero units are appended. For example, "ab" is stored as 4 units, 8 bytes.
  units.append(2, u'\0');
  return WriteUnitsValue(key, name, units);
}

LONG WriteUnitsValue(HKEY key, const WCHAR* name, std::u16string_view units) {
  return SetAndFlush(key, name, REG_BINARY, reinterpret_cast<const BYTE*>(units.data()),
                     static_cast<DWORD>(units.size() * sizeof(char16_t)));
}

LONG ReadInt32Value(HKEY key, const WCHAR* name, std::int32_t& value) {
  BYTE bytes[sizeof value] = {};
  DWORD size = sizeof bytes;
  const LONG result = RegQueryValueExW(key, name, nullptr, nullptr, bytes, &size);
  if (result != ERROR_SUCCESS) return result;
  // A 2-byte value arrives here with size 2 and is refused. An 8-byte one has already failed the
  // query with ERROR_MORE_DATA.
  if (size != sizeof bytes) return ERROR_INVALID_DATA;
  std::memcpy(&value, bytes, sizeof value);
  return ERROR_SUCCESS;
}

LONG WriteInt32Value(HKEY key, const WCHAR* name, DWORD type, std::int32_t value) {
  BYTE bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  return SetAndFlush(key, name, type, bytes, sizeof bytes);
}

}  // namespace accounting_store
