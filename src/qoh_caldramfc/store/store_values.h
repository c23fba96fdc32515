#pragma once
// Reading and writing single values of the accounting store's open key. Each value is read and written
// whole in one registry call, so a reader in another process sees either the old or the new value.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/wintypes.h"
#include "registry/registry.h"

namespace accounting_store {

// Results of ReadTextValue beside the registry's own errors, which are never negative (kNoStore of
// store/store_key.h is -1).
inline constexpr LONG kValueMissing = -2;  // absent or of size 0
inline constexpr LONG kNoMemory = -3;

// The UTF-16 text in stored bytes, up to its first terminator and never past the bytes (an odd last byte
// is ignored).
std::u16string TextWithinBytes(const BYTE* bytes, std::size_t size);

// ERROR_SUCCESS with the stored text; kValueMissing for a value that is absent or of size 0; kNoMemory;
// otherwise the registry's error.
LONG ReadTextValue(HKEY key, const WCHAR* name, std::u16string& text);

// Writes the text as REG_BINARY of (length + 2) units: the text, its terminator and one more zero unit,
// then flushes the key. ERROR_SUCCESS or the registry's error.
LONG WriteTextValue(HKEY key, const WCHAR* name, std::u16string_view text);

// Writes the units as they are (no terminator) as REG_BINARY and flushes the key.
LONG WriteUnitsValue(HKEY key, const WCHAR* name, std::u16string_view units);

// A 4-byte value; anything of another size does not count as one.
LONG ReadInt32Value(HKEY key, const WCHAR* name, std::int32_t& value);
LONG WriteInt32Value(HKEY key, const WCHAR* name, DWORD type, std::int32_t value);

}  // namespace accounting_store
