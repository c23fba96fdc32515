#include "registry/store.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "base/winerror.h"
#include "base/winplat.h"
#include "registry/names.h"

namespace winplat::registry {
namespace {

// Key ids are never reused (AUTOINCREMENT), so a handle to a deleted key never finds a newer one.
// The hive keys have fixed ids; the hives under HKEY_LOCAL_MACHINE and HKEY_USERS exist from the start.
// A key's depth is its parent's plus one; the hive keys are at 0.
constexpr const char* kSchema = R"sql(
CREATE TABLE keys(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,
  folded TEXT NOT NULL,
  name TEXT NOT NULL,
  depth INTEGER NOT NULL,
  last_write INTEGER NOT NULL,
  UNIQUE(parent, folded));
CREATE TABLE key_values(
  key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
  folded TEXT NOT NULL,
  name TEXT NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  UNIQUE(key, folded));
CREATE INDEX key_values_in_order ON key_values(key);
INSERT INTO keys(id, parent, folded, name, depth, last_write) VALUES
  (1, NULL, 'HKEY_CLASSES_ROOT', 'HKEY_CLASSES_ROOT', 0, 0),
  (2, NULL, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER', 0, 0),
  (3, NULL, 'HKEY_LOCAL_MACHINE', 'HKEY_LOCAL_MACHINE', 0, 0),
  (4, NULL, 'HKEY_USERS', 'HKEY_USERS', 0, 0);
INSERT INTO keys(parent, folded, name, depth, last_write) VALUES
  (3, 'HARDWARE', 'HARDWARE', 1, 0), (3, 'SAM', 'SAM', 1, 0), (3, 'SECURITY', 'SECURITY', 1, 0),
  (3, 'SOFTWARE', 'SOFTWARE', 1, 0), (3, 'SYSTEM', 'SYSTEM', 1, 0), (4, '.DEFAULT', '.DEFAULT', 1, 0);
)sql";

// A database is a registry store when it holds the four hive keys. Another program's database has no
// such table (its statement fails to prepare: ERROR_BADDB) or not those rows.
constexpr const char* kStoreCheck =
    "SELECT count(*) FROM keys WHERE id BETWEEN 1 AND 4 AND parent IS NULL AND depth = 0";
constexpr std::int64_t kHiveCount = 4;

// Bound of the keys open_key remembers; past it they are searched afresh.
constexpr std::size_t kMaxOpenedKeys = 1024;

constexpr KeyId kLocalMachine = Store::hive_key(Hive::local_machine);
constexpr KeyId kUsers = Store::hive_key(Hive::users);
static_assert(Store::hive_key(Hive::classes_root) == 1 && Store::hive_key(Hive::current_user) == 2 &&
              kLocalMachine == 3 && kUsers == 4, "the hive key ids of the schema");

// Hive keys, and the hives right under HKEY_LOCAL_MACHINE and HKEY_USERS, cannot be created or deleted.
bool is_fixed(KeyId parent) { return parent == 0 || parent == kLocalMachine || parent == kUsers; }

struct CurrentStore {
  std::mutex mutex;
  std::filesystem::path root;
  std::shared_ptr<Store> store;
};

CurrentStore& current_store() {
  static auto* instance = new CurrentStore;  // outlives static destructors that may still use the registry
  return *instance;
}

LONG check_store(Database& database) {
  auto query = database.statement(kStoreCheck);
  if (!query.next()) return query.result() != ERROR_SUCCESS ? query.result() : ERROR_REGISTRY_CORRUPT;
  return query.integer(0) == kHiveCount ? ERROR_SUCCESS : ERROR_REGISTRY_CORRUPT;
}

// Only a missing file starts a fresh registry. A file that is there is used as it is; when it is not a
// whole store, the calls answer that the registry is damaged, and the file stays as it was.
LONG open_store_database(std::unique_ptr<Database>* out) {
  const std::filesystem::path file = state_folder("registry") / "registry.db";
  std::error_code unknown;
  if (!std::filesystem::exists(file, unknown) && !unknown) {
    const LONG result = Database::create(file, [](Database& database) { return database.exec(kSchema); });
    if (result != ERROR_SUCCESS) return result;
  }
  std::unique_ptr<Database> database;
  LONG result = Database::open(file, &database);
  if (result == ERROR_SUCCESS) result = database->read([&]() -> LONG { return check_store(*database); });
  if (result == ERROR_SUCCESS) *out = std::move(database);
  return result;
}

}  // namespace

// Opening a database happens outside the store mutex: a thread inside a write transaction calls
// current() too, so holding the mutex while waiting for any database lock would order the two locks
// both ways. Two threads that open the same root at once both open it; the first to publish wins and
// the other adopts its store.
LONG Store::current(std::shared_ptr<Store>* out) {
  CurrentStore& current = current_store();
  // Most processes name their root in the environment: comparing that name spares building the root's
  // path, which costs more than a registry read answered from memory.
  static_assert(kMachineRootVariable.data()[kMachineRootVariable.size()] == '\0', "a terminated literal");
  if (const char* named = std::getenv(kMachineRootVariable.data()); named && *named) {
    std::lock_guard lock(current.mutex);
    if (current.store && current.root.native() == named) {
      *out = current.store;
      return ERROR_SUCCESS;
    }
  }
  const std::filesystem::path root = machine_root();
  // The root's text as given: comparing paths by their components costs more than a registry read.
  const auto is_open = [&] { return current.store && current.root.native() == root.native(); };
  {
    std::lock_guard lock(current.mutex);
    if (is_open()) {
      *out = current.store;
      return ERROR_SUCCESS;
    }
  }
  std::unique_ptr<Database> database;
  if (const LONG result = open_store_database(&database); result != ERROR_SUCCESS) return result;
  auto opened = std::make_shared<Store>(std::move(database));
  std::shared_ptr<Store> unused;  // declared before the lock: closed only once the mutex is released
  std::lock_guard lock(current.mutex);
  if (is_open()) {
    unused = std::move(opened);
  } else {
    unused = std::exchange(current.store, std::move(opened));
    current.root = root;
  }
  *out = current.store;
  return ERROR_SUCCESS;
}

// ---- Helpers inside a transaction ----------------------------------------------------------------

LONG Store::check_key(KeyId key, std::int64_t* depth) {
  auto query = database_->statement("SELECT depth FROM keys WHERE id = ?1");
  query.bind(1, key);
  if (!query.next()) return query.result() != ERROR_SUCCESS ? query.result() : ERROR_KEY_DELETED;
  // No key is ever made deeper than the limit, so a depth outside it is damage (and counting on from
  // it could overflow).
  const std::int64_t stored = query.integer(0);
  if (stored < 0 || stored > kMaxKeyDepth) return ERROR_REGISTRY_CORRUPT;
  if (depth) *depth = stored;
  return ERROR_SUCCESS;
}

LONG Store::parent_of(KeyId key, KeyId* parent) {
  auto query = database_->statement("SELECT parent FROM keys WHERE id = ?1");
  query.bind(1, key);
  if (!query.next()) return query.result() != ERROR_SUCCESS ? query.result() : ERROR_KEY_DELETED;
  *parent = query.is_null(0) ? 0 : query.integer(0);
  return ERROR_SUCCESS;
}

LONG Store::find_child(KeyId parent, std::int64_t parent_depth, const std::string& folded, KeyId* child) {
  auto query = database_->statement("SELECT id, depth FROM keys WHERE parent = ?1 AND folded = ?2");
  query.bind(1, parent).bind(2, folded);
  if (!query.next()) return query.result() != ERROR_SUCCESS ? query.result() : ERROR_FILE_NOT_FOUND;
  if (query.integer(1) != parent_depth + 1) return ERROR_REGISTRY_CORRUPT;
  *child = query.integer(0);
  return ERROR_SUCCESS;
}

LONG Store::add_child(KeyId parent, std::int64_t depth, const StoredName& name, KeyId* child) {
  if (parent == kLocalMachine || parent == kUsers) return ERROR_ACCESS_DENIED;
  if (depth > kMaxKeyDepth) return ERROR_INVALID_PARAMETER;
  auto insert = database_->statement(
      "INSERT INTO keys(parent, folded, name, depth, last_write) VALUES(?1, ?2, ?3, ?4, ?5)");
  insert.bind(1, parent).bind(2, name.folded).bind(3, name.name).bind(4, depth).bind(5, clock::wall_ms());
  if (const LONG result = insert.run(); result != ERROR_SUCCESS) return result;
  *child = database_->last_insert_id();
  return touch(parent);
}

LONG Store::touch(KeyId key) {
  auto update = database_->statement("UPDATE keys SET last_write = ?2 WHERE id = ?1");
  return update.bind(1, key).bind(2, clock::wall_ms()).run();
}

// ---- Keys ----------------------------------------------------------------------------------------

LONG Store::open_key(KeyId from, std::u16string_view path, KeyId* key) {
  return database_->read([&]() -> LONG {
    const std::optional<std::uint64_t> epoch = database_->read_cache_epoch();
    std::u16string memo_key;
    if (epoch) {
      if (*epoch != opened_keys_epoch_ || opened_keys_.size() >= kMaxOpenedKeys) {
        opened_keys_.clear();
        opened_keys_epoch_ = *epoch;
      }
      memo_key.assign(reinterpret_cast<const char16_t*>(&from), sizeof from / sizeof(char16_t));
      memo_key.append(path);
      if (const auto found = opened_keys_.find(memo_key); found != opened_keys_.end()) {
        *key = found->second;
        return ERROR_SUCCESS;
      }
    }
    std::vector<StoredName> names;
    LONG result = split_key_path(path, &names);
    std::int64_t depth = 0;
    if (result == ERROR_SUCCESS) result = check_key(from, &depth);
    KeyId current = from;
    for (auto name = names.begin(); result == ERROR_SUCCESS && name != names.end(); ++name, ++depth) {
      result = find_child(current, depth, name->folded, &current);
    }
    if (result != ERROR_SUCCESS) return result;
    *key = current;
    if (epoch) opened_keys_.emplace(std::move(memo_key), current);
    return ERROR_SUCCESS;
  });
}

LONG Store::create_key(KeyId from, std::u16string_view path, KeyId* key, bool* created) {
  std::vector<StoredName> names;
  if (const LONG result = split_key_path(path, &names); result != ERROR_SUCCESS) return result;
  // A key that is there is only opened: a read, which neither waits for writers nor changes the store.
  if (open_key(from, path, key) == ERROR_SUCCESS) {
    *created = false;
    return ERROR_SUCCESS;
  }
  return database_->write([&]() -> LONG {
    std::int64_t depth = 0;
    LONG result = check_key(from, &depth);
    KeyId current = from;
    bool made = false;
    for (auto name = names.begin(); result == ERROR_SUCCESS && name != names.end(); ++name) {
      KeyId child = 0;
      result = find_child(current, depth, name->folded, &child);
      if (result == ERROR_FILE_NOT_FOUND) {
        result = add_child(current, depth + 1, *name, &child);
        made = true;
      }
      current = child;
      ++depth;
    }
    if (result != ERROR_SUCCESS) return result;
    *key = current;
    *created = made;
    return ERROR_SUCCESS;
  });
}

LONG Store::delete_key(KeyId key) {
  return database_->write([&]() -> LONG {
    KeyId parent = 0;
    if (const LONG result = parent_of(key, &parent); result != ERROR_SUCCESS) return result;
    if (is_fixed(parent)) return ERROR_ACCESS_DENIED;
    auto subkeys = database_->statement("SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1");
    subkeys.bind(1, key);
    if (subkeys.next()) return ERROR_ACCESS_DENIED;
    if (subkeys.result() != ERROR_SUCCESS) return subkeys.result();
    auto remove = database_->statement("DELETE FROM keys WHERE id = ?1");
    if (const LONG result = remove.bind(1, key).run(); result != ERROR_SUCCESS) return result;
    return touch(parent);
  });
}

LONG Store::delete_tree(KeyId key, bool keep_key) {
  return database_->write([&]() -> LONG {
    KeyId parent = 0;
    if (const LONG result = parent_of(key, &parent); result != ERROR_SUCCESS) return result;
    if (!keep_key) {
      if (is_fixed(parent)) return ERROR_ACCESS_DENIED;
      auto remove = database_->statement("DELETE FROM keys WHERE id = ?1");
      if (const LONG result = remove.bind(1, key).run(); result != ERROR_SUCCESS) return result;
      return touch(parent);
    }
    if (key == kLocalMachine || key == kUsers) return ERROR_ACCESS_DENIED;
    auto subkeys = database_->statement("DELETE FROM keys WHERE parent = ?1");
    if (const LONG result = subkeys.bind(1, key).run(); result != ERROR_SUCCESS) return result;
    auto values = database_->statement("DELETE FROM key_values WHERE key = ?1");
    if (const LONG result = values.bind(1, key).run(); result != ERROR_SUCCESS) return result;
    return touch(key);
  });
}

LONG Store::flush(KeyId key) {
  const LONG result = database_->read([&]() -> LONG { return check_key(key); });
  return result != ERROR_SUCCESS ? result : database_->checkpoint();
}

// ---- Values --------------------------------------------------------------------------------------

LONG Store::get_value(KeyId key, std::u16string_view name, Value* value) {
  StoredName stored;
  if (const LONG result = stored_name(name, &stored); result != ERROR_SUCCESS) return result;
  return database_->read([&]() -> LONG {
    if (const LONG result = check_key(key); result != ERROR_SUCCESS) return result;
    auto query = database_->statement("SELECT type, data FROM key_values WHERE key = ?1 AND folded = ?2");
    query.bind(1, key).bind(2, stored.folded);
    if (!query.next()) return query.result() != ERROR_SUCCESS ? query.result() : ERROR_FILE_NOT_FOUND;
    value->type = static_cast<DWORD>(query.integer(0));
    value->data = query.blob(1);
    return ERROR_SUCCESS;
  });
}

LONG Store::set_value(KeyId key, std::u16string_view name, DWORD type, std::span<const BYTE> data) {
  if (name.size() > kMaxValueNameLength) return ERROR_INVALID_PARAMETER;
  StoredName stored;
  if (const LONG result = stored_name(name, &stored); result != ERROR_SUCCESS) return result;
  return database_->write([&]() -> LONG {
    if (const LONG result = check_key(key); result != ERROR_SUCCESS) return result;
    // An existing value keeps its spelling and its place in the enumeration order.
    auto upsert = database_->statement(
        "INSERT INTO key_values(key, folded, name, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data");
    upsert.bind(1, key).bind(2, stored.folded).bind(3, stored.name).bind(4, std::int64_t{type}).bind_blob(5, data);
    if (const LONG result = upsert.run(); result != ERROR_SUCCESS) return result;
    return touch(key);
  });
}

LONG Store::delete_value(KeyId key, std::u16string_view name) {
  StoredName stored;
  if (const LONG result = stored_name(name, &stored); result != ERROR_SUCCESS) return result;
  return database_->write([&]() -> LONG {
    if (const LONG result = check_key(key); result != ERROR_SUCCESS) return result;
    auto remove = database_->statement("DELETE FROM key_values WHERE key = ?1 AND folded = ?2");
    if (const LONG result = remove.bind(1, key).bind(2, stored.folded).run(); result != ERROR_SUCCESS) return result;
    if (database_->changes() == 0) return ERROR_FILE_NOT_FOUND;
    return touch(key);
  });
}

// ---- Enumeration ---------------------------------------------------------------------------------

LONG Store::subkey_at(KeyId key, DWORD index, Subkey* subkey) {
  return database_->read([&]() -> LONG {
    if (const LONG result = check_key(key); result != ERROR_SUCCESS) return result;
    auto query = database_->statement(
        "SELECT name, last_write FROM keys WHERE parent = ?1 ORDER BY folded LIMIT 1 OFFSET ?2");
    query.bind(1, key).bind(2, std::int64_t{index});
    if (!query.next()) return query.result() != ERROR_SUCCESS ? query.result() : ERROR_NO_MORE_ITEMS;
    subkey->name = from_utf8(query.text(0));
    subkey->last_write_ms = query.integer(1);
    return ERROR_SUCCESS;
  });
}

LONG Store::value_at(KeyId key, DWORD index, NamedValue* value) {
  return database_->read([&]() -> LONG {
    if (const LONG result = check_key(key); result != ERROR_SUCCESS) return result;
    auto query = database_->statement(
        "SELECT name, type, data FROM key_values WHERE key = ?1 ORDER BY rowid LIMIT 1 OFFSET ?2");
    query.bind(1, key).bind(2, std::int64_t{index});
    if (!query.next()) return query.result() != ERROR_SUCCESS ? query.result() : ERROR_NO_MORE_ITEMS;
    value->name = from_utf8(query.text(0));
    value->value.type = static_cast<DWORD>(query.integer(1));
    value->value.data = query.blob(2);
    return ERROR_SUCCESS;
  });
}

LONG Store::all_values(KeyId key, std::vector<NamedValue>* values) {
  return database_->read([&]() -> LONG {
    if (const LONG result = check_key(key); result != ERROR_SUCCESS) return result;
    auto query = database_->statement("SELECT name, type, data FROM key_values WHERE key = ?1 ORDER BY rowid");
    query.bind(1, key);
    values->clear();
    while (query.next()) {
      values->push_back({from_utf8(query.text(0)), {static_cast<DWORD>(query.integer(1)), query.blob(2)}});
    }
    return query.result();
  });
}

LONG Store::info(KeyId key, KeyInfo* info) {
  return database_->read([&]() -> LONG {
    auto stamp = database_->statement("SELECT last_write FROM keys WHERE id = ?1");
    stamp.bind(1, key);
    if (!stamp.next()) return stamp.result() != ERROR_SUCCESS ? stamp.result() : ERROR_KEY_DELETED;
    *info = KeyInfo{};
    info->last_write_ms = stamp.integer(0);
    // Lengths count UTF-16 characters, as the callers size their buffers in WCHARs.
    auto subkeys = database_->statement("SELECT name FROM keys WHERE parent = ?1");
    subkeys.bind(1, key);
    while (subkeys.next()) {
      ++info->subkeys;
      info->max_subkey_name = std::max(info->max_subkey_name, static_cast<DWORD>(from_utf8(subkeys.text(0)).size()));
    }
    if (subkeys.result() != ERROR_SUCCESS) return subkeys.result();
    auto values = database_->statement("SELECT name, length(data) FROM key_values WHERE key = ?1");
    values.bind(1, key);
    while (values.next()) {
      ++info->values;
      info->max_value_name = std::max(info->max_value_name, static_cast<DWORD>(from_utf8(values.text(0)).size()));
      info->max_value_data = std::max(info->max_value_data, static_cast<DWORD>(values.integer(1)));
    }
    return values.result();
  });
}

}  // namespace winplat::registry
