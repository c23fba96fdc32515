/*
 * Reads the printer's store name from its printer data and checks that it is a single key name. It
 * then builds the key path under HKEY_CURRENT_USER. StoreKey opens that path, without creating it
 * for reading and creating it for writing, and closes the handle in its destructor. Each
 * StoreKeyPath call reads the printer data again.
 */
#include "store/store_key.h"

#include "spooler/winspool.h"
#include "store/accounting_store.h"
#include "store/store_values.h"

namespace {

constexpr char16_t kStoreNameValue[] = u"F3218";
constexpr char16_t kStoreRoot[] = u"Printers\\Information\\Nimbel\\";
// The store name is a UUID text; room for 38 characters and the terminator.
constexpr DWORD kStoreNameBytes = 78;

// The name also names the default cache file, so it must stay one key and one file name.
bool IsPlainName(std::u16string_view name) {
  return !name.empty() && name.find_first_of(u"\\/:") == std::u16string_view::npos;
}

}  // namespace

BOOL GetPrinterStoreName(HANDLE printer, std::u16string& storeName) {
  // Cleared first, so every FALSE return leaves the caller's name empty.
  storeName.clear();
  if (!printer) return FALSE;
  BYTE bytes[kStoreNameBytes] = {};
  DWORD needed = 0;
  // A name longer than the 78-byte buffer makes GetPrinterDataW fail, so such a printer counts as
  // having no store name.
  if (GetPrinterDataW(printer, const_cast<LPWSTR>(kStoreNameValue), nullptr, bytes, sizeof bytes, &needed) !=
      ERROR_SUCCESS) {
    return FALSE;
  }
  // needed is clamped to the buffer, and the text stops at its first terminator. For example, a
  // REG_SZ of 36 units plus terminator gives needed 74 and a 36-unit name.
  std::u16string name = accounting_store::TextWithinBytes(bytes, needed < sizeof bytes ? needed : sizeof bytes);
  // Rejects empty names and names with a backslash, slash or colon, so a name like "a/b" or "C:"
  // can never point outside the store root.
  if (!IsPlainName(name)) return FALSE;
  storeName = std::move(name);
  return TRUE;
}

namespace accounting_store {

std::optional<std::u16string> StoreKeyPath(HANDLE printer) {
  std::u16string storeName;
  if (!GetPrinterStoreName(printer, storeName)) return std::nullopt;
  return kStoreRoot + storeName;
}

StoreKey StoreKey::ForReading(const std::u16string& path) {
  HKEY key = nullptr;
  const LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &key);
  // On failure the handle stays null and the registry's error is kept, so WithStoreKey can answer
  // it from result().
  return StoreKey(result == ERROR_SUCCESS ? key : nullptr, result);
}

StoreKey StoreKey::ForWriting(const std::u16string& path) {
  HKEY key = nullptr;
  const LONG result = RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                      KEY_ALL_ACCESS, nullptr, &key, nullptr);
  return StoreKey(result == ERROR_SUCCESS ? key : nullptr, result);
}

// The source's handle is nulled, so only the new object closes the key.
StoreKey::StoreKey(StoreKey&& other) noexcept : key_(other.key_), result_(other.result_) { other.key_ = nullptr; }

StoreKey::~StoreKey() {
  if (key_) RegCloseKey(key_);
}

}  // namespace accounting_store
