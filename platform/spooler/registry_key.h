#pragma once
// The spooler's access to the machine's registry store. The spooler works on the store directly, as the
// system service it stands in for: its own records are written whatever the user's rights, which the
// spooler checks itself where Windows does (printer data). Changes that must appear whole to other
// processes run inside one write transaction; no transaction is ever held across a call into a driver.

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/winerror.h"
#include "registry/store.h"

namespace winplat::spooler {

using registry::Hive;

// The values of one key read at once, answered by name (any case) as RegistryKey answers them.
class KeyValues {
 public:
  explicit KeyValues(std::vector<registry::NamedValue> values) : values_(std::move(values)) {}
  std::optional<std::u16string> text(std::u16string_view name) const;       // REG_SZ
  std::optional<DWORD> dword(std::u16string_view name) const;               // REG_DWORD
  std::optional<std::vector<BYTE>> binary(std::u16string_view name) const;  // any type, raw
  std::optional<std::vector<std::u16string>> text_list(std::u16string_view name) const;  // REG_MULTI_SZ

 private:
  const registry::Value* find(std::u16string_view name) const;
  std::vector<registry::NamedValue> values_;
};

class RegistryKey {
 public:
  RegistryKey() = default;

  // ERROR_SUCCESS or the store's result (ERROR_FILE_NOT_FOUND for a missing key).
  static LONG open(Hive hive, std::u16string_view path, RegistryKey* out);
  static LONG create(Hive hive, std::u16string_view path, RegistryKey* out);

  std::optional<std::u16string> text(std::u16string_view name) const;                    // REG_SZ
  std::optional<DWORD> dword(std::u16string_view name) const;                            // REG_DWORD
  std::optional<std::vector<BYTE>> binary(std::u16string_view name) const;               // any type, raw
  std::optional<std::vector<std::u16string>> text_list(std::u16string_view name) const;  // REG_MULTI_SZ

  LONG set_text(std::u16string_view name, std::u16string_view value);
  LONG set_dword(std::u16string_view name, DWORD value);
  LONG set_binary(std::u16string_view name, const std::vector<BYTE>& value);
  LONG set_text_list(std::u16string_view name, const std::vector<std::u16string>& values);
  // Writes the text, or removes the value when there is none.
  LONG set_optional_text(std::u16string_view name, const std::optional<std::u16string>& value);
  LONG delete_value(std::u16string_view name);
  // Removes the value; one that is not there is no error.
  LONG remove_value(std::u16string_view name);

  // Raw access: the value's type and bytes.
  LONG query(std::u16string_view name, registry::Value* value) const;
  LONG set(std::u16string_view name, DWORD type, std::span<const BYTE> data);

  std::vector<std::u16string> subkey_names() const;
  // The key's values in the order they were created, read at once.
  std::vector<registry::NamedValue> values() const;
  KeyValues all_values() const { return KeyValues(values()); }
  // The same reads for a caller that must tell a failed read from an empty key: ERROR_SUCCESS only when
  // every name (every value) was read, else the store's failure.
  LONG read_subkey_names(std::vector<std::u16string>* names) const;
  LONG read_values(std::vector<registry::NamedValue>* values) const;

 private:
  RegistryKey(std::shared_ptr<registry::Store> store, registry::KeyId id) : store_(std::move(store)), id_(id) {}
  std::shared_ptr<registry::Store> store_;
  registry::KeyId id_ = 0;
};

// Opens the key and reads all its values at once: ERROR_FILE_NOT_FOUND for a key that is not there, or that
// went between the two, else the store's result.
LONG read_key_values(Hive hive, std::u16string_view path, std::vector<registry::NamedValue>* values);

// Removes a key with everything below it; a missing key is no error.
LONG delete_key_tree(Hive hive, std::u16string_view path);

// Runs `body` as one transaction of the registry database (see registry::Database::write and read).
LONG write_transaction(const std::function<LONG()>& body);
LONG read_transaction(const std::function<LONG()>& body);

// The change identifier of the machine's store for this process: a new value whenever the store changed
// (any process's commit) or another machine root's store is in use, so that a client can tell that what
// it read before may be stale. Printer data answers it as the reserved value "ChangeID".
LONG store_change_id(DWORD* id);

// The first result of a series of writes that failed, else ERROR_SUCCESS.
LONG first_failure(std::initializer_list<LONG> results);

// Splits a REG_MULTI_SZ image into its texts.
std::vector<std::u16string> split_text_list(const std::vector<BYTE>& data);

}  // namespace winplat::spooler
