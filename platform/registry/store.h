#pragma once
// The registry store: the tree of keys and values in the machine's database, addressed by key ids.
// The registry calls and the spooler (printer data lives in the printer's PrinterDriverData key) both
// work through it. Names are case-insensitive and keep the spelling they were created with; key paths
// separate names with backslashes. Every method is one transaction (or joins the caller's, see
// Database) and answers a Win32 result.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/wintypes.h"
#include "registry/database.h"

namespace winplat::registry {

using KeyId = std::int64_t;
struct StoredName;

// The separate trees behind the predefined keys.
enum class Hive { classes_root, current_user, local_machine, users };

struct Value {
  DWORD type = 0;
  std::vector<BYTE> data;
};

struct NamedValue {
  std::u16string name;
  Value value;
};

struct Subkey {
  std::u16string name;
  std::int64_t last_write_ms = 0;  // Unix epoch, virtual clock
};

struct KeyInfo {
  DWORD subkeys = 0;
  DWORD max_subkey_name = 0;  // characters
  DWORD values = 0;
  DWORD max_value_name = 0;   // characters
  DWORD max_value_data = 0;   // bytes
  std::int64_t last_write_ms = 0;
};

// Limits the registry keeps, as Windows does.
inline constexpr std::size_t kMaxKeyNameLength = 255;
inline constexpr std::size_t kMaxValueNameLength = 16383;
inline constexpr int kMaxKeyDepth = 512;

class WINPLAT_VISIBLE Store {
 public:
  // The store of the current machine root, opened on first use and again when WINPLAT_ROOT names
  // another root; a root without a database file gets a new one. Fails with ERROR_BADDB or
  // ERROR_REGISTRY_CORRUPT when the file is damaged or is no registry store, and leaves that file alone.
  static LONG current(std::shared_ptr<Store>* out);
  static constexpr KeyId hive_key(Hive hive) { return static_cast<KeyId>(hive) + 1; }

  explicit Store(std::unique_ptr<Database> database) : database_(std::move(database)) {}
  Database& database() { return *database_; }

  // Keys. `path` is relative to `from` ("" is `from` itself). A key deleted meanwhile answers
  // ERROR_KEY_DELETED. The hive keys and the hives right under HKEY_LOCAL_MACHINE and HKEY_USERS are
  // fixed: creating or deleting keys there answers ERROR_ACCESS_DENIED.
  LONG open_key(KeyId from, std::u16string_view path, KeyId* key);
  LONG create_key(KeyId from, std::u16string_view path, KeyId* key, bool* created);
  // Refuses a key that still has subkeys with ERROR_ACCESS_DENIED.
  LONG delete_key(KeyId key);
  // Deletes the key's subkeys and values, and the key itself unless `keep_key`.
  LONG delete_tree(KeyId key, bool keep_key);
  // Makes the key's data part of the database file itself (it is durable already).
  LONG flush(KeyId key);

  // Values; an empty name is the key's default value.
  LONG get_value(KeyId key, std::u16string_view name, Value* value);
  LONG set_value(KeyId key, std::u16string_view name, DWORD type, std::span<const BYTE> data);
  LONG delete_value(KeyId key, std::u16string_view name);

  // Enumeration by index until ERROR_NO_MORE_ITEMS: subkeys in name order, values in creation order.
  LONG subkey_at(KeyId key, DWORD index, Subkey* subkey);
  LONG value_at(KeyId key, DWORD index, NamedValue* value);
  // Every value of the key at once, in creation order.
  LONG all_values(KeyId key, std::vector<NamedValue>* values);
  LONG info(KeyId key, KeyInfo* info);

 private:
  // A key whose stored depth is outside 0..kMaxKeyDepth answers ERROR_REGISTRY_CORRUPT.
  LONG check_key(KeyId key, std::int64_t* depth = nullptr);
  LONG parent_of(KeyId key, KeyId* parent);
  // A child whose stored depth is not its parent's plus one answers ERROR_REGISTRY_CORRUPT.
  LONG find_child(KeyId parent, std::int64_t parent_depth, const std::string& folded, KeyId* child);
  LONG add_child(KeyId parent, std::int64_t depth, const StoredName& name, KeyId* child);
  LONG touch(KeyId key);

  std::unique_ptr<Database> database_;
  // Keys found by open_key, by where the search began and the path as given; valid for one epoch of the
  // database's read cache (see Database::read_cache_epoch), so a change anywhere drops them.
  std::unordered_map<std::u16string, KeyId> opened_keys_;
  std::uint64_t opened_keys_epoch_ = 0;
};

}  // namespace winplat::registry
