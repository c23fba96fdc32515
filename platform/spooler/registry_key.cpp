#include "spooler/registry_key.h"

#include <mutex>

#include <cstring>

#include "base/winerror.h"
#include "base/winplat.h"
#include "registry/registry.h"

namespace winplat::spooler {
namespace {

std::u16string wide_from_bytes(const std::vector<BYTE>& data) {
  std::u16string text(data.size() / sizeof(char16_t), u'\0');
  std::memcpy(text.data(), data.data(), text.size() * sizeof(char16_t));
  return text;
}

std::span<const BYTE> bytes_of(const std::u16string& text) {
  return std::span(reinterpret_cast<const BYTE*>(text.data()), text.size() * sizeof(char16_t));
}

LONG open_store(std::shared_ptr<registry::Store>* store) { return registry::Store::current(store); }

std::optional<std::u16string> text_of(const registry::Value& value) {
  if (value.type != REG_SZ && value.type != REG_EXPAND_SZ) return std::nullopt;
  std::u16string text = wide_from_bytes(value.data);
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

std::optional<DWORD> dword_of(const registry::Value& value) {
  if (value.type != REG_DWORD || value.data.size() != sizeof(DWORD)) return std::nullopt;
  DWORD number = 0;
  std::memcpy(&number, value.data.data(), sizeof(number));
  return number;
}

std::optional<std::vector<std::u16string>> text_list_of(const registry::Value& value) {
  if (value.type != REG_MULTI_SZ) return std::nullopt;
  return split_text_list(value.data);
}

}  // namespace

const registry::Value* KeyValues::find(std::u16string_view name) const {
  for (const registry::NamedValue& value : values_) {
    if (equal_ignoring_case(value.name, name)) return &value.value;
  }
  return nullptr;
}

std::optional<std::u16string> KeyValues::text(std::u16string_view name) const {
  const registry::Value* value = find(name);
  return value ? text_of(*value) : std::nullopt;
}

std::optional<DWORD> KeyValues::dword(std::u16string_view name) const {
  const registry::Value* value = find(name);
  return value ? dword_of(*value) : std::nullopt;
}

std::optional<std::vector<BYTE>> KeyValues::binary(std::u16string_view name) const {
  const registry::Value* value = find(name);
  return value ? std::optional(value->data) : std::nullopt;
}

std::optional<std::vector<std::u16string>> KeyValues::text_list(std::u16string_view name) const {
  const registry::Value* value = find(name);
  return value ? text_list_of(*value) : std::nullopt;
}

LONG RegistryKey::open(Hive hive, std::u16string_view path, RegistryKey* out) {
  std::shared_ptr<registry::Store> store;
  LONG result = open_store(&store);
  registry::KeyId id = 0;
  if (result == ERROR_SUCCESS) result = store->open_key(registry::Store::hive_key(hive), path, &id);
  if (result == ERROR_SUCCESS) *out = RegistryKey(std::move(store), id);
  return result;
}

LONG RegistryKey::create(Hive hive, std::u16string_view path, RegistryKey* out) {
  std::shared_ptr<registry::Store> store;
  LONG result = open_store(&store);
  registry::KeyId id = 0;
  bool created = false;
  if (result == ERROR_SUCCESS) result = store->create_key(registry::Store::hive_key(hive), path, &id, &created);
  if (result == ERROR_SUCCESS) *out = RegistryKey(std::move(store), id);
  return result;
}

LONG RegistryKey::query(std::u16string_view name, registry::Value* value) const {
  return store_ ? store_->get_value(id_, name, value) : ERROR_INVALID_HANDLE;
}

std::optional<std::vector<BYTE>> RegistryKey::binary(std::u16string_view name) const {
  registry::Value value;
  if (query(name, &value) != ERROR_SUCCESS) return std::nullopt;
  return std::move(value.data);
}

std::optional<std::u16string> RegistryKey::text(std::u16string_view name) const {
  registry::Value value;
  if (query(name, &value) != ERROR_SUCCESS) return std::nullopt;
  return text_of(value);
}

std::optional<DWORD> RegistryKey::dword(std::u16string_view name) const {
  registry::Value value;
  if (query(name, &value) != ERROR_SUCCESS) return std::nullopt;
  return dword_of(value);
}

std::optional<std::vector<std::u16string>> RegistryKey::text_list(std::u16string_view name) const {
  registry::Value value;
  if (query(name, &value) != ERROR_SUCCESS) return std::nullopt;
  return text_list_of(value);
}

LONG RegistryKey::set(std::u16string_view name, DWORD type, std::span<const BYTE> data) {
  return store_ ? store_->set_value(id_, name, type, data) : ERROR_INVALID_HANDLE;
}

LONG RegistryKey::set_text(std::u16string_view name, std::u16string_view value) {
  std::u16string text(value);
  text.push_back(u'\0');
  return set(name, REG_SZ, bytes_of(text));
}

LONG RegistryKey::set_dword(std::u16string_view name, DWORD value) {
  return set(name, REG_DWORD, std::span(reinterpret_cast<const BYTE*>(&value), sizeof(value)));
}

LONG RegistryKey::set_binary(std::u16string_view name, const std::vector<BYTE>& value) {
  return set(name, REG_BINARY, value);
}

LONG RegistryKey::set_text_list(std::u16string_view name, const std::vector<std::u16string>& values) {
  std::u16string joined;
  for (const auto& value : values) {
    joined += value;
    joined.push_back(u'\0');
  }
  joined.push_back(u'\0');
  return set(name, REG_MULTI_SZ, bytes_of(joined));
}

LONG RegistryKey::set_optional_text(std::u16string_view name, const std::optional<std::u16string>& value) {
  return value ? set_text(name, *value) : remove_value(name);
}

LONG RegistryKey::delete_value(std::u16string_view name) {
  return store_ ? store_->delete_value(id_, name) : ERROR_INVALID_HANDLE;
}

LONG RegistryKey::remove_value(std::u16string_view name) {
  const LONG result = delete_value(name);
  return result == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : result;
}

std::vector<std::u16string> RegistryKey::subkey_names() const {
  std::vector<std::u16string> names;
  read_subkey_names(&names);
  return names;
}

std::vector<registry::NamedValue> RegistryKey::values() const {
  std::vector<registry::NamedValue> values;
  if (read_values(&values) != ERROR_SUCCESS) values.clear();
  return values;
}

LONG RegistryKey::read_subkey_names(std::vector<std::u16string>* names) const {
  names->clear();
  if (!store_) return ERROR_INVALID_HANDLE;
  registry::Subkey subkey;
  for (DWORD index = 0;; ++index) {
    const LONG result = store_->subkey_at(id_, index, &subkey);
    if (result == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (result != ERROR_SUCCESS) return result;
    names->push_back(subkey.name);
  }
}

LONG RegistryKey::read_values(std::vector<registry::NamedValue>* values) const {
  values->clear();
  return store_ ? store_->all_values(id_, values) : ERROR_INVALID_HANDLE;
}

LONG read_key_values(Hive hive, std::u16string_view path, std::vector<registry::NamedValue>* values) {
  RegistryKey key;
  LONG result = RegistryKey::open(hive, path, &key);
  if (result == ERROR_SUCCESS) result = key.read_values(values);
  return result == ERROR_KEY_DELETED ? ERROR_FILE_NOT_FOUND : result;
}

LONG delete_key_tree(Hive hive, std::u16string_view path) {
  std::shared_ptr<registry::Store> store;
  LONG result = open_store(&store);
  if (result != ERROR_SUCCESS) return result;
  registry::KeyId id = 0;
  result = store->open_key(registry::Store::hive_key(hive), path, &id);
  if (result == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
  return result == ERROR_SUCCESS ? store->delete_tree(id, false) : result;
}

LONG write_transaction(const std::function<LONG()>& body) {
  std::shared_ptr<registry::Store> store;
  const LONG result = open_store(&store);
  return result == ERROR_SUCCESS ? store->database().write(body) : result;
}

LONG read_transaction(const std::function<LONG()>& body) {
  std::shared_ptr<registry::Store> store;
  const LONG result = open_store(&store);
  return result == ERROR_SUCCESS ? store->database().read(body) : result;
}

LONG store_change_id(DWORD* id) {
  std::shared_ptr<registry::Store> store;
  if (const LONG result = open_store(&store); result != ERROR_SUCCESS) return result;
  std::uint64_t count = 0;
  if (const LONG result = store->database().change_count(&count); result != ERROR_SUCCESS) return result;
  // The last store and count seen, and the identifier given for them; a store is told apart from a later
  // one at the same address by its control block, which the weak reference keeps.
  static std::mutex mutex;
  static std::weak_ptr<registry::Store> last_store;
  static std::uint64_t last_count = 0;
  static DWORD last_id = 0;
  std::lock_guard lock(mutex);
  const bool same_store = !last_store.owner_before(store) && !store.owner_before(last_store) && !last_store.expired();
  if (!same_store || count != last_count) {
    last_store = store;
    last_count = count;
    ++last_id;
  }
  *id = last_id;
  return ERROR_SUCCESS;
}

LONG first_failure(std::initializer_list<LONG> results) {
  for (const LONG result : results) {
    if (result != ERROR_SUCCESS) return result;
  }
  return ERROR_SUCCESS;
}

std::vector<std::u16string> split_text_list(const std::vector<BYTE>& data) {
  const std::u16string all = wide_from_bytes(data);
  std::vector<std::u16string> values;
  std::size_t start = 0;
  while (start < all.size()) {
    const std::size_t end = all.find(u'\0', start);
    const std::size_t stop = end == std::u16string::npos ? all.size() : end;
    if (stop == start) break;  // the empty text closes the list
    values.emplace_back(all.substr(start, stop - start));
    start = stop + 1;
  }
  return values;
}

}  // namespace winplat::spooler
