#pragma once
// The printer's accounting store: the per-user key HKEY_CURRENT_USER "Printers\Information\Nimbel\" followed
// by the store name that the printer data "F3218" holds. Every operation on the store's values starts here:
// the store name is looked up anew on each call, and nothing is cached.

#include <optional>
#include <string>

#include "base/wintypes.h"
#include "registry/registry.h"

namespace accounting_store {

// The store's key path under HKEY_CURRENT_USER; nothing for a printer without a store name.
std::optional<std::u16string> StoreKeyPath(HANDLE printer);

// One open key of the store, closed when it goes.
class StoreKey {
 public:
  // Opens the existing key for querying values; readers never create it.
  static StoreKey ForReading(const std::u16string& path);
  // Opens the key for writing, creating it (non-volatile, full access) when it is missing.
  static StoreKey ForWriting(const std::u16string& path);

  StoreKey(StoreKey&& other) noexcept;
  StoreKey& operator=(StoreKey&&) = delete;
  StoreKey(const StoreKey&) = delete;
  StoreKey& operator=(const StoreKey&) = delete;
  ~StoreKey();

  HKEY get() const { return key_; }
  bool is_open() const { return key_ != nullptr; }
  // ERROR_SUCCESS when open, else the registry's error of opening or creating it.
  LONG result() const { return result_; }

 private:
  StoreKey(HKEY key, LONG result) : key_(key), result_(result) {}
  HKEY key_;
  LONG result_;
};

// What WithStoreKey answers for a printer without a store name.
inline constexpr LONG kNoStore = -1;

// Runs `use` (LONG(HKEY)) on the store's key, opened for reading or for writing, and answers its result;
// kNoStore for a printer without a store name, the registry's error when the key cannot be opened.
enum class KeyAccess { kRead, kWrite };
template <class Use>
LONG WithStoreKey(HANDLE printer, KeyAccess access, Use&& use) {
  const std::optional<std::u16string> path = StoreKeyPath(printer);
  if (!path) return kNoStore;
  const StoreKey key = access == KeyAccess::kRead ? StoreKey::ForReading(*path) : StoreKey::ForWriting(*path);
  if (!key.is_open()) return key.result();
  return use(key.get());
}

}  // namespace accounting_store
