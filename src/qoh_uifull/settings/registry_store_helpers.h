#pragma once
// Small pieces the settings store's operations share: per-user key paths, whole-value registry reads,
// and spooler info blocks. Internal to the store.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/wintypes.h"
#include "registry/registry.h"

namespace registry_store {

// HKEY_CURRENT_USER "Printers\Information\Nimbel\" + the key name.
std::u16string PerUserPath(std::u16string_view keyName);

// Whether a key name read from printer data names one key of its own: not empty and without "\", "/" or
// ":", so that it reaches neither another key nor, as part of a file name, another folder.
bool IsPlainKeyName(std::u16string_view keyName);

// The bytes of a registry value, asked for its size first; nothing when absent, unreadable or larger
// than `maxBytes`.
std::optional<std::vector<BYTE>> QueryValueBytes(HKEY key, const WCHAR* name, DWORD maxBytes);

// A UTF-16 text from stored bytes: at most `maxChars` characters, up to the first zero character.
std::u16string TextFromBytes(const BYTE* bytes, std::size_t size, std::size_t maxChars);

// A printer's PRINTER_INFO_<level> block, read into a buffer of the usual size and read again with the
// size the spooler asks for when that is short. A first read that fails otherwise leaves it empty with
// no error; a failing second read leaves it empty with the spooler's error.
struct PrinterInfoRead {
  std::vector<BYTE> block;
  DWORD error = ERROR_SUCCESS;
};
PrinterInfoRead ReadPrinterInfoBlock(HANDLE printer, DWORD level);

// The block alone; empty when the spooler fails.
std::vector<BYTE> PrinterInfoBlock(HANDLE printer, DWORD level);

// Copies a text into a buffer of `capacity` characters, cut to capacity - 1 and terminated.
void CopyTerminated(std::u16string_view text, WCHAR* buffer, std::size_t capacity);

}  // namespace registry_store
