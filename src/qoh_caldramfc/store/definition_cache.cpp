/*
 * Finds and reads a printer's cached field definition file, and reads or writes the raw copy kept
 * beside it. The cache path is the store's stored path when there is one, else the temporary
 * folder followed by the printer's store name. The raw copy uses only the stored path, with a
 * suffix appended. Files are read whole through ReadFileBytes and closed before any decoding. Of
 * the functions here, only the raw-copy writer reports a failure to the user.
 */
#include "store/definition_cache.h"

#include <optional>

#include "base/files.h"
#include "frame/error_dialogs.h"
#include "store/accounting_store.h"
#include "store/definition_text.h"
#include "store/store_key.h"
#include "store/store_values.h"

namespace {

// This is the buffer capacity in characters for the temporary folder; a result that fills it is
// treated as failure.
constexpr DWORD kTempPathChars = 300;
// Appended only to the stored cache path, never to the default one, to name the raw copy.
constexpr char16_t kRawCopySuffix[] = u"1";
// A field definition is a few kilobytes; a file far beyond that is not one, and is not read into memory.
constexpr LONGLONG kMaxCacheFileBytes = 16 * 1024 * 1024;

// The whole file; nothing when it cannot be opened or read, or is too large to decode.
std::optional<std::string> ReadFileBytes(const std::u16string& path) {
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<std::string> bytes;
  LARGE_INTEGER size{};
  // A file over the limit, or one whose size cannot be read, gives nothing rather than a partial
  // read.
  if (GetFileSizeEx(file, &size) && size.QuadPart >= 0 && size.QuadPart <= kMaxCacheFileBytes) {
    // The size check above keeps the casts to size_t and to DWORD exact.
    std::string content(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file skips ReadFile and gives an empty string. Resizing to the bytes actually read
    // keeps a short read from leaving trailing zeros.
    if (content.empty() || ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr)) {
      content.resize(read);
      bytes = std::move(content);
    }
  }
  CloseHandle(file);
  return bytes;
}

// The stored cache path; nothing when none is stored.
std::optional<std::u16string> StoredCachePath(HANDLE printer) {
  std::u16string path;
  // Any result other than success counts as no stored path, including the missing and no-memory
  // codes. So does success with an empty path, the no-store case.
  if (ReadCachePath(printer, path) != ERROR_SUCCESS || path.empty()) return std::nullopt;
  return path;
}

}  // namespace

void GetDefaultCachePath(std::u16string& path, HANDLE printer) {
  path.clear();
  std::u16string storeName;
  if (!GetPrinterStoreName(printer, storeName)) return;
  WCHAR temp[kTempPathChars + 1] = {};
  const DWORD length = GetTempPathW(kTempPathChars, temp);
  // GetTempPathW returns the required size when the buffer is too small, so a length at or above
  // the capacity means the path did not fit.
  if (length == 0 || length >= kTempPathChars) return;
  WCHAR longTemp[kTempPathChars + 1] = {};
  const DWORD longLength = GetLongPathNameW(temp, longTemp, kTempPathChars);
  // Falls back to the form GetTempPathW gave when the long name cannot be had. That result already
  // ends with a backslash, so the store name is appended directly.
  path = longLength > 0 && longLength < kTempPathChars ? longTemp : temp;
  path += storeName;
}

std::u16string CacheFilePath(HANDLE printer) {
  if (auto stored = StoredCachePath(printer)) return *stored;
  std::u16string path;
  GetDefaultCachePath(path, printer);
  return path;
}

BOOL ReadDefinitionCache(HANDLE printer, std::u16string& text) {
  const std::u16string path = CacheFilePath(printer);
  if (path.empty()) return FALSE;
  const std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes) return FALSE;
  // Decoded before the trailing check, so CR LF is matched as characters whatever the file's
  // encoding. Only one pair is dropped.
  text = DecodeDefinitionText(*bytes);
  if (text.ends_with(u"\r\n")) text.resize(text.size() - 2);
  return TRUE;
}

BOOL ReadRawDefinitionCopy(HANDLE printer, std::u16string& text) {
  const std::optional<std::u16string> path = StoredCachePath(printer);
  if (!path) return FALSE;
  const std::optional<std::string> bytes = ReadFileBytes(*path + kRawCopySuffix);
  if (!bytes) return FALSE;
  // The raw copy skips DecodeDefinitionText; its bytes go straight to TextWithinBytes.
  text = accounting_store::TextWithinBytes(reinterpret_cast<const BYTE*>(bytes->data()), bytes->size());
  return TRUE;
}

BOOL WriteRawDefinitionCopy(HANDLE printer, std::u16string text, int languageIndex) {
  const std::optional<std::u16string> path = StoredCachePath(printer);
  if (!path) return FALSE;
  // CREATE_ALWAYS replaces any earlier copy, and share mode 0 keeps others out while the file is
  // open.
  HANDLE file = CreateFileW((*path + kRawCopySuffix).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // Only a failure to create the file shows a dialog; a failed or short write just answers 0.
    ShowLastErrorDialog(printer, languageIndex, nullptr);
    return FALSE;
  }
  // The UTF-16 units are written as they are, with no mark or terminator, so 10 units give 20
  // bytes. A write of fewer bytes counts as failure.
  const DWORD bytes = static_cast<DWORD>(text.size() * sizeof(char16_t));
  DWORD written = 0;
  const BOOL ok = WriteFile(file, text.data(), bytes, &written, nullptr) && written == bytes;
  CloseHandle(file);
  return ok;
}
